#pragma once
// Time spent inside the engine's libraries (Bullet's step and queries, Detour's queries),
// added up while switched on. Benchmarks compare a whole level's cost with the library work
// it contains; switched off (the default) a measured section costs one branch.

#include <array>
#include <chrono>

namespace platform {

class CostMeter {
 public:
  enum Kind { kBullet, kDetour, kKinds };

  static void SetEnabled(bool on) { enabled_ = on; }
  static bool enabled() { return enabled_; }
  static double seconds(Kind kind) { return seconds_[kind]; }
  static void Reset() { seconds_.fill(0.0); }

  // Adds the time until it goes out of scope to `kind` (when the meter is on). Sections
  // do not nest: an inner one of the same kind would count its time twice.
  class Scope {
   public:
    explicit Scope(Kind kind) : kind_(kind), on_(enabled_) {
      if (on_) start_ = std::chrono::steady_clock::now();
    }
    ~Scope() {
      if (on_)
        seconds_[kind_] +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Kind kind_;
    bool on_;
    std::chrono::steady_clock::time_point start_;
  };

 private:
  static inline bool enabled_ = false;
  static inline std::array<double, kKinds> seconds_{};
};

}  // namespace platform
