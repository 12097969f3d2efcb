#pragma once
// Advances every enabled animator once per frame, after tweens and before LateUpdate.

#include <vector>

#include "platform/scene/world_system.h"

namespace platform {

class World;
class Animator;

class AnimationSystem : public WorldSystem {
 public:
  SystemPriority priority() const override { return SystemPriority::kAnimation; }
  explicit AnimationSystem(World&) {}

  void OnAnimate(float deltaTime) override;

  const std::vector<Animator*>& animators() const { return animators_; }
  void Add(Animator* animator);
  void Remove(Animator* animator);

 private:
  std::vector<Animator*> animators_;
  std::vector<Animator*> scratch_;
};

}  // namespace platform
