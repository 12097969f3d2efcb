/*
 * Forwards hits and freezes to the boss and drops them when none is set; a freeze keeps its
 * byArrow flag.
 */
#include "game/bosses/vehicle.h"

#include "game/bosses/boss.h"

Vehicle::Vehicle(::Boss* boss) : _boss(boss) {}

::Boss* Vehicle::GetBoss() const {
  return _boss.get();
}

void Vehicle::SetBoss(::Boss* boss) {
  _boss = boss;
}

void Vehicle::GetDamage(int damage, bool /*byArrow*/) {
  if (::Boss* boss = _boss.get()) boss->GetDamage(damage, false);
}

void Vehicle::Freeze(float time, bool byArrow) {
  if (::Boss* boss = _boss.get()) boss->Freeze(time, byArrow);
}
