/*
 * Blends, tints and scales colours channel by channel, alpha included, without clamping the
 * results, so a channel can leave [0, 1].
 */
#pragma once
// RGBA colour with float channels in [0, 1], shared by materials, particles and the
// interface. Plain value type: copying a colour copies the four channels.

#include "platform/math/math.h"

namespace platform {

struct Color {
  // Opaque white is the neutral tint: multiplying another colour by it changes nothing.
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f)
      : r(red), g(green), b(blue), a(alpha) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

  Vector4 ToVector() const { return {r, g, b, a}; }
  static Color FromVector(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  static Color Lerp(const Color& x, const Color& y, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return LerpUnclamped(x, y, t);
  }
  static Color LerpUnclamped(const Color& x, const Color& y, float t) {
    // With t = 2, channels 0.2 and 0.6 give 0.2 + 0.4 * 2 = 1.0; t = 3 gives 1.4.
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }

  friend Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
  }
  // Alpha scales too: White() * 0.5f is also half transparent, so follow with WithAlpha when only
  // the brightness should change.
  friend Color operator*(const Color& x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
  // Compares floats exactly, so colours reached by different arithmetic may differ in the last
  // bit.
  friend bool operator==(const Color& x, const Color& y) = default;
};

}  // namespace platform
