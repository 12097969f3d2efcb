/*
 * Moves one float between memory and the shared preference store; loading also marks it as loaded,
 * so later reads stay in memory.
 */
#include "game/core/float_data_value_savable.h"

#include "platform/storage/preference_store.h"

void FloatDataValueSavable::Load() {
  DataValueSavable::Load();
  _value = platform::PreferenceStore::Shared().GetFloat(PrefsKey(), 0.0f);
}

void FloatDataValueSavable::Save() {
  DataValueSavable::Save();
  platform::PreferenceStore::Shared().SetFloat(PrefsKey(), _value);
}
