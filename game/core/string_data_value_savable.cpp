/*
 * Copies the string between memory and the preference store under its key, after running the base
 * class's step.
 */
#include "game/core/string_data_value_savable.h"

#include "platform/storage/preference_store.h"

void StringDataValueSavable::Load() {
  DataValueSavable::Load();
  _value = platform::PreferenceStore::Shared().GetString(PrefsKey(), "");
}

void StringDataValueSavable::Save() {
  DataValueSavable::Save();
  platform::PreferenceStore::Shared().SetString(PrefsKey(), _value);
}
