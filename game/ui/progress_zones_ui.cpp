#include "game/ui/progress_zones_ui.h"

#include "platform/ui/image.h"

void ProgressZonesUI::SetParts(const Parts& parts) {
  _zonesIcon.assign(parts.zonesIcon.begin(), parts.zonesIcon.end());
  _notStarted = parts.notStarted;
  _current = parts.current;
  _passed = parts.passed;
}

void ProgressZonesUI::Start() {
  // Subscribes UpdateWaveStatesUI to the wave controller's state changes and shows the
  // first n icons, n being the level's wave count. The wave controller is not part of the
  // game yet, so the icons keep the state the scene gives them.
}

void ProgressZonesUI::UpdateWaveStatesUI() {
  // Sets icon i to the passed, current or not-started picture by wave i's state, once the
  // wave controller's list of waves is there to read.
}
