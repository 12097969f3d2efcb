#pragma once
// Small builders shared by the arrow, prop and explosion templates: a mesh part, a
// particle effect described by its look, a point glow.

#include "platform/render/color.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/scene/prefab.h"

namespace content::kit {

// A child with one primitive mesh.
platform::GameObject* AddMesh(platform::World& world, platform::GameObject& parent,
                              const char* name, platform::PrimitiveShape shape,
                              const platform::Vector3& position, const platform::Vector3& size,
                              const platform::MaterialPtr& material,
                              const platform::Quaternion& rotation = platform::math::Identity());

// A flat-coloured material; `glow` > 0 adds that much of the colour as emission.
platform::MaterialPtr Paint(const char* name, const platform::Color& color, float glow = 0.0f);

// What tells one particle effect from another.
struct ParticleLook {
  const char* name = "Particles";
  platform::Color from = platform::Color::White();
  platform::Color to = platform::Color::White().WithAlpha(0.0f);
  // One burst of `burst` particles when > 0; otherwise `rate` per second.
  int burst = 0;
  float rate = 0.0f;
  float duration = 1.0f;
  bool loop = false;
  bool playOnEnable = true;
  float lifetimeMin = 0.5f;
  float lifetimeMax = 1.0f;
  float speedMin = 1.0f;
  float speedMax = 2.0f;
  float sizeMin = 0.1f;
  float sizeMax = 0.2f;
  float sizeEnd = 0.2f;  // size over lifetime, from 1
  float gravity = 0.0f;
  float radius = 0.1f;
  bool streaks = false;
  bool world = true;  // simulated in world space
  int maxParticles = 200;
};

platform::ParticleSystem* AddParticles(platform::GameObject& go, const ParticleLook& look);

// A point light that makes the object glow on what is around it.
void AddGlow(platform::GameObject& go, const platform::Color& color, float intensity, float range);

}  // namespace content::kit
