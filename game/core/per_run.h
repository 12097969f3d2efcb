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

// The run state of type T; outside any world a process-wide instance stands in.
template <class T>
T& RunState() {
  if (platform::World* world = platform::World::TryCurrent()) {
    return world->GetSystem<PerRun<T>>().state;
  }
  static T fallback;
  return fallback;
}

}  // namespace Vantorel
