#pragma once
// What the fight tells the interface about hits it should show: an arrow striking
// something it damages (a head shot or not) and a blast going off. One per world, made on
// first use, so the hit marker and the screen flash need no reference to the arrows and
// blasts that come and go.

#include "platform/events/event.h"
#include "platform/math/math.h"
#include "platform/scene/world.h"
#include "platform/scene/world_system.h"

class FightSignals final : public platform::WorldSystem {
 public:
  explicit FightSignals(platform::World& /*world*/) {}
  platform::SystemPriority priority() const override {
    return platform::SystemPriority::kStateOnly;
  }

  // An arrow struck something that takes damage; true for a head shot.
  platform::Event<bool> OnArrowStruck;
  // A blast went off at this point.
  platform::Event<platform::Vector3> OnExplosion;
};
