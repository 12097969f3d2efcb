/*
 * Keeps keys sorted by time and interpolates between them. The constructors sort, AddKey inserts
 * at the sorted place, and Evaluate needs that order for its binary search.
 */
#include "platform/animation/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace platform {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) {
  Sort();
}
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  Sort();
}

void AnimationCurve::Sort() {
  // Stable, so keys given with equal times keep their given order; AddKey refuses such duplicates,
  // the constructors do not.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Inner tangents equal to the slope of the line make the cubic straight: (0, 0) to (2, 1) gives
  // 0.5. Equal times give 0 instead of a division by zero.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({Keyframe{t0, v0, 0.0f, slope}, Keyframe{t1, v1, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}, Keyframe{t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({Keyframe{t0, value, 0.0f, 0.0f}, Keyframe{t1, value, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  // Comparisons with NaN are false, so it would pass both range checks below and the search would
  // return end().
  if (std::isnan(time)) return keys_.front().value;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // First key strictly after `time`.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
  // The range checks leave time strictly inside the keys, so both next and the key before it
  // exist.
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);
  const float dt = k1.time - k0.time;
  if (dt <= 0.0f) return k1.value;
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
  const float s = (time - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Hermite weights: at s = 0.5 they are 0.5, 0.125, 0.5 and -0.125. Tangents are slopes per unit
  // of time while s runs from 0 to 1, hence the factor dt.
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
  if (!std::isfinite(key.time)) return -1;
  for (const Keyframe& k : keys_) {
    if (k.time == key.time) return -1;
  }
  const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                                   [](float t, const Keyframe& k) { return t < k.time; });
  const auto index = at - keys_.begin();
  keys_.insert(at, key);
  return static_cast<int>(index);
}

int AnimationCurve::AddKey(float time, float value) {
  const int index = AddKey(Keyframe{time, value, 0.0f, 0.0f});
  if (index >= 0) {
    // The new key changes its neighbours' slopes too, so their tangents are replaced, even ones
    // set by hand.
    SmoothTangents(index);
    if (index > 0) SmoothTangents(index - 1);
    if (index + 1 < length()) SmoothTangents(index + 1);
  }
  return index;
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= length()) return;
  keys_.erase(keys_.begin() + index);
}

void AnimationCurve::SmoothTangents(int index) {
  if (index < 0 || index >= length()) return;
  const size_t i = static_cast<size_t>(index);
  // An end key stands in for its missing neighbour, and a lone key gets slope 0. Keys (0, 0), (1,
  // 3), (2, 4) give the middle one 2.
  const Keyframe& a = keys_[i > 0 ? i - 1 : i];
  const Keyframe& b = keys_[i + 1 < keys_.size() ? i + 1 : i];
  const float slope = b.time != a.time ? (b.value - a.value) / (b.time - a.time) : 0.0f;
  keys_[i].inTangent = keys_[i].outTangent = slope;
}

}  // namespace platform
