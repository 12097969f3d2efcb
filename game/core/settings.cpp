#include "game/core/settings.h"

#include "platform/storage/preference_store.h"

bool Settings::VibrationEnabled() {
  return platform::PreferenceStore::Shared().GetInt(VIBRATION, 1) == 1;
}

void Settings::SetVibrationEnabled(bool enabled) {
  platform::PreferenceStore::Shared().SetInt(VIBRATION, enabled ? 1 : 0);
}
