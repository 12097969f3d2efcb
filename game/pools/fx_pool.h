#pragma once
// On every effect template: once spawned, checks every second whether the particle effect
// has finished and then hands its object back to the pool `poolType`.

#include <cstdint>

#include "game/pools/i_poolable.h"
#include "game/pools/pool_type.h"
#include "platform/scene/component.h"

namespace platform {
class ParticleSystem;
}

class FxPool : public platform::Component, public IPoolable {
 public:
  FxPool() = default;
  explicit FxPool(PoolType type) : poolType(type) {}

  PoolType GetPoolType() const { return poolType; }
  platform::ParticleSystem* GetParticleSystem() const { return _particleSystem.get(); }

  void OnSpawn() override;
  void OnDespawn() override;
  virtual void Despawn();

 protected:
  void Awake() override;
  platform::Routine CheckDespawnLoop();

  PoolType poolType = PoolType::EnemyHit;

 public:
  // Layers the effect's pieces land on: when set, a spawn looks for the floor under the
  // effect and hands its height to the particle systems that collide.
  uint32_t floorLayers = 0;

 protected:
  void FindFloor();
  platform::Ref<platform::ParticleSystem> _particleSystem;
};
