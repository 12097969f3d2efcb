/*
 * Works out a boss's remaining hits from the boss class on the same object and keeps no count of
 * its own, so the two cannot drift apart. Enabling and disabling the component adds it to the
 * world's BossRoster and takes it out.
 */
#include "game/bosses/boss_health.h"

#include <algorithm>

#include "game/bosses/boss_body.h"
#include "game/bosses/boss_car.h"
#include "game/bosses/boss_helicopter.h"
#include "game/bosses/boss_roster.h"
#include "game/core/aggressor_wave.h"
#include "game/enemies/aggressor.h"

void BossHealth::Awake() {
  _owner = GetComponent<Aggressor>();
}

void BossHealth::OnEnable() {
  world().GetSystem<BossRoster>().Add(this);
}

void BossHealth::OnDisable() {
  if (auto* roster = world().FindSystem<BossRoster>()) roster->Remove(this);
}

int BossHealth::HitsTaken() const {
  int taken = 0;
  if (const auto* body = GetComponent<BossBody>())
    taken = body->HitCount();
  else if (const auto* car = GetComponent<BossCar>())
    taken = car->HitCount();
  else if (const auto* helicopter = GetComponent<BossHelicopter>())
    taken = helicopter->HitCount();
  // A dead owner counts as fully hit however it died: killed after 1 of 3 hits, it gives 3 taken
  // and 0 left.
  if (const Aggressor* owner = _owner.get(); owner && owner->IsDead()) taken = _hits;
  return std::clamp(taken, 0, _hits);
}

int BossHealth::HitsLeft() const {
  return _hits - HitsTaken();
}

bool BossHealth::InFight() const {
  const Aggressor* owner = _owner.get();
  if (!owner || owner->IsDead() || !gameObject().activeInHierarchy()) return false;
  // No wave, or one of another type, gives null here and so counts as no fight.
  const auto* wave = dynamic_cast<const AggressorWave*>(owner->CurrentWave());
  return wave && wave->FightStarted();
}
