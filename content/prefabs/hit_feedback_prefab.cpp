/*
 * Assembles the hit feedback widgets as child objects under one stretched layer. Each Add function
 * builds a holder with its images and texts, then puts one game component on the holder and hands
 * it pointers to the parts through SetParts or SetPlate, so the component can drive them at run
 * time. AddHitFeedback is the entry point, and its call order decides which widget covers which,
 * because later siblings are drawn over earlier ones.
 */
#include "content/prefabs/hit_feedback_prefab.h"

#include <vector>

#include "content/prefabs/ui_kit.h"
#include "game/ui/boss_health_bar.h"
#include "game/ui/hit_marker.h"
#include "game/ui/hurt_edge_flash.h"
#include "game/ui/screen_flash.h"
#include "platform/ui/canvas_group.h"

namespace content {
namespace {

using platform::GameObject;
using platform::World;
using ui::Color;
using ui::Vector2;

// Four ticks around the middle of the screen, pointing at it.
GameObject* BuildMark(World& world, GameObject* parent, const char* name, float reach, Vector2 tick,
                      Color color) {
  GameObject* mark =
      ui::Element(world, name, parent, Vector2(0.5f), Vector2(0), Vector2(2 * reach));
  mark->AddComponent<platform::CanvasGroup>();
  // Bit 0 of i picks the side and bit 1 the height, so i = 0 to 3 gives (-1,-1), (1,-1), (-1,1)
  // and (1,1). With reach 70 a tick sits 43.4 from the middle on both axes.
  for (int i = 0; i < 4; ++i) {
    const float sx = (i & 1) ? 1.0f : -1.0f;
    const float sy = (i & 2) ? 1.0f : -1.0f;
    GameObject* bar = ui::Element(world, "Tick", mark, Vector2(0.5f),
                                  Vector2(sx * reach * 0.62f, sy * reach * 0.62f), tick);
    // A tick is taller than it is wide, so 45 degrees lays it along its own diagonal. Opposite
    // corners share a diagonal and therefore the same sign.
    bar->transform().SetLocalRotation(platform::math::Euler(0, 0, sx * sy > 0 ? -45.0f : 45.0f));
    // A dark rim under each tick keeps it readable against a bright sky.
    GameObject* rim = ui::Element(world, "Rim", bar, Vector2(0.5f), Vector2(0), tick + Vector2(8));
    ui::AddImage(rim, "square", Color(0.0f, 0.0f, 0.0f, 0.55f));
    // Created after the rim so that it is drawn on top, leaving 4 units of rim showing on each
    // side.
    GameObject* fill = ui::Element(world, "Fill", bar, Vector2(0.5f), Vector2(0), tick);
    ui::AddImage(fill, "square", color);
  }
  return mark;
}

void AddHitMarker(World& world, GameObject* parent) {
  GameObject* holder =
      ui::Element(world, "HitMarker", parent, Vector2(0.5f), Vector2(0), Vector2(300, 300));
  GameObject* body =
      BuildMark(world, holder, "BodyMark", 70.0f, Vector2(14, 46), ui::palette::kInk);
  GameObject* head = BuildMark(world, holder, "HeadMark", 100.0f, Vector2(20, 66),
                               Color(1.0f, 0.78f, 0.15f, 1.0f));
  // A child of the head mark rather than of the holder, so it shows and fades with that mark.
  GameObject* label =
      ui::Element(world, "HeadshotLabel", head, Vector2(0.5f), Vector2(0, -150), Vector2(600, 80));
  ui::AddText(label, "HEADSHOT", 60.0f, Color(1.0f, 0.82f, 0.2f, 1.0f));
  holder->AddComponent<HitMarker>()->SetParts(body, head);
}

// A red band down one side, brightest at the screen's edge.
GameObject* BuildEdge(World& world, GameObject* parent, const char* name, float side) {
  GameObject* edge = ui::Stretched(world, name, parent);
  edge->AddComponent<platform::CanvasGroup>();
  const float anchor = side < 0.0f ? 0.0f : 1.0f;
  // The bands all start at the edge and overlap, so with normal blending their cover builds up:
  // about 0.67 in the outer 60 units, 0.45 from there to 130 and 0.22 from there to 220.
  const struct {
    float width;
    float alpha;
  } bands[] = {{220.0f, 0.22f}, {130.0f, 0.3f}, {60.0f, 0.4f}};
  for (const auto& band : bands) {
    GameObject* go = ui::Element(world, "Band", edge, Vector2(anchor, 0.5f), Vector2(anchor, 0.5f),
                                 Vector2(0), Vector2(band.width, 0));
    auto* rt = go->GetComponent<platform::RectTransform>();
    // Anchors split from bottom to top stretch the band over its parent's height; the 0 in its
    // size adds nothing to that.
    rt->anchorMin = Vector2(anchor, 0.0f);
    rt->anchorMax = Vector2(anchor, 1.0f);
    ui::AddImage(go, "fill", Color(0.9f, 0.05f, 0.05f, band.alpha));
  }
  return edge;
}

void AddHurtEdges(World& world, GameObject* parent) {
  GameObject* holder = ui::Stretched(world, "HurtEdges", parent);
  GameObject* left = BuildEdge(world, holder, "LeftEdge", -1.0f);
  GameObject* right = BuildEdge(world, holder, "RightEdge", 1.0f);
  holder->AddComponent<HurtEdgeFlash>()->SetParts(left, right);
}

void AddExplosionFlash(World& world, GameObject* parent) {
  GameObject* holder = ui::Stretched(world, "ExplosionFlash", parent);
  // Alpha 0 keeps the plate invisible until its colour is changed.
  platform::Image* plate =
      ui::AddImage(ui::Stretched(world, "Plate", holder), "fill", Color(1.0f, 0.97f, 0.88f, 0.0f));
  holder->AddComponent<ScreenFlash>()->SetPlate(plate);
}

void AddBossBar(World& world, GameObject* parent) {
  GameObject* holder = ui::Element(world, "BossBar", parent, Vector2(0.5f, 1.0f), Vector2(0, -330),
                                   Vector2(820, 130));
  GameObject* panel = ui::Stretched(world, "Panel", holder);
  ui::AddImage(panel, "fill", ui::palette::kPanel);
  platform::Text* name = ui::AddText(
      ui::Element(world, "Name", panel, Vector2(0.5f, 1.0f), Vector2(0, -10), Vector2(780, 60)),
      "BOSS", 46.0f, ui::palette::kInk);
  std::vector<platform::Image*> segments;
  constexpr int kSegments = 3;
  constexpr float kWidth = 244.0f;
  constexpr float kGap = 14.0f;
  for (int i = 0; i < kSegments; ++i) {
    // Subtracting 1, the middle index of three, centres the row: x is -258, 0 and 258, and the
    // segments span 760 of the panel's 820. It must change along with kSegments.
    const float x = (static_cast<float>(i) - 1.0f) * (kWidth + kGap);
    GameObject* segment = ui::Element(world, "Segment", panel, Vector2(0.5f, 0.0f), Vector2(x, 18),
                                      Vector2(kWidth, 34));
    segments.push_back(ui::AddImage(segment, "fill", Color::White()));
  }
  holder->AddComponent<BossHealthBar>()->SetParts(panel, name, segments);
}

}  // namespace

void AddHitFeedback(World& world, GameObject& root) {
  GameObject* layer = ui::Stretched(world, "HitFeedback", &root);
  AddExplosionFlash(world, layer);
  AddHurtEdges(world, layer);
  AddBossBar(world, layer);
  AddHitMarker(world, layer);
}

}  // namespace content
