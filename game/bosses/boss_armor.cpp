/*
 * Reports a hit only as OnGetDamage, whatever its size or source.
 */
#include "game/bosses/boss_armor.h"

void BossArmor::GetDamage(int /*damage*/, bool /*byArrow*/) {
  OnGetDamage.Raise();
}
