#pragma once
// State that lives for one run of the game. A run is one world: the game's static
// services keep their memory here, so a fresh world (a new process, or a new test) starts
// them from scratch while a scene load leaves them alone.

#include "platform/scene/world.h"

namespace Vantorel {

template <class T>
class PerRun final : public platform::WorldSystem {
 public:
  explicit PerRun(platform::World& /*world*/) {}
  platform::SystemPriority priority() const override {
    return platform::SystemPriority::kStateOnly;
  }
  T state;
};

// The running world's state of type T, made on first use. Like every other reach for the
// running world, a call outside any world is a fault: it is logged ("No world is
// running") and ends the process.
template <class T>
T& RunState() {
  return platform::World::Current().GetSystem<PerRun<T>>().state;
}

}  // namespace Vantorel
