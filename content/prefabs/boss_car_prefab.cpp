/*
 * Assembles the jeep boss as one object tree. The root carries BossCar, BossShoot and the chassis
 * collider; under it hang an intact and a wrecked model, further hit surfaces that point back to
 * the car, the seated driver, and a turret whose cannon fires from a muzzle point. BuildCar
 * creates the parts first and hands their pointers to the components last, because the references
 * and shot settings name objects that do not exist earlier. One CarLooks supplies the materials
 * for both models, the driver and the turret.
 */
#include "content/prefabs/boss_prefab_kit.h"

#include <string>
#include <vector>

#include "content/prefabs/enemy_prefabs.h"
#include "content/prefabs/explosion_prefabs.h"
#include "content/prefabs/prefab_kit.h"
#include "content/prefabs/sound_cues.h"
#include "game/bosses/boss_car.h"
#include "game/bosses/boss_shoot.h"
#include "game/bosses/driver.h"
#include "game/bosses/driver_part.h"
#include "game/bosses/vehicle.h"
#include "game/enemies/enemy_animation_callback.h"
#include "game/enemies/shot_telegraph.h"
#include "platform/animation/animator.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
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

namespace {

// The default initialisers make the paints when BuildCar creates its single instance, and the
// helpers then take it by reference, so parts of both models share the same materials.
struct CarLooks {
  MaterialPtr paint = kit::Paint("CarPaint", Color(0.62f, 0.12f, 0.1f));
  MaterialPtr wreck = kit::Paint("CarScorch", Color(0.09f, 0.08f, 0.08f));
  MaterialPtr tyre = kit::Paint("Tyre", Color(0.07f, 0.07f, 0.07f));
  MaterialPtr steel = kit::Paint("CarSteel", Color(0.5f, 0.52f, 0.55f));
  MaterialPtr glass = kit::Paint("CarGlass", Color(0.35f, 0.5f, 0.6f));
  // No mesh built here wears this one; BuildCar passes it to BossCar::SetLook along with the
  // painted panels.
  MaterialPtr base = kit::Paint("BossFlash", Color::White());
  MaterialPtr cloth = kit::Paint("DriverCloth", Color(0.2f, 0.24f, 0.3f));
  MaterialPtr skin = kit::Paint("Skin", Color(0.82f, 0.63f, 0.5f));
  MaterialPtr ice = kit::Paint("Ice", Color(0.62f, 0.86f, 1.0f));
};

// The jeep's panels; `wrecked` bends and blackens them. The paint renderers are returned.
std::vector<Renderer*> BuildCarModel(World& world, GameObject& model, const CarLooks& looks,
                                     bool wrecked) {
  // Collects only the hull, bonnet, doors and tailgate. Glass, steel, tyres and scorch marks stay
  // out, so whatever SetLook's list is used for does not touch them.
  std::vector<Renderer*> paint;
  // Identity on the intact car, so the panels that use it need no separate branch. In the wreck it
  // tilts the bonnet and also the scorch plate, which must lean the same way to stay on the
  // bonnet's surface.
  const Quaternion bent = wrecked ? math::Euler(6, 0, -4) : math::Identity();
  paint.push_back(Mesh(world, model, "Hull", kBox, Vector3(0, 0.75f, 0), Vector3(2.1f, 0.7f, 4.2f),
                       looks.paint));
  paint.push_back(Mesh(world, model, "Bonnet", kBox, Vector3(0, 1.15f, 1.35f),
                       Vector3(2.0f, 0.15f, 1.4f), looks.paint, bent));
  paint.push_back(Mesh(world, model, "DoorL", kBox, Vector3(-1.06f, 1.15f, 0),
                       Vector3(0.06f, 0.4f, 1.6f), looks.paint,
                       wrecked ? math::Euler(0, 0, 20) : bent));
  paint.push_back(Mesh(world, model, "DoorR", kBox, Vector3(1.06f, 1.15f, 0),
                       Vector3(0.06f, 0.4f, 1.6f), looks.paint));
  paint.push_back(Mesh(world, model, "Tailgate", kBox, Vector3(0, 1.15f, -2.05f),
                       Vector3(2.0f, 0.4f, 0.1f), looks.paint));
  // The two models differ in parts as well as in angles: the wreck keeps only a crooked windscreen
  // frame and has no bumper.
  if (!wrecked) {
    Mesh(world, model, "Windscreen", kBox, Vector3(0, 1.55f, 0.62f), Vector3(1.9f, 0.6f, 0.05f),
         looks.glass, math::Euler(-15, 0, 0));
    Mesh(world, model, "Bumper", kBox, Vector3(0, 0.55f, 2.15f), Vector3(2.2f, 0.2f, 0.15f),
         looks.steel);
  } else {
    Mesh(world, model, "WindscreenFrame", kBox, Vector3(0, 1.55f, 0.62f),
         Vector3(1.9f, 0.06f, 0.05f), looks.steel, math::Euler(-15, 0, 8));
    Mesh(world, model, "Scorch", kBox, Vector3(0.2f, 1.24f, 1.3f), Vector3(1.3f, 0.04f, 1.0f),
         looks.wreck, bent);
    Mesh(world, model, "Dent", kBox, Vector3(-1.08f, 0.8f, -1.2f), Vector3(0.05f, 0.5f, 1.0f),
         looks.wreck, math::Euler(0, 8, 0));
  }
  // Seat, steering wheel and the wheels.
  Mesh(world, model, "Seat", kBox, Vector3(-0.45f, 1.2f, -0.15f), Vector3(0.6f, 0.12f, 0.6f),
       looks.tyre);
  Mesh(world, model, "SteeringWheel", kCylinder, Vector3(-0.45f, 1.45f, 0.45f),
       Vector3(0.4f, 0.04f, 0.4f), looks.tyre, math::Euler(60, 0, 0));
  // Even indices are on the left and the first two are in front: 0 gives (-1.05, 1.35) and 3 gives
  // (1.05, -1.35) for x and z. The height 0.42 is half the 0.84 diameter, so the tyres just touch
  // y = 0.
  for (int i = 0; i < 4; ++i) {
    const float x = (i % 2 == 0 ? -1.0f : 1.0f) * 1.05f;
    const float z = (i < 2 ? 1.0f : -1.0f) * 1.35f;
    // The 90 degree turn lays the cylinder's axis across the car. The right-hand factor applies
    // first, in the wheel's own frame, so on the wreck the front left wheel ends up 15 degrees out
    // of line with the car, as if steered.
    const Quaternion roll =
        math::Euler(0, 0, 90) * (wrecked && i == 0 ? math::Euler(15, 0, 0) : math::Identity());
    Mesh(world, model, "Wheel", kCylinder, Vector3(x, 0.42f, z), Vector3(0.84f, 0.3f, 0.84f),
         looks.tyre, roll);
  }
  return paint;
}

// The seated driver: parts like an enemy's, all hit colliders of the car.
Driver* BuildDriver(World& world, GameObject& car, BossCar* boss, const CarLooks& looks) {
  // Each table row becomes a bone with a collider and a DriverPart, plus a child that holds the
  // visible mesh. The rows are gathered into `refs`, which the driver receives once at the end.
  GameObject* root = world.CreateGameObject("Driver", &car.transform());
  root->transform().SetLocalPosition(Vector3(-0.45f, 1.26f, -0.15f));
  auto* driver = root->AddComponent<Driver>();
  auto* animator = root->AddComponent<platform::Animator>(EnemyAnimatorController());
  driver->SetAnimator(animator);
  struct Layout {
    const char* name;
    EnemyPartType type;
    Vector3 at;
    Vector3 size;
    Quaternion rotation;
    bool skin;
    PrimitiveShape shape;
  };
  // The row order must match `slots` below, since the two are paired by index: row 1, the head,
  // fills refs.head. A new row needs a slot at the same position and a higher loop count.
  const Layout layouts[] = {
      {"Torso", EnemyPartType::Body, Vector3(0, 0.42f, -0.05f), Vector3(0.42f, 0.66f, 0.24f),
       math::Identity(), false, kBox},
      {"Head", EnemyPartType::Head, Vector3(0, 0.92f, 0), Vector3(0.28f), math::Identity(), true,
       kSphere},
      {"ArmL", EnemyPartType::LeftHand, Vector3(-0.28f, 0.5f, 0.22f), Vector3(0.13f, 0.6f, 0.13f),
       math::Euler(70, 0, 0), false, PrimitiveShape::Capsule},
      {"ArmR", EnemyPartType::RightHand, Vector3(0.28f, 0.5f, 0.22f), Vector3(0.13f, 0.6f, 0.13f),
       math::Euler(70, 0, 0), false, PrimitiveShape::Capsule},
      {"LegL", EnemyPartType::LeftLeg, Vector3(-0.11f, 0.08f, 0.35f), Vector3(0.17f, 0.8f, 0.17f),
       math::Euler(90, 0, 0), false, PrimitiveShape::Capsule},
      {"LegR", EnemyPartType::RightLeg, Vector3(0.11f, 0.08f, 0.35f), Vector3(0.17f, 0.8f, 0.17f),
       math::Euler(90, 0, 0), false, PrimitiveShape::Capsule},
  };
  EnemyBodyBase::SceneReferences refs;
  // These point into `refs`, so writing through a slot fills the structure directly.
  BodyPart* slots[] = {&refs.body,      &refs.head,    &refs.leftHand,
                       &refs.rightHand, &refs.leftLeg, &refs.rightLeg};
  for (int i = 0; i < 6; ++i) {
    const Layout& s = layouts[i];
    GameObject* bone = world.CreateGameObject(s.name, &root->transform());
    bone->transform().SetLocalPosition(s.at);
    bone->transform().SetLocalRotation(s.rotation);
    bone->SetLayer(kEnemyBoneLayer);
    bone->AddComponent<platform::BoxCollider>()->SetSize(s.size);
    bone->AddComponent<DriverPart>(s.type, boss);
    // The mesh sits on a child with no offset of its own, so it follows the bone, yet hiding it
    // leaves the bone's collider in place.
    GameObject* visual = world.CreateGameObject(std::string(s.name) + "Mesh", &bone->transform());
    auto* look = visual->AddComponent<platform::SkinnedMeshRenderer>(
        s.shape, s.size, s.skin ? looks.skin : looks.cloth);
    slots[i]->Visual = visual;
    slots[i]->Colliders.emplace_back(bone->GetComponent<DriverPart>());
    refs.playerModel.push_back(look);
  }
  // A cap, so the driver reads as a soldier.
  Mesh(world, root->transform().Find("Head")->gameObject(), "Cap", kCylinder, Vector3(0, 0.12f, 0),
       Vector3(0.3f, 0.08f, 0.3f), looks.cloth);
  // By now the loop has filled the part slots and the renderer list, so the references are handed
  // over complete.
  refs.freezeMaterial = looks.ice;
  driver->SetBodyReferences(refs);
  return driver;
}

}  // namespace

GameObject* BuildCar(World& world, const BossSetup& setup) {
  const CarLooks looks;
  GameObject* root = world.CreateGameObject("BossCar");
  auto* car = root->AddComponent<BossCar>();
  AddCarSounds(*root);
  auto* shoot = root->AddComponent<BossShoot>();
  // Spans y = 0.3 to 1.2, slightly beyond the hull's 0.4 to 1.1. It sits on the same object as
  // BossCar; the roll bar, bonnet and cannon are separate objects and therefore carry a Vehicle
  // that holds the car.
  auto* chassis = root->AddComponent<platform::BoxCollider>();
  chassis->SetSize(Vector3(2.1f, 0.9f, 4.2f));
  chassis->SetCenter(Vector3(0, 0.75f, 0));

  GameObject* normal = world.CreateGameObject("NormalModel", &root->transform());
  GameObject* wreck = world.CreateGameObject("DestroyModel", &root->transform());
  // Both models are built up front and the wreck is then switched off. The panels of both go into
  // one list, ten renderers in all, so the look set on the car also covers the wreck.
  std::vector<Renderer*> paint = BuildCarModel(world, *normal, looks, false);
  for (Renderer* r : BuildCarModel(world, *wreck, looks, true))
    paint.push_back(r);
  wreck->SetActive(false);
  car->SetLook(looks.base, paint);

  // The roll bar carries the cannon; it and the bonnet are the car's other hit surfaces.
  GameObject* rollBar =
      Solid(world, *root, "RollBar", Vector3(0, 1.95f, -0.7f), Vector3(2.0f, 0.2f, 0.2f));
  // The drawn bar is 0.12 thick against the solid's 0.2, so hits register a little outside the
  // visible steel. It hangs on the root, not on a model, and so stays when the models are
  // switched.
  rollBar->AddComponent<Vehicle>(car);
  rollBar->AddComponent<platform::MeshRenderer>(kBox, Vector3(2.0f, 0.12f, 0.12f), looks.steel);
  for (float x : {-0.95f, 0.95f})
    Mesh(world, *root, "RollBarPost", kBox, Vector3(x, 1.55f, -0.7f), Vector3(0.1f, 0.8f, 0.1f),
         looks.steel);
  // Has no mesh of its own; it covers y = 1.05 to 1.35 around the bonnet panel, reaching above the
  // chassis box.
  Solid(world, *root, "BonnetHit", Vector3(0, 1.2f, 1.35f), Vector3(2.0f, 0.3f, 1.4f))
      ->AddComponent<Vehicle>(car);

  Driver* driver = BuildDriver(world, *root, car, looks);

  // Offset to the right of the driver, who sits at x = -0.45. The mount's underside, at y = 2.075,
  // is just above the roll bar's solid, which ends at 2.05.
  GameObject* turret = world.CreateGameObject("Turret", &root->transform());
  turret->transform().SetLocalPosition(Vector3(0.35f, 2.2f, -0.7f));
  Mesh(world, *turret, "Mount", kCylinder, Vector3(0), Vector3(0.5f, 0.25f, 0.5f), looks.steel);
  GameObject* cannon = world.CreateGameObject("Cannon", &turret->transform());
  cannon->transform().SetLocalPosition(Vector3(0, 0.28f, 0));
  // The cannon reuses the enemy controller with an animator separate from the driver's. Root
  // motion is off so that a clip cannot carry the cannon away from its mount.
  auto* cannonAnimator = cannon->AddComponent<platform::Animator>(EnemyAnimatorController());
  cannonAnimator->applyRootMotion = false;
  auto* callback = cannon->AddComponent<EnemyAnimationCallback>();
  cannon->AddComponent<platform::BoxCollider>()->SetSize(Vector3(0.5f, 0.4f, 0.6f));
  cannon->AddComponent<Vehicle>(car);
  Mesh(world, *cannon, "Breech", kBox, Vector3(0), Vector3(0.45f, 0.35f, 0.55f), looks.steel);
  Mesh(world, *cannon, "Barrel", kCylinder, Vector3(0, 0.02f, 0.7f), Vector3(0.16f, 0.9f, 0.16f),
       looks.tyre, math::Euler(90, 0, 0));
  // The barrel is 0.9 long around z = 0.7 and ends at 1.15, so shots start 0.05 in front of it.
  // The warning glint is made at the same point.
  GameObject* muzzle = world.CreateGameObject("Muzzle", &cannon->transform());
  muzzle->transform().SetLocalPosition(Vector3(0, 0.02f, 1.2f));
  root->AddComponent<ShotTelegraph>()->SetGlint(MakeShotGlint(world, *muzzle));

  BossCar::SceneReferences refs;
  refs.timeBeforeSmoke = 0.5f;
  refs.driver = driver;
  refs.explose = ExplosePrefab();
  // Placed above the front of the bonnet and under the root, so it does not depend on which model
  // is active.
  refs.smoke = AddSmoke(world, *root, Vector3(0, 1.3f, 1.5f), 1.0f);
  refs.normalModel = normal;
  refs.destroyModel = wreck;
  car->SetSceneReferences(refs);

  // Hit chance, miss limit and reload time come from the caller's setup; the rest ties BossShoot
  // to this cannon. It waits until here because the muzzle, callback and animator have to exist
  // first.
  BossShoot::Settings shots;
  shots.hitChance = setup.hitChance;
  shots.maxMissCount = setup.maxMissCount;
  shots.bulletSpawn = muzzle;
  shots.reloadTime = setup.reloadTime;
  shots.cannon = cannon;
  shots.animationCallback = callback;
  shots.animator = cannonAnimator;
  shoot->SetSettings(shots);
  return root;
}

}  // namespace content::boss_kit
