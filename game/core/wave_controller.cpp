#include "game/core/wave_controller.h"

#include "game/core/aggressor_wave.h"
#include "game/core/game_loop.h"
#include "game/core/wave.h"

void WaveController::Awake() {
  waves.clear();
  for (Wave* wave : GetComponentsInChildren<Wave>())
    waves.emplace_back(wave);
  _aggressorWaves.clear();
  for (AggressorWave* wave : GetComponentsInChildren<AggressorWave>())
    _aggressorWaves.emplace_back(wave);
  if (!waves.empty() && waves[0]) waves[0]->SetFirstWave();
}

bool WaveController::AnyWaveLeft() const {
  for (size_t i = static_cast<size_t>(currentWaveId); i < waves.size(); ++i) {
    if (waves[i] && !waves[i]->AlreadyActivated()) return true;
  }
  return false;
}

Wave* WaveController::GetCurrentWave() {
  const int count = static_cast<int>(waves.size());
  if (count == 0) return nullptr;
  int id = currentWaveId;
  while (id < count && (!waves[id] || waves[id]->AlreadyActivated()))
    ++id;
  // With nothing left to fight the archer stays on the last wave; the level is won by the
  // clear that finished it.
  if (id >= count) {
    currentWaveId = count - 1;
    return nullptr;
  }
  currentWaveId = id;
  Wave* wave = waves[id].get();
  wave->Prepare();
  OnNextWaveCalculate.Raise(wave);
  return wave;
}

void WaveController::TryNextWave() {
  OnChangeWaveStates.Raise();
  // Won on the last wave, and also when every wave from the archer's own on has already
  // finished (the later ones died before the archer got there): nothing would be left
  // to walk to.
  if (currentWaveId >= static_cast<int>(waves.size()) - 1 || !AnyWaveLeft()) {
    if (GameLoop* loop = GameLoop::Instance()) loop->WinGame();
    return;
  }
  OnNextWave.Raise();
}

void WaveController::TryDespawnWave(Wave* wave) {
  OnChangeWaveStates.Raise();
  int k = -1;
  for (int i = static_cast<int>(waves.size()) - 1; i >= 0; --i) {
    if (waves[i] == wave) {
      k = i;
      break;
    }
  }
  for (int i = k - 1; i >= 0; --i) {
    if (Wave* earlier = waves[i].get()) earlier->TryDespawnWaveItems();
  }
}

void WaveController::LoseGame() {
  if (GameLoop* loop = GameLoop::Instance()) loop->LoseGame();
}
