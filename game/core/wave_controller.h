#pragma once
// Orders the level's waves (every wave below it, in hierarchy order): hands the archer the
// wave to fight next, sends it on when a wave has passed and wins the level when no wave
// is left to fight.

#include <vector>

#include "game/core/aggressor_wave.h"
#include "game/core/singleton.h"
#include "platform/events/event.h"

class WaveController : public Singleton<WaveController> {
 public:
  platform::Event<Wave*> OnNextWaveCalculate;
  platform::Event<> OnActivateFinihWave;
  platform::Event<> OnNextWave;
  platform::Event<> OnEnemyDead;
  platform::Event<> OnChangeWaveStates;

  const std::vector<platform::Ref<Wave>>& Waves() const { return waves; }
  int CurrentWaveId() const { return currentWaveId; }

  // The first wave, from the archer's own on, that is not finished. Null when every wave
  // from there on has finished (the level is then won by TryNextWave) or there are none.
  Wave* GetCurrentWave();
  void TryNextWave();
  void TryDespawnWave(Wave* wave);
  void DespawnPreviousWave() {}
  void ActivateFinishWave() { OnActivateFinihWave.Raise(); }
  void LoseGame();

 protected:
  void Awake() override;

 private:
  // Whether a wave from the archer's own on is still to be fought.
  bool AnyWaveLeft() const;

  std::vector<platform::Ref<Wave>> waves;
  std::vector<platform::Ref<AggressorWave>> _aggressorWaves;
  int currentWaveId = 0;
};
