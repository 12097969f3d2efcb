/*
 * Folds the groups from an object up to the root into one state, computed anew on each call.
 */
#include "platform/ui/canvas_group.h"

#include "platform/scene/game_object.h"

namespace platform {

CanvasGroupState CanvasGroup::Effective(const GameObject& object) {
  CanvasGroupState state;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    bool stop = false;
    for (const auto& c : t->gameObject().components()) {
      auto* group = ComponentCast<const CanvasGroup>(c.get());
      if (!group || !group->isActiveAndEnabled()) continue;
      // Half alpha inside half alpha gives 0.25.
      state.alpha *= math::Clamp01(group->alpha);
      state.interactable = state.interactable && group->interactable;
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
      // Only ends the walk after this object, so other groups beside it still count.
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) break;
  }
  return state;
}

}  // namespace platform
