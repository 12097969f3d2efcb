#pragma once
// What every global event channel has in common, so the channels can be listed together.
// (C++ cannot give a class and a class template the same name, hence "Base".) A channel
// is state of the running world with no frame hooks.

#include "platform/scene/world_system.h"

class GlobalEventsBase : public platform::WorldSystem {
 public:
  platform::SystemPriority priority() const override {
    return platform::SystemPriority::kStateOnly;
  }
};
