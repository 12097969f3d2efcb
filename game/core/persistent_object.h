#pragma once
// Keeps its scene object across scene loads.

#include "platform/scene/world.h"

class PersistentObject : public platform::Component {
 protected:
  void Awake() override;
};
