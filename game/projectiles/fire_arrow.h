#pragma once
// An arrow that sets a struck enemy on fire instead of wounding it (the enemy runs off
// burning and dies); anything else it strikes takes its damage as usual.

#include "game/projectiles/arrow.h"

class FireArrow : public Arrow {
 public:
  FireArrow() = default;
  explicit FireArrow(const Settings& settings, float burn = 3.0f)
      : Arrow(settings), burnTime(burn) {}

  float BurnTime() const { return burnTime; }

 protected:
  void GiveDamage(IDamagable* damagable, bool enemy, bool headshot) override;
  void GetCollision(const platform::Contact& other) override;

  float burnTime = 3.0f;
};
