/*
 * Keeps player progress as integers in the shared preference store. The setters all go through one
 * helper that sets and then saves, so a new setter should use it too.
 */
#include "game/core/statistics.h"

#include "game/core/constants.h"
#include "platform/storage/preference_store.h"

using Keys = Vantorel::Utils::Constants::PlayerPrefsKeyNames;

namespace {
void Write(const char* key, int value) {
  auto& prefs = platform::PreferenceStore::Shared();
  prefs.SetInt(key, value);
  prefs.Save();
}
}  // namespace

int Statistics::PlayerLevel() {
  return platform::PreferenceStore::Shared().GetInt(Keys::PLAYER_LEVEL, 1);
}
void Statistics::SetPlayerLevel(int value) {
  Write(Keys::PLAYER_LEVEL, value);
}
// Reads 0 when nothing is stored, whereas PlayerLevel starts at 1.
int Statistics::CurrentLevelNumber() {
  return platform::PreferenceStore::Shared().GetInt(Keys::CURRENT_LEVEL_NUMBER, 0);
}
void Statistics::SetCurrentLevelNumber(int value) {
  Write(Keys::CURRENT_LEVEL_NUMBER, value);
}
bool Statistics::AllLevelsCompleted() {
  // Only a stored 1 counts as completed; a missing key reads as false.
  return platform::PreferenceStore::Shared().GetInt(Keys::ALL_LEVELS_COMPLETED, 0) == 1;
}
void Statistics::SetAllLevelsCompleted(bool value) {
  Write(Keys::ALL_LEVELS_COMPLETED, value ? 1 : 0);
}
