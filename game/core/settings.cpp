#include "game/core/settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/debug_log.h"
#include "platform/storage/preference_store.h"

bool Settings::VibrationEnabled() {
  return platform::PreferenceStore::Shared().GetInt(VIBRATION, 1) == 1;
}

void Settings::SetVibrationEnabled(bool enabled) {
  platform::PreferenceStore::Shared().SetInt(VIBRATION, enabled ? 1 : 0);
}

float Settings::AimSensitivity() {
  const platform::PreferenceStore& store = platform::PreferenceStore::Shared();
  if (!store.HasKey(AIM_SENSITIVITY)) return kAimSensitivityDefault;
  const float stored = store.GetFloat(AIM_SENSITIVITY, std::nanf(""));
  if (std::isfinite(stored) && stored >= kAimSensitivityMin && stored <= kAimSensitivityMax)
    return stored;
  platform::DebugLog::LogWarning(std::string("Settings: the stored ") + AIM_SENSITIVITY +
                                 " is not a factor from 0.5 to 2; the aim uses 1");
  return kAimSensitivityDefault;
}

void Settings::SetAimSensitivity(float factor) {
  platform::PreferenceStore::Shared().SetFloat(AIM_SENSITIVITY, UsableAimSensitivity(factor));
}

float Settings::UsableAimSensitivity(float factor) {
  if (!std::isfinite(factor)) return kAimSensitivityDefault;
  return std::clamp(factor, kAimSensitivityMin, kAimSensitivityMax);
}
