#pragma once
// Root of a screen-space interface: elements below it are laid out in a 1080x1920
// reference resolution scaled to the screen, and canvases draw in ascending sorting order.
//
// Renderer note: `world.GetSystem<CanvasRegistry>().CollectDrawList(list)` gives every
// visible Graphic in drawing order (canvases by sorting order, then each canvas depth first
// in sibling order); draw each at `rectTransform().screenRect()` with `drawColor()`.
// Nested canvases draw in place within their parent canvas unless they override sorting.

#include "platform/scene/component.h"
#include "platform/ui/rect.h"

namespace platform {

class Canvas : public Component {
 public:
  Vector2 referenceResolution{1080.0f, 1920.0f};
  // 0 scales by width, 1 by height, in between blends the two (logarithmically).
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;
  // A canvas inside another one draws in place, unless it overrides the sorting: then it
  // draws (and takes hits) by its own sorting order like a root canvas.
  bool overrideSorting = false;

  // Screen pixels per reference unit.
  float scaleFactor() const;
  Vector2 screenSize() const;
  // The canvas' own rectangle in reference units (the screen divided by the scale).
  Rect canvasRect() const;
  Vector2 ScreenToCanvas(const Vector2& screen) const { return screen / scaleFactor(); }
  Vector2 CanvasToScreen(const Vector2& canvas) const { return canvas * scaleFactor(); }
  // Registration order, the tie-break between equal sorting orders.
  uint64_t registrationIndex() const { return registrationIndex_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class CanvasRegistry;
  uint64_t registrationIndex_ = 0;
};

}  // namespace platform
