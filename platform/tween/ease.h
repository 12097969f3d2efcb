#pragma once
// Named easing curves: each maps a linear ratio in [0, 1] to an eased one (0 at 0, 1 at 1;
// back and elastic overshoot in between).

#include <cstdint>

namespace platform {

enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
  // Shaped by a keyframed curve given to the tween.
  Custom,
};

// Ease names as written in content ("OutQuad", "InOutBack", ...).
const char* EaseName(Ease ease);
// False (and `out` untouched) for an unknown name.
bool EaseFromName(const char* name, Ease& out);

// The eased value of `t` (clamped to [0, 1]). Custom falls back to linear here.
float EaseValueSlow(Ease ease, float t);
inline float EaseValue(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InQuad:
      return t * t;
    default:
      return EaseValueSlow(ease, t);
  }
}

}  // namespace platform
