#pragma once
// The archer's bow. So far it can only put the bow away; aiming and shooting come later.

#include "platform/scene/world.h"

class PlayerShoot : public platform::Component {
 public:
  // The bow object this component shows and hides.
  void SetBow(platform::GameObject* bow) { _bow = bow; }
  platform::GameObject* Bow() const { return _bow.get(); }

  // Deactivates the bow.
  void HideWeapon();

 private:
  platform::Ref<platform::GameObject> _bow;
};
