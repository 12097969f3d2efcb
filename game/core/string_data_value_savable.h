#pragma once
// A string value in the preference store ("" until first written).

#include <string>

#include "game/core/data_value_savable.h"

class StringDataValueSavable : public DataValueSavable<std::string> {
 public:
  using DataValueSavable<std::string>::DataValueSavable;
  void Load() override;
  void Save() override;
};
