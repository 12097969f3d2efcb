#pragma once
// Placement of an interface element inside its parent's rectangle: anchors (fractions of
// the parent), a pivot (fraction of itself), a size added to the anchored span and a
// position of the pivot relative to the anchors. Units are canvas reference pixels.
//
// The object's Transform also counts: its local position (x, y) adds to the anchored
// position and its local scale (x, y) scales the element and its children about the pivot,
// so move and scale tweens on interface objects show. Its local Z rotation is reported by
// `rotationDegrees()` for the renderer (hit tests ignore rotation).
//
// Interface objects do not live in world space: a world-space move tween or a transform's
// world position says nothing about where an element shows. To send an element to where
// another one is, use `canvasPivot()` of the target and `Tweens::MoveOnCanvas` (or
// `AnchoredPositionAt`).
//
// Renderer note: `screenRect()` is the final rectangle in screen pixels (origin
// bottom-left, y up), already including the canvas scale.

#include "platform/scene/component.h"
#include "platform/ui/rect.h"

namespace platform {

class Canvas;

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0.0f, 0.0f};
  // Size beyond the anchored span (the plain size when both anchors are equal).
  Vector2 sizeDelta{100.0f, 100.0f};

  // One anchor point for both corners.
  void SetAnchor(const Vector2& anchor) { anchorMin = anchorMax = anchor; }
  // Fill the parent completely (anchors 0..1, no extra size, no offset).
  void Stretch();
  void SetSize(const Vector2& size) { sizeDelta = size; }

  // The rectangle in the canvas' reference units (origin bottom-left of the canvas).
  Rect canvasRect() const;
  // The same rectangle in screen pixels.
  Rect screenRect() const;
  // The element's size in reference units (after its own scale).
  Vector2 rectSize() const { return canvasRect().size(); }
  float rotationDegrees() const;
  // Where the pivot is, in canvas reference units.
  Vector2 canvasPivot() const;
  // The anchored position that would put the pivot at `canvasPoint`.
  Vector2 AnchoredPositionAt(const Vector2& canvasPoint) const {
    return anchoredPosition + (canvasPoint - canvasPivot());
  }

  // The canvas this element belongs to (nearest Canvas at or above it), or null.
  Canvas* canvas() const;
  // The nearest RectTransform above this one, or null at the top of the canvas.
  RectTransform* parentRect() const;

  bool ContainsScreenPoint(const Vector2& screen) const { return screenRect().Contains(screen); }
};

}  // namespace platform
