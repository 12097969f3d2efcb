/*
 * Builds the level's props from primitive meshes: arrow boxes, a crate, a barrel, dynamite and a
 * fire. Each builder makes a root with its origin at floor level, adds the gameplay component,
 * sounds and colliders there, and hangs the meshes below it. The crate and barrel carry two looks,
 * an intact one and a hidden broken one made of separate bodies, and hand both to BreakableObject.
 * The prefabs are created once on demand, and PropPrefabByName finds them by name.
 */
#include "content/prefabs/prop_prefabs.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/prefabs/arrow_prefabs.h"
#include "content/prefabs/explosion_prefabs.h"
#include "content/prefabs/prefab_kit.h"
#include "content/prefabs/sound_cues.h"
#include "game/pools/arrow_box.h"
#include "game/pools/breakable_object.h"
#include "game/pools/destruction.h"
#include "game/pools/dynamite.h"
#include "game/projectiles/fire.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/world.h"

namespace content {
namespace {

using platform::Color;
using platform::GameObject;
using platform::MaterialPtr;
using platform::PrimitiveShape;
using platform::Vector3;
using platform::World;
namespace math = platform::math;

// Created on first use and shared by the props that ask for it, so a change to this material shows
// on all of them. DarkWood and Iron work the same way.
const MaterialPtr& Wood() {
  static const MaterialPtr m = kit::Paint("PropWood", Color(0.62f, 0.43f, 0.24f));
  return m;
}
const MaterialPtr& DarkWood() {
  static const MaterialPtr m = kit::Paint("PropDarkWood", Color(0.4f, 0.27f, 0.14f));
  return m;
}
const MaterialPtr& Iron() {
  static const MaterialPtr m = kit::Paint("PropIron", Color(0.28f, 0.28f, 0.3f));
  return m;
}

void AddBoxCollider(GameObject& go, const Vector3& size, const Vector3& centre) {
  auto* box = go.AddComponent<platform::BoxCollider>();
  box->SetSize(size);
  box->SetCenter(centre);
}

// --- arrow boxes ----------------------------------------------------------------------

struct BoxLook {
  // Names both the root object and the painted material.
  const char* name;
  Color colour;
  // The pool handed to ArrowBox along with the arrow prefab.
  PoolType burst;
};

// Default leaves the switch for the common look at the end, and so does a value outside the listed
// kinds, so a look is returned for any input.
BoxLook LookOf(ArrowType type) {
  switch (type) {
    case ArrowType::Fire:
      return {"FireArrowBox", Color(1.0f, 0.42f, 0.08f), PoolType::FireBox};
    case ArrowType::Freeze:
      return {"FreezeArrowBox", Color(0.45f, 0.82f, 1.0f), PoolType::IceBox};
    case ArrowType::Explose:
      return {"ExploseArrowBox", Color(0.85f, 0.12f, 0.1f), PoolType::ExploseBox};
    case ArrowType::Default:
      break;
  }
  // No burst: Smoke has no pool.
  return {"CommonArrowBox", Color(0.85f, 0.85f, 0.8f), PoolType::Smoke};
}

GameObject* BuildArrowBox(World& world, ArrowType type) {
  const BoxLook look = LookOf(type);
  GameObject* root = world.CreateGameObject(look.name);
  root->SetLayer(kPropLayer);
  root->AddComponent<ArrowBox>(ArrowPrefab(type), look.burst);
  AddPropSounds(*root, PropSound::ArrowBox);
  constexpr float kSide = 0.7f;
  // Raising the centre by half the side puts the bottom face at y = 0, so the box stands on the
  // point where it is placed.
  AddBoxCollider(*root, Vector3(kSide, kSide, kSide), Vector3(0, kSide * 0.5f, 0));
  // Painted anew for each box built, unlike the shared wood. The glow makes the kind's colour
  // readable in shade: for fire, a red of 1.0 emits 0.35.
  const MaterialPtr colour = kit::Paint(look.name, look.colour, 0.35f);
  kit::AddMesh(world, *root, "Crate", PrimitiveShape::Box, Vector3(0, kSide * 0.5f, 0),
               Vector3(kSide), Wood());
  GameObject* bands = world.CreateGameObject("Bands", &root->transform());
  // Bands are centred at y = 0.12 and 0.58. Being 0.02 wider than the crate they stand out 0.01 on
  // each side, which keeps their faces from flickering against the wood.
  for (float y : {0.12f, kSide - 0.12f})
    kit::AddMesh(world, *bands, "Band", PrimitiveShape::Box, Vector3(0, y, 0),
                 Vector3(kSide + 0.02f, 0.07f, kSide + 0.02f), colour);
  // A plate with the kind's colour on each side the archer may see.
  GameObject* emblem = world.CreateGameObject("Emblem", &root->transform());
  for (int side = 0; side < 4; ++side) {
    // The same turn moves the plate to its side and faces it outwards. For side 1, 90 degrees
    // carries the offset of 0.362 from +Z to +X.
    const platform::Quaternion turn = math::Euler(0.0f, 90.0f * static_cast<float>(side), 0.0f);
    // The 45-degree roll applies first, in the plate's own plane, and makes a diamond. Its front
    // face lies 0.372 from the middle, beyond the bands' 0.36, so it stays on top where they
    // overlap.
    kit::AddMesh(world, *emblem, "Plate", PrimitiveShape::Box,
                 turn * Vector3(0, kSide * 0.5f, kSide * 0.5f + 0.012f), Vector3(0.3f, 0.3f, 0.02f),
                 colour, turn * math::Euler(0.0f, 0.0f, 45.0f));
  }
  // Arrows standing out of the lid, their heads in the kind's colour.
  GameObject* arrows = world.CreateGameObject("Arrows", &root->transform());
  const Vector3 spots[] = {{-0.15f, 0, -0.1f}, {0.05f, 0, 0.12f}, {0.17f, 0, -0.08f}};
  const float tilts[] = {-12.0f, 6.0f, 15.0f};
  for (int i = 0; i < 3; ++i) {
    GameObject* arrow = world.CreateGameObject("Arrow", &arrows->transform());
    // The arrow's origin lies on the lid, so the tilt below pivots at its foot and the shaft keeps
    // touching the box.
    arrow->transform().SetLocalPosition(spots[i] + Vector3(0, kSide, 0));
    arrow->transform().SetLocalRotation(math::Euler(tilts[i], 30.0f * static_cast<float>(i), 0));
    kit::AddMesh(world, *arrow, "Shaft", PrimitiveShape::Cylinder, Vector3(0, 0.2f, 0),
                 Vector3(0.025f, 0.4f, 0.025f), DarkWood());
    // The head spans 0.38 to 0.48 and the shaft ends at 0.4, so they overlap and show no gap.
    kit::AddMesh(world, *arrow, "Head", PrimitiveShape::Box, Vector3(0, 0.43f, 0),
                 Vector3(0.06f, 0.1f, 0.06f), colour, math::Euler(0, 45.0f, 0));
  }
  return root;
}

// --- breakables -------------------------------------------------------------------------

// A piece of a broken prop: its own body, a box collider and the look.
platform::RigidBody* AddPiece(World& world, GameObject& broken, const Vector3& at,
                              const Vector3& size, const platform::Quaternion& rotation,
                              const MaterialPtr& material, float mass) {
  GameObject* piece =
      kit::AddMesh(world, broken, "Piece", PrimitiveShape::Box, at, size, material, rotation);
  // Puts the piece on the layer whose contacts with props the crate and barrel builders switch
  // off.
  piece->SetLayer(kDebrisLayer);
  auto* rb = piece->AddComponent<platform::RigidBody>();
  rb->SetMass(mass);
  rb->SetDrag(0.2f);
  rb->SetAngularDrag(0.3f);
  // The mesh size is not a transform scale, so the collider has to be told the same size.
  piece->AddComponent<platform::BoxCollider>()->SetSize(size);
  return rb;
}

GameObject* BuildCrate(World& world) {
  // The pieces start inside the root's own collider, and contact between the two would shove them
  // apart the moment they appear. The setting covers the whole layer pair, so debris also passes
  // through other props. Setting it again is harmless, and the barrel does so because either prop
  // may be built first.
  platform::Physics::IgnoreLayerCollision(kPropLayer, kDebrisLayer);
  constexpr float kSide = 0.9f;
  constexpr float kBoard = 0.06f;
  GameObject* root = world.CreateGameObject("Crate");
  root->SetLayer(kPropLayer);
  AddBoxCollider(*root, Vector3(kSide), Vector3(0, kSide * 0.5f, 0));

  GameObject* intact = world.CreateGameObject("Intact", &root->transform());
  kit::AddMesh(world, *intact, "Box", PrimitiveShape::Box, Vector3(0, kSide * 0.5f, 0),
               Vector3(kSide), Wood());
  // Dark battens across every side face.
  for (int side = 0; side < 4; ++side) {
    const platform::Quaternion turn = math::Euler(0.0f, 90.0f * static_cast<float>(side), 0.0f);
    // The length of 1.17 is chosen for the 45-degree roll. Half of 1.17 + 0.1, times 0.707, is
    // 0.449, just inside the face's half side of 0.45, so the corners do not poke out. A longer
    // batten would overhang the crate.
    kit::AddMesh(world, *intact, "Batten", PrimitiveShape::Box,
                 turn * Vector3(0, kSide * 0.5f, kSide * 0.5f + 0.01f),
                 Vector3(kSide * 1.3f, 0.1f, 0.02f), DarkWood(),
                 turn * math::Euler(0.0f, 0.0f, 45.0f));
  }

  GameObject* broken = world.CreateGameObject("Broken", &root->transform());
  const float h = kSide * 0.5f;
  // Collects the bodies in the order they are made; Destruction receives the whole list below.
  std::vector<platform::RigidBody*> pieces;
  // Two boards per side face, the lid and the floor: ten pieces.
  for (int side = 0; side < 4; ++side) {
    const platform::Quaternion turn = math::Euler(0.0f, 90.0f * static_cast<float>(side), 0.0f);
    // Board centres are at 0.225 and 0.675 and each board is 0.44 tall, so 0.01 stays free between
    // them and they do not start in contact. Their outer faces lie at 0.45, flush with the intact
    // box, so the swap of looks does not change the outline.
    for (float y : {h * 0.5f, h * 1.5f})
      pieces.push_back(AddPiece(world, *broken, turn * Vector3(0, y, h - kBoard * 0.5f),
                                Vector3(kSide, h - 0.01f, kBoard), turn,
                                side % 2 == 0 ? Wood() : DarkWood(), 0.4f));
  }
  // The lid is 0.78 square, the side less two board thicknesses, so it fits between the walls. Its
  // top is at 0.9, level with the intact box.
  pieces.push_back(AddPiece(world, *broken, Vector3(0, kSide - kBoard * 0.5f, 0),
                            Vector3(kSide - 2 * kBoard, kBoard, kSide - 2 * kBoard),
                            math::Identity(), Wood(), 0.4f));
  // Lifted by 0.01, so the floor board does not begin in contact with the ground.
  pieces.push_back(AddPiece(world, *broken, Vector3(0, kBoard * 0.5f + 0.01f, 0),
                            Vector3(kSide - 2 * kBoard, kBoard, kSide - 2 * kBoard),
                            math::Identity(), DarkWood(), 0.4f));
  Destruction::Settings push;
  push.force = 160.0f;
  push.radius = 1.5f;
  broken->AddComponent<Destruction>(pieces, push);
  // Hidden only after the pieces are complete. Until it is shown, the intact look stands alone and
  // the loose bodies stay out of the simulation.
  broken->SetActive(false);
  AddPropSounds(*root, PropSound::Crate);
  // The component gets both looks, so they must exist before it is added. The root's collider
  // belongs to neither and is not switched with them.
  root->AddComponent<BreakableObject>(intact, broken);
  return root;
}

GameObject* BuildBarrel(World& world) {
  platform::Physics::IgnoreLayerCollision(kPropLayer, kDebrisLayer);
  constexpr float kRadius = 0.4f;
  constexpr float kHeight = 1.1f;
  GameObject* root = world.CreateGameObject("Barrel");
  root->SetLayer(kPropLayer);
  auto* capsule = root->AddComponent<platform::CapsuleCollider>();
  capsule->SetRadius(kRadius);
  capsule->SetHeight(kHeight);
  capsule->SetDirection(1);
  // Half the height puts the capsule's lower end at the root's origin.
  capsule->SetCenter(Vector3(0, kHeight * 0.5f, 0));

  // Used for the intact body and for the loose staves, so the wood keeps its colour when the
  // barrel breaks. Later barrels reuse it.
  static const MaterialPtr staves = kit::Paint("BarrelStaves", Color(0.55f, 0.3f, 0.16f));
  GameObject* intact = world.CreateGameObject("Intact", &root->transform());
  kit::AddMesh(world, *intact, "Body", PrimitiveShape::Cylinder, Vector3(0, kHeight * 0.5f, 0),
               Vector3(kRadius * 2.0f, kHeight, kRadius * 2.0f), staves);
  // Three hoops, at 0.15, 0.55 and 0.95. Each is 0.04 wider than the body and so stands out 0.02
  // all round.
  for (float y : {0.15f, kHeight * 0.5f, kHeight - 0.15f})
    kit::AddMesh(world, *intact, "Hoop", PrimitiveShape::Cylinder, Vector3(0, y, 0),
                 Vector3(kRadius * 2.0f + 0.04f, 0.06f, kRadius * 2.0f + 0.04f), Iron());

  GameObject* broken = world.CreateGameObject("Broken", &root->transform());
  std::vector<platform::RigidBody*> pieces;
  constexpr int kStaves = 8;
  // The side of a regular octagon inscribed in the barrel's circle, plus 0.01: 0.8 times the sine
  // of 22.5 degrees is about 0.306, giving 0.316. It follows kStaves, so another count still
  // yields a ring of matching width.
  const float width = 2.0f * kRadius * std::sin(3.14159265f / kStaves) + 0.01f;
  for (int i = 0; i < kStaves; ++i) {
    // Eight staves stand 45 degrees apart; stave 3 is turned by 135. The same turn places each one
    // on the ring and faces it outwards.
    const platform::Quaternion turn =
        math::Euler(0.0f, 360.0f * static_cast<float>(i) / kStaves, 0.0f);
    pieces.push_back(AddPiece(world, *broken, turn * Vector3(0, kHeight * 0.5f, kRadius - 0.04f),
                              Vector3(width, kHeight - 0.02f, 0.07f), turn, staves, 0.5f));
  }
  // One square lid, 0.52 on a side, brings the barrel to nine pieces.
  pieces.push_back(AddPiece(world, *broken, Vector3(0, kHeight - 0.04f, 0),
                            Vector3(kRadius * 1.3f, 0.05f, kRadius * 1.3f), math::Identity(),
                            DarkWood(), 0.4f));
  Destruction::Settings push;
  push.force = 140.0f;
  push.radius = 2.5f;
  // The crate leaves this setting at its default; the barrel turns it on.
  push.randomDirection = true;
  broken->AddComponent<Destruction>(pieces, push);
  broken->SetActive(false);
  AddPropSounds(*root, PropSound::Barrel);
  root->AddComponent<BreakableObject>(intact, broken);
  return root;
}

// --- dynamite ---------------------------------------------------------------------------

GameObject* BuildDynamite(World& world) {
  GameObject* root = world.CreateGameObject("Dynamite");
  root->SetLayer(kPropLayer);
  root->AddComponent<Dynamite>(ExploseWithAftermathPrefab(), kDynamiteDamage, kDynamiteRadius);
  AddPropSounds(*root, PropSound::Dynamite);
  // One box covers the whole bundle, with its bottom at the origin. The meshes below have no
  // colliders of their own.
  AddBoxCollider(*root, Vector3(0.34f, 0.5f, 0.24f), Vector3(0, 0.25f, 0));
  static const MaterialPtr stick = kit::Paint("DynamiteStick", Color(0.82f, 0.12f, 0.1f), 0.1f);
  static const MaterialPtr tape = kit::Paint("DynamiteTape", Color(0.12f, 0.11f, 0.1f));
  static const MaterialPtr cord = kit::Paint("DynamiteFuse", Color(0.3f, 0.26f, 0.2f));
  GameObject* sticks = world.CreateGameObject("Sticks", &root->transform());
  const Vector3 spots[] = {{-0.1f, 0, -0.04f}, {0.0f, 0, 0.05f}, {0.1f, 0, -0.04f}};
  // Each stick is 0.44 tall and raised by half of that, so it stands on the ground. The middle one
  // is offset in z to make a bundle and not a flat row.
  for (const Vector3& at : spots)
    kit::AddMesh(world, *sticks, "Stick", PrimitiveShape::Cylinder, at + Vector3(0, 0.22f, 0),
                 Vector3(0.1f, 0.44f, 0.1f), stick);
  GameObject* tapes = world.CreateGameObject("Tape", &root->transform());
  for (float y : {0.1f, 0.34f})
    kit::AddMesh(world, *tapes, "Band", PrimitiveShape::Box, Vector3(0, y, 0),
                 Vector3(0.32f, 0.05f, 0.2f), tape);
  GameObject* fuse =
      kit::AddMesh(world, *root, "Fuse", PrimitiveShape::Cylinder, Vector3(0.02f, 0.5f, 0.05f),
                   Vector3(0.015f, 0.14f, 0.015f), cord, math::Euler(0, 0, -20.0f));
  // Parented to the fuse so that it inherits the fuse's tilt.
  GameObject* spark = world.CreateGameObject("Spark", &fuse->transform());
  // Half the fuse's length of 0.14, which puts the spark at its tip. This works in plain units
  // because AddMesh leaves the fuse's scale alone. A longer fuse needs a new offset.
  spark->transform().SetLocalPosition(Vector3(0, 0.07f, 0));
  kit::ParticleLook look;
  look.name = "DynamiteSpark";
  look.from = Color(1.0f, 0.95f, 0.55f, 1.0f);
  look.to = Color(1.0f, 0.4f, 0.1f, 0.0f);
  // `burst` stays 0, so AddParticles uses this rate. At 25 per second and at most 0.3 seconds of
  // life, about 8 sparks exist at once, far below the default cap of 200.
  look.rate = 25.0f;
  look.loop = true;
  look.lifetimeMin = 0.15f;
  look.lifetimeMax = 0.3f;
  look.speedMin = 0.5f;
  look.speedMax = 1.2f;
  look.sizeMin = 0.02f;
  look.sizeMax = 0.04f;
  // Positive, so the sparks arc downwards; the fire uses a negative value to make its flames rise.
  look.gravity = 0.6f;
  look.radius = 0.01f;
  look.streaks = true;
  kit::AddParticles(*spark, look);
  return root;
}

// --- flames -----------------------------------------------------------------------------

GameObject* BuildFire(World& world) {
  GameObject* root = world.CreateGameObject("Fire");
  root->AddComponent<Fire>();
  AddPropSounds(*root, PropSound::Fire);
  // Held in place: a trigger only meets resting props when one side has a body.
  auto* rb = root->AddComponent<platform::RigidBody>();
  // Kinematic, so neither gravity nor a collision can move the fire, while the body still lets the
  // trigger report props at rest.
  rb->SetKinematic(true);
  rb->SetUseGravity(false);
  auto* zone = root->AddComponent<platform::SphereCollider>();
  zone->SetRadius(kFireRadius);
  zone->SetCenter(Vector3(0, 0.4f, 0));
  // As a trigger the zone reports overlaps without pushing anything away.
  zone->SetTrigger(true);
  GameObject* logs = world.CreateGameObject("Logs", &root->transform());
  // The logs share one centre. Turns of 0, 60 and 120 degrees spread them into a star, and the
  // 80-degree lean lays them almost flat.
  for (int i = 0; i < 3; ++i)
    kit::AddMesh(world, *logs, "Log", PrimitiveShape::Cylinder, Vector3(0, 0.06f, 0),
                 Vector3(0.1f, 0.6f, 0.1f), DarkWood(),
                 math::Euler(0.0f, 60.0f * static_cast<float>(i), 80.0f));
  GameObject* flames = world.CreateGameObject("Flames", &root->transform());
  flames->transform().SetLocalPosition(Vector3(0, 0.15f, 0));
  kit::ParticleLook look;
  look.name = "FireFlames";
  look.from = Color(1.0f, 0.85f, 0.3f, 1.0f);
  look.to = Color(0.9f, 0.2f, 0.05f, 0.0f);
  // With lives of up to 0.9 seconds this keeps about 40 flames at most alive at once.
  look.rate = 45.0f;
  look.loop = true;
  look.lifetimeMin = 0.5f;
  look.lifetimeMax = 0.9f;
  look.speedMin = 0.6f;
  look.speedMax = 1.3f;
  look.sizeMin = 0.2f;
  look.sizeMax = 0.38f;
  look.gravity = -0.25f;
  look.radius = 0.2f;
  kit::AddParticles(*flames, look);
  // The light sits on the flames object, so it is raised 0.15 above the ground with them.
  kit::AddGlow(*flames, Color(1.0f, 0.55f, 0.2f), 1.6f, 4.0f);
  return root;
}

}  // namespace

const platform::Prefab& ArrowBoxPrefab(ArrowType type) {
  // Entries are picked by the numeric value of ArrowType, so their order must follow the enum's. A
  // prefab's builder receives only the world, so each lambda fixes the kind itself.
  static const platform::Prefab boxes[] = {
      {"CommonArrowBox", [](World& w) { return BuildArrowBox(w, ArrowType::Default); }},
      {"FireArrowBox", [](World& w) { return BuildArrowBox(w, ArrowType::Fire); }},
      {"FreezeArrowBox", [](World& w) { return BuildArrowBox(w, ArrowType::Freeze); }},
      {"ExploseArrowBox", [](World& w) { return BuildArrowBox(w, ArrowType::Explose); }},
  };
  const int index = static_cast<int>(type);
  // A value outside 0 to 3, such as -1 or 7, falls back to the first entry, the common box. A new
  // kind needs both an entry and a higher limit here.
  return boxes[index >= 0 && index < 4 ? index : 0];
}

const platform::Prefab& CratePrefab() {
  static const platform::Prefab prefab{"Crate", BuildCrate};
  return prefab;
}

const platform::Prefab& BarrelPrefab() {
  static const platform::Prefab prefab{"Barrel", BuildBarrel};
  return prefab;
}

const platform::Prefab& DynamitePrefab() {
  static const platform::Prefab prefab{"Dynamite", BuildDynamite};
  return prefab;
}

const platform::Prefab& FirePrefab() {
  static const platform::Prefab prefab{"Fire", BuildFire};
  return prefab;
}

// Compares the text exactly, including case, and gives null for an unknown name, so callers must
// check the result. The pointer stays valid because it refers to a static prefab, not to the local
// array.
const platform::Prefab* PropPrefabByName(std::string_view name) {
  // A prop missing from this list cannot be found by name, even if it has its own prefab function.
  const platform::Prefab* props[] = {
      &ArrowBoxPrefab(ArrowType::Fire),
      &ArrowBoxPrefab(ArrowType::Freeze),
      &ArrowBoxPrefab(ArrowType::Explose),
      &ArrowBoxPrefab(ArrowType::Default),
      &CratePrefab(),
      &BarrelPrefab(),
      &DynamitePrefab(),
      &FirePrefab(),
  };
  for (const platform::Prefab* prop : props)
    if (prop->name == name) return prop;
  return nullptr;
}

}  // namespace content
