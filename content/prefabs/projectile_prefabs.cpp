/*
 * Builds the enemies' bullet and arrow as a root carrying the Bullet settings, the sounds and a
 * rigid body, with the visible meshes on child objects. Both roots fly along their local +Z, so
 * child offsets and rotations are chosen around that axis. The public functions wrap the two
 * builders in prefabs created once.
 */
#include "content/prefabs/projectile_prefabs.h"

#include "content/prefabs/sound_cues.h"
#include "game/projectiles/bullet.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/world.h"

namespace content {
namespace {

using platform::Color;
using platform::Material;
using platform::PrimitiveShape;
using platform::Vector3;

// With no gravity, no drag and no rotation from physics, nothing set here slows, drops or turns
// the projectile after launch.
void AddFlightBody(platform::GameObject& go) {
  auto* rb = go.AddComponent<platform::RigidBody>();
  rb->SetMass(1.0f);
  rb->SetUseGravity(false);
  rb->SetDrag(0.0f);
  rb->SetAngularDrag(0.0f);
  rb->SetFreezeRotation(true);
}

platform::GameObject* BuildEnemyBullet(platform::World& world) {
  platform::GameObject* root = world.CreateGameObject("EnemyBullet");
  Bullet::Settings settings;
  settings.bulletType = BulletType::Bullet;
  settings.speed = kEnemyBulletSpeed;
  settings.damage = 1;
  settings.existTime = 1.3f;
  settings.fxScale = Vector3(1.0f);
  root->AddComponent<Bullet>(settings);
  AddIncomingSounds(*root, false);
  AddFlightBody(*root);
  auto glow = Material::Create("EnemyBullet", Color(1.0f, 0.82f, 0.35f, 1.0f));
  // Unlit shading keeps the slug at its full colour in dark and bright scenes alike.
  glow->SetShader("unlit");
  // The capsule's axis is its local Y; the slug lies along the line of flight (+Z).
  platform::GameObject* slug = world.CreateGameObject("Slug", &root->transform());
  // A quarter turn about X swings the capsule's long side, 0.22, from Y onto Z. Turning the child
  // and not the root leaves the root's own forward direction unchanged.
  slug->transform().SetLocalRotation(platform::math::Euler(90.0f, 0.0f, 0.0f));
  slug->AddComponent<platform::MeshRenderer>(PrimitiveShape::Capsule, Vector3(0.06f, 0.22f, 0.06f),
                                             glow)
      ->SetCastShadows(false);
  auto* trail = root->AddComponent<platform::TrailRenderer>();
  // At the launch speed of 30 units per second, 0.12 seconds of trail is about 3.6 units long.
  // Width and alpha both reach zero at the tail, so it has no hard end.
  trail->time = 0.12f;
  trail->startWidth = 0.05f;
  trail->endWidth = 0.0f;
  trail->startColor = Color(1.0f, 0.9f, 0.6f, 0.9f);
  trail->endColor = Color(1.0f, 0.6f, 0.2f, 0.0f);
  return root;
}

// Parts get a mesh but no collider, and cast no shadow.
platform::GameObject* AddPart(platform::World& world, platform::GameObject& parent,
                              const char* name, PrimitiveShape shape, const Vector3& position,
                              const Vector3& size, const platform::MaterialPtr& material) {
  platform::GameObject* part = world.CreateGameObject(name, &parent.transform());
  part->transform().SetLocalPosition(position);
  part->AddComponent<platform::MeshRenderer>(shape, size, material)->SetCastShadows(false);
  return part;
}

platform::GameObject* BuildEnemyArrow(platform::World& world) {
  platform::GameObject* root = world.CreateGameObject("EnemyArrow");
  Bullet::Settings settings;
  settings.bulletType = BulletType::Arrow;
  settings.speed = kEnemyArrowSpeed;
  settings.damage = 1;
  settings.existTime = 1.3f;
  root->AddComponent<Bullet>(settings);
  AddIncomingSounds(*root, true);
  AddFlightBody(*root);
  // Forward is +Z: the head leads, the fletching trails.
  const auto wood = Material::Create("EnemyArrowShaft", Color(0.36f, 0.24f, 0.14f, 1.0f));
  const auto iron = Material::Create("EnemyArrowHead", Color(0.55f, 0.56f, 0.6f, 1.0f));
  const auto feather = Material::Create("EnemyArrowFletching", Color(0.75f, 0.15f, 0.12f, 1.0f));
  // The parts overlap slightly so that no gap shows. The shaft spans -0.4 to 0.4 in z, the head
  // 0.385 to 0.475, and the fletching -0.41 to -0.27. Changing the shaft's length means moving the
  // other two.
  AddPart(world, *root, "Shaft", PrimitiveShape::Box, Vector3(0.0f), Vector3(0.025f, 0.025f, 0.8f),
          wood);
  AddPart(world, *root, "Head", PrimitiveShape::Box, Vector3(0.0f, 0.0f, 0.43f),
          Vector3(0.05f, 0.05f, 0.09f), iron);
  AddPart(world, *root, "Fletching", PrimitiveShape::Box, Vector3(0.0f, 0.0f, -0.34f),
          Vector3(0.09f, 0.09f, 0.14f), feather);
  return root;
}

}  // namespace

const platform::Prefab& EnemyBulletPrefab() {
  // The prefab outlives its users, so callers may keep the reference.
  static const platform::Prefab prefab{"EnemyBullet", BuildEnemyBullet};
  return prefab;
}

const platform::Prefab& EnemyArrowPrefab() {
  static const platform::Prefab prefab{"EnemyArrow", BuildEnemyArrow};
  return prefab;
}

}  // namespace content
