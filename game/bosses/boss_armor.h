#pragma once
// An armour piece of the big armoured enemy: a hit on it is one of the boss's counted hits
// and never wears the piece itself down.

#include "game/enemies/armor.h"

class BossArmor : public Armor {
 public:
  void GetDamage(int damage, bool byArrow) override;
};
