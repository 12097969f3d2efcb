#pragma once
// A named value kept in the preference store under "DataValue <SaveKey>": read from the
// store on first use, saved only when asked, and announcing every change.

#include <string>
#include <utility>

#include "platform/events/event.h"

template <class T>
class DataValueSavable {
 public:
  explicit DataValueSavable(std::string saveKey) : SaveKey(std::move(saveKey)) {}
  virtual ~DataValueSavable() = default;
  DataValueSavable(const DataValueSavable&) = delete;
  DataValueSavable& operator=(const DataValueSavable&) = delete;

  platform::Event<T> OnChangeValue;
  const std::string SaveKey;

  const T& Value() {
    if (!_isLoaded) Load();
    return _value;
  }
  // Does not save. A value set before its first read counts as loaded, so a later read
  // keeps it instead of replacing it with the stored one.
  void SetValue(T value) {
    _isLoaded = true;
    _value = std::move(value);
    OnChangeValue.Raise(_value);
  }
  bool isLoaded() const { return _isLoaded; }
  std::string PrefsKey() const { return "DataValue " + SaveKey; }

  virtual void Load() { _isLoaded = true; }
  virtual void Save() {}

 protected:
  T _value{};
  bool _isLoaded = false;
};
