#pragma once
// One effect kind for the effect presenter: the particle-effect template and how many
// copies to make when the level starts.

#include "platform/scene/prefab.h"

struct FxPoolData {
  platform::Prefab particle;
  int StartSpawnAmount = 0;
};
