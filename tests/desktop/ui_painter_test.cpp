#include "platform/desktop/ui_painter.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cfloat>

namespace platform::desktop {
namespace {

// ImGui builds its draw lists on the CPU, so the painter's output can be checked without
// a GL context: vertex positions and clip rectangles are what the GPU would get.
class UiPainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(540, 960);
    io.DeltaTime = 1.0f / 60.0f;
    painter_.LoadFonts();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  }
  void TearDown() override { ImGui::DestroyContext(context_); }

  // Paints `list` in a fresh frame and returns the background draw list.
  const ImDrawList& Paint(const UiDrawList& list) {
    ImGui::NewFrame();
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    painter_.Paint(list, *dl);
    ImGui::Render();
    return *dl;
  }
  // Bounds of the vertices painted.
  static void Bounds(const ImDrawList& dl, int first, ImVec2& lo, ImVec2& hi) {
    lo = ImVec2(FLT_MAX, FLT_MAX);
    hi = ImVec2(-FLT_MAX, -FLT_MAX);
    for (int i = first; i < dl.VtxBuffer.Size; ++i) {
      const ImVec2 p = dl.VtxBuffer[i].pos;
      lo = ImVec2(std::min(lo.x, p.x), std::min(lo.y, p.y));
      hi = ImVec2(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
  }

  ImGuiContext* context_ = nullptr;
  UiPainter painter_;
};

TEST_F(UiPainterTest, CentredTextSitsInTheMiddleOfItsRect) {
  UiDrawList list;
  UiLabel label;
  label.rect = {{100, 200}, {440, 300}};
  label.text = "PLAY";
  label.fontSize = 48.0f;
  label.shadow = false;
  list.Add(label);
  const ImDrawList& dl = Paint(list);
  ASSERT_GE(dl.VtxBuffer.Size, 4 * 4);  // a quad per glyph
  ImVec2 lo, hi;
  Bounds(dl, 0, lo, hi);
  EXPECT_NEAR((lo.x + hi.x) * 0.5f, 270.0f, 4.0f);
  EXPECT_NEAR((lo.y + hi.y) * 0.5f, 250.0f, 10.0f);
  EXPECT_GT(hi.x - lo.x, 60.0f);  // real glyphs at the asked size, not a dot
  EXPECT_LT(hi.x - lo.x, 340.0f);
}

TEST_F(UiPainterTest, FillAmountClipsTheQuadFromTheChosenSide) {
  struct Case {
    UiFill fill;
    bool fromEnd;
    ImVec4 clip;  // expected clip rect: x0, y0, x1, y1
  };
  // A quarter of a 200 x 100 rect (y down on screen; vertical fills start at the bottom).
  const Case cases[] = {{UiFill::Horizontal, false, {0, 0, 50, 100}},
                        {UiFill::Horizontal, true, {150, 0, 200, 100}},
                        {UiFill::Vertical, false, {0, 75, 200, 100}},
                        {UiFill::Vertical, true, {0, 0, 200, 25}}};
  for (const Case& c : cases) {
    UiDrawList list;
    UiQuad q;
    q.rect = {{0, 0}, {200, 100}};
    q.fillAmount = 0.25f;
    q.fill = c.fill;
    q.fillFromEnd = c.fromEnd;
    list.Add(q);
    const ImVec4 expected = c.clip;
    const ImDrawList& dl = Paint(list);
    bool found = false;
    for (const ImDrawCmd& cmd : dl.CmdBuffer) {
      if (cmd.ElemCount == 0) continue;
      found = true;
      EXPECT_NEAR(cmd.ClipRect.x, expected.x, 0.01f);
      EXPECT_NEAR(cmd.ClipRect.y, expected.y, 0.01f);
      EXPECT_NEAR(cmd.ClipRect.z, expected.z, 0.01f);
      EXPECT_NEAR(cmd.ClipRect.w, expected.w, 0.01f);
    }
    EXPECT_TRUE(found);
  }
}

TEST_F(UiPainterTest, ARadialQuarterOfARoundImageCoversTheTopRightOnly) {
  UiDrawList list;
  UiQuad q;
  q.rect = {{100, 100}, {300, 300}};
  q.ellipse = true;
  q.fill = UiFill::Radial;
  q.fillAmount = 0.25f;
  list.Add(q);
  const ImDrawList& dl = Paint(list);
  ASSERT_GT(dl.VtxBuffer.Size, 3);
  ImVec2 lo, hi;
  Bounds(dl, 0, lo, hi);
  EXPECT_GE(lo.x, 199.5f);
  EXPECT_LE(hi.y, 200.5f);
  EXPECT_NEAR(hi.x, 300.0f, 1.0f);
  EXPECT_NEAR(lo.y, 100.0f, 1.0f);
}

TEST_F(UiPainterTest, APlacementTurnsWhatWasPainted) {
  UiDrawList list;
  UiQuad q;
  q.rect = {{200, 450}, {340, 510}};  // 140 x 60 around (270, 480)
  list.Add(q);
  list.PlaceLast(TurnAbout(90.0f, Vector2(270, 480)));
  const ImDrawList& dl = Paint(list);
  ImVec2 lo, hi;
  Bounds(dl, 0, lo, hi);
  EXPECT_NEAR(hi.x - lo.x, 60.0f, 1.5f);
  EXPECT_NEAR(hi.y - lo.y, 140.0f, 1.5f);
  EXPECT_NEAR((lo.x + hi.x) * 0.5f, 270.0f, 0.5f);
}

TEST_F(UiPainterTest, InvisibleOrEmptyItemsPaintNothing) {
  UiDrawList list;
  UiQuad clear;
  clear.rect = {{0, 0}, {100, 100}};
  clear.color.a = 0.0f;
  list.Add(clear);
  UiQuad empty;
  empty.rect = {{0, 0}, {100, 100}};
  empty.fillAmount = 0.0f;
  list.Add(empty);
  UiQuad inverted;
  inverted.rect = {{100, 100}, {0, 0}};
  list.Add(inverted);
  UiLabel blank;
  blank.text = "";
  list.Add(blank);
  UiLabel tiny;
  tiny.text = "x";
  tiny.fontSize = 0.0f;
  list.Add(tiny);
  const ImDrawList& dl = Paint(list);
  EXPECT_EQ(dl.VtxBuffer.Size, 0);
}

}  // namespace
}  // namespace platform::desktop
