/*
 * Caches the weapon's body and, on loss, unparents the weapon and leaves it to physics.
 */
#include "game/enemies/weapon.h"

#include "game/enemies/gear_tumble.h"
#include "platform/physics/rigid_body.h"

void Weapon::Awake() {
  _rb = GetComponent<platform::RigidBody>();
}

void Weapon::LoseWeapon() {
  _dropped = true;
  transform().SetParent(nullptr, true);
  if (platform::RigidBody* rb = _rb.get()) {
    // Made dynamic first, so Tumble spins a body that physics moves.
    rb->SetKinematic(false);
    rb->SetUseGravity(true);
    Tumble(*rb, transform());
  }
}
