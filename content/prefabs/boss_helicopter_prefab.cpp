/*
 * Builds the helicopter as a root with a movable Body under it. The root carries the boss and gun
 * logic and two height markers; Body carries the colliders, an intact and a wrecked model, the
 * rotors, the gun, the smoke and two passengers. One function makes both models, and their painted
 * renderers are pooled for the boss. The parts are created first, and the pointers to them are
 * handed to BossHelicopter and HelicopterShoot at the end.
 */
#include "content/prefabs/boss_prefab_kit.h"

#include <utility>
#include <vector>

#include "content/prefabs/enemy_prefabs.h"
#include "content/prefabs/explosion_prefabs.h"
#include "content/prefabs/prefab_kit.h"
#include "content/prefabs/sound_cues.h"
#include "game/bosses/boss_helicopter.h"
#include "game/bosses/helicopter.h"
#include "game/bosses/helicopter_blades.h"
#include "game/bosses/helicopter_shoot.h"
#include "game/enemies/enemy.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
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

// One set is made per build and passed by reference, so both models and both rotors draw from the
// same materials. `base` is put on no mesh here; it goes to the boss through SetLook.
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
  // Gathers only the hull parts that wear `looks.paint`. Glass, skids, struts and damage marks are
  // left out, so whatever the boss does with this list does not touch them.
  std::vector<Renderer*> paint;
  paint.push_back(Mesh(world, model, "Nose", kBox, Vector3(0, 1.3f, 1.45f),
                       Vector3(2.0f, 1.9f, 1.1f), looks.paint));
  paint.push_back(Mesh(world, model, "Rear", kBox, Vector3(0, 1.3f, -1.45f),
                       Vector3(2.0f, 1.9f, 1.1f), looks.paint));
  paint.push_back(Mesh(world, model, "Roof", kBox, Vector3(0, 2.4f, 0), Vector3(2.0f, 0.3f, 4.0f),
                       looks.paint));
  paint.push_back(Mesh(world, model, "Floor", kBox, Vector3(0, 0.3f, 0), Vector3(2.0f, 0.1f, 4.0f),
                       looks.paint));
  // The wreck's boom is knocked askew by 4 degrees of pitch and 6 of yaw; the intact one is
  // straight. The fin is a separate child of the model and does not follow that turn.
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
    // The damage marks are thin boxes that break through the surface they lie on, which keeps them
    // visible. The roof's top is at 2.4 + 0.15 = 2.55 and this one reaches 2.595; the hole
    // likewise reaches x -1.045, past the nose's side at -1.0.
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

// Makes two crossed bars around a hub, with a particle blur as a child. The first bar is the rotor
// object's own mesh and the second is a child, so turning the rotor object turns both. `right`
// selects the tail layout: the hub is laid along X and the blur is smaller and sparser.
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
  // The blur is sized to the blades: radius 3.0 within the main rotor's half length of 4.0, and
  // 0.6 within the tail rotor's 0.75.
  look.radius = right ? 0.6f : 3.0f;
  kit::AddParticles(*blur, look);
  return rotor->AddComponent<HelicopterBlades>(speed, blur, right);
}

// Builds an ordinary gunman and seats him in a doorway. `side` is -1 or 1 and drives both place
// and facing: -1 gives x -0.75 and a yaw of -90, looking out of the left door. He gets his own
// reload time but shares the hit chance and miss limit with the boss's gun.
Enemy* BuildPassenger(World& world, GameObject& body, const char* name, float side,
                      const BossSetup& setup) {
  EnemySetup passenger;
  passenger.kind = EnemyKind::Gunman;
  passenger.reloadTime = setup.passengerReloadTime;
  passenger.hitChance = setup.hitChance;
  passenger.maxMissCount = setup.maxMissCount;
  EnemyClasses classes;
  // The passenger is carried by the body, so he is built without a navigation agent of his own.
  classes.agent = false;
  GameObject* go = BuildEnemyOf(world, passenger, classes);
  go->SetName(name);
  // Parented before the local position and rotation are set, so both are measured from Body. The
  // height 0.35 is the top of the cabin floor: 0.3 plus half of its 0.1 thickness.
  go->transform().SetParent(&body.transform(), false);
  go->transform().SetLocalPosition(Vector3(side * 0.75f, 0.35f, 0.0f));
  go->transform().SetLocalRotation(math::Euler(0, side * 90.0f, 0));
  return go->GetComponent<Enemy>();
}

}  // namespace

GameObject* BuildHelicopter(World& world, const BossSetup& setup) {
  const HeliLooks looks;
  GameObject* root = world.CreateGameObject("BossHelicopter");
  // The boss component is needed early, because each hull collider below is given a pointer to it.
  auto* boss = root->AddComponent<BossHelicopter>();
  AddHelicopterSounds(*root);
  auto* gun = root->AddComponent<HelicopterShoot>();
  GameObject* fly = world.CreateGameObject("FlyPosition", &root->transform());
  // Both markers hang from the root rather than from Body, so they stay put while Body moves. With
  // the default setup they sit 7 and 1 above the placement point.
  fly->transform().SetLocalPosition(Vector3(0, setup.hoverHeight, 0));
  GameObject* destroy = world.CreateGameObject("DestroyPosition", &root->transform());
  destroy->transform().SetLocalPosition(Vector3(0, setup.destroyHeight, 0));

  GameObject* body = world.CreateGameObject("Body", &root->transform());
  auto* rb = body->AddComponent<platform::RigidBody>();
  rb->SetMass(900.0f);
  // The collision boxes follow the model roughly, with the nose and rear matching exactly. Nose
  // and rear stop at z 0.9 and -0.9, and the floor and roof boxes leave y 0.35 to 2.25 free, so no
  // hull box covers the passengers in the doorways. Changing a model size means changing its pair
  // here too.
  for (const auto& [at, size] : {std::pair{Vector3(0, 1.3f, 1.45f), Vector3(2.0f, 1.9f, 1.1f)},
                                 std::pair{Vector3(0, 1.3f, -1.45f), Vector3(2.0f, 1.9f, 1.1f)},
                                 std::pair{Vector3(0, 2.5f, 0), Vector3(2.0f, 0.5f, 4.0f)},
                                 std::pair{Vector3(0, 0.2f, 0), Vector3(2.0f, 0.3f, 4.0f)},
                                 std::pair{Vector3(0, 1.9f, -3.6f), Vector3(0.5f, 0.5f, 3.4f)}}) {
    GameObject* hull = Solid(world, *body, "Hull", at, size);
    // Each box gets its own Helicopter component, all pointing at the same boss, so the five
    // pieces act for one enemy.
    hull->AddComponent<Helicopter>(boss);
  }
  // Body is held against physics and gravity at first; the mass of 900 has no effect until it is
  // made dynamic.
  rb->SetKinematic(true);
  rb->SetUseGravity(false);

  GameObject* normal = world.CreateGameObject("NormalModel", &body->transform());
  GameObject* wreck = world.CreateGameObject("DestroyModel", &body->transform());
  std::vector<Renderer*> paint = BuildHeliModel(world, *normal, looks, false);
  // The wreck's painted parts join the intact ones, seven from each model, giving fourteen in all.
  // They are collected while the wreck is hidden, so the boss already has them when the models are
  // swapped.
  for (Renderer* r : BuildHeliModel(world, *wreck, looks, true))
    paint.push_back(r);
  wreck->SetActive(false);
  boss->SetLook(looks.base, paint);

  // The main rotor's bars lie along X and Z, so it is flat. The tail rotor's bars lie along Y and
  // Z and are thin in X, so it stands upright beside the fin.
  HelicopterBlades* mainRotor =
      BuildRotor(world, *body, "MainRotor", Vector3(0, 3.15f, -0.2f), Vector3(8.0f, 0.05f, 0.32f),
                 Vector3(0.32f, 0.05f, 8.0f), false, 720.0f, looks);
  HelicopterBlades* tailRotor =
      BuildRotor(world, *body, "TailRotor", Vector3(0.3f, 2.4f, -5.2f), Vector3(0.04f, 1.5f, 0.16f),
                 Vector3(0.04f, 0.16f, 1.5f), true, 1080.0f, looks);

  GameObject* gunObject = world.CreateGameObject("Gun", &body->transform());
  gunObject->transform().SetLocalPosition(Vector3(0, 0.3f, 2.1f));
  // The cylinder's long axis is Y, so a quarter turn about X points the barrel forward along Z.
  Mesh(world, *gunObject, "Barrel", kCylinder, Vector3(0, 0, 0.3f), Vector3(0.14f, 0.8f, 0.14f),
       looks.dark, math::Euler(90, 0, 0));
  // A child of the gun, so it follows any turn of the gun. It lies at z 2.1 + 0.75 = 2.85 in
  // Body's frame, ahead of the nose, whose front is at 2.0.
  GameObject* muzzle = world.CreateGameObject("Muzzle", &gunObject->transform());
  muzzle->transform().SetLocalPosition(Vector3(0, 0, 0.75f));

  Enemy* left = BuildPassenger(world, *body, "PassengerLeft", -1.0f, setup);
  Enemy* right = BuildPassenger(world, *body, "PassengerRight", 1.0f, setup);

  // Filled in last because it points at objects made throughout the function. A new field here
  // needs its object created above this point.
  BossHelicopter::SceneReferences refs;
  refs.flyPosition = fly;
  refs.destroyPosition = destroy;
  refs.flySpeed = 2.0f;
  refs.speedRotate = 1.0f;
  refs.explose = ExplosePrefab();
  refs.timeBeforeSmoke = 0.5f;
  // The smoke object comes back switched off, so the boss has to activate it before anything
  // shows.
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

  // The boss's own gun uses `reloadTime`, by default 3 seconds, while the passengers use
  // `passengerReloadTime`, by default 1.5. Shots are set to start from the muzzle.
  HelicopterShoot::Settings shots;
  shots.bulletSpawn = muzzle;
  shots.hitChance = setup.hitChance;
  shots.maxMissCount = setup.maxMissCount;
  shots.reloadTime = setup.reloadTime;
  gun->SetSettings(shots);
  return root;
}

}  // namespace content::boss_kit
