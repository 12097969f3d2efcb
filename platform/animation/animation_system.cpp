#include "platform/animation/animation_system.h"

#include <algorithm>

#include "platform/animation/animator.h"

namespace platform {

void AnimationSystem::Add(Animator* animator) {
  if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) {
    animators_.push_back(animator);
  }
}

void AnimationSystem::Remove(Animator* animator) {
  auto it = std::find(animators_.begin(), animators_.end(), animator);
  if (it != animators_.end()) animators_.erase(it);
}

void AnimationSystem::OnAnimate(float deltaTime) {
  // Clip events may enable or disable animators; walk a snapshot and skip the ones that
  // stopped meanwhile.
  scratch_.assign(animators_.begin(), animators_.end());
  for (Animator* a : scratch_) {
    if (a->isActiveAndEnabled()) a->Advance(deltaTime);
  }
}

}  // namespace platform
