#pragma once
// The level's pool managers on one object: the registry, the projectile presenter with the
// enemy bullet and arrow templates, and the effect presenter with the seven effects.
//
//   Pools (PoolManager, PoolPresenter, FxPresenter)

#include "platform/scene/prefab.h"

namespace content {

// Copies of each projectile made when a level starts.
inline constexpr int kLevelBulletCount = 10;
inline constexpr int kLevelArrowCount = 10;

const platform::Prefab& LevelPoolsPrefab();

}  // namespace content
