/*
 * Activation plays the blast cue, freezes through IFreeze what a sphere query around the object
 * returns, then starts the routine that destroys the object after Lifetime() seconds.
 */
#include "game/pools/freeze_explose.h"

#include "game/core/i_freeze.h"
#include "platform/audio/sound_emitter.h"
#include "platform/physics/physics.h"
#include "platform/scene/world.h"

void FreezeExplose::Awake() {
  if (!_particleSystem) _particleSystem = GetComponent<platform::ParticleSystem>();
}

float FreezeExplose::Lifetime() const {
  const platform::ParticleSystem* particles = _particleSystem.get();
  // An effect of 2 seconds gives 3, and a missing particle system gives 1, so the burst still
  // removes itself.
  return (particles ? particles->main.duration : 0.0f) + 1.0f;
}

void FreezeExplose::Activate(float radius, float time, platform::Collider* owner) {
  platform::SoundEmitter::PlayOn(&gameObject(), "blast");
  _radius = radius;
  const std::vector<platform::Collider*> hits =
      platform::Physics::OverlapSphere(transform().position(), radius);
  for (platform::Collider* collider : hits) {
    if (collider == owner) continue;
    if (IFreeze* freeze = collider->gameObject().GetComponent<IFreeze>())
      freeze->Freeze(time, false);
  }
  StartRoutine(WaitAndDestroy());
}

platform::Routine FreezeExplose::WaitAndDestroy() {
  co_await platform::WaitForSeconds(Lifetime());
  world().Destroy(&gameObject());
}
