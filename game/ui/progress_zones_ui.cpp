/*
 * Pairs wave i with icon i and shows the wave's state as a sprite. Start subscribes to the
 * controller and switches on the icons that have a wave; the sprites are set later, each time
 * OnChangeWaveStates fires. Without a controller in the scene both steps do nothing.
 */
#include "game/ui/progress_zones_ui.h"

#include "game/core/wave.h"
#include "game/core/wave_controller.h"
#include "platform/core/debug_log.h"
#include "platform/ui/image.h"

void ProgressZonesUI::SetParts(const Parts& parts) {
  _zonesIcon.assign(parts.zonesIcon.begin(), parts.zonesIcon.end());
  _notStarted = parts.notStarted;
  _current = parts.current;
  _passed = parts.passed;
}

namespace {
// Found, not made: a scene without waves must not get a controller that would end it.
WaveController* Controller(const platform::World& world) {
  return world.FindObjectOfType<WaveController>();
}
}  // namespace

void ProgressZonesUI::Start() {
  WaveController* controller = Controller(world());
  if (!controller) return;
  controller->OnChangeWaveStates.Subscribe(this, &ProgressZonesUI::UpdateWaveStatesUI);
  const size_t count = controller->Waves().size();
  // With 7 waves and 5 icons this logs the mismatch, and the first 5 waves still get their icons.
  if (count > _zonesIcon.size()) {
    platform::DebugLog::LogError("ProgressZonesUI: the level has " + std::to_string(count) +
                                 " waves but only " + std::to_string(_zonesIcon.size()) +
                                 " icons; the waves beyond them are not shown");
  }
  // Icons beyond the last wave are not touched, so they keep the active state the scene gave them.
  for (size_t i = 0; i < count && i < _zonesIcon.size(); ++i) {
    if (platform::Image* icon = _zonesIcon[i].get()) icon->gameObject().SetActive(true);
  }
}

void ProgressZonesUI::UpdateWaveStatesUI() {
  WaveController* controller = Controller(world());
  if (!controller) return;
  const auto& waves = controller->Waves();
  for (size_t i = 0; i < waves.size() && i < _zonesIcon.size(); ++i) {
    const Wave* wave = waves[i].get();
    platform::Image* icon = _zonesIcon[i].get();
    // An empty wave or icon skips its own slot only; the later pairs keep their positions.
    if (!wave || !icon) continue;
    switch (wave->State()) {
      case WaveState::Passed:
        icon->sprite = _passed;
        break;
      case WaveState::Current:
        icon->sprite = _current;
        break;
      case WaveState::NotStarted:
        icon->sprite = _notStarted;
        break;
    }
  }
}
