#include "platform/ui/horizontal_layout.h"

#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void HorizontalLayout::Arrange() {
  int count = 0;
  for (const Transform* child : transform().children()) {
    if (child->gameObject().activeSelf() && child->gameObject().GetComponent<RectTransform>())
      ++count;
  }
  float x = -0.5f * spacing * static_cast<float>(count - 1);
  for (const Transform* child : transform().children()) {
    if (!child->gameObject().activeSelf()) continue;
    auto* rt = child->gameObject().GetComponent<RectTransform>();
    if (!rt) continue;
    rt->anchoredPosition.x = x;
    x += spacing;
  }
}

}  // namespace platform
