#pragma once
// Pieces the three boss builders share: meshes and solids under a parent, and the smoke a
// damaged boss trails. Each boss is built in its own file (boss_giant_prefab.cpp,
// boss_car_prefab.cpp, boss_helicopter_prefab.cpp); BossPrefab picks one.

#include "content/prefabs/boss_prefabs.h"
#include "platform/math/math.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"

namespace platform {
class ParticleSystem;
class World;
}  // namespace platform

namespace content::boss_kit {

constexpr platform::PrimitiveShape kBox = platform::PrimitiveShape::Box;
constexpr platform::PrimitiveShape kSphere = platform::PrimitiveShape::Sphere;
constexpr platform::PrimitiveShape kCylinder = platform::PrimitiveShape::Cylinder;

// A primitive mesh under `parent`; its renderer.
platform::Renderer* Mesh(platform::World& world, platform::GameObject& parent, const char* name,
                         platform::PrimitiveShape shape, const platform::Vector3& at,
                         const platform::Vector3& size, const platform::MaterialPtr& material,
                         const platform::Quaternion& rotation = platform::math::Identity());
// A box collider of its own under `parent`.
platform::GameObject* Solid(platform::World& world, platform::GameObject& parent, const char* name,
                            const platform::Vector3& at, const platform::Vector3& size);
// Looping smoke under `parent`, switched off until the boss is damaged.
platform::ParticleSystem* AddSmoke(platform::World& world, platform::GameObject& parent,
                                   const platform::Vector3& at, float size);

platform::GameObject* BuildGiant(platform::World& world, const BossSetup& setup);
platform::GameObject* BuildCar(platform::World& world, const BossSetup& setup);
platform::GameObject* BuildHelicopter(platform::World& world, const BossSetup& setup);

}  // namespace content::boss_kit
