#pragma once
// Switches an enemy's model from animation to physics: its bones' rigid bodies are held
// kinematic while the animator drives the model, and let go when the enemy falls.

#include <vector>

#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace platform {
class Animator;
class RigidBody;
}  // namespace platform

class Ragdoll : public platform::Component {
 public:
  // An impulse in the model's own frame given to the first bone as the body goes limp, so
  // that a body standing square on its feet still topples (the hit knocks it over).
  void SetFallPush(const platform::Vector3& impulse) { _fallPush = impulse; }
  bool Dead() const { return _dead; }
  void TurnOnRagdoll();
  const std::vector<platform::Ref<platform::RigidBody>>& RbParts() const { return rbParts; }

 protected:
  void Awake() override;

 private:
  platform::Ref<platform::Animator> _animator;
  std::vector<platform::Ref<platform::RigidBody>> rbParts;
  bool _dead = false;
  platform::Vector3 _fallPush{0.0f};
};
