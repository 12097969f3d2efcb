/*
 * Gathers the aggressors, props and shooters below the wave and ties their events to its own
 * methods. Damage to a collected aggressor or contact with a prop leads to AgressorsToFight, which
 * acts once; each death leads to AgressorDead, which shortens the list and starts the delay to the
 * next wave when it empties. CollectMembers must run before play, as Awake does, because an empty
 * wave has no death to clear it.
 */
#include "game/core/aggressor_wave.h"

#include <algorithm>

#include "game/core/wave_controller.h"
#include "game/enemies/aggressor.h"
#include "game/enemies/enemy_shoot.h"
#include "game/player/player.h"
#include "game/pools/interaction_objects.h"

void AggressorWave::Awake() {
  CollectMembers();
}

void AggressorWave::CollectMembers() {
  // The lists are emptied first, so collecting again leaves no entries for replaced objects.
  agresses.clear();
  for (Aggressor* aggressor : GetComponentsInChildren<Aggressor>()) {
    agresses.emplace_back(aggressor);
    aggressor->InitWave(this);
    aggressor->OnDead.Subscribe(this, &AggressorWave::AgressorDead);
    aggressor->OnGetDamage.Subscribe(this, &AggressorWave::AgressorsToFight);
  }
  interactionObjects.clear();
  for (InteractionObjects* prop : GetComponentsInChildren<InteractionObjects>()) {
    interactionObjects.emplace_back(prop);
    prop->OnInteract.Subscribe(this, &AggressorWave::AgressorsToFight);
  }
  shootingAgresses.clear();
  for (const auto& aggressor : agresses) {
    if (EnemyShoot* shooter = aggressor->GetComponent<EnemyShoot>()) {
      shootingAgresses.emplace_back(shooter);
      shooter->OnBestShoot.Subscribe(this, &AggressorWave::ResetMissCounters);
    }
  }
}

void AggressorWave::TryDespawnWaveItems() {
  Wave::TryDespawnWaveItems();
}

void AggressorWave::ActiveWave() {
  Wave::ActiveWave();
  if (_startAtActivate) AgressorsToFight();
}

void AggressorWave::AddAgressor(Aggressor* aggressor) {
  if (!aggressor) return;
  agresses.emplace_back(aggressor);
  aggressor->InitWave(this);
  aggressor->OnDead.Subscribe(this, &AggressorWave::AgressorDead);
}

void AggressorWave::AgressorsToFight() {
  if (_fightStart) return;
  // Set before anyone is roused, so a hit or contact raised from inside StartAggro returns at once
  // instead of starting a second walk.
  _fightStart = true;
  for (const auto& prop : interactionObjects) {
    if (InteractionObjects* p = prop.get())
      p->OnInteract.Unsubscribe(this, &AggressorWave::AgressorsToFight);
  }
  // A start of aggro may kill or add; walk a copy of the list as it stands now.
  const std::vector<platform::Ref<Aggressor>> fighters = agresses;
  for (const auto& ref : fighters) {
    Aggressor* aggressor = ref.get();
    if (!aggressor) continue;
    // An aggressor that died earlier in this walk is still in the copy but gone from the live
    // list, so it is passed over.
    if (std::find(agresses.begin(), agresses.end(), ref) == agresses.end()) continue;
    aggressor->OnGetDamage.Unsubscribe(this, &AggressorWave::AgressorsToFight);
    aggressor->StartAggro();
  }
}

void AggressorWave::AgressorDead(Aggressor* aggressor) {
  if (alreadyActivated || !aggressor) return;
  auto it =
      std::find_if(agresses.begin(), agresses.end(),
                   [aggressor](const platform::Ref<Aggressor>& a) { return a.get() == aggressor; });
  // A second report of the same death finds no entry and stops here, so OnEnemyDead is not raised
  // twice for it.
  if (it == agresses.end()) return;
  agresses.erase(it);
  if (WaveController* controller = WaveController::Instance()) controller->OnEnemyDead.Raise();
  if (!agresses.empty()) return;
  alreadyActivated = true;
  const Player* player = Player::Instance();
  // The last death alone reaches this point; without a player the delay falls back to 1.0f.
  StartRoutine(NextWaveDelay(player ? player->TimeLastEnemy() : 1.0f));
}

void AggressorWave::ResetMissCounters() {
  for (const auto& shooter : shootingAgresses) {
    if (EnemyShoot* s = shooter.get()) s->ResetMissCount();
  }
}
