#pragma once
// A float value in the preference store (0.0f until first written).

#include <string>

#include "game/core/data_value_savable.h"

class FloatDataValueSavable : public DataValueSavable<float> {
 public:
  using DataValueSavable<float>::DataValueSavable;
  void Load() override;
  void Save() override;
};
