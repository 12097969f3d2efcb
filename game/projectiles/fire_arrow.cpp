/*
 * Splits a hit over two hooks: GiveDamage wounds non-enemies, GetCollision ignites whatever
 * carries IBurn.
 */
#include "game/projectiles/fire_arrow.h"

#include "game/core/i_burn.h"
#include "game/core/i_damagable.h"
#include "game/player/player.h"

void FireArrow::GiveDamage(IDamagable* damagable, bool enemy, bool /*headshot*/) {
  if (!enemy) damagable->GetDamage(damage, true);
  // The flight's running wait gives way to this one, so they cannot both end it.
  if (_waitFly) StopRoutine(_waitFly);
  Player* player = Player::Instance();
  _waitFly = StartRoutine(WaitEndFly(player ? player->TimeLookAtEnemyDie() : 0.75f));
}

void FireArrow::GetCollision(const platform::Contact& other) {
  if (!other.otherObject) return;
  if (IBurn* burn = other.otherObject->GetComponent<IBurn>()) burn->Burn(burnTime);
}
