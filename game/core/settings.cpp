/*
 * Reads and writes three player choices through the shared preference store, falling back to a
 * default where nothing is stored. Aim sensitivity is checked on both sides: clamped on writing,
 * and checked again on reading in case the store holds something else. Changing the sound switch
 * also pushes it to the running world's audio.
 */
#include "game/core/settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/audio.h"
#include "platform/core/debug_log.h"
#include "platform/scene/world.h"
#include "platform/storage/preference_store.h"

bool Settings::VibrationEnabled() {
  return platform::PreferenceStore::Shared().GetInt(VIBRATION, 1) == 1;
}

void Settings::SetVibrationEnabled(bool enabled) {
  platform::PreferenceStore::Shared().SetInt(VIBRATION, enabled ? 1 : 0);
}

float Settings::AimSensitivity() {
  const platform::PreferenceStore& store = platform::PreferenceStore::Shared();
  // A missing key is the ordinary first-run case, so it returns before the check that logs a
  // warning.
  if (!store.HasKey(AIM_SENSITIVITY)) return kAimSensitivityDefault;
  // The NaN fallback fails the finite check below, so it cannot pass for a stored factor.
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
  // Clamping alone would let NaN through, because its comparisons are all false. Infinity also
  // gives 1 here, while a finite 3 is clamped to 2.
  if (!std::isfinite(factor)) return kAimSensitivityDefault;
  return std::clamp(factor, kAimSensitivityMin, kAimSensitivityMax);
}

bool Settings::SoundEnabled() {
  return platform::PreferenceStore::Shared().GetInt(SOUND, 1) == 1;
}

void Settings::SetSoundEnabled(bool enabled) {
  platform::PreferenceStore::Shared().SetInt(SOUND, enabled ? 1 : 0);
  // Must follow the write, because ApplySound reads the switch back from the store.
  ApplySound();
}

void Settings::ApplySound() {
  if (platform::World* world = platform::World::TryCurrent())
    world->GetSystem<platform::Audio>().SetMuted(!SoundEnabled());
}
