#pragma once
// A held weapon: its own rigid body, kinematic while held under a hand. Dropped when the
// hand is lost.

#include "platform/scene/component.h"

namespace platform {
class RigidBody;
}

class Weapon : public platform::Component {
 public:
  void LoseWeapon();
  bool Dropped() const { return _dropped; }

 protected:
  void Awake() override;

 private:
  platform::Ref<platform::RigidBody> _rb;
  bool _dropped = false;
};
