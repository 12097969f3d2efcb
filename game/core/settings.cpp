#include "game/core/settings.h"

#include "platform/audio/audio.h"
#include "platform/scene/world.h"
#include "platform/storage/preference_store.h"

bool Settings::VibrationEnabled() {
  return platform::PreferenceStore::Shared().GetInt(VIBRATION, 1) == 1;
}

void Settings::SetVibrationEnabled(bool enabled) {
  platform::PreferenceStore::Shared().SetInt(VIBRATION, enabled ? 1 : 0);
}

bool Settings::SoundEnabled() {
  return platform::PreferenceStore::Shared().GetInt(SOUND, 1) == 1;
}

void Settings::SetSoundEnabled(bool enabled) {
  platform::PreferenceStore::Shared().SetInt(SOUND, enabled ? 1 : 0);
  ApplySound();
}

void Settings::ApplySound() {
  if (platform::World* world = platform::World::TryCurrent())
    world->GetSystem<platform::Audio>().SetMuted(!SoundEnabled());
}
