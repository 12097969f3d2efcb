/*
 * Looks up the BossBody beside it once, in Awake, and passes each lost armour part to it as one
 * hit, which the body may still ignore.
 */
#include "game/bosses/boss_big_enemy.h"

#include "game/bosses/boss_body.h"
#include "platform/core/debug_log.h"

::BossBody* BossBigEnemy::BossBody() const {
  return _bossBody.get();
}

void BossBigEnemy::StartAggro() {
  Enemy::StartAggro();
}

void BossBigEnemy::Awake() {
  Enemy::Awake();
  _bossBody = GetComponent<::BossBody>();
  if (!_bossBody) platform::DebugLog::LogError("[BossBigEnemy] " + name() + " has no BossBody");
}

void BossBigEnemy::LoseArmorPart() {
  if (::BossBody* body = _bossBody.get()) body->GetDamage();
}
