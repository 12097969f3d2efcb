#pragma once
// A template to pool and how many copies to make when the level starts.

#include "platform/scene/prefab.h"

struct PoolData {
  platform::Prefab gameObject;
  int StartSpawnAmount = 0;
};
