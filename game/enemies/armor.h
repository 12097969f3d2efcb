#pragma once
// An armour piece worn over a body part: its own collider and rigid body (kinematic while
// worn). It soaks hits until its health is gone and then drops off; a hit on it counts as
// a hit on the enemy without wounding it, and a freeze on it freezes the enemy.

#include "game/core/i_damagable.h"
#include "game/core/i_freeze.h"
#include "platform/events/event.h"
#include "platform/scene/component.h"

class Armor : public platform::Component, public IDamagable, public IFreeze {
 public:
  platform::Event<> OnGetDamage;
  platform::Event<float> OnFreeze;

  int Health() const { return _health; }
  void SetHealth(int health) { _health = health; }

  void Freeze(float time, bool byArrow) override;
  void GetDamage(int damage, bool byArrow) override;
  void Dead();
  // Detaches the piece and lets it drop.
  void Fall();
  void GetDamageCallBack() { OnGetDamage.Raise(); }

 private:
  int _health = 1;
};
