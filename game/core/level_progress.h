#pragma once
// Where a value lies between a minimum and a maximum, as a fraction (developer tooling).

struct LevelProgress {
  LevelProgress(float currentValue, float minValue, float maxValue)
      : CurrentValue(currentValue), _minValue(minValue), _maxValue(maxValue) {}
  float CurrentValue;
  float _minValue;
  float _maxValue;
  // 0 when the range is empty, instead of a division by zero.
  float Progress() const {
    const float range = _maxValue - _minValue;
    return range == 0.0f ? 0.0f : (CurrentValue - _minValue) / range;
  }
};
