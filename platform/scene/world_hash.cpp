#include "platform/scene/world_hash.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/scene/world.h"

namespace platform {
namespace {

constexpr uint64_t kPrime = 1099511628211ull;

// kPrime to the powers 0 to 8, modulo 2^64.
constexpr std::array<uint64_t, 9> kPrimePowers = [] {
  std::array<uint64_t, 9> out{};
  out[0] = 1;
  for (size_t i = 1; i < out.size(); ++i)
    out[i] = out[i - 1] * kPrime;
  return out;
}();

struct Fnv1a {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    // Worked on in a local: the bytes might alias `h` as far as the compiler knows, which
    // would store and reload it on every byte.
    uint64_t x = h;
    for (size_t i = 0; i < n; ++i) {
      x ^= p[i];
      x *= kPrime;
    }
    h = x;
  }
  // Rounded to `steps` per unit first, so the value does not hang on the last bits of the
  // floating-point arithmetic (a change of instruction order or compiler flags).
  void Quantised(float f, float steps) {
    const int64_t q = std::isfinite(f) ? RoundHalfAway(static_cast<double>(f) * steps) : INT64_MIN;
    if constexpr (std::endian::native == std::endian::little) {
      // The same as hashing the value's eight bytes: a zero byte only multiplies by the
      // prime, so the zero bytes above a small value are one multiplication by a power
      // of it.
      auto u = static_cast<uint64_t>(q);
      const int used = u == 0 ? 0 : (64 - std::countl_zero(u) + 7) / 8;
      uint64_t x = h;
      for (int i = 0; i < used; ++i, u >>= 8) {
        x ^= u & 0xffu;
        x *= kPrime;
      }
      h = x * kPrimePowers[8 - used];
    } else {
      Bytes(&q, sizeof q);
    }
  }
  // std::llround's answer (halves away from zero) without the library call, which was a
  // good share of hashing a world: below 2^52 the truncation and the fraction left are
  // exact, so only the fraction decides.
  static int64_t RoundHalfAway(double x) {
    if (!(std::fabs(x) < 4503599627370496.0)) return std::llround(x);
    const auto whole = static_cast<int64_t>(x);
    const double fraction = x - static_cast<double>(whole);
    return whole + (fraction >= 0.5 ? 1 : 0) - (fraction <= -0.5 ? 1 : 0);
  }
};

// Millimetres, and a ten-thousandth of a quaternion component.
constexpr float kPositionSteps = 1000.0f;
constexpr float kRotationSteps = 10000.0f;

}  // namespace

uint64_t HashWorldState(const World& world) {
  Fnv1a f;
  world.ForEachRoot([&f](const GameObject& root) {
    root.VisitDepthFirst(true, [&f](const GameObject& go) {
      f.Bytes(go.name().data(), go.name().size());
      const unsigned char active = go.activeInHierarchy() ? 1 : 0;
      f.Bytes(&active, 1);
      const Vector3 p = go.transform().position();
      Quaternion q = go.transform().rotation();
      // q and -q are the same rotation.
      if (q.w < 0.0f) q = -q;
      for (int i = 0; i < 3; ++i)
        f.Quantised(p[i], kPositionSteps);
      f.Quantised(q.w, kRotationSteps);
      f.Quantised(q.x, kRotationSteps);
      f.Quantised(q.y, kRotationSteps);
      f.Quantised(q.z, kRotationSteps);
      return true;
    });
  });
  return f.h;
}

}  // namespace platform
