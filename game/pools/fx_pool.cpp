/*
 * Ties a particle effect's time in use to its pool. OnSpawn fits the floor for falling pieces if
 * layers are set and starts a polling routine, which calls Despawn once the particles have
 * stopped. Despawn goes through PoolManager to the Pool, which calls OnDespawn back to stop the
 * routines.
 */
#include "game/pools/fx_pool.h"

#include "game/pools/pool_manager.h"
#include "platform/core/debug_log.h"
#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"

void FxPool::Awake() {
  _particleSystem = GetComponent<platform::ParticleSystem>();
}

void FxPool::OnSpawn() {
  if (floorLayers != 0) FindFloor();
  StartRoutine(CheckDespawnLoop());
}

void FxPool::FindFloor() {
  // From a little above, so an effect spawned right on the ground still finds it.
  constexpr float kAbove = 0.3f;
  // Measured from the raised start, so the ray reaches 29.7 below the effect itself.
  constexpr float kDepth = 30.0f;
  const platform::Vector3 from = transform().position() + platform::Vector3(0, kAbove, 0);
  platform::RaycastHit hit;
  const bool found = platform::Physics::Raycast(from, platform::Vector3(0, -1, 0), hit, kDepth,
                                                floorLayers, /*hitTriggers=*/false);
  for (platform::ParticleSystem* ps : GetComponentsInChildren<platform::ParticleSystem>()) {
    if (ps->render.mode != platform::ParticleRenderMode::Chunk) continue;
    // Written on both outcomes, because a reused copy still holds the settings of its previous
    // spawn.
    ps->collision.enabled = found;
    if (found) ps->collision.floorY = hit.point.y;
  }
}

void FxPool::OnDespawn() {
  StopAllRoutines();
}

platform::Routine FxPool::CheckDespawnLoop() {
  platform::WaitForSeconds wait(1.0f);
  for (;;) {
    co_await wait;
    platform::ParticleSystem* particles = _particleSystem.get();
    // An effect that stops after 1.2 seconds is noticed at the check after 2; a missing particle
    // system counts as finished.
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
