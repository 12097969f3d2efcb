/*
 * Builds an outdoor shooting range out of primitives and fills it with the archer, enemies and
 * props. BuildRange does the whole assembly and returns the rig made by AddAiming; the plain scene
 * ignores it, while the aim scene takes its CameraSystem to drive RangeAimDemo. The floor, the
 * target boards and the boxes made through Solid get a ground body, and the other scenery shapes
 * are only drawn. All positions share one frame, with the archer at the origin and the back wall
 * at z = 34, so numbers in separate tables have to agree.
 */
#include "content/demo/range_scene.h"

#include <cmath>

#include "content/demo/demo_kit.h"
#include "content/demo/range_aim_demo.h"
#include "content/ground_body.h"
#include "content/prefabs/archer_prefab.h"
#include "content/prefabs/camera_rig_prefab.h"
#include "content/prefabs/enemy_prefabs.h"
#include "content/prefabs/level_pools_prefab.h"
#include "content/prefabs/prop_prefabs.h"
#include "game/camera/camera_system.h"
#include "game/core/game_loop.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"

namespace content {
namespace {

using demo::AddPrimitive;
using demo::Color;
using platform::GameObject;
using platform::PrimitiveShape;
using platform::Vector3;
using platform::World;
namespace math = platform::math;

const Color kGrass{0.46f, 0.66f, 0.33f};
const Color kLane{0.78f, 0.67f, 0.48f};
const Color kStone{0.62f, 0.60f, 0.56f};
const Color kStoneDark{0.50f, 0.48f, 0.46f};
const Color kWood{0.55f, 0.36f, 0.20f};
const Color kLeaves{0.26f, 0.52f, 0.27f};
const Color kLeavesLight{0.38f, 0.62f, 0.30f};
const Color kHay{0.86f, 0.74f, 0.40f};

GameObject* Solid(World& world, const char* name, const Vector3& at, const Vector3& size,
                  const Color& color, float yaw = 0.0f) {
  GameObject* go = AddPrimitive(world, name, PrimitiveShape::Box, at, size, color);
  go->transform().SetRotation(math::Euler(0.0f, yaw, 0.0f));
  AddGroundBody(*go, size, false);
  return go;
}

// `at` is the foot of the tree: the trunk is 2.2 * scale high and centred 1.1 * scale up. The
// crowns are children of the trunk, so their offsets count from its centre, which puts the main
// crown 2.8 * scale above the ground. `light` swaps the two leaf colours between the crowns.
void AddTree(World& world, const Vector3& at, float scale, bool light) {
  GameObject* trunk =
      AddPrimitive(world, "Trunk", PrimitiveShape::Cylinder, at + Vector3(0.0f, 1.1f * scale, 0.0f),
                   Vector3(0.4f, 2.2f, 0.4f) * scale, kWood);
  AddPrimitive(world, "Crown", PrimitiveShape::Sphere, Vector3(0.0f, 1.7f * scale, 0.0f),
               Vector3(2.6f, 2.3f, 2.6f) * scale, light ? kLeavesLight : kLeaves,
               &trunk->transform());
  AddPrimitive(world, "CrownTop", PrimitiveShape::Sphere, Vector3(0.3f, 2.7f * scale, -0.2f),
               Vector3(1.6f) * scale, light ? kLeaves : kLeavesLight, &trunk->transform());
}

// Everything hangs from one root, so the parts are laid out facing -z and the root's yaw turns
// them together.
void AddTarget(World& world, const Vector3& at, float yaw) {
  GameObject* root = world.CreateGameObject("Target");
  root->transform().SetPositionAndRotation(at, math::Euler(0.0f, yaw, 0.0f));
  for (float x : {-0.55f, 0.55f}) {
    GameObject* leg = AddPrimitive(world, "TargetLeg", PrimitiveShape::Box, Vector3(x, 0.8f, 0.25f),
                                   Vector3(0.1f, 1.7f, 0.1f), kWood, &root->transform());
    leg->transform().SetLocalRotation(math::Euler(-12.0f, 0.0f, 0.0f));
  }
  const Color rings[] = {{0.96f, 0.95f, 0.90f},
                         {0.15f, 0.18f, 0.22f},
                         {0.22f, 0.50f, 0.86f},
                         {0.88f, 0.20f, 0.18f},
                         {0.99f, 0.82f, 0.18f}};
  for (int i = 0; i < 5; ++i) {
    // Diameters shrink 1.5, 1.22, 0.94, 0.66, 0.38, and each ring sits 0.025 nearer the front than
    // the last. Without that step the smaller discs would be hidden inside the larger ones.
    const float d = 1.5f - 0.28f * static_cast<float>(i);
    GameObject* ring = AddPrimitive(world, "Ring", PrimitiveShape::Cylinder,
                                    Vector3(0.0f, 1.25f, -0.025f * static_cast<float>(i)),
                                    Vector3(d, 0.1f, d), rings[i], &root->transform());
    // The cylinders start out lying flat; 80 degrees brings them almost upright, leaning by the
    // remaining 10.
    ring->transform().SetLocalRotation(math::Euler(-80.0f, 0.0f, 0.0f));
  }
  // One undrawn box is the solid part of the target, as wide as the largest ring. It stands
  // upright and doesn't follow the lean of the rings.
  GameObject* board = world.CreateGameObject("TargetBoard", &root->transform());
  board->transform().SetLocalPosition(Vector3(0.0f, 1.25f, 0.0f));
  AddGroundBody(*board, Vector3(1.5f, 1.5f, 0.2f), false);
}

// The bale is raised by 0.4, half its height, so `at` is a point on the ground.
void AddHayBale(World& world, const Vector3& at, float yaw) {
  GameObject* bale =
      Solid(world, "HayBale", at + Vector3(0.0f, 0.4f, 0.0f), Vector3(1.3f, 0.8f, 0.8f), kHay, yaw);
  // The bands are 0.82 against the bale's 0.8, so they stand out 0.01 on each side instead of
  // sharing its faces. As children they turn with its yaw.
  for (float x : {-0.4f, 0.4f})
    AddPrimitive(world, "Twine", PrimitiveShape::Box, Vector3(x, 0.0f, 0.0f),
                 Vector3(0.05f, 0.82f, 0.82f), Color(0.6f, 0.45f, 0.22f), &bale->transform());
}

void AddFence(World& world, float x, float z0, float z1) {
  // The small margin keeps rounding in z from dropping the last post. From 1 to 11 the posts stand
  // at 1, 3.5, 6, 8.5 and 11; a length that isn't a multiple of 2.5 would leave the rails running
  // past the last one.
  for (float z = z0; z <= z1 + 1e-3f; z += 2.5f)
    AddPrimitive(world, "FencePost", PrimitiveShape::Box, Vector3(x, 0.55f, z),
                 Vector3(0.16f, 1.1f, 0.16f), kWood);
  for (float y : {0.45f, 0.85f})
    AddPrimitive(world, "FenceRail", PrimitiveShape::Box, Vector3(x, y, (z0 + z1) * 0.5f),
                 Vector3(0.08f, 0.12f, z1 - z0), kWood);
}

// Draws the surroundings from near to far and adds solid bodies where something has to stand or
// stop. The sun's ambient colour is set here too, which relies on AddSun returning an object with
// a Light.
void AddScenery(World& world) {
  demo::AddSun(world, Vector3(48.0f, -35.0f, 0.0f))->GetComponent<platform::Light>()->ambient =
      Color(0.46f, 0.48f, 0.55f);
  GameObject* ground = AddPrimitive(world, "Ground", PrimitiveShape::Plane, Vector3(0.0f),
                                    Vector3(260.0f, 1.0f, 260.0f), kGrass);
  // The ground lies under everything else, so there is nothing useful for its shadow to fall on.
  ground->GetComponent<platform::Renderer>()->SetCastShadows(false);
  GameObject* floor = world.CreateGameObject("Floor", &ground->transform());
  // The solid floor is a box 1 high, lowered by half of that so its top lies at y = 0, level with
  // the drawn plane.
  floor->transform().SetLocalPosition(Vector3(0.0f, -0.5f, 0.0f));
  AddGroundBody(*floor, Vector3(260.0f, 1.0f, 260.0f), true);
  // The sandy lane the archer looks down, with stepping stones.
  AddPrimitive(world, "Lane", PrimitiveShape::Box, Vector3(0.0f, 0.01f, 13.0f),
               Vector3(5.0f, 0.02f, 34.0f), kLane)
      ->GetComponent<platform::Renderer>()
      ->SetCastShadows(false);
  // Six stones 2.6 apart, from z = 2 to 2 + 2.6 * 5 = 15, alternating left and right. Their tops
  // reach 0.06, clear of the lane's top at 0.02.
  for (int i = 0; i < 6; ++i) {
    const float z = 2.0f + 2.6f * static_cast<float>(i);
    AddPrimitive(world, "Stone", PrimitiveShape::Cylinder,
                 Vector3(i % 2 == 0 ? -0.6f : 0.7f, 0.03f, z), Vector3(0.9f, 0.06f, 0.7f), kStone);
  }
  // Old stone walls closing the range, a gate arch at the far end.
  Solid(world, "WallBack", Vector3(0.0f, 1.6f, 34.0f), Vector3(30.0f, 3.2f, 1.2f), kStone);
  // The side walls are 32 long around z = 18, so they reach from 2 to 34 and meet the back wall,
  // whose width of 30 ends at x = 15 on either side.
  Solid(world, "WallLeft", Vector3(-15.0f, 1.3f, 18.0f), Vector3(1.2f, 2.6f, 32.0f), kStoneDark);
  Solid(world, "WallRight", Vector3(15.0f, 1.3f, 18.0f), Vector3(1.2f, 2.6f, 32.0f), kStoneDark);
  for (float x : {-3.2f, 3.2f})
    Solid(world, "GatePillar", Vector3(x, 2.6f, 33.6f), Vector3(1.4f, 5.2f, 1.6f), kStone);
  // The lintel's underside is at 5.0 and the pillars reach 5.2, so they overlap and leave no gap.
  // It spans 4.1 to each side, a little past the pillars' outer faces at 3.9.
  Solid(world, "GateLintel", Vector3(0.0f, 5.5f, 33.6f), Vector3(8.2f, 1.0f, 1.8f), kStoneDark);
  AddPrimitive(world, "GateDoor", PrimitiveShape::Box, Vector3(0.0f, 2.2f, 33.9f),
               Vector3(5.0f, 4.4f, 0.4f), Color(0.40f, 0.26f, 0.15f));
  // Hung just in front of the back wall, whose near face is at z = 33.4; any deeper and the thin
  // boxes would sink into it.
  for (float x : {-12.0f, -6.0f, 6.0f, 12.0f})
    AddPrimitive(world, "Banner", PrimitiveShape::Box, Vector3(x, 2.2f, 33.3f),
                 Vector3(1.2f, 2.2f, 0.06f), Color(0.78f, 0.20f, 0.18f));
  // A ruined tower on the right, a watch platform on the left.
  Solid(world, "Tower", Vector3(11.0f, 3.5f, 28.0f), Vector3(4.0f, 7.0f, 4.0f), kStone);
  // Rests on the tower's top at 7.0 and juts out 0.3 on each side.
  AddPrimitive(world, "TowerRoof", PrimitiveShape::Box, Vector3(11.0f, 7.3f, 28.0f),
               Vector3(4.6f, 0.6f, 4.6f), Color(0.46f, 0.24f, 0.18f));
  for (float x : {-11.5f, -8.5f})
    for (float z : {24.0f, 27.0f})
      AddPrimitive(world, "StiltPost", PrimitiveShape::Box, Vector3(x, 1.5f, z),
                   Vector3(0.25f, 3.0f, 0.25f), kWood);
  // The top face is at 3.1 + 0.15 = 3.25, the height AddEnemies gives the archer placed up here;
  // move the two together. The underside at 2.95 takes in the tips of the posts at 3.0.
  Solid(world, "Platform", Vector3(-10.0f, 3.1f, 25.5f), Vector3(3.6f, 0.3f, 3.6f), kWood);
  // Trees along the walls and beyond them, hills on the horizon.
  const float treeRows[][4] = {{-18.0f, 6.0f, 1.1f, 0},  {-19.5f, 15.0f, 1.4f, 1},
                               {-17.5f, 27.0f, 1.2f, 0}, {18.5f, 8.0f, 1.3f, 1},
                               {19.0f, 19.0f, 1.1f, 0},  {17.5f, 31.0f, 1.5f, 1},
                               {-8.0f, 39.0f, 1.6f, 0},  {7.0f, 40.0f, 1.4f, 1},
                               {-6.5f, 3.0f, 0.8f, 1},   {7.0f, 5.0f, 0.9f, 0}};
  // Columns are x, z, scale and a flag for the light crown, stored as 0 or 1 and compared with 0.5
  // because the table holds floats.
  for (const auto& t : treeRows)
    AddTree(world, Vector3(t[0], 0.0f, t[1]), t[2], t[3] > 0.5f);
  // Columns are x, z, width and a height figure; the loop that uses them comes after the clouds.
  const float hills[][4] = {{-40.0f, 90.0f, 36.0f, 14.0f},
                            {0.0f, 110.0f, 50.0f, 20.0f},
                            {45.0f, 95.0f, 40.0f, 16.0f},
                            {-75.0f, 60.0f, 40.0f, 12.0f},
                            {80.0f, 55.0f, 44.0f, 13.0f}};
  // Mountains behind the hills, and clouds.
  const float peaks[][4] = {
      {-60.0f, 170.0f, 70.0f, 48.0f}, {10.0f, 190.0f, 90.0f, 62.0f}, {75.0f, 175.0f, 70.0f, 44.0f}};
  // Same columns as the hills. The sphere is twice the height figure tall and sunk by 0.2 of it,
  // so 0.8 shows above the ground: 48 gives a peak at 38.4.
  for (const auto& m : peaks) {
    GameObject* peak =
        AddPrimitive(world, "Mountain", PrimitiveShape::Sphere, Vector3(m[0], -m[3] * 0.2f, m[1]),
                     Vector3(m[2], m[3] * 2.0f, m[2] * 0.6f), Color(0.46f, 0.54f, 0.63f));
    peak->GetComponent<platform::Renderer>()->SetCastShadows(false);
  }
  const float clouds[][4] = {{-30.0f, 42.0f, 120.0f, 1.0f},
                             {18.0f, 55.0f, 140.0f, 1.4f},
                             {-8.0f, 36.0f, 80.0f, 0.8f},
                             {40.0f, 30.0f, 90.0f, 1.0f},
                             {-55.0f, 50.0f, 150.0f, 1.3f}};
  // Columns are x, y, z and scale, with 12 added to y and 40 to z for the whole set. Each cloud is
  // three spheres 5.5 * scale apart, the middle one larger and higher: the entry at x = 18 with
  // scale 1.4 gives 10.3, 18 and 25.7, at heights 67, 68.68 and 67.
  for (const auto& c : clouds) {
    for (int i = 0; i < 3; ++i) {
      const float k = static_cast<float>(i);
      GameObject* puff = AddPrimitive(
          world, "Cloud", PrimitiveShape::Sphere,
          Vector3(c[0] + (k - 1.0f) * 5.5f * c[3], c[1] + 12.0f + (i == 1 ? 1.2f : 0.0f) * c[3],
                  c[2] + 40.0f),
          Vector3(9.0f, 3.2f, 4.5f) * c[3] * (i == 1 ? 1.2f : 0.9f), Color(0.97f, 0.98f, 1.0f));
      puff->GetComponent<platform::Renderer>()->SetCastShadows(false);
    }
  }
  // Sunk by 0.35 of the height figure, deeper than the mountains, so 0.65 of it shows: 20 gives a
  // hill 13 high.
  for (const auto& h : hills) {
    GameObject* hill =
        AddPrimitive(world, "Hill", PrimitiveShape::Sphere, Vector3(h[0], -h[3] * 0.35f, h[1]),
                     Vector3(h[2], h[3] * 2.0f, h[2] * 0.7f), Color(0.40f, 0.56f, 0.40f));
    hill->GetComponent<platform::Renderer>()->SetCastShadows(false);
  }
  // The range's own furniture: targets, hay bales, fences along the lane.
  AddTarget(world, Vector3(-4.5f, 0.0f, 9.0f), 10.0f);
  AddTarget(world, Vector3(5.2f, 0.0f, 13.0f), -14.0f);
  AddHayBale(world, Vector3(-2.8f, 0.0f, 16.0f), 8.0f);
  AddHayBale(world, Vector3(3.4f, 0.0f, 20.5f), -20.0f);
  AddHayBale(world, Vector3(-6.0f, 0.0f, 21.0f), 30.0f);
  // Both fences run from 1 to 11, exactly four spans of 2.5, so the posts end level with the
  // rails.
  AddFence(world, -7.5f, 1.0f, 11.0f);
  AddFence(world, 7.8f, 1.0f, 11.0f);
}

void AddEnemies(World& world) {
  struct Placed {
    EnemyKind kind;
    ArmorSetType outfit;
    Vector3 at;
  };
  // The row with y = 3.25 stands on the watch platform centred at (-10, 25.5); the others are on
  // the ground.
  const Placed enemies[] = {
      {EnemyKind::Gunman, ArmorSetType::WithoutArmor, {-2.2f, 0.0f, 14.0f}},
      {EnemyKind::Archer, ArmorSetType::LightArmor, {2.4f, 0.0f, 17.0f}},
      {EnemyKind::Gunman, ArmorSetType::HeavyArmor, {-0.4f, 0.0f, 23.0f}},
      {EnemyKind::Archer, ArmorSetType::WithoutArmor, {-10.0f, 3.25f, 25.5f}},
      {EnemyKind::Gunman, ArmorSetType::LightArmor, {6.5f, 0.0f, 24.5f}},
  };
  for (const Placed& e : enemies) {
    EnemySetup setup;
    setup.kind = e.kind;
    setup.outfit = e.outfit;
    // Facing the archer at the near end.
    const float yaw = std::atan2(-e.at.x, -e.at.z) * math::kRad2Deg;
    // The yaw comes from the reversed position, the heading back to the origin: at (2.4, 17) it is
    // about -172 degrees. Height is left out, so the enemy on the platform stays upright rather
    // than tipping down.
    world.Instantiate(EnemyPrefab(setup), e.at, math::Euler(0.0f, yaw, 0.0f));
  }
}

void AddProps(World& world) {
  struct Prop {
    const platform::Prefab* prefab;
    Vector3 at;
    float yaw;
  };
  // The table stores addresses, so the prefab functions must return references to objects that are
  // still alive in the loop below.
  const Prop props[] = {
      {&ArrowBoxPrefab(ArrowType::Fire), {3.0f, 0.0f, 7.0f}, 20.0f},
      {&ArrowBoxPrefab(ArrowType::Freeze), {1.4f, 0.0f, 12.5f}, -15.0f},
      {&ArrowBoxPrefab(ArrowType::Explose), {-4.2f, 0.0f, 17.0f}, 35.0f},
      {&DynamitePrefab(), {1.2f, 0.0f, 21.5f}, 0.0f},
      {&CratePrefab(), {4.3f, 0.0f, 16.5f}, 12.0f},
      {&BarrelPrefab(), {-4.6f, 0.0f, 13.0f}, 0.0f},
      {&CratePrefab(), {8.2f, 0.0f, 26.0f}, -25.0f},
      {&BarrelPrefab(), {7.4f, 0.0f, 22.6f}, 0.0f},
  };
  for (const Prop& p : props)
    world.Instantiate(*p.prefab, p.at, math::Euler(0.0f, p.yaw, 0.0f));
}

// The archer is made before AddAiming, which takes it by reference. The rig goes back to the
// caller because the aim scene needs its camera.
GameObject* BuildRange(World& world) {
  world.CreateGameObject("GameLoop")->AddComponent<GameLoop>();
  AddScenery(world);
  world.Instantiate(LevelPoolsPrefab());
  GameObject* archer = world.Instantiate(ArcherPrefab(), Vector3(0.0f), math::Identity());
  GameObject* rig = AddAiming(world, *archer);
  AddEnemies(world);
  AddProps(world);
  return rig;
}

}  // namespace

void BuildRangeScene(World& world, platform::Scene& /*scene*/) {
  BuildRange(world);
}

// Builds the same range first, since the aim button is then looked up by name and has to exist by
// that point.
void BuildRangeAimScene(World& world, platform::Scene& /*scene*/) {
  GameObject* rig = BuildRange(world);
  auto* camera = rig ? rig->GetComponent<CameraSystem>() : nullptr;
  // Without a rig or its CameraSystem the scene is left as the plain range, with no aim started.
  if (!camera) return;
  // Aimed at the armoured archer on the right, slightly up.
  world.CreateGameObject("AimDemo")->AddComponent<demo::RangeAimDemo>(
      camera, world.Find("AimButton"), Vector3(-3.0f, 7.5f, 0.0f));
}

}  // namespace content
