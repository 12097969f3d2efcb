#pragma once
// The wave of a level: the aggressors and props placed below it. Hurting any of its
// enemies or touching any of its props starts the whole wave's fight (or activation
// does, when so set); the last death clears it. One shooter's best shot resets the
// misses of every shooter of the wave.

#include <vector>

#include "game/core/wave.h"
#include "game/enemies/aggressor.h"
#include "game/enemies/enemy_shoot.h"
#include "game/pools/interaction_objects.h"

class AggressorWave : public Wave {
 public:
  void SetStartAtActivate(bool value) { _startAtActivate = value; }
  bool StartAtActivate() const { return _startAtActivate; }
  bool FightStarted() const { return _fightStart; }

  const std::vector<platform::Ref<Aggressor>>& Agresses() const { return agresses; }
  int GetAgressorsCount() const { return static_cast<int>(agresses.size()); }

  // Finds the wave's aggressors and props below it (at Awake, and again when a developer
  // tool has made them anew).
  void CollectMembers();

  void TryDespawnWaveItems() override;
  void ActiveWave() override;

  // Joins an aggressor made during play: it counts for the clear, but hurting it does not
  // start the fight and its shooter is not rationed with the others.
  void AddAgressor(Aggressor* aggressor);
  void AgressorDead(Aggressor* aggressor);
  void AgressorsToFight();
  void ResetMissCounters();

 protected:
  void Awake() override;

 private:
  bool _startAtActivate = false;
  std::vector<platform::Ref<Aggressor>> agresses;
  std::vector<platform::Ref<InteractionObjects>> interactionObjects;
  bool _fightStart = false;
  std::vector<platform::Ref<EnemyShoot>> shootingAgresses;
};
