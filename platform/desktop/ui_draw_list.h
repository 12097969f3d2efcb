#pragma once
// The interface as the painter sees it: rectangles and texts in window pixels (origin
// top-left, y down), in the order they are to be painted.

#include <string>
#include <vector>

#include "platform/math/math.h"

namespace platform::desktop {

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
};

struct UiDrawList {
  std::vector<UiItem> items;
  void Clear() { items.clear(); }
  void Add(const UiQuad& quad) { items.push_back({false, quad, {}}); }
  void Add(UiLabel label) { items.push_back({true, {}, std::move(label)}); }
};

}  // namespace platform::desktop
