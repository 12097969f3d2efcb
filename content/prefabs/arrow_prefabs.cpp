/*
 * Builds the player's four arrow templates. Each prefab function keeps one static template that
 * pairs a name with a builder; the builder creates the root, adds the kind's behaviour component
 * and sounds, then calls BuildShape for the body, collider and "Flight" child. Colours and trail
 * come from the variants file through LookOf, and the extras of the fire, freezing and explosive
 * kinds are hung on the returned "Flight" object, so they travel and hide with it. A kind that
 * lacks an optional part in the variants gets that part's default values.
 */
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

// What sets one kind apart in flight: its material's name here, the colours, the trail and
// the kind's extra parts from the variants file.
struct ArrowLook : ArrowLookVariant {
  const char* name;
};

// Fills the base part from the variants entry keyed by `variant`, then the name. Only the pointer
// to `name` is kept, so it must outlive the look; the callers here pass string literals.
ArrowLook LookOf(const char* name, const char* variant) {
  return ArrowLook{Variants::Shipped().Arrow(variant), name};
}

// The root with its body and collider, and the flight look under it (returned).
GameObject* BuildShape(World& world, GameObject& root, const ArrowLook& look) {
  // With a length of 0.8 the box is centred at z = -0.4 and so spans -0.8 to 0, which puts its
  // front face exactly on the arrow's origin. Changing the size without the centre would move the
  // hit point off the tip.
  root.AddComponent<platform::BoxCollider>()->SetSize(Vector3(0.05f, 0.05f, kArrowLength));
  root.GetComponent<platform::BoxCollider>()->SetCenter(Vector3(0, 0, -kArrowLength * 0.5f));
  auto* rb = root.AddComponent<platform::RigidBody>();
  rb->SetMass(1.0f);
  rb->SetUseGravity(false);
  rb->SetDrag(0.0f);
  rb->SetAngularDrag(0.0f);
  // Contacts must not spin the body, since the visible arrow is its child and would turn with it.
  rb->SetFreezeRotation(true);
  rb->SetCollisionDetectionMode(platform::CollisionDetectionMode::Continuous);

  GameObject* flight = world.CreateGameObject("Flight", &root.transform());
  auto* trail = flight->AddComponent<platform::TrailRenderer>();
  // At 30 units per second a quarter of a second leaves a trail about 7.5 units long, and the 0.15
  // spacing keeps that to roughly 50 points.
  trail->time = 0.25f;
  trail->minVertexDistance = 0.15f;
  trail->startWidth = look.trailWidth;
  trail->endWidth = 0.0f;
  trail->startColor = look.trailFrom;
  trail->endColor = look.trailTo;
  // The arrow starts it at launch.
  trail->emitting = false;
  flight->AddComponent<TrailClear>();

  const auto wood = kit::Paint("ArrowShaft", look.shaft);
  const auto head = kit::Paint(look.name, look.head, look.headGlow);
  const auto feather = kit::Paint(look.name, look.fletching);
  // Cylinders stand along Y; the arrow points along +Z with its tip at the origin.
  const platform::Quaternion along = math::Euler(90.0f, 0.0f, 0.0f);
  // The length goes in the Y component because the size applies before the turn. It comes to
  // 0.736, so the shaft runs from z = -0.768 to -0.032 and its front end is buried in the head,
  // which covers -0.1 to 0.
  kit::AddMesh(world, *flight, "Shaft", PrimitiveShape::Cylinder,
               Vector3(0, 0, -kArrowLength * 0.5f), Vector3(0.022f, kArrowLength * 0.92f, 0.022f),
               wood, along);
  kit::AddMesh(world, *flight, "Head", PrimitiveShape::Box, Vector3(0, 0, -0.05f),
               Vector3(0.05f, 0.05f, 0.1f), head, math::Euler(0.0f, 0.0f, 45.0f));
  GameObject* fletching = world.CreateGameObject("Fletching", &flight->transform());
  // The group's centre lies at z = -0.71, so the 0.14 long vanes end at -0.78, just short of the
  // nock at -0.8.
  fletching->transform().SetLocalPosition(Vector3(0, 0, -kArrowLength + 0.09f));
  kit::AddMesh(world, *fletching, "VaneH", PrimitiveShape::Box, Vector3(0.0f),
               Vector3(0.11f, 0.006f, 0.14f), feather);
  kit::AddMesh(world, *fletching, "VaneV", PrimitiveShape::Box, Vector3(0.0f),
               Vector3(0.006f, 0.11f, 0.14f), feather);
  // This reaches only the renderers that exist under "Flight" by now. Meshes added after
  // BuildShape returns must switch their shadows off themselves, as BuildExplose does.
  for (platform::Renderer* r : flight->GetComponentsInChildren<platform::Renderer>())
    r->SetCastShadows(false);
  return flight;
}

// The kind's looping particles on `parent` (the reader has made sure the kind has them).
GameObject* AddRidingParticles(World& world, GameObject& parent, const char* objectName,
                               const char* materialName, const ArrowLook& look) {
  // The static fallback keeps an absent particle entry from being dereferenced; the emitter is
  // then still created, with default values.
  static const ArrowParticlesVariant none{};
  const ArrowParticlesVariant& p = look.particles ? *look.particles : none;
  GameObject* go = world.CreateGameObject(objectName, &parent.transform());
  go->transform().SetLocalPosition(p.look.at);
  kit::ParticleLook particles;
  particles.name = materialName;
  particles.from = p.look.from;
  particles.to = p.look.to;
  particles.rate = p.look.rate;
  particles.loop = true;
  particles.lifetimeMin = p.look.lifetimeMin;
  particles.lifetimeMax = p.look.lifetimeMax;
  particles.speedMin = p.look.speedMin;
  particles.speedMax = p.look.speedMax;
  particles.sizeMin = p.look.sizeMin;
  particles.sizeMax = p.look.sizeMax;
  particles.gravity = p.look.gravity;
  particles.radius = p.look.radius;
  particles.streaks = p.streaks;
  kit::AddParticles(*go, particles);
  // Returned so that the caller can put a light on the same object, at the particles' offset.
  return go;
}

// Uses the same fallback as the particles: without a light entry the glow is added with the
// default colour, intensity and range.
void AddLight(GameObject& go, const ArrowLook& look) {
  static const ArrowLightVariant none{};
  const ArrowLightVariant& light = look.light ? *look.light : none;
  kit::AddGlow(go, light.color, light.intensity, light.range);
}

// Sets the speed alone and leaves the other settings at their defaults. The four builders share
// it, which is what keeps their launch speeds equal.
Arrow::Settings Flight() {
  Arrow::Settings settings;
  settings.speed = kPlayerArrowSpeed;
  return settings;
}

// The plain arrow has no extras, so the "Flight" object that BuildShape returns is not needed
// here.
GameObject* BuildCommon(World& world) {
  GameObject* root = world.CreateGameObject("CommonArrow");
  root->AddComponent<Arrow>(Flight());
  AddArrowSounds(*root, ArrowSound::Common);
  BuildShape(world, *root, LookOf("CommonArrow", "common"));
  return root;
}

// The inner call runs first and makes the flames under "Flight"; the light then goes onto that
// flame object, not onto the root.
GameObject* BuildFire(World& world) {
  GameObject* root = world.CreateGameObject("FireArrow");
  root->AddComponent<FireArrow>(Flight(), 3.0f);
  AddArrowSounds(*root, ArrowSound::Fire);
  const ArrowLook look = LookOf("FireArrow", "fire");
  GameObject* flight = BuildShape(world, *root, look);
  AddLight(*AddRidingParticles(world, *flight, "Flames", "FireArrowFlames", look), look);
  return root;
}

// The component receives both the burst template and kFreezeArrowRadius, so the radius is changed
// at the constant in the header.
GameObject* BuildFreeze(World& world) {
  GameObject* root = world.CreateGameObject("FreezeArrow");
  root->AddComponent<FreezeArrow>(Flight(), FreezeExplosePrefab(), kFreezeArrowRadius, 3.0f);
  AddArrowSounds(*root, ArrowSound::Freeze);
  const ArrowLook look = LookOf("FreezeArrow", "freeze");
  GameObject* flight = BuildShape(world, *root, look);
  AddLight(*AddRidingParticles(world, *flight, "Frost", "FreezeArrowFrost", look), look);
  return root;
}

GameObject* BuildExplose(World& world) {
  GameObject* root = world.CreateGameObject("ExploseArrow");
  root->AddComponent<ExploseArrow>(Flight(), ExplosePrefab(), kExploseArrowRadius);
  AddArrowSounds(*root, ArrowSound::Explose);
  const ArrowLook look = LookOf("ExploseArrow", "explosive");
  GameObject* flight = BuildShape(world, *root, look);
  static const ArrowPaintVariant plain{};
  const ArrowPaintVariant& chargePaint = look.charge ? *look.charge : plain;
  const ArrowPaintVariant& bandPaint = look.band ? *look.band : plain;
  const auto charge = kit::Paint("ExploseArrowCharge", chargePaint.color, chargePaint.glow);
  const auto band = kit::Paint("ExploseArrowBand", bandPaint.color, bandPaint.glow);
  const platform::Quaternion along = math::Euler(90.0f, 0.0f, 0.0f);
  kit::AddMesh(world, *flight, "Charge", PrimitiveShape::Cylinder, Vector3(0, 0, -0.2f),
               Vector3(0.075f, 0.16f, 0.075f), charge, along)
      ->GetComponent<platform::Renderer>()
      ->SetCastShadows(false);
  kit::AddMesh(world, *flight, "Band", PrimitiveShape::Cylinder, Vector3(0, 0, -0.2f),
               Vector3(0.08f, 0.03f, 0.08f), band, along)
      ->GetComponent<platform::Renderer>()
      ->SetCastShadows(false);
  AddRidingParticles(world, *flight, "Fuse", "ExploseArrowFuse", look);
  return root;
}

}  // namespace

// The template is created on the first call and lives until the program ends, so callers may hold
// on to the reference. The three functions below work the same way.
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

// Default leaves the switch and shares the final return with any value outside the enumerators.
// There is no default label, so compilers that check enum switches can point out a newly added
// kind.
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
