#include "content/prefabs/boss_prefabs.h"

#include <vector>

#include "content/prefabs/enemy_prefabs.h"
#include "content/prefabs/explosion_prefabs.h"
#include "content/prefabs/prefab_kit.h"
#include "content/prefabs/sound_cues.h"
#include "game/bosses/boss_armor.h"
#include "game/bosses/boss_big_enemy.h"
#include "game/bosses/boss_body.h"
#include "game/bosses/boss_car.h"
#include "game/bosses/boss_helicopter.h"
#include "game/bosses/boss_shoot.h"
#include "game/bosses/driver.h"
#include "game/bosses/driver_part.h"
#include "game/bosses/helicopter.h"
#include "game/bosses/helicopter_blades.h"
#include "game/bosses/helicopter_shoot.h"
#include "game/bosses/vehicle.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_animation_callback.h"
#include "game/enemies/enemy_shoot.h"
#include "platform/animation/animator.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/world.h"

namespace content {
namespace {

namespace math = platform::math;
using platform::Color;
using platform::GameObject;
using platform::MaterialPtr;
using platform::PrimitiveShape;
using platform::Quaternion;
using platform::Renderer;
using platform::Vector3;
using platform::World;

constexpr PrimitiveShape kBox = PrimitiveShape::Box;
constexpr PrimitiveShape kSphere = PrimitiveShape::Sphere;
constexpr PrimitiveShape kCylinder = PrimitiveShape::Cylinder;

Renderer* Mesh(World& world, GameObject& parent, const char* name, PrimitiveShape shape,
               const Vector3& at, const Vector3& size, const MaterialPtr& material,
               const Quaternion& rotation = math::Identity()) {
  GameObject* go = kit::AddMesh(world, parent, name, shape, at, size, material, rotation);
  return go->GetComponent<Renderer>();
}

// A box collider of its own under `parent`.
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
  smoke.sizeMin = 0.4f * size;
  smoke.sizeMax = 0.8f * size;
  smoke.sizeEnd = 2.5f;
  smoke.gravity = -0.15f;
  smoke.radius = 0.3f * size;
  platform::ParticleSystem* ps = kit::AddParticles(*go, smoke);
  go->SetActive(false);
  return ps;
}

// --- the giant ---------------------------------------------------------------------------

constexpr float kGiantScale = 1.8f;
const Vector3 kShieldAt(-0.1f, -0.05f, 0.2f);
const Vector3 kShieldSize(0.56f, 1.0f, 0.08f);
constexpr float kShieldMass = 6.0f;

GameObject* BuildGiant(World& world, const BossSetup& setup) {
  EnemySetup enemy;
  enemy.kind = EnemyKind::Gunman;
  enemy.outfit = ArmorSetType::HeavyArmor;
  enemy.reloadTime = setup.reloadTime;
  enemy.hitChance = setup.hitChance;
  enemy.maxMissCount = setup.maxMissCount;
  EnemyClasses classes;
  classes.enemy = [](GameObject& root) -> Enemy* { return root.AddComponent<BossBigEnemy>(); };
  classes.body = [](GameObject& root) -> EnemyBody* { return root.AddComponent<BossBody>(); };
  classes.armor = [](GameObject& piece) -> Armor* { return piece.AddComponent<BossArmor>(); };
  classes.cloth = kit::Paint("GiantLeather", Color(0.24f, 0.17f, 0.12f));
  classes.metal = kit::Paint("GiantPlate", Color(0.42f, 0.44f, 0.5f));
  GameObject* root = BuildEnemyOf(world, enemy, classes);
  root->SetName("BossGiant");
  root->transform().SetLocalScale(Vector3(kGiantScale));

  const MaterialPtr& plate = classes.metal;
  const MaterialPtr trim = kit::Paint("GiantTrim", Color(0.62f, 0.5f, 0.2f));
  platform::Transform* armL = root->transform().Find("ArmL");
  platform::Transform* armR = root->transform().Find("ArmR");
  platform::Transform* legL = root->transform().Find("LegL");
  platform::Transform* legR = root->transform().Find("LegR");

  // The tower shield on the left arm: worn gear like the helmet.
  GameObject* shield = world.CreateGameObject("Shield", armL);
  shield->transform().SetLocalPosition(kShieldAt);
  shield->SetLayer(kEnemyGearLayer);
  auto* shieldBody = shield->AddComponent<platform::RigidBody>();
  shieldBody->SetMass(kShieldMass);
  shield->AddComponent<platform::BoxCollider>()->SetSize(kShieldSize);
  shieldBody->SetKinematic(true);
  shieldBody->SetUseGravity(false);
  shield->AddComponent<platform::MeshRenderer>(kBox, kShieldSize, plate);
  shield->AddComponent<BossArmor>();
  Mesh(world, *shield, "Boss", kSphere, Vector3(0, 0.05f, 0.05f), Vector3(0.2f, 0.2f, 0.06f), trim);
  Mesh(world, *shield, "Rim", kBox, Vector3(0, 0.47f, 0.045f), Vector3(0.58f, 0.06f, 0.02f), trim);

  // Plate over the shoulders and shins (looks only).
  for (platform::Transform* arm : {armL, armR})
    Mesh(world, arm->gameObject(), "Pauldron", kSphere, Vector3(0, 0.28f, 0),
         Vector3(0.26f, 0.18f, 0.26f), plate);
  for (platform::Transform* leg : {legL, legR})
    Mesh(world, leg->gameObject(), "Greave", kBox, Vector3(0, -0.12f, 0.03f),
         Vector3(0.2f, 0.45f, 0.16f), plate);
  if (platform::Transform* helmet = root->transform().Find("Helmet")) {
    Mesh(world, helmet->gameObject(), "Crest", kBox, Vector3(0, 0.12f, -0.02f),
         Vector3(0.04f, 0.1f, 0.3f), trim);
    Mesh(world, helmet->gameObject(), "Visor", kBox, Vector3(0, -0.02f, 0.16f),
         Vector3(0.26f, 0.05f, 0.03f), kit::Paint("Slit", Color(0.05f, 0.05f, 0.06f)));
  }

  platform::RigidBody* helmetBody = nullptr;
  if (platform::Transform* helmet = root->transform().Find("Helmet"))
    helmetBody = helmet->gameObject().GetComponent<platform::RigidBody>();
  root->GetComponent<BossBody>()->SetPieces(shieldBody, helmetBody);
  return root;
}

// --- the car -----------------------------------------------------------------------------

struct CarLooks {
  MaterialPtr paint = kit::Paint("CarPaint", Color(0.62f, 0.12f, 0.1f));
  MaterialPtr wreck = kit::Paint("CarScorch", Color(0.09f, 0.08f, 0.08f));
  MaterialPtr tyre = kit::Paint("Tyre", Color(0.07f, 0.07f, 0.07f));
  MaterialPtr steel = kit::Paint("CarSteel", Color(0.5f, 0.52f, 0.55f));
  MaterialPtr glass = kit::Paint("CarGlass", Color(0.35f, 0.5f, 0.6f));
  MaterialPtr base = kit::Paint("BossFlash", Color::White());
  MaterialPtr cloth = kit::Paint("DriverCloth", Color(0.2f, 0.24f, 0.3f));
  MaterialPtr skin = kit::Paint("Skin", Color(0.82f, 0.63f, 0.5f));
  MaterialPtr ice = kit::Paint("Ice", Color(0.62f, 0.86f, 1.0f));
};

// The jeep's panels; `wrecked` bends and blackens them. The paint renderers are returned.
std::vector<Renderer*> BuildCarModel(World& world, GameObject& model, const CarLooks& looks,
                                     bool wrecked) {
  std::vector<Renderer*> paint;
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
  for (int i = 0; i < 4; ++i) {
    const float x = (i % 2 == 0 ? -1.0f : 1.0f) * 1.05f;
    const float z = (i < 2 ? 1.0f : -1.0f) * 1.35f;
    const Quaternion roll =
        math::Euler(0, 0, 90) * (wrecked && i == 0 ? math::Euler(15, 0, 0) : math::Identity());
    Mesh(world, model, "Wheel", kCylinder, Vector3(x, 0.42f, z), Vector3(0.84f, 0.3f, 0.84f),
         looks.tyre, roll);
  }
  return paint;
}

// The seated driver: parts like an enemy's, all hit colliders of the car.
Driver* BuildDriver(World& world, GameObject& car, BossCar* boss, const CarLooks& looks) {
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
  refs.freezeMaterial = looks.ice;
  driver->SetBodyReferences(refs);
  return driver;
}

GameObject* BuildCar(World& world, const BossSetup& setup) {
  const CarLooks looks;
  GameObject* root = world.CreateGameObject("BossCar");
  auto* car = root->AddComponent<BossCar>();
  AddCarSounds(*root);
  auto* shoot = root->AddComponent<BossShoot>();
  auto* chassis = root->AddComponent<platform::BoxCollider>();
  chassis->SetSize(Vector3(2.1f, 0.9f, 4.2f));
  chassis->SetCenter(Vector3(0, 0.75f, 0));

  GameObject* normal = world.CreateGameObject("NormalModel", &root->transform());
  GameObject* wreck = world.CreateGameObject("DestroyModel", &root->transform());
  std::vector<Renderer*> paint = BuildCarModel(world, *normal, looks, false);
  for (Renderer* r : BuildCarModel(world, *wreck, looks, true))
    paint.push_back(r);
  wreck->SetActive(false);
  car->SetLook(looks.base, paint);

  // The roll bar carries the cannon; it and the bonnet are the car's other hit surfaces.
  GameObject* rollBar =
      Solid(world, *root, "RollBar", Vector3(0, 1.95f, -0.7f), Vector3(2.0f, 0.2f, 0.2f));
  rollBar->AddComponent<Vehicle>(car);
  rollBar->AddComponent<platform::MeshRenderer>(kBox, Vector3(2.0f, 0.12f, 0.12f), looks.steel);
  for (float x : {-0.95f, 0.95f})
    Mesh(world, *root, "RollBarPost", kBox, Vector3(x, 1.55f, -0.7f), Vector3(0.1f, 0.8f, 0.1f),
         looks.steel);
  Solid(world, *root, "BonnetHit", Vector3(0, 1.2f, 1.35f), Vector3(2.0f, 0.3f, 1.4f))
      ->AddComponent<Vehicle>(car);

  Driver* driver = BuildDriver(world, *root, car, looks);

  GameObject* turret = world.CreateGameObject("Turret", &root->transform());
  turret->transform().SetLocalPosition(Vector3(0.35f, 2.2f, -0.7f));
  Mesh(world, *turret, "Mount", kCylinder, Vector3(0), Vector3(0.5f, 0.25f, 0.5f), looks.steel);
  GameObject* cannon = world.CreateGameObject("Cannon", &turret->transform());
  cannon->transform().SetLocalPosition(Vector3(0, 0.28f, 0));
  auto* cannonAnimator = cannon->AddComponent<platform::Animator>(EnemyAnimatorController());
  cannonAnimator->applyRootMotion = false;
  auto* callback = cannon->AddComponent<EnemyAnimationCallback>();
  cannon->AddComponent<platform::BoxCollider>()->SetSize(Vector3(0.5f, 0.4f, 0.6f));
  cannon->AddComponent<Vehicle>(car);
  Mesh(world, *cannon, "Breech", kBox, Vector3(0), Vector3(0.45f, 0.35f, 0.55f), looks.steel);
  Mesh(world, *cannon, "Barrel", kCylinder, Vector3(0, 0.02f, 0.7f), Vector3(0.16f, 0.9f, 0.16f),
       looks.tyre, math::Euler(90, 0, 0));
  GameObject* muzzle = world.CreateGameObject("Muzzle", &cannon->transform());
  muzzle->transform().SetLocalPosition(Vector3(0, 0.02f, 1.2f));

  BossCar::SceneReferences refs;
  refs.timeBeforeSmoke = 0.5f;
  refs.driver = driver;
  refs.explose = ExplosePrefab();
  refs.smoke = AddSmoke(world, *root, Vector3(0, 1.3f, 1.5f), 1.0f);
  refs.normalModel = normal;
  refs.destroyModel = wreck;
  car->SetSceneReferences(refs);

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

// --- the helicopter ----------------------------------------------------------------------

struct HeliLooks {
  MaterialPtr paint = kit::Paint("HeliPaint", Color(0.3f, 0.36f, 0.24f));
  MaterialPtr wreck = kit::Paint("HeliScorch", Color(0.08f, 0.08f, 0.08f));
  MaterialPtr dark = kit::Paint("HeliDark", Color(0.12f, 0.12f, 0.13f));
  MaterialPtr glass = kit::Paint("HeliGlass", Color(0.3f, 0.45f, 0.55f));
  MaterialPtr blade = kit::Paint("Blade", Color(0.15f, 0.15f, 0.15f));
  MaterialPtr base = kit::Paint("BossFlash", Color::White());
};

// The cabin is open at both doors (z in [-0.9, 0.9]) where the passengers stand.
std::vector<Renderer*> BuildHeliModel(World& world, GameObject& model, const HeliLooks& looks,
                                      bool wrecked) {
  std::vector<Renderer*> paint;
  paint.push_back(Mesh(world, model, "Nose", kBox, Vector3(0, 1.3f, 1.45f),
                       Vector3(2.0f, 1.9f, 1.1f), looks.paint));
  paint.push_back(Mesh(world, model, "Rear", kBox, Vector3(0, 1.3f, -1.45f),
                       Vector3(2.0f, 1.9f, 1.1f), looks.paint));
  paint.push_back(Mesh(world, model, "Roof", kBox, Vector3(0, 2.4f, 0), Vector3(2.0f, 0.3f, 4.0f),
                       looks.paint));
  paint.push_back(Mesh(world, model, "Floor", kBox, Vector3(0, 0.3f, 0), Vector3(2.0f, 0.1f, 4.0f),
                       looks.paint));
  paint.push_back(Mesh(world, model, "TailBoom", kBox, Vector3(0, 1.9f, -3.6f),
                       Vector3(0.45f, 0.45f, 3.4f), looks.paint,
                       wrecked ? math::Euler(-4, 6, 0) : math::Identity()));
  paint.push_back(Mesh(world, model, "Fin", kBox, Vector3(0, 2.5f, -5.1f),
                       Vector3(0.1f, 1.0f, 0.6f), looks.paint));
  paint.push_back(Mesh(world, model, "Engine", kBox, Vector3(0, 2.75f, -0.6f),
                       Vector3(1.0f, 0.45f, 1.6f), looks.paint));
  Mesh(world, model, "Windscreen", kSphere, Vector3(0, 1.45f, 2.0f), Vector3(1.8f, 1.4f, 0.6f),
       wrecked ? looks.wreck : looks.glass);
  if (wrecked) {
    Mesh(world, model, "Scorch", kBox, Vector3(0.6f, 2.57f, -0.2f), Vector3(0.9f, 0.05f, 1.4f),
         looks.wreck);
    Mesh(world, model, "Hole", kBox, Vector3(-1.02f, 1.5f, 1.4f), Vector3(0.05f, 0.7f, 0.6f),
         looks.wreck);
  }
  for (float x : {-0.85f, 0.85f}) {
    Mesh(world, model, "Skid", kBox, Vector3(x, 0.05f, 0.2f), Vector3(0.1f, 0.1f, 3.6f),
         looks.dark);
    for (float z : {-0.9f, 1.1f})
      Mesh(world, model, "Strut", kBox, Vector3(x, 0.18f, z), Vector3(0.08f, 0.3f, 0.08f),
           looks.dark);
  }
  return paint;
}

HelicopterBlades* BuildRotor(World& world, GameObject& body, const char* name, const Vector3& at,
                             const Vector3& bladeSize, const Vector3& crossSize, bool right,
                             float speed, const HeliLooks& looks) {
  GameObject* rotor = world.CreateGameObject(name, &body.transform());
  rotor->transform().SetLocalPosition(at);
  rotor->AddComponent<platform::MeshRenderer>(kBox, bladeSize, looks.blade);
  world.CreateGameObject("Center", &rotor->transform());
  Mesh(world, *rotor, "Cross", kBox, Vector3(0), crossSize, looks.blade);
  Mesh(world, *rotor, "Hub", kCylinder, Vector3(0), Vector3(0.3f, 0.2f, 0.3f), looks.dark,
       right ? math::Euler(0, 0, 90) : math::Identity());
  GameObject* blur = world.CreateGameObject("Blur", &rotor->transform());
  kit::ParticleLook look;
  look.name = "RotorBlur";
  look.from = Color(0.8f, 0.8f, 0.8f, 0.25f);
  look.to = Color(0.8f, 0.8f, 0.8f, 0.0f);
  look.rate = right ? 10.0f : 30.0f;
  look.loop = true;
  look.lifetimeMin = 0.2f;
  look.lifetimeMax = 0.3f;
  look.speedMin = 0.0f;
  look.speedMax = 0.2f;
  look.sizeMin = right ? 0.2f : 0.6f;
  look.sizeMax = right ? 0.3f : 1.0f;
  look.radius = right ? 0.6f : 3.0f;
  kit::AddParticles(*blur, look);
  return rotor->AddComponent<HelicopterBlades>(speed, blur, right);
}

Enemy* BuildPassenger(World& world, GameObject& body, const char* name, float side,
                      const BossSetup& setup) {
  EnemySetup passenger;
  passenger.kind = EnemyKind::Gunman;
  passenger.reloadTime = setup.passengerReloadTime;
  passenger.hitChance = setup.hitChance;
  passenger.maxMissCount = setup.maxMissCount;
  EnemyClasses classes;
  classes.agent = false;
  GameObject* go = BuildEnemyOf(world, passenger, classes);
  go->SetName(name);
  go->transform().SetParent(&body.transform(), false);
  go->transform().SetLocalPosition(Vector3(side * 0.75f, 0.35f, 0.0f));
  go->transform().SetLocalRotation(math::Euler(0, side * 90.0f, 0));
  return go->GetComponent<Enemy>();
}

GameObject* BuildHelicopter(World& world, const BossSetup& setup) {
  const HeliLooks looks;
  GameObject* root = world.CreateGameObject("BossHelicopter");
  auto* boss = root->AddComponent<BossHelicopter>();
  AddHelicopterSounds(*root);
  auto* gun = root->AddComponent<HelicopterShoot>();
  GameObject* fly = world.CreateGameObject("FlyPosition", &root->transform());
  fly->transform().SetLocalPosition(Vector3(0, setup.hoverHeight, 0));
  GameObject* destroy = world.CreateGameObject("DestroyPosition", &root->transform());
  destroy->transform().SetLocalPosition(Vector3(0, setup.destroyHeight, 0));

  GameObject* body = world.CreateGameObject("Body", &root->transform());
  auto* rb = body->AddComponent<platform::RigidBody>();
  rb->SetMass(900.0f);
  for (const auto& [at, size] : {std::pair{Vector3(0, 1.3f, 1.45f), Vector3(2.0f, 1.9f, 1.1f)},
                                 std::pair{Vector3(0, 1.3f, -1.45f), Vector3(2.0f, 1.9f, 1.1f)},
                                 std::pair{Vector3(0, 2.5f, 0), Vector3(2.0f, 0.5f, 4.0f)},
                                 std::pair{Vector3(0, 0.2f, 0), Vector3(2.0f, 0.3f, 4.0f)},
                                 std::pair{Vector3(0, 1.9f, -3.6f), Vector3(0.5f, 0.5f, 3.4f)}}) {
    GameObject* hull = Solid(world, *body, "Hull", at, size);
    hull->AddComponent<Helicopter>(boss);
  }
  rb->SetKinematic(true);
  rb->SetUseGravity(false);

  GameObject* normal = world.CreateGameObject("NormalModel", &body->transform());
  GameObject* wreck = world.CreateGameObject("DestroyModel", &body->transform());
  std::vector<Renderer*> paint = BuildHeliModel(world, *normal, looks, false);
  for (Renderer* r : BuildHeliModel(world, *wreck, looks, true))
    paint.push_back(r);
  wreck->SetActive(false);
  boss->SetLook(looks.base, paint);

  HelicopterBlades* mainRotor =
      BuildRotor(world, *body, "MainRotor", Vector3(0, 3.15f, -0.2f), Vector3(8.0f, 0.05f, 0.32f),
                 Vector3(0.32f, 0.05f, 8.0f), false, 720.0f, looks);
  HelicopterBlades* tailRotor =
      BuildRotor(world, *body, "TailRotor", Vector3(0.3f, 2.4f, -5.2f), Vector3(0.04f, 1.5f, 0.16f),
                 Vector3(0.04f, 0.16f, 1.5f), true, 1080.0f, looks);

  GameObject* gunObject = world.CreateGameObject("Gun", &body->transform());
  gunObject->transform().SetLocalPosition(Vector3(0, 0.3f, 2.1f));
  Mesh(world, *gunObject, "Barrel", kCylinder, Vector3(0, 0, 0.3f), Vector3(0.14f, 0.8f, 0.14f),
       looks.dark, math::Euler(90, 0, 0));
  GameObject* muzzle = world.CreateGameObject("Muzzle", &gunObject->transform());
  muzzle->transform().SetLocalPosition(Vector3(0, 0, 0.75f));

  Enemy* left = BuildPassenger(world, *body, "PassengerLeft", -1.0f, setup);
  Enemy* right = BuildPassenger(world, *body, "PassengerRight", 1.0f, setup);

  BossHelicopter::SceneReferences refs;
  refs.flyPosition = fly;
  refs.destroyPosition = destroy;
  refs.flySpeed = 2.0f;
  refs.speedRotate = 1.0f;
  refs.explose = ExplosePrefab();
  refs.timeBeforeSmoke = 0.5f;
  refs.smoke = AddSmoke(world, *body, Vector3(0, 2.9f, -1.2f), 1.4f);
  refs.helicopterShoot = gun;
  refs.blades = mainRotor;
  refs.miniBlades = tailRotor;
  refs.helicopter = body;
  refs.leftPassanger = left;
  refs.rightPassanger = right;
  refs.normalModel = normal;
  refs.destroyModel = wreck;
  boss->SetSceneReferences(refs);

  HelicopterShoot::Settings shots;
  shots.bulletSpawn = muzzle;
  shots.hitChance = setup.hitChance;
  shots.maxMissCount = setup.maxMissCount;
  shots.reloadTime = setup.reloadTime;
  gun->SetSettings(shots);
  return root;
}

}  // namespace

const char* BossKindName(BossKind kind) {
  switch (kind) {
    case BossKind::Giant:
      return "giant";
    case BossKind::Car:
      return "car";
    case BossKind::Helicopter:
      return "helicopter";
  }
  return "giant";
}

platform::Prefab BossPrefab(const BossSetup& setup) {
  switch (setup.kind) {
    case BossKind::Car:
      return platform::Prefab{"BossCar", [setup](World& w) { return BuildCar(w, setup); }};
    case BossKind::Helicopter:
      return platform::Prefab{"BossHelicopter",
                              [setup](World& w) { return BuildHelicopter(w, setup); }};
    case BossKind::Giant:
      break;
  }
  return platform::Prefab{"BossGiant", [setup](World& w) { return BuildGiant(w, setup); }};
}

}  // namespace content
