/*
 * Forwards to the car, if one is set; a freeze keeps its byArrow flag, a hit does not.
 */
#include "game/bosses/driver_part.h"

#include "game/bosses/boss_car.h"

void DriverPart::GetDamage(int damage, bool /*byArrow*/) {
  if (BossCar* car = _bossCar.get()) car->GetDamage(damage, false);
}

void DriverPart::Freeze(float time, bool byArrow) {
  if (BossCar* car = _bossCar.get()) car->Freeze(time, byArrow);
}
