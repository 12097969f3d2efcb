#include "game/pools/fx_pool.h"

#include "game/pools/pool_manager.h"
#include "platform/core/debug_log.h"
#include "platform/render/particle_system.h"

void FxPool::Awake() {
  _particleSystem = GetComponent<platform::ParticleSystem>();
}

void FxPool::OnSpawn() {
  StartRoutine(CheckDespawnLoop());
}

void FxPool::OnDespawn() {
  StopAllRoutines();
}

platform::Routine FxPool::CheckDespawnLoop() {
  platform::WaitForSeconds wait(1.0f);
  for (;;) {
    co_await wait;
    platform::ParticleSystem* particles = _particleSystem.get();
    if (!particles || particles->isStopped()) {
      Despawn();
      co_return;
    }
  }
}

void FxPool::Despawn() {
  PoolManager* manager = PoolManager::Instance();
  try {
    if (manager) {
      manager->Despawn(poolType, &gameObject());
      return;
    }
  } catch (const KeyNotFoundException& e) {
    platform::DebugLog::LogError(std::string(e.what()) + "; the effect '" + gameObject().name() +
                                 "' is only switched off");
  }
  // Without a pool to go back to, at least stop showing and checking.
  gameObject().SetActive(false);
}
