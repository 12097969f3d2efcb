/*
 * Splits a hit between GiveDamage, which handles the delayed head shot and the end of the flight,
 * and GetCollision, which freezes the struck object and releases the burst.
 */
#include "game/projectiles/freeze_arrow.h"

#include "game/core/i_damagable.h"
#include "game/core/i_freeze.h"
#include "game/player/player.h"
#include "game/pools/freeze_explose.h"
#include "platform/core/debug_log.h"
#include "platform/scene/world.h"

void FreezeArrow::GiveDamage(IDamagable* damagable, bool /*enemy*/, bool headshot) {
  // The head is held by handle: it may be gone by the time the hit lands.
  if (headshot) StartRoutine(GiveDamageToHead(dynamic_cast<platform::Component*>(damagable)));
  if (_waitFly) StopRoutine(_waitFly);
  Player* player = Player::Instance();
  _waitFly = StartRoutine(WaitEndFly(player ? player->TimeLookAtEnemyDie() : 0.75f));
}

// The two waits let GetCollision freeze the enemy first. The target is looked up again afterwards,
// and if it has gone by then, no damage is dealt.
platform::Routine FreezeArrow::GiveDamageToHead(platform::Ref<platform::Component> damagable) {
  co_await platform::WaitForEndOfFrame();
  co_await platform::NextFrame();
  if (auto* target = dynamic_cast<IDamagable*>(damagable.get())) target->GetDamage(damage, true);
}

void FreezeArrow::GetCollision(const platform::Contact& other) {
  if (other.otherObject) {
    if (IFreeze* freeze = other.otherObject->GetComponent<IFreeze>())
      freeze->Freeze(freezeTime, true);
  }
  // The burst does not depend on the struck object: an arrow that hits a plain wall still freezes
  // what is around it.
  if (!_freezeExplose) {
    platform::DebugLog::LogError("[FreezeArrow] " + name() + " has no freezing burst template");
    return;
  }
  platform::GameObject* copy =
      world().Instantiate(_freezeExplose, transform().position(), platform::math::Identity());
  if (::FreezeExplose* burst = copy ? copy->GetComponent<::FreezeExplose>() : nullptr)
    burst->Activate(_radius, freezeTime, nullptr);
  else
    platform::DebugLog::LogError("[FreezeArrow] " + _freezeExplose.name +
                                 " carries no FreezeExplose");
}
