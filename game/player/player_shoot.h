#pragma once
// The archer's bow. So far it can only put the bow away; aiming and shooting come later.

#include "platform/scene/prefab.h"
#include "platform/scene/world.h"

class PlayerShoot : public platform::Component {
 public:
  // The bow object this component shows and hides.
  void SetBow(platform::GameObject* bow) { _bow = bow; }
  platform::GameObject* Bow() const { return _bow.get(); }

  // Deactivates the bow.
  void HideWeapon();

  // The next nocked arrow is a copy of `arrow` (an arrow box hands over its special arrow).
  void GiveArrow(const platform::Prefab& arrow) { bullet = arrow; }
  const platform::Prefab& CurrentArrow() const { return bullet; }

 private:
  platform::Ref<platform::GameObject> _bow;
  platform::Prefab bullet;
};
