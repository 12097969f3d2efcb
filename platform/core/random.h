#pragma once
// The one seeded random source. Int ranges exclude the upper bound, float ranges include it.

#include <cstdint>
#include <random>

#include "platform/math/math.h"

namespace platform {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}

  void Seed(uint64_t seed) { engine_.seed(seed); }

  // [min, max); returns min when max <= min.
  int Range(int min, int max);
  // [min, max]
  float Range(float min, float max);
  // [0, 1]
  float Value();
  Vector3 InsideUnitSphere();
  Vector2 InsideUnitCircle();
  Vector3 OnUnitSphere();
  uint64_t NextU64() { return engine_(); }

  // The source game code uses: the running world's.
  static Random& Shared();

 private:
  std::mt19937_64 engine_;
};

}  // namespace platform
