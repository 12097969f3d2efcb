#include "platform/ui/horizontal_layout.h"

#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void HorizontalLayout::Arrange() {
  // One look at the children: the row's members, then their places.
  row_.clear();
  for (const Transform* child : transform().children()) {
    if (!child->gameObject().activeSelf()) continue;
    if (auto* rt = child->gameObject().GetComponent<RectTransform>()) row_.push_back(rt);
  }
  float x = -0.5f * spacing * static_cast<float>(static_cast<int>(row_.size()) - 1);
  for (RectTransform* rt : row_) {
    rt->anchoredPosition.x = x;
    x += spacing;
  }
}

}  // namespace platform
