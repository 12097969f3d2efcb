#pragma once
// A freezing burst made from a template at an impact: at activation it freezes everything
// freezable inside its sphere (never the collider of whatever caused it), then removes
// itself once its particle effect has played.

#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"

class FreezeExplose : public platform::Component {
 public:
  // `particleSystem` null: the one on the burst's own object.
  explicit FreezeExplose(platform::ParticleSystem* particleSystem = nullptr)
      : _particleSystem(particleSystem) {}

  // The copy must already stand at the centre of the burst. `owner` may be null.
  void Activate(float radius, float time, platform::Collider* owner);

  float Radius() const { return _radius; }
  // Seconds from activation until the copy removes itself.
  float Lifetime() const;

 protected:
  void Awake() override;
  platform::Routine WaitAndDestroy();

  float _radius = 0.0f;
  platform::Ref<platform::ParticleSystem> _particleSystem;
};
