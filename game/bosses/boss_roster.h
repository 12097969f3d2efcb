#pragma once
// The bosses on active objects, in the order they came in: each boss's health enters the
// roster when it is enabled and leaves it when it is disabled or destroyed, so the
// interface finds the boss that fights without searching the scene.

#include <vector>

#include "platform/scene/world_system.h"

namespace platform {
class World;
}
class BossHealth;

class BossRoster final : public platform::WorldSystem {
 public:
  explicit BossRoster(platform::World&) {}
  platform::SystemPriority priority() const override {
    return platform::SystemPriority::kStateOnly;
  }

  void Add(BossHealth* boss);
  void Remove(BossHealth* boss);
  const std::vector<BossHealth*>& bosses() const { return bosses_; }

 private:
  std::vector<BossHealth*> bosses_;
};
