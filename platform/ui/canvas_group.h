#pragma once
// Fades and gates a whole subtree of the interface: alpha multiplies into every graphic
// below it, interactable and blocksRaycasts switch input off. Nested groups multiply alpha
// and AND their flags, up to a group that ignores its parents.

#include "platform/scene/component.h"

namespace platform {

class GameObject;

struct CanvasGroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // The combined effect of the enabled groups on `object` and its ancestors.
  static CanvasGroupState Effective(const GameObject& object);
};

}  // namespace platform
