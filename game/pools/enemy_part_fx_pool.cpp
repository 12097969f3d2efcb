/*
 * Saves a burst's look in Awake and restores it at each Despawn; without a particle system, only
 * the scale is kept.
 */
#include "game/pools/enemy_part_fx_pool.h"

#include "platform/render/particle_system.h"

void EnemyPartFxPool::Awake() {
  FxPool::Awake();
  scale = transform().localScale();
  _renderer = GetComponent<platform::ParticleSystem>();
  if (platform::ParticleSystem* renderer = _renderer.get()) material = renderer->render.material;
}

void EnemyPartFxPool::Despawn() {
  transform().SetLocalScale(scale);
  if (platform::ParticleSystem* renderer = _renderer.get()) renderer->render.material = material;
  FxPool::Despawn();
}
