/*
 * Registers and fills the enemy bullet and enemy arrow pools in Awake, then spawns from them
 * through PoolManager. Both kinds are handed out as Bullet, so each template needs that component
 * on its root object. Awake must have run with a manager present before a spawn, or the lookup
 * throws.
 */
#include "game/pools/pool_presenter.h"

#include "game/pools/pool_manager.h"
#include "game/projectiles/bullet.h"

PoolPresenter::PoolPresenter(platform::Prefab enemyBulletTemplate, int bulletAmount,
                             platform::Prefab enemyArrowTemplate, int arrowAmount)
    : enemyBullet(std::move(enemyBulletTemplate)),
      bulletCount(bulletAmount),
      enemyArrow(std::move(enemyArrowTemplate)),
      arrowCount(arrowAmount) {}

void PoolPresenter::Awake() {
  PoolManager* manager = PoolManager::Instance();
  if (!manager) return;
  manager->AddPool(PoolType::EnemyBullet, true);
  manager->Populate(PoolType::EnemyBullet, enemyBullet, bulletCount);
  manager->AddPool(PoolType::EnemyArrow, true);
  manager->Populate(PoolType::EnemyArrow, enemyArrow, arrowCount);
}

Bullet* PoolPresenter::SpawnEnemyBullet(const platform::Vector3& position,
                                        const platform::Quaternion& rotation) {
  PoolManager* manager = PoolManager::Instance();
  // Null without a manager, when the pool can make no copy, or when the copy has no Bullet.
  return manager ? manager->Spawn<Bullet>(PoolType::EnemyBullet, position, rotation) : nullptr;
}

Bullet* PoolPresenter::SpawnEnemyArrow(const platform::Vector3& position,
                                       const platform::Quaternion& rotation) {
  PoolManager* manager = PoolManager::Instance();
  return manager ? manager->Spawn<Bullet>(PoolType::EnemyArrow, position, rotation) : nullptr;
}
