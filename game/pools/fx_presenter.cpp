/*
 * Registers and fills the pools for seven short effects in Awake, then serves each spawn call from
 * the pool of its kind. The public methods differ in the key they use and in what they return; the
 * work is done by SpawnFx, which asks PoolManager for a copy. Awake has to run with a PoolManager
 * present before the first spawn, since a manager without the matching pool throws
 * KeyNotFoundException.
 */
#include "game/pools/fx_presenter.h"

#include "game/pools/pool_manager.h"
#include "platform/render/particle_system.h"

void FxPresenter::Awake() {
  PoolManager* manager = PoolManager::Instance();
  if (!manager) return;
  // The table points into _records, so templates are not copied here; it is used up before Awake
  // returns.
  const std::pair<PoolType, const FxPoolData*> order[] = {
      {PoolType::EnemyBodyPart, &_records.enemyBodyPartFx},
      {PoolType::EnemyHit, &_records.enemyHitFx},
      {PoolType::EnemyHeadshot, &_records.enemyHeadshotFx},
      {PoolType::IceBox, &_records.iceBoxFx},
      {PoolType::FireBox, &_records.fireBoxFx},
      {PoolType::ExploseBox, &_records.exploseBoxFx},
      {PoolType::GunShoot, &_records.gunShootFx},
  };
  for (const auto& [type, record] : order) {
    // AddPool must come first, because Populate throws for a key that has no pool. If the key
    // already has one, AddPool returns it and Populate adds its copies to those already there.
    manager->AddPool(type, true);
    manager->Populate(type, record->particle, record->StartSpawnAmount);
  }
}

namespace {

// Null when there is no PoolManager or the pool can make no copy, so callers that use the object
// must check it.
platform::GameObject* SpawnFx(PoolType type, const platform::Vector3& position,
                              const platform::Quaternion& rotation) {
  PoolManager* manager = PoolManager::Instance();
  return manager ? manager->Spawn(type, position, rotation) : nullptr;
}

}  // namespace

platform::ParticleSystem* FxPresenter::SpawnEnemyBodyPartFx(const platform::Vector3& position,
                                                            const platform::Quaternion& rotation) {
  platform::GameObject* go = SpawnFx(PoolType::EnemyBodyPart, position, rotation);
  // Also null when the copy has no particle system on its own object.
  return go ? go->GetComponent<platform::ParticleSystem>() : nullptr;
}

void FxPresenter::SpawnEnemyHitFx(const platform::Vector3& position,
                                  const platform::Quaternion& rotation) {
  SpawnFx(PoolType::EnemyHit, position, rotation);
}

void FxPresenter::SpawnEnemyHeadshotFx(const platform::Vector3& position,
                                       const platform::Quaternion& rotation) {
  SpawnFx(PoolType::EnemyHeadshot, position, rotation);
}

void FxPresenter::SpawnIceBoxFx(const platform::Vector3& position,
                                const platform::Quaternion& rotation) {
  SpawnFx(PoolType::IceBox, position, rotation);
}

void FxPresenter::SpawnFireBoxFx(const platform::Vector3& position,
                                 const platform::Quaternion& rotation) {
  SpawnFx(PoolType::FireBox, position, rotation);
}

void FxPresenter::SpawnExploseBoxFx(const platform::Vector3& position,
                                    const platform::Quaternion& rotation) {
  SpawnFx(PoolType::ExploseBox, position, rotation);
}

platform::GameObject* FxPresenter::SpawnGunShootFx(const platform::Vector3& position,
                                                   const platform::Quaternion& rotation) {
  return SpawnFx(PoolType::GunShoot, position, rotation);
}
