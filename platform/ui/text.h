#pragma once
// A text label drawn in its rectangle.
//
// Renderer note: draw `text` at `fontSize` reference pixels (times the canvas scale) in
// `drawColor()`, placed in the rect by `alignment`; '\n' breaks lines.

#include <string>

#include "platform/ui/graphic.h"

namespace platform {

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  Text() : Graphic(GraphicKind::Text) { raycastTarget = false; }
  explicit Text(std::string value, float size = 40.0f)
      : Graphic(GraphicKind::Text), text(std::move(value)), fontSize(size) {
    raycastTarget = false;
  }

  std::string text;
  float fontSize = 40.0f;
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool bold = false;

  // Horizontal (0 left, 0.5 centre, 1 right) and vertical (0 bottom .. 1 top) placement.
  Vector2 alignmentPivot() const;
};

}  // namespace platform
