#pragma once
// A hit collider of the car's driver: a hit or freeze on the driver is one on the car.

#include "game/core/i_damagable.h"
#include "game/core/i_freeze.h"
#include "game/enemies/part.h"

class BossCar;

class DriverPart : public Part, public IDamagable, public IFreeze {
 public:
  DriverPart() = default;
  DriverPart(EnemyPartType type, BossCar* car) : Part(type), _bossCar(car) {}

  BossCar* Car() const { return _bossCar.get(); }
  void SetCar(BossCar* car) { _bossCar = car; }

  void GetDamage(int damage, bool byArrow) override;
  void Freeze(float time, bool byArrow) override;

 private:
  platform::Ref<BossCar> _bossCar;
};
