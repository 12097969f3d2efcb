/*
 * Creates child objects for the boss builders, each placed in its parent's local space. Every
 * helper returns what its caller wires up next: a renderer, an object or a particle system.
 */
#include "content/prefabs/boss_prefab_kit.h"

#include "content/prefabs/prefab_kit.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/world.h"

namespace content::boss_kit {

namespace math = platform::math;
using platform::Color;
using platform::GameObject;
using platform::MaterialPtr;
using platform::PrimitiveShape;
using platform::Quaternion;
using platform::Renderer;
using platform::Vector3;
using platform::World;

// Gives back the renderer instead of the object, so a builder can collect painted parts in a list
// for SetLook.
Renderer* Mesh(World& world, GameObject& parent, const char* name, PrimitiveShape shape,
               const Vector3& at, const Vector3& size, const MaterialPtr& material,
               const Quaternion& rotation) {
  GameObject* go = kit::AddMesh(world, parent, name, shape, at, size, material, rotation);
  return go->GetComponent<Renderer>();
}

// Adds no renderer, so the collision shape can differ from the visible model. The offset is on the
// object and the collider keeps its own centre.
GameObject* Solid(World& world, GameObject& parent, const char* name, const Vector3& at,
                  const Vector3& size) {
  GameObject* go = world.CreateGameObject(name, &parent.transform());
  go->transform().SetLocalPosition(at);
  go->AddComponent<platform::BoxCollider>()->SetSize(size);
  return go;
}

platform::ParticleSystem* AddSmoke(World& world, GameObject& parent, const Vector3& at,
                                   float size) {
  GameObject* go = world.CreateGameObject("Smoke", &parent.transform());
  go->transform().SetLocalPosition(at);
  kit::ParticleLook smoke;
  smoke.name = "BossSmoke";
  smoke.from = Color(0.18f, 0.17f, 0.17f, 0.85f);
  smoke.to = Color(0.45f, 0.45f, 0.45f, 0.0f);
  smoke.rate = 22.0f;
  smoke.loop = true;
  smoke.duration = 2.0f;
  smoke.lifetimeMin = 1.2f;
  smoke.lifetimeMax = 2.0f;
  smoke.speedMin = 0.6f;
  smoke.speedMax = 1.4f;
  // `size` scales the puffs and the area they start from, but not their speed or lifetime. A size
  // of 1.4 gives puffs of 0.56 to 1.12 and a radius of 0.42.
  smoke.sizeMin = 0.4f * size;
  smoke.sizeMax = 0.8f * size;
  smoke.sizeEnd = 2.5f;
  // Negative, so the smoke drifts upwards.
  smoke.gravity = -0.15f;
  smoke.radius = 0.3f * size;
  platform::ParticleSystem* ps = kit::AddParticles(*go, smoke);
  go->SetActive(false);
  return ps;
}

}  // namespace content::boss_kit
