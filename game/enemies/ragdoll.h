#pragma once
// Switches an enemy's model from animation to physics: its bones' rigid bodies are held
// kinematic while the animator drives the model, and let go when the enemy falls.

#include <vector>

#include "platform/scene/component.h"

namespace platform {
class Animator;
class RigidBody;
}  // namespace platform

class Ragdoll : public platform::Component {
 public:
  bool Dead() const { return _dead; }
  void TurnOnRagdoll();
  const std::vector<platform::Ref<platform::RigidBody>>& RbParts() const { return rbParts; }

 protected:
  void Awake() override;

 private:
  platform::Ref<platform::Animator> _animator;
  std::vector<platform::Ref<platform::RigidBody>> rbParts;
  bool _dead = false;
};
