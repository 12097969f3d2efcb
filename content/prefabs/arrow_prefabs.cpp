#include "content/prefabs/arrow_prefabs.h"

#include "content/prefabs/explosion_prefabs.h"
#include "content/prefabs/prefab_kit.h"
#include "content/prefabs/sound_cues.h"
#include "content/variants.h"
#include "game/projectiles/arrow.h"
#include "game/projectiles/explose_arrow.h"
#include "game/projectiles/fire_arrow.h"
#include "game/projectiles/freeze_arrow.h"
#include "game/projectiles/trail_clear.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/world.h"

namespace content {
namespace {

using platform::Color;
using platform::GameObject;
using platform::PrimitiveShape;
using platform::Vector3;
using platform::World;
namespace math = platform::math;

// What sets one kind apart in flight: its material's name here, the colours and the trail
// from the variants file.
struct ArrowLook : ArrowLookVariant {
  const char* name;
};

ArrowLook LookOf(const char* name, const char* variant) {
  return ArrowLook{Variants::Shipped().Arrow(variant), name};
}

// The root with its body and collider, and the flight look under it (returned).
GameObject* BuildShape(World& world, GameObject& root, const ArrowLook& look) {
  root.AddComponent<platform::BoxCollider>()->SetSize(Vector3(0.05f, 0.05f, kArrowLength));
  root.GetComponent<platform::BoxCollider>()->SetCenter(Vector3(0, 0, -kArrowLength * 0.5f));
  auto* rb = root.AddComponent<platform::RigidBody>();
  rb->SetMass(1.0f);
  rb->SetUseGravity(false);
  rb->SetDrag(0.0f);
  rb->SetAngularDrag(0.0f);
  rb->SetFreezeRotation(true);
  rb->SetCollisionDetectionMode(platform::CollisionDetectionMode::Continuous);

  GameObject* flight = world.CreateGameObject("Flight", &root.transform());
  auto* trail = flight->AddComponent<platform::TrailRenderer>();
  trail->time = 0.25f;
  trail->minVertexDistance = 0.15f;
  trail->startWidth = look.trailWidth;
  trail->endWidth = 0.0f;
  trail->startColor = look.trailFrom;
  trail->endColor = look.trailTo;
  // The arrow starts it at launch.
  trail->emitting = false;
  flight->AddComponent<TrailClear>();

  static const auto wood = kit::Paint("ArrowShaft", Color(0.52f, 0.36f, 0.2f));
  const auto head = kit::Paint(look.name, look.head, look.headGlow);
  const auto feather = kit::Paint(look.name, look.fletching);
  // Cylinders stand along Y; the arrow points along +Z with its tip at the origin.
  const platform::Quaternion along = math::Euler(90.0f, 0.0f, 0.0f);
  kit::AddMesh(world, *flight, "Shaft", PrimitiveShape::Cylinder,
               Vector3(0, 0, -kArrowLength * 0.5f), Vector3(0.022f, kArrowLength * 0.92f, 0.022f),
               wood, along);
  kit::AddMesh(world, *flight, "Head", PrimitiveShape::Box, Vector3(0, 0, -0.05f),
               Vector3(0.05f, 0.05f, 0.1f), head, math::Euler(0.0f, 0.0f, 45.0f));
  GameObject* fletching = world.CreateGameObject("Fletching", &flight->transform());
  fletching->transform().SetLocalPosition(Vector3(0, 0, -kArrowLength + 0.09f));
  kit::AddMesh(world, *fletching, "VaneH", PrimitiveShape::Box, Vector3(0.0f),
               Vector3(0.11f, 0.006f, 0.14f), feather);
  kit::AddMesh(world, *fletching, "VaneV", PrimitiveShape::Box, Vector3(0.0f),
               Vector3(0.006f, 0.11f, 0.14f), feather);
  for (platform::Renderer* r : flight->GetComponentsInChildren<platform::Renderer>())
    r->SetCastShadows(false);
  return flight;
}

Arrow::Settings Flight() {
  Arrow::Settings settings;
  settings.speed = kPlayerArrowSpeed;
  return settings;
}

GameObject* BuildCommon(World& world) {
  GameObject* root = world.CreateGameObject("CommonArrow");
  root->AddComponent<Arrow>(Flight());
  AddArrowSounds(*root, ArrowSound::Common);
  BuildShape(world, *root, LookOf("CommonArrow", "common"));
  return root;
}

GameObject* BuildFire(World& world) {
  GameObject* root = world.CreateGameObject("FireArrow");
  root->AddComponent<FireArrow>(Flight(), 3.0f);
  AddArrowSounds(*root, ArrowSound::Fire);
  GameObject* flight = BuildShape(world, *root, LookOf("FireArrow", "fire"));
  GameObject* flames = world.CreateGameObject("Flames", &flight->transform());
  flames->transform().SetLocalPosition(Vector3(0, 0, -0.06f));
  kit::ParticleLook look;
  look.name = "FireArrowFlames";
  look.from = Color(1.0f, 0.85f, 0.3f, 1.0f);
  look.to = Color(0.9f, 0.2f, 0.05f, 0.0f);
  look.rate = 60.0f;
  look.loop = true;
  look.lifetimeMin = 0.15f;
  look.lifetimeMax = 0.3f;
  look.speedMin = 0.2f;
  look.speedMax = 0.6f;
  look.sizeMin = 0.06f;
  look.sizeMax = 0.12f;
  look.gravity = -0.3f;
  look.radius = 0.04f;
  kit::AddParticles(*flames, look);
  kit::AddGlow(*flames, Color(1.0f, 0.55f, 0.15f), 1.5f, 2.5f);
  return root;
}

GameObject* BuildFreeze(World& world) {
  GameObject* root = world.CreateGameObject("FreezeArrow");
  root->AddComponent<FreezeArrow>(Flight(), FreezeExplosePrefab(), kFreezeArrowRadius, 3.0f);
  AddArrowSounds(*root, ArrowSound::Freeze);
  GameObject* flight = BuildShape(world, *root, LookOf("FreezeArrow", "freeze"));
  GameObject* frost = world.CreateGameObject("Frost", &flight->transform());
  frost->transform().SetLocalPosition(Vector3(0, 0, -0.06f));
  kit::ParticleLook look;
  look.name = "FreezeArrowFrost";
  look.from = Color(0.9f, 0.97f, 1.0f, 1.0f);
  look.to = Color(0.4f, 0.7f, 1.0f, 0.0f);
  look.rate = 40.0f;
  look.loop = true;
  look.lifetimeMin = 0.2f;
  look.lifetimeMax = 0.4f;
  look.speedMin = 0.1f;
  look.speedMax = 0.3f;
  look.sizeMin = 0.04f;
  look.sizeMax = 0.08f;
  look.gravity = 0.1f;
  look.radius = 0.05f;
  kit::AddParticles(*frost, look);
  kit::AddGlow(*frost, Color(0.5f, 0.8f, 1.0f), 1.2f, 2.0f);
  return root;
}

GameObject* BuildExplose(World& world) {
  GameObject* root = world.CreateGameObject("ExploseArrow");
  root->AddComponent<ExploseArrow>(Flight(), ExplosePrefab(), kExploseArrowRadius);
  AddArrowSounds(*root, ArrowSound::Explose);
  GameObject* flight = BuildShape(world, *root, LookOf("ExploseArrow", "explosive"));
  static const auto charge = kit::Paint("ExploseArrowCharge", Color(0.75f, 0.1f, 0.08f), 0.15f);
  static const auto band = kit::Paint("ExploseArrowBand", Color(0.1f, 0.1f, 0.1f));
  const platform::Quaternion along = math::Euler(90.0f, 0.0f, 0.0f);
  kit::AddMesh(world, *flight, "Charge", PrimitiveShape::Cylinder, Vector3(0, 0, -0.2f),
               Vector3(0.075f, 0.16f, 0.075f), charge, along)
      ->GetComponent<platform::Renderer>()
      ->SetCastShadows(false);
  kit::AddMesh(world, *flight, "Band", PrimitiveShape::Cylinder, Vector3(0, 0, -0.2f),
               Vector3(0.08f, 0.03f, 0.08f), band, along)
      ->GetComponent<platform::Renderer>()
      ->SetCastShadows(false);
  GameObject* fuse = world.CreateGameObject("Fuse", &flight->transform());
  fuse->transform().SetLocalPosition(Vector3(0, 0.04f, -0.28f));
  kit::ParticleLook look;
  look.name = "ExploseArrowFuse";
  look.from = Color(1.0f, 0.95f, 0.55f, 1.0f);
  look.to = Color(1.0f, 0.4f, 0.1f, 0.0f);
  look.rate = 45.0f;
  look.loop = true;
  look.lifetimeMin = 0.1f;
  look.lifetimeMax = 0.25f;
  look.speedMin = 0.6f;
  look.speedMax = 1.4f;
  look.sizeMin = 0.02f;
  look.sizeMax = 0.04f;
  look.gravity = 0.5f;
  look.radius = 0.01f;
  look.streaks = true;
  kit::AddParticles(*fuse, look);
  return root;
}

}  // namespace

const platform::Prefab& CommonArrowPrefab() {
  static const platform::Prefab prefab{"CommonArrow", BuildCommon};
  return prefab;
}

const platform::Prefab& FireArrowPrefab() {
  static const platform::Prefab prefab{"FireArrow", BuildFire};
  return prefab;
}

const platform::Prefab& FreezeArrowPrefab() {
  static const platform::Prefab prefab{"FreezeArrow", BuildFreeze};
  return prefab;
}

const platform::Prefab& ExploseArrowPrefab() {
  static const platform::Prefab prefab{"ExploseArrow", BuildExplose};
  return prefab;
}

const platform::Prefab& ArrowPrefab(ArrowType type) {
  switch (type) {
    case ArrowType::Fire:
      return FireArrowPrefab();
    case ArrowType::Freeze:
      return FreezeArrowPrefab();
    case ArrowType::Explose:
      return ExploseArrowPrefab();
    case ArrowType::Default:
      break;
  }
  return CommonArrowPrefab();
}

}  // namespace content
