/*
 * Small builders that hide the repeated setup of meshes, materials, particle effects and point
 * lights. They add to objects the caller supplies and return what they made, where it may need
 * further setup. The only state kept between calls is the table of particle materials, keyed by
 * the look's name.
 */
#include "content/prefabs/prefab_kit.h"

#include <map>
#include <string>
#include <string_view>

#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"

namespace content::kit {

// The size goes to the renderer and not to the transform's scale, so children attached to the part
// are not stretched. A collider for the part must be given the same size separately.
platform::GameObject* AddMesh(platform::World& world, platform::GameObject& parent,
                              const char* name, platform::PrimitiveShape shape,
                              const platform::Vector3& position, const platform::Vector3& size,
                              const platform::MaterialPtr& material,
                              const platform::Quaternion& rotation) {
  platform::GameObject* part = world.CreateGameObject(name, &parent.transform());
  part->transform().SetLocalPosition(position);
  part->transform().SetLocalRotation(rotation);
  part->AddComponent<platform::MeshRenderer>(shape, size, material);
  return part;
}

// Makes a new material on every call, so callers that want to share one must keep it. With a glow
// of 0.1 a red of 0.82 emits 0.082; zero or less leaves the emission untouched.
platform::MaterialPtr Paint(const char* name, const platform::Color& color, float glow) {
  auto material = platform::Material::Create(name, color);
  if (glow > 0.0f)
    material->SetEmission(platform::Color(color.r * glow, color.g * glow, color.b * glow, 1.0f));
  return material;
}

platform::ParticleSystem* AddParticles(platform::GameObject& go, const ParticleLook& look) {
  auto* ps = go.AddComponent<platform::ParticleSystem>();
  ps->main.loop = look.loop;
  ps->main.duration = look.duration;
  ps->main.playOnEnable = look.playOnEnable;
  ps->main.startLifetimeMin = look.lifetimeMin;
  ps->main.startLifetimeMax = look.lifetimeMax;
  ps->main.startSpeedMin = look.speedMin;
  ps->main.startSpeedMax = look.speedMax;
  ps->main.startSizeMin = look.sizeMin;
  ps->main.startSizeMax = look.sizeMax;
  ps->main.startColor = look.from;
  ps->main.gravityModifier = look.gravity;
  ps->main.maxParticles = look.maxParticles;
  ps->main.simulationSpace = look.world ? platform::ParticleSimulationSpace::World
                                        : platform::ParticleSimulationSpace::Local;
  // A burst replaces the steady stream: the rate is zeroed and the whole count is released at time
  // 0.
  if (look.burst > 0) {
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, look.burst}};
  } else {
    ps->emission.rateOverTime = look.rate;
  }
  ps->shape.type = platform::ParticleShapeType::Sphere;
  ps->shape.radius = look.radius;
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.start = look.from;
  ps->colorOverLifetime.end = look.to;
  ps->sizeOverLifetime.enabled = true;
  ps->sizeOverLifetime.start = 1.0f;
  ps->sizeOverLifetime.end = look.sizeEnd;
  // One material per look, shared by every copy (a blast made per explosion makes none).
  static std::map<std::string, platform::MaterialPtr, std::less<>> materials;
  // The name alone identifies a material, so looks with the same name share the one made first.
  // The transparent comparator lets the search use a string_view without building a string.
  auto found = materials.find(std::string_view(look.name));
  if (found == materials.end()) {
    // White leaves the tint to the particle colours set above, which is why looks of different
    // colours need no special material settings.
    auto material =
        platform::Material::Create(std::string(look.name) + " Particles", platform::Color::White());
    material->SetShader("particle");
    // emplace returns the new entry's iterator, so `found` is valid on both paths.
    found = materials.emplace(look.name, std::move(material)).first;
  }
  ps->render.material = found->second;
  ps->render.mode = look.streaks ? platform::ParticleRenderMode::StretchedBillboard
                                 : platform::ParticleRenderMode::Billboard;
  return ps;
}

void AddGlow(platform::GameObject& go, const platform::Color& color, float intensity, float range) {
  auto* light = go.AddComponent<platform::Light>();
  light->type = platform::LightType::Point;
  light->color = color;
  light->intensity = intensity;
  light->range = range;
}

}  // namespace content::kit
