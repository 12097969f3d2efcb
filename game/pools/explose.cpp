#include "game/pools/explose.h"

#include "game/core/fight_signals.h"
#include "game/core/i_damagable.h"
#include "platform/audio/sound_emitter.h"
#include "platform/core/debug_log.h"
#include "platform/scene/world.h"

void Explose::Awake() {
  if (!_particleSystem) _particleSystem = GetComponent<platform::ParticleSystem>();
}

float Explose::DurationOf(const platform::ParticleSystem* particles) {
  return particles ? particles->main.duration : 0.0f;
}

float Explose::Lifetime() const {
  return DurationOf(_particleSystem.get()) + 1.0f;
}

void Explose::Activate(int damage, float radius, platform::Collider* owner) {
  _radius = radius;
  world().GetSystem<FightSignals>().OnExplosion.Raise(transform().position());
  platform::SoundEmitter::PlayOn(&gameObject(), "blast");
  // Hits land at once: a dynamite in the sphere explodes inside this loop, and its own
  // blast finishes before this one goes on. Destruction waits for the end of the frame,
  // so every collider listed here is still there when its turn comes.
  const std::vector<platform::Collider*> hits =
      platform::Physics::OverlapSphere(transform().position(), radius, _mask);
  for (platform::Collider* collider : hits) {
    if (collider == owner) continue;
    if (IDamagable* damagable = collider->gameObject().GetComponent<IDamagable>())
      damagable->GetDamage(damage, false);
  }
  StartRoutine(WaitAndDestroy());
}

platform::Routine Explose::WaitAndDestroy() {
  co_await platform::WaitForSeconds(DurationOf(_particleSystem.get()) + 1.0f);
  world().Destroy(&gameObject());
}

void Explose::SetOff(platform::Component& source, const char* who, const platform::Prefab& blast,
                     const platform::Vector3& at, int damage, float radius,
                     platform::Collider* owner) {
  if (!blast) {
    platform::DebugLog::LogError(std::string("[") + who + "] " + source.name() +
                                 " has no explosion template");
    return;
  }
  platform::GameObject* copy = source.world().Instantiate(blast, at, platform::math::Identity());
  if (Explose* explose = copy ? copy->GetComponent<Explose>() : nullptr)
    explose->Activate(damage, radius, owner);
  else
    platform::DebugLog::LogError(std::string("[") + who + "] " + blast.name +
                                 " carries no Explose");
}
