/*
 * Moves an int between _value and the shared preference store under PrefsKey(), after the base
 * class step.
 */
#include "game/core/int_data_value_savable.h"

#include "platform/storage/preference_store.h"

void IntDataValueSavable::Load() {
  DataValueSavable::Load();
  _value = platform::PreferenceStore::Shared().GetInt(PrefsKey(), 0);
}

void IntDataValueSavable::Save() {
  DataValueSavable::Save();
  platform::PreferenceStore::Shared().SetInt(PrefsKey(), _value);
}
