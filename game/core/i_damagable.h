#pragma once
// Something that takes damage: arrows pass byArrow true; explosions, freezing bursts and
// flames pass false.

class IDamagable {
 public:
  virtual ~IDamagable() = default;
  virtual void GetDamage(int damage, bool byArrow) = 0;
};
