/*
 * Works out where an interface element lies by recursion: a rectangle is computed from its
 * parent's, and the climb ends at a canvas, which supplies its own. Results stay in canvas units
 * until screenRect multiplies them by the canvas scale. No result is stored here, so a changed
 * anchor or position shows on the next call.
 */
#include "platform/ui/rect_transform.h"

#include "platform/ui/canvas.h"

namespace platform {

void RectTransform::Stretch() {
  anchorMin = Vector2(0.0f);
  anchorMax = Vector2(1.0f);
  anchoredPosition = Vector2(0.0f);
  sizeDelta = Vector2(0.0f);
}

Canvas* RectTransform::canvas() const {
  return gameObject().GetComponentInParent<Canvas>(true);
}

RectTransform* RectTransform::parentRect() const {
  for (Transform* t = transform().parent(); t; t = t->parent()) {
    if (auto* rt = t->gameObject().GetComponent<RectTransform>()) return rt;
  }
  return nullptr;
}

Rect RectTransform::canvasRect() const {
  // A canvas' own rectangle is the whole (scaled) screen.
  if (const Canvas* own = GetComponent<Canvas>()) return own->canvasRect();
  Rect parent;
  if (const RectTransform* p = parentRect()) {
    parent = p->canvasRect();
  } else if (const Canvas* c = canvas()) {
    parent = c->canvasRect();
  } else {
    // With neither a parent rectangle nor a canvas, this fixed area stands in, and screenRect then
    // uses a scale of 1.
    parent = Rect{0.0f, 0.0f, 1080.0f, 1920.0f};
  }
  const Vector2 pmin = parent.min();
  const Vector2 psize = parent.size();
  const Vector2 lo = pmin + anchorMin * psize;
  const Vector2 hi = pmin + anchorMax * psize;
  const Vector3& local = transform().localPosition();
  const Vector3& scale = transform().localScale();
  const Vector2 size = (hi - lo) + sizeDelta;
  const Vector2 pivotPos = lo + (hi - lo) * pivot + anchoredPosition + Vector2(local.x, local.y);
  const Vector2 scaled = size * Vector2(scale.x, scale.y);
  // Scaling happens about the pivot: with both anchors and the pivot at 0.5 in a parent 1080 wide,
  // a width of 100 at scale 2 becomes 200 and the left edge 540 - 100 = 440.
  const Vector2 corner = pivotPos - scaled * pivot;
  // Negative sizes (anchors crossed, negative scale) are kept as an empty rectangle.
  return Rect{corner.x, corner.y, std::max(scaled.x, 0.0f), std::max(scaled.y, 0.0f)};
}

Rect RectTransform::screenRect() const {
  Rect r = canvasRect();
  const Canvas* c = canvas();
  const float s = c ? c->scaleFactor() : 1.0f;
  return Rect{r.x * s, r.y * s, r.width * s, r.height * s};
}

Vector2 RectTransform::canvasPivot() const {
  const Rect r = canvasRect();
  return r.min() + r.size() * pivot;
}

float RectTransform::rotationDegrees() const {
  return transform().localEulerAngles().z;
}

}  // namespace platform
