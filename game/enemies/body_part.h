#pragma once
// One of the six parts of an enemy: its visible mesh and the hit colliders that belong to
// it. A hand's first collider is the one a held weapon hangs under.

#include <vector>

#include "game/enemies/part.h"
#include "platform/core/ref.h"

namespace platform {
class GameObject;
}

struct BodyPart {
  platform::Ref<platform::GameObject> Visual;
  std::vector<platform::Ref<Part>> Colliders;
};
