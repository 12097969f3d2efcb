#pragma once
// What routines belong to (a component): the head of its list of routines, which the
// scheduler links through its slots, so that stopping all of an owner's routines never
// searches.

#include <cstdint>

namespace platform {

class RoutineOwner {
 public:
  bool ownsRoutines() const { return firstRoutine_ != UINT32_MAX; }

 protected:
  RoutineOwner() = default;
  ~RoutineOwner() = default;
  RoutineOwner(const RoutineOwner&) = delete;
  RoutineOwner& operator=(const RoutineOwner&) = delete;

 private:
  friend class RoutineScheduler;
  uint32_t firstRoutine_ = UINT32_MAX;
};

}  // namespace platform
