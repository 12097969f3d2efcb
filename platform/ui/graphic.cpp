/*
 * Fills in the drawable elements: a graphic finds or adds its rectangle and works out its draw
 * colour, an image clamps its fill, and a text turns its alignment into fractions of a rectangle.
 */
#include "platform/ui/graphic.h"

#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace platform {

void Graphic::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

RectTransform& Graphic::rectTransform() const {
  if (RectTransform* cached = rect_.get()) return *cached;
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) rt = gameObject().AddComponent<RectTransform>();
  rect_ = rt;
  return *rt;
}

Color Graphic::drawColor() const {
  Color c = color * tint_;
  c.a *= CanvasGroup::Effective(gameObject()).alpha;
  return c;
}

void Image::SetFillAmount(float amount) {
  fillAmount_ = (amount >= 0.0f) ? (amount > 1.0f ? 1.0f : amount) : 0.0f;  // NaN becomes 0
}

Vector2 Text::alignmentPivot() const {
  // Relies on the enumerators running row by row from the upper left, three to a row: LowerCenter
  // is 7, so column 1 and row 2, giving (0.5, 0).
  const int i = static_cast<int>(alignment);
  const int col = i % 3;
  const int row = i / 3;
  return Vector2(static_cast<float>(col) * 0.5f, 1.0f - static_cast<float>(row) * 0.5f);
}

}  // namespace platform
