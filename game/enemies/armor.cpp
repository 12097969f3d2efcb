#include "game/enemies/armor.h"

#include "platform/physics/rigid_body.h"

void Armor::Freeze(float time, bool /*byArrow*/) {
  OnFreeze.Raise(time);
}

void Armor::GetDamage(int damage, bool /*byArrow*/) {
  OnGetDamage.Raise();
  _health -= damage;
  if (_health <= 0) Dead();
}

void Armor::Dead() {
  Fall();
}

void Armor::Fall() {
  transform().SetParent(nullptr, true);
  if (auto* rb = GetComponent<platform::RigidBody>()) {
    rb->SetUseGravity(true);
    rb->SetKinematic(false);
    // Loose at once, even where it rested on nothing but the enemy.
    rb->WakeUp();
  }
}
