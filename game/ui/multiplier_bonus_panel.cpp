/*
 * Swings a pointer along a sweep and turns its position into a multiplier. StartMovePointer starts
 * an endless tween together with a per-frame routine; the routine reads PointerValue, compares it
 * with the bounds of the ranges, and stores and raises the multiplier when the index changes.
 * StopMovePointer ends both and reports the stored value. The layout methods rewrite the same
 * bounds that the check reads, using moveRangePointer as the outer limits.
 */
#include "game/ui/multiplier_bonus_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/debug_log.h"
#include "platform/tween/tweens.h"

namespace {

void LogBadMoveType(int type) {
  platform::DebugLog::LogError("MultiplierBonusPanel: move type " + std::to_string(type) +
                               " is out of range");
}

}  // namespace

void MultiplierBonusPanel::SetParts(platform::GameObject* pointerObject,
                                    std::vector<MultipierBonusData> ranges,
                                    platform::Vector2 moveRange) {
  pointer = pointerObject;
  // Init runs after the move, on the records the panel now holds rather than on the argument.
  _multiplierBonusDatas = std::move(ranges);
  moveRangePointer = moveRange;
  for (MultipierBonusData& data : _multiplierBonusDatas)
    data.Init(this);
}

void MultiplierBonusPanel::Start() {
  StartMovePointer();
}

// Can be called again while running: the old sequence is killed and the old routine stopped before
// new ones start, so a single tween drives the transform and a single routine raises events.
// Without a pointer object it does nothing.
void MultiplierBonusPanel::StartMovePointer() {
  platform::GameObject* target = pointer.get();
  if (!target) return;
  platform::Transform& t = target->transform();
  _moveSequance.Kill();
  _moveSequance = platform::Tweens::NewSequence();
  float a = moveRangePointer.x;
  float b = moveRangePointer.y;
  switch (moveType) {
    case MoveType::LocalRotate: {
      if (isInverseMove) std::swap(a, b);
      // The pointer is put at one end first, so the opening leg covers the whole sweep.
      t.SetLocalEulerAngles(platform::Vector3(0.0f, 0.0f, a));
      _moveSequance
          .Append(platform::Tweens::LocalRotate(t, platform::Vector3(0.0f, 0.0f, b), moveDuration)
                      .SetEase(moveCurve))
          .Append(platform::Tweens::LocalRotate(t, platform::Vector3(0.0f, 0.0f, a), moveDuration)
                      .SetEase(moveCurve));
      break;
    }
    case MoveType::LocalMove: {
      // Only x is swept; y and z keep the values read here for as long as this sequence runs.
      const platform::Vector3 p = t.localPosition();
      t.SetLocalPosition(platform::Vector3(a, p.y, p.z));
      _moveSequance
          .Append(platform::Tweens::LocalMove(t, platform::Vector3(b, p.y, p.z), moveDuration)
                      .SetEase(moveCurve))
          .Append(platform::Tweens::LocalMove(t, platform::Vector3(a, p.y, p.z), moveDuration)
                      .SetEase(moveCurve));
      break;
    }
    default:
      // A damaged setting leaves the gauge standing rather than ending the level.
      _moveSequance.Kill();
      LogBadMoveType(static_cast<int>(moveType));
      return;
  }
  // One loop is the way out and the way back, so Restart begins where the last loop ended and the
  // pointer does not jump. With moveDuration 1 a full loop takes 2 seconds.
  _moveSequance.SetLoops(-1, platform::LoopType::Restart);
  StopRoutine(_checkerChangeMultiply);
  _checkerChangeMultiply = StartRoutine(CheckerChangeMultiply());
}

platform::Routine MultiplierBonusPanel::CheckerChangeMultiply() {
  while (true) {
    CheckCurrentMultiply();
    co_await platform::NextFrame();
  }
}

float MultiplierBonusPanel::PointerValue() const {
  const platform::GameObject* target = pointer.get();
  if (!target) return 0.0f;
  switch (moveType) {
    case MoveType::LocalRotate: {
      const float z = target->transform().localEulerAngles().z;
      // Angles above 180 are folded to negative ones so they compare with bounds on both sides of
      // zero: 300 becomes -60, which lies in a range from -90 to -30.
      return z > 180.0f ? z - 360.0f : z;
    }
    case MoveType::LocalMove:
      return target->transform().localPosition().x;
  }
  LogBadMoveType(static_cast<int>(moveType));
  return 0.0f;
}

// Compares indexes, not multipliers, so passing between two ranges of equal worth still raises the
// event. A pointer outside the ranges leaves the last index and value in place.
void MultiplierBonusPanel::CheckCurrentMultiply() {
  const float v = PointerValue();
  for (size_t i = 0; i < _multiplierBonusDatas.size(); ++i) {
    const MultipierBonusData& d = _multiplierBonusDatas[i];
    // Both bounds are inclusive; on a bound shared by two ranges the later one ends up current.
    if (d.MinMaxOffset().x <= v && v <= d.MinMaxOffset().y &&
        _currentMultipierBonusData != static_cast<int>(i)) {
      _currentMultipierBonusData = static_cast<int>(i);
      _currentMultiplyValue = d.MultiplyScoreValue();
      OnChangeMultiplyValue.Raise(_currentMultiplyValue);
    }
  }
}

// Reports the value stored by the last check without reading the pointer again; it is 0 if no
// range has been entered. The routine is stopped first, so it makes no further checks after the
// final value.
void MultiplierBonusPanel::StopMovePointer() {
  StopRoutine(_checkerChangeMultiply);
  _moveSequance.Kill();
  OnGetFinalMultiplyValue.Raise(_currentMultiplyValue);
}

void MultiplierBonusPanel::AverageValues() {
  const size_t n = _multiplierBonusDatas.size();
  if (n == 0) return;
  const float x = moveRangePointer.x;
  const float y = moveRangePointer.y;
  const float lo = std::min(x, y);
  const float hi = std::max(x, y);
  // For a sweep with x at or below zero and y at or above it, this sum is the sweep's width. From
  // -90 to 90 with three ranges the step is 60, giving -90 to -30, -30 to 30 and 30 to 90.
  const float step = (std::fabs(x) + std::fabs(y)) / static_cast<float>(n);
  for (size_t i = 0; i < n; ++i) {
    MultipierBonusData& d = _multiplierBonusDatas[i];
    // The clamp keeps rounding in the multiplication from pushing a bound past the end of the
    // sweep.
    d.ChangeOffset(platform::Vector2(std::clamp(x + step * static_cast<float>(i), lo, hi),
                                     std::clamp(x + step * static_cast<float>(i + 1), lo, hi)));
    d.Init(this);
  }
}

// Makes sure there is at least one range, then spreads them evenly, which overwrites bounds set by
// hand.
void MultiplierBonusPanel::InitRanges() {
  if (_multiplierBonusDatas.empty()) _multiplierBonusDatas.emplace_back();
  _multiplierBonusDatas.back().Init(this);
  AverageValues();
}

void MultiplierBonusPanel::RecalculateAllRanges() {
  InitRanges();
  for (MultipierBonusData& d : _multiplierBonusDatas) {
    d.Init(this);
    // The vector is not empty after InitRanges, so this call cannot take the branch that adds an
    // element and would invalidate the loop's iterators.
    RecalculateRanges(&d);
  }
}

// Fits one edited range between its neighbours and moves their touching bounds to meet it. The
// first and last ranges are pinned to the ends of the sweep.
void MultiplierBonusPanel::RecalculateRanges(MultipierBonusData* data) {
  if (_multiplierBonusDatas.empty()) {
    _multiplierBonusDatas.emplace_back();
    _multiplierBonusDatas.back().Init(this);
    return;
  }
  // The range is found by address, so the caller must pass a pointer into this vector; a copy with
  // equal values matches nothing and changes nothing.
  auto it = std::find_if(_multiplierBonusDatas.begin(), _multiplierBonusDatas.end(),
                         [data](const MultipierBonusData& d) { return &d == data; });
  if (it == _multiplierBonusDatas.end()) return;
  const size_t k = static_cast<size_t>(it - _multiplierBonusDatas.begin());
  MultipierBonusData& d = *it;
  // An edited bound never passes its neighbour's far bound: it stops there, so no
  // neighbour is turned inside out.
  if (k == 0) {
    d.ChangeMinOffsetValue(moveRangePointer.x);
  } else {
    MultipierBonusData& before = _multiplierBonusDatas[k - 1];
    d.ChangeMinOffsetValue(std::max(d.MinMaxOffset().x, before.MinMaxOffset().x));
    before.ChangeMaxOffsetValue(d.MinMaxOffset().x);
  }
  if (k + 1 == _multiplierBonusDatas.size()) {
    d.ChangeMaxOffsetValue(moveRangePointer.y);
  } else {
    MultipierBonusData& after = _multiplierBonusDatas[k + 1];
    // With ranges -90 to -30, -30 to 30 and 30 to 90, raising the middle one's upper bound to 120
    // stops it at 90 and leaves the last range as 90 to 90.
    d.ChangeMaxOffsetValue(std::min(d.MinMaxOffset().y, after.MinMaxOffset().y));
    after.ChangeMinOffsetValue(d.MinMaxOffset().y);
  }
}
