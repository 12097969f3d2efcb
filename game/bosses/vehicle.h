#pragma once
// On a collider of a vehicle boss: every hit and freeze it takes goes to the boss. Hits
// reach the boss as not by arrow, whatever made them.

#include "game/core/i_damagable.h"
#include "game/core/i_freeze.h"
#include "platform/scene/component.h"

class Boss;

class Vehicle : public platform::Component, public IDamagable, public IFreeze {
 public:
  Vehicle() = default;
  explicit Vehicle(Boss* boss);

  ::Boss* GetBoss() const;
  void SetBoss(::Boss* boss);

  void GetDamage(int damage, bool byArrow) override;
  void Freeze(float time, bool byArrow) override;

 private:
  platform::Ref<::Boss> _boss;
};
