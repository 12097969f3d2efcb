#pragma once
// Fills the two enemy projectile pools when the level starts and hands out bullets and
// enemy arrows to whoever shoots.

#include "game/core/singleton.h"
#include "platform/scene/prefab.h"

class Bullet;

class PoolPresenter : public Singleton<PoolPresenter> {
 public:
  PoolPresenter() = default;
  PoolPresenter(platform::Prefab enemyBulletTemplate, int bulletAmount,
                platform::Prefab enemyArrowTemplate, int arrowAmount);

  Bullet* SpawnEnemyBullet(const platform::Vector3& position, const platform::Quaternion& rotation);
  Bullet* SpawnEnemyArrow(const platform::Vector3& position, const platform::Quaternion& rotation);

  const platform::Prefab& EnemyBulletTemplate() const { return enemyBullet; }
  int BulletCount() const { return bulletCount; }
  const platform::Prefab& EnemyArrowTemplate() const { return enemyArrow; }
  int ArrowCount() const { return arrowCount; }

 protected:
  void Awake() override;

 private:
  platform::Prefab enemyBullet;
  int bulletCount = 1;
  platform::Prefab enemyArrow;
  int arrowCount = 1;
};
