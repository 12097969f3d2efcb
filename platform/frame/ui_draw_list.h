#pragma once
// The interface as the painter sees it: rectangles and texts in window pixels (origin
// top-left, y down), in the order they are to be painted.

#include <cmath>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace platform {

enum class UiFill { Horizontal, Vertical, Radial };
enum class UiAlign { Start, Center, End };

struct UiRect {
  Vector2 min{0.0f};
  Vector2 max{0.0f};
};

struct UiQuad {
  UiRect rect;
  Vector4 color{1.0f};
  float cornerRadius = 0.0f;  // pixels
  bool ellipse = false;
  float fillAmount = 1.0f;
  UiFill fill = UiFill::Horizontal;
  // Horizontal fills start at the right and vertical ones at the top instead.
  bool fillFromEnd = false;
  // A GL texture drawn over the whole rect (0: plain colour).
  unsigned texture = 0;
  // Border drawn inside the rect (0: none).
  float outline = 0.0f;
  Vector4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
};

struct UiLabel {
  UiRect rect;
  std::string text;
  float fontSize = 32.0f;  // pixels
  Vector4 color{1.0f};
  UiAlign alignX = UiAlign::Center;
  UiAlign alignY = UiAlign::Center;
  bool bold = false;
  bool wrap = false;
  // A soft drop shadow behind the glyphs, for text over the 3D view.
  bool shadow = true;
};

struct UiItem {
  bool isText = false;
  UiQuad quad;
  UiLabel label;
  // Where the painted vertices end up (pixels, top-left origin): the turns of the
  // element and its parents about their pivots. Identity for most items.
  glm::mat3 placement{1.0f};
  bool turned = false;
};

struct UiDrawList {
  std::vector<UiItem> items;
  void Clear() { items.clear(); }
  void Add(const UiQuad& quad) { items.push_back({false, quad, {}, glm::mat3(1.0f), false}); }
  void Add(UiLabel label) { items.push_back({true, {}, std::move(label), glm::mat3(1.0f), false}); }
  // Gives the item added last a placement.
  void PlaceLast(const glm::mat3& placement) {
    if (items.empty()) return;
    items.back().placement = placement;
    items.back().turned = true;
  }
};

// A counter-clockwise turn on screen (y down) of `degrees` about `pivot`.
inline glm::mat3 TurnAbout(float degrees, Vector2 pivot) {
  const float a = -degrees * math::kDeg2Rad;
  const float c = std::cos(a), s = std::sin(a);
  // Columns: x axis, y axis, translation.
  return glm::mat3(c, s, 0.0f, -s, c, 0.0f, pivot.x - c * pivot.x + s * pivot.y,
                   pivot.y - s * pivot.x - c * pivot.y, 1.0f);
}

}  // namespace platform
