#pragma once
// A int value in the preference store (0 until first written).

#include <string>

#include "game/core/data_value_savable.h"

class IntDataValueSavable : public DataValueSavable<int> {
 public:
  using DataValueSavable<int>::DataValueSavable;
  void Load() override;
  void Save() override;
};
