/*
 * Puts the pool registry and both presenters on a single object, feeding them the projectile
 * prefabs with their start counts and the effect records.
 */
#include "content/prefabs/level_pools_prefab.h"

#include "content/prefabs/fx_prefabs.h"
#include "content/prefabs/projectile_prefabs.h"
#include "game/pools/pool_manager.h"
#include "game/pools/pool_presenter.h"
#include "platform/scene/world.h"

namespace content {
namespace {

platform::GameObject* BuildLevelPools(platform::World& world) {
  platform::GameObject* root = world.CreateGameObject("Pools");
  // The registry first, so the presenters find it on their own object.
  root->AddComponent<PoolManager>();
  root->AddComponent<PoolPresenter>(EnemyBulletPrefab(), kLevelBulletCount, EnemyArrowPrefab(),
                                    kLevelArrowCount);
  root->AddComponent<FxPresenter>(StandardFxRecords());
  return root;
}

}  // namespace

// One shared prefab, made on the first call; BuildLevelPools is only stored in it here, not run.
const platform::Prefab& LevelPoolsPrefab() {
  static const platform::Prefab prefab{"Pools", BuildLevelPools};
  return prefab;
}

}  // namespace content
