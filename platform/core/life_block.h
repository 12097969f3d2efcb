#pragma once
// The liveness record shared by an object and the weak handles to it.

#include <cstdint>

namespace platform {

class Object;

// Shared liveness record: the owner clears `target` when it is destroyed, handles keep
// the record itself alive. Single-threaded by design, so the count is a plain integer.
struct LifeBlock {
  Object* target = nullptr;
  uint32_t refs = 0;

  void Retain() { ++refs; }
  void Release() {
    if (--refs == 0) delete this;
  }
};

}  // namespace platform
