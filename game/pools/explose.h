#pragma once
// A blast made from a template where something explodes: at activation it hands damage to
// everything damageable inside its sphere (never to the collider of whatever caused it),
// then removes itself once its particle effect has played. It pushes nothing itself.

#include <cstdint>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/prefab.h"

class Explose : public platform::Component {
 public:
  // `particleSystem` null: the one on the blast's own object.
  explicit Explose(platform::ParticleSystem* particleSystem = nullptr,
                   uint32_t mask = platform::Physics::kAllLayers)
      : _particleSystem(particleSystem), _mask(mask) {}

  // The copy must already stand at the centre of the blast. `owner` may be null.
  void Activate(int damage, float radius, platform::Collider* owner);
  // Makes a blast from `blast` at `at` on behalf of `source` and activates it, sparing
  // `owner`; a missing template, or one without an Explose, is logged under `source`'s
  // name and `who`.
  static void SetOff(platform::Component& source, const char* who, const platform::Prefab& blast,
                     const platform::Vector3& at, int damage, float radius,
                     platform::Collider* owner);

  float Radius() const { return _radius; }
  uint32_t Mask() const { return _mask; }
  // Seconds from activation until the copy removes itself.
  virtual float Lifetime() const;

 protected:
  void Awake() override;
  virtual platform::Routine WaitAndDestroy();
  static float DurationOf(const platform::ParticleSystem* particles);

  float _radius = 0.0f;
  platform::Ref<platform::ParticleSystem> _particleSystem;
  uint32_t _mask = platform::Physics::kAllLayers;
};
