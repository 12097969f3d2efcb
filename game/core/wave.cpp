/*
 * Takes a wave from being fought to passed, calling the wave controller at both ends.
 */
#include "game/core/wave.h"

#include "game/core/wave_controller.h"
#include "platform/core/debug_log.h"

void Wave::TryDespawnWaveItems() {
  if (!isDespawned) isDespawned = true;
}

void Wave::ActiveWave() {
  platform::DebugLog::Log("Wave Start");
  _state = WaveState::Current;
  // The controller despawns the waves ordered before this one, not this one.
  if (WaveController* controller = WaveController::Instance()) controller->TryDespawnWave(this);
  OnActiveWave.Raise();
}

platform::Routine Wave::NextWaveDelay(float delay) {
  OnWaveClear.Raise();
  co_await platform::WaitForSeconds(delay);
  // Set before the event and TryNextWave, so whatever they trigger already sees this wave as
  // passed.
  _state = WaveState::Passed;
  OnNextWave.Raise();
  if (WaveController* controller = WaveController::Instance()) controller->TryNextWave();
}
