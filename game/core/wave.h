#pragma once
// One step of a level: a wave point and whatever the archer fights there. Activated by
// the archer when it arrives; when cleared it waits the archer's pause and hands over to
// the wave controller, which sends the archer on or wins the level.

#include "game/core/wave_point.h"
#include "game/core/wave_state.h"
#include "platform/core/ref.h"
#include "platform/events/event.h"
#include "platform/scene/component.h"

class Wave : public platform::Component {
 public:
  platform::Event<> OnActiveWave;
  platform::Event<> OnWaveClear;
  platform::Event<> OnNextWave;

  WaveState State() const { return _state; }
  ::WavePoint* WavePoint() const { return wavePoint.get(); }
  void SetWavePoint(::WavePoint* point) { wavePoint = point; }
  bool IsFirstWave() const { return _isFirstWave; }
  // True once the wave's last enemy has died (before the pause that follows).
  bool AlreadyActivated() const { return alreadyActivated; }
  bool IsDespawned() const { return isDespawned; }

  virtual void TryDespawnWaveItems();
  virtual void EditorSkip() {}
  virtual void ActiveWave();
  virtual void Prepare() {}

  void SetFirstWave() { _isFirstWave = true; }

 protected:
  platform::Routine NextWaveDelay(float delay);

  WaveState _state = WaveState::NotStarted;
  platform::Ref<::WavePoint> wavePoint;
  bool _isFirstWave = false;
  bool alreadyActivated = false;
  bool isDespawned = false;
};
