/*
 * Carries a range as plain data: the setters check nothing, so keeping the lower bound in x, the
 * upper in y and neighbours touching is left to the panel that holds the records.
 */
#pragma once
// One range of the reward-multiplier gauge: the multiplier it is worth and where it lies
// along the pointer's sweep.

#include "platform/math/math.h"

class MultiplierBonusPanel;

class MultipierBonusData {
 public:
  // A default record is worth 1 and spans 0 to 0, so it matches only a pointer value of exactly 0
  // until its bounds are set.
  MultipierBonusData() = default;
  MultipierBonusData(float multiply, platform::Vector2 range)
      : multiplyScoreValue(multiply), minMaxOffset(range) {}

  float MultiplyScoreValue() const { return multiplyScoreValue; }
  const platform::Vector2& MinMaxOffset() const { return minMaxOffset; }
  const platform::Vector2& GlobalRange() const { return globalRange; }
  MultiplierBonusPanel* Panel() const { return multiplierBonusPanel; }

  void Init(MultiplierBonusPanel* panel);
  void ChangeOffset(platform::Vector2 offset) { minMaxOffset = offset; }
  void ChangeMinOffsetValue(float value) { minMaxOffset.x = value; }
  void ChangeMaxOffsetValue(float value) { minMaxOffset.y = value; }
  void SetGlobalRange(platform::Vector2 range) { globalRange = range; }
  void Recalculate();

 private:
  float multiplyScoreValue = 1.0f;
  platform::Vector2 minMaxOffset{0.0f};
  platform::Vector2 globalRange{0.0f};
  MultiplierBonusPanel* multiplierBonusPanel = nullptr;
};
