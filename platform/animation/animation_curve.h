#pragma once
// A keyframed curve: values at times with in and out tangents, evaluated by cubic Hermite
// interpolation between neighbouring keys and held flat outside the first and last key.
// Used by animation (jump heights), tweens (custom easing) and effects.

#include <initializer_list>
#include <vector>

namespace platform {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  // Slopes (value per unit of time) arriving at and leaving the key; an infinite tangent
  // holds the previous value until the next key (a step).
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat tangents at both ends: slow in and out.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);

  // The value at `time`; 0 for an empty curve.
  float Evaluate(float time) const;

  // Inserts a key keeping the keys sorted by time; returns its index, or -1 when a key
  // already sits at that time.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value);
  void RemoveKey(int index);
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  // Sets the tangents of key `index` to the slope between its neighbours.
  void SmoothTangents(int index);

 private:
  void Sort();
  std::vector<Keyframe> keys_;
};

}  // namespace platform
