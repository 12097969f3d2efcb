/*
 * Turns a list of interface items into Dear ImGui draw commands in list order, so later items
 * cover earlier ones. Paint sends each item down the quad or the label path and then, for a turned
 * item, moves the vertices that were just added. Labels with colour tags are drawn run by run; a
 * wrapped one is stripped of its tags and sent back to the plain path. Measuring and drawing pick
 * their font through the same function, so sizes and positions agree.
 */
#include "platform/desktop/ui_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>

#include "platform/core/debug_log.h"
#include "platform/ui/rich_text.h"

namespace platform::desktop {

namespace {

// Glyphs are baked at two sizes and scaled to the size asked for: a 24 pixel label uses the 30
// pixel bake, a 40 pixel label the 64 pixel one.
constexpr float kAtlasFontSize = 64.0f;
constexpr float kSmallFontSize = 30.0f;

const char* FindFont(std::initializer_list<const char*> candidates) {
  for (const char* path : candidates) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return path;
  }
  return nullptr;
}

ImU32 Color(const Vector4& c) {
  return ImGui::ColorConvertFloat4ToU32(
      ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
             std::clamp(c.a, 0.0f, 1.0f)));
}

}  // namespace

void UiPainter::LoadFonts() {
  ImGuiIO& io = ImGui::GetIO();
  const char* regular = FindFont({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                  "/usr/share/fonts/dejavu/DejaVuSans.ttf"});
  const char* bold = FindFont({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                               "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf"});
  ImFontConfig config;
  config.OversampleH = 2;
  config.OversampleV = 1;
  // ImGui takes the first font in the atlas as its default unless told otherwise, so the order of
  // these calls matters.
  if (regular) overlay_ = io.Fonts->AddFontFromFileTTF(regular, 15.0f, &config);
  if (!overlay_) overlay_ = io.Fonts->AddFontDefault();
  if (regular) regular_ = io.Fonts->AddFontFromFileTTF(regular, kAtlasFontSize, &config);
  if (bold) bold_ = io.Fonts->AddFontFromFileTTF(bold, kAtlasFontSize, &config);
  if (regular) smallRegular_ = io.Fonts->AddFontFromFileTTF(regular, kSmallFontSize, &config);
  if (bold) smallBold_ = io.Fonts->AddFontFromFileTTF(bold, kSmallFontSize, &config);
  if (!regular_ || !bold_) {
    DebugLog::LogWarning("interface: DejaVu Sans not found, texts use the built-in font");
  }
  // The order matters: regular_ is settled first because bold_ falls back on it, and the small
  // sizes then fall back on both. With only the bold file present, all four end up bold.
  if (!regular_) regular_ = bold_ ? bold_ : overlay_;
  if (!bold_) bold_ = regular_;
  if (!smallRegular_) smallRegular_ = regular_;
  if (!smallBold_) smallBold_ = bold_;
}

ImFont* UiPainter::Font(bool bold, float pixels) const {
  ImFont* f =
      pixels <= kSmallFontSize ? (bold ? smallBold_ : smallRegular_) : (bold ? bold_ : regular_);
  return f ? f : ImGui::GetFont();
}

Vector2 UiPainter::Measure(const UiLabel& label) const {
  ImFont* font = Font(label.bold, label.fontSize);
  // ImGui reads a wrap width of 0 as no wrapping, so a wrapped label in an empty rect gets 1 pixel
  // instead.
  const float wrap = label.wrap ? std::max(label.rect.max.x - label.rect.min.x, 1.0f) : 0.0f;
  if (RichText::HasTags(label.text)) {
    const std::string shown = RichText::Strip(label.text);
    const ImVec2 size = font->CalcTextSizeA(label.fontSize, FLT_MAX, wrap, shown.c_str());
    return {size.x, size.y};
  }
  const ImVec2 size = font->CalcTextSizeA(label.fontSize, FLT_MAX, wrap, label.text.c_str());
  return {size.x, size.y};
}

namespace {

// With lo 100, hi 300 and an extent of 50 this gives 100, 175 or 250. An extent wider than the
// room sticks out evenly on both sides when centred.
float Place(UiAlign a, float lo, float hi, float extent) {
  switch (a) {
    case UiAlign::Start:
      return lo;
    case UiAlign::Center:
      return (lo + hi - extent) * 0.5f;
    case UiAlign::End:
      return hi - extent;
  }
  return lo;
}

}  // namespace

// A label with colour tags: each line's runs drawn one after another in their colours,
// the line placed as a whole. Wrapped text keeps its words but loses the colours.
void UiPainter::PaintTaggedLabel(const UiLabel& l, ImDrawList& dl) const {
  // ImGui wraps within one AddText call, and such a call has a single colour, so separate runs
  // could not wrap together.
  if (l.wrap) {
    UiLabel plain = l;
    plain.text = RichText::Strip(l.text);
    PaintLabel(plain, dl);
    return;
  }
  ImFont* font = Font(l.bold, l.fontSize);
  std::vector<std::vector<RichText::Run>> lines(1);
  for (RichText::Run& run : RichText::Parse(l.text, l.color)) {
    size_t from = 0;
    // A run may span lines and a line may hold several runs. A red "ab\ncd" adds "ab" to the
    // current line and opens a new one with "cd". Blank lines stay as empty entries, so they still
    // count in the height.
    for (size_t nl = run.text.find('\n');; nl = run.text.find('\n', from)) {
      const size_t stop = nl == std::string::npos ? run.text.size() : nl;
      if (stop > from) lines.back().push_back({run.text.substr(from, stop - from), run.color});
      if (nl == std::string::npos) break;
      lines.emplace_back();
      from = nl + 1;
    }
  }
  const float height = l.fontSize * static_cast<float>(lines.size());
  float y = Place(l.alignY, l.rect.min.y, l.rect.max.y, height);
  const float shadowOffset = std::max(1.0f, l.fontSize * 0.06f);
  for (const auto& line : lines) {
    float width = 0.0f;
    for (const RichText::Run& run : line)
      width += font->CalcTextSizeA(l.fontSize, FLT_MAX, 0.0f, run.text.c_str()).x;
    // Only the start of the line is rounded; each later run begins where the measured width of the
    // one before it ends.
    float x = std::round(Place(l.alignX, l.rect.min.x, l.rect.max.x, width));
    for (const RichText::Run& run : line) {
      const char* begin = run.text.c_str();
      const char* end = begin + run.text.size();
      const ImVec2 pos(x, std::round(y));
      if (l.shadow)
        dl.AddText(font, l.fontSize, ImVec2(pos.x, pos.y + shadowOffset),
                   Color(Vector4(0.0f, 0.0f, 0.0f, 0.35f * run.color.a)), begin, end);
      dl.AddText(font, l.fontSize, pos, Color(run.color), begin, end);
      x += font->CalcTextSizeA(l.fontSize, FLT_MAX, 0.0f, begin, end).x;
    }
    y += l.fontSize;
  }
}

void UiPainter::Paint(const UiDrawList& list, ImDrawList& drawList) const {
  for (const UiItem& item : list.items) {
    // The painting calls append to this buffer, so the vertices from this index on belong to the
    // current item alone.
    const int firstVertex = drawList.VtxBuffer.Size;
    if (item.isText) {
      PaintLabel(item.label, drawList);
    } else {
      PaintQuad(item.quad, drawList);
    }
    if (item.turned) {
      for (int i = firstVertex; i < drawList.VtxBuffer.Size; ++i) {
        ImVec2& p = drawList.VtxBuffer[i].pos;
        // The item was painted upright and is turned afterwards. The third coordinate of 1 lets
        // the matrix shift points as well as rotate them.
        const glm::vec3 q = item.placement * glm::vec3(p.x, p.y, 1.0f);
        p = ImVec2(q.x, q.y);
      }
    }
  }
}

void UiPainter::PaintQuad(const UiQuad& q, ImDrawList& dl) const {
  // A quad with a transparent colour may still have a border, so it is dropped only when both are
  // absent.
  if (q.color.a <= 0.0f && q.outline <= 0.0f) return;
  const float fill = std::clamp(q.fillAmount, 0.0f, 1.0f);
  if (fill <= 0.0f) return;
  ImVec2 lo(q.rect.min.x, q.rect.min.y), hi(q.rect.max.x, q.rect.max.y);
  if (hi.x <= lo.x || hi.y <= lo.y) return;
  const ImU32 col = Color(q.color);
  // Corners cannot be rounder than half the shorter side: on a 100 by 20 quad a radius of 16
  // becomes 10.
  const float radius = std::min(q.cornerRadius, 0.5f * std::min(hi.x - lo.x, hi.y - lo.y));

  // A complete radial fill needs no slices and goes through the ordinary drawing below. For a
  // square image the slice radius of 0.75 times the longer side covers the corners, which lie at
  // most about 0.707 of that side from the centre.
  if (q.fill == UiFill::Radial && fill < 1.0f) {
    // A pie slice clockwise from twelve o'clock.
    const ImVec2 c((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
    // A round image fills its circle; a square one sweeps past its corners, clipped.
    const float r = q.ellipse ? 0.5f * std::min(hi.x - lo.x, hi.y - lo.y)
                              : 0.75f * std::max(hi.x - lo.x, hi.y - lo.y);
    // With y pointing down, minus a quarter turn is straight up and growing angles run clockwise.
    const float start = -0.5f * math::kPi;
    const float sweep = fill * 2.0f * math::kPi;
    dl.PushClipRect(lo, hi, true);
    // In pieces of at most a quarter turn, each convex. The frame is multisampled, so the
    // pieces go without ImGui's edge fringe, which would show as seams between them.
    const ImDrawListFlags flags = dl.Flags;
    dl.Flags &= ~ImDrawListFlags_AntiAliasedFill;
    // A fill of 0.6 gives ceil(2.4) = 3 pieces of 72 degrees each. The small subtraction keeps
    // rounding noise on an exact quarter from adding another piece.
    const int pieces = std::max(1, static_cast<int>(std::ceil(fill * 4.0f - 1e-4f)));
    for (int i = 0; i < pieces; ++i) {
      const float a0 = start + sweep * static_cast<float>(i) / static_cast<float>(pieces);
      const float a1 = start + sweep * static_cast<float>(i + 1) / static_cast<float>(pieces);
      dl.PathLineTo(c);
      dl.PathArcTo(c, r, a0, a1, 12);
      dl.PathFillConvex(col);
    }
    // Later items share this draw list and need their edge fringe back.
    dl.Flags = flags;
    dl.PopClipRect();
    return;
  }
  bool clipped = false;
  // The shape is drawn at full size and clipped, so its corners and texture are not squeezed. For
  // a rect from 0 to 200 and a fill of 0.25, a horizontal fill shows 0 to 50, or 150 to 200 from
  // the end. A vertical one shows 150 to 200, the bottom, or 0 to 50 from the end.
  if (fill < 1.0f) {
    ImVec2 clipHi = hi, clipLo = lo;
    if (q.fill == UiFill::Horizontal) {
      if (q.fillFromEnd) {
        clipLo.x = hi.x - (hi.x - lo.x) * fill;
      } else {
        clipHi.x = lo.x + (hi.x - lo.x) * fill;
      }
    }
    if (q.fill == UiFill::Vertical) {
      if (q.fillFromEnd) {
        clipHi.y = lo.y + (hi.y - lo.y) * fill;
      } else {
        clipLo.y = hi.y - (hi.y - lo.y) * fill;
      }
    }
    dl.PushClipRect(clipLo, clipHi, true);
    clipped = true;
  }
  if (q.ellipse) {
    const ImVec2 c((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
    const float r = 0.5f * std::min(hi.x - lo.x, hi.y - lo.y);
    if (q.color.a > 0.0f) dl.AddCircleFilled(c, r, col, 40);
    if (q.outline > 0.0f)
      dl.AddCircle(c, r - q.outline * 0.5f, Color(q.outlineColor), 40, q.outline);
  } else if (q.texture != 0) {
    dl.AddImageRounded(reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(q.texture)), lo, hi,
                       ImVec2(0, 0), ImVec2(1, 1), col, radius);
  } else {
    if (q.color.a > 0.0f) dl.AddRectFilled(lo, hi, col, radius);
    if (q.outline > 0.0f) {
      // A stroke is centred on its path, so the path moves in by half the width to keep the border
      // inside the rect. An outline of 4 on a rect from 0 to 100 passes corners at 2 and 98, and a
      // radius of 10 becomes 8.
      const float h = q.outline * 0.5f;
      dl.AddRect(ImVec2(lo.x + h, lo.y + h), ImVec2(hi.x - h, hi.y - h), Color(q.outlineColor),
                 std::max(radius - h, 0.0f), 0, q.outline);
    }
  }
  if (clipped) dl.PopClipRect();
}

void UiPainter::PaintLabel(const UiLabel& l, ImDrawList& dl) const {
  if (l.text.empty() || l.color.a <= 0.0f || l.fontSize <= 0.5f) return;
  if (RichText::HasTags(l.text)) {
    PaintTaggedLabel(l, dl);
    return;
  }
  ImFont* font = Font(l.bold, l.fontSize);
  const float width = std::max(l.rect.max.x - l.rect.min.x, 1.0f);
  const float wrap = l.wrap ? width : 0.0f;
  const Vector2 size = Measure(l);
  const ImU32 shadow = Color(Vector4(0.0f, 0.0f, 0.0f, 0.35f * l.color.a));
  const ImU32 color = Color(l.color);
  // The shadow drops by 6 percent of the font size but at least one pixel: 1.92 pixels for a size
  // of 32.
  const float shadowOffset = std::max(1.0f, l.fontSize * 0.06f);
  auto draw = [&](ImVec2 pos, const char* begin, const char* end) {
    // Whole pixel positions keep the glyphs sharp. The shadow goes in before the text so that it
    // lies underneath.
    pos = ImVec2(std::round(pos.x), std::round(pos.y));
    if (l.shadow)
      dl.AddText(font, l.fontSize, ImVec2(pos.x, pos.y + shadowOffset), shadow, begin, end, wrap);
    dl.AddText(font, l.fontSize, pos, color, begin, end, wrap);
  };
  const float top = Place(l.alignY, l.rect.min.y, l.rect.max.y, size.y);
  const char* begin = l.text.c_str();
  const char* end = begin + l.text.size();
  // One call is enough when the lines share a left edge or there is only one. Wrapped text is
  // placed as a block, so its lines start at the same x even when the label is centred.
  if (l.wrap || l.alignX == UiAlign::Start || l.text.find('\n') == std::string::npos) {
    draw(ImVec2(Place(l.alignX, l.rect.min.x, l.rect.max.x, size.x), top), begin, end);
    return;
  }
  // Several lines: each is aligned on its own, as a centred title expects.
  float y = top;
  // For "A\n\nB" the blank line draws nothing but still moves y, so B sits two font sizes below A.
  // On the last line stop equals end, and line becomes end + 1, which ends the loop.
  for (const char* line = begin; line <= end;) {
    const char* stop = std::find(line, end, '\n');
    const float lineWidth = font->CalcTextSizeA(l.fontSize, FLT_MAX, 0.0f, line, stop).x;
    if (stop > line)
      draw(ImVec2(Place(l.alignX, l.rect.min.x, l.rect.max.x, lineWidth), y), line, stop);
    y += l.fontSize;  // ImGui lines are one font size apart
    line = stop + 1;
  }
}

}  // namespace platform::desktop
