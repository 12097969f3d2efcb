/*
 * Builds a gunman or an archer in code: a root with the behaviour components, a model of six
 * bones, a held weapon, optional armour and switched-off flames. BuildEnemyOf creates the objects
 * first and hands their pointers to the enemy, its body and its shooter at the end through
 * reference structs, so a new piece has to exist before the struct that names it is filled. The
 * figure's shape comes from layout constants; colours, armour health and flames come from the
 * setup or, where it leaves them unset, from the shipped variants. EnemyPrefab runs the same build
 * with the ordinary classes, and EnemyAnimatorController gives one shared state machine to the
 * animator of each model.
 */
#include "content/prefabs/enemy_prefabs.h"

#include <string>

#include "content/prefabs/sound_cues.h"
#include "game/enemies/armor.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_animation_callback.h"
#include "game/enemies/enemy_body.h"
#include "game/enemies/enemy_part.h"
#include "game/enemies/enemy_shoot.h"
#include "game/enemies/ragdoll.h"
#include "game/enemies/shot_telegraph.h"
#include "game/enemies/weapon.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/cone_twist_joint.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/world.h"

namespace content {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Material;
using platform::MaterialPtr;
using platform::PrimitiveShape;
using platform::RigidBody;
using platform::Vector3;
using platform::World;

// Filled by LooksOf for each build. BuildEnemyOf may then replace the cloth and the metal, and
// does so before the first bone or armour piece is made, so an override reaches each piece that
// uses it.
struct Looks {
  MaterialPtr cloth;
  MaterialPtr skin;
  // No piece is built with it; it goes to the body as its freezeMaterial.
  MaterialPtr ice;
  MaterialPtr metal;
  MaterialPtr weapon;
};

// The materials of one enemy, coloured by its look variant.
Looks LooksOf(EnemyKind kind, const EnemyLookVariant& look) {
  // The kind changes only the names of the cloth and weapon materials; the colours come from the
  // look alone.
  const bool archer = kind == EnemyKind::Archer;
  return Looks{Material::Create(archer ? "EnemyArcher" : "Gunman", look.cloth),
               Material::Create("Skin", look.skin), Material::Create("Ice", look.ice),
               Material::Create("Steel", look.metal),
               Material::Create(archer ? "EnemyBow" : "Gun", look.weapon)};
}

// A ragdoll bone: a kinematic body with its hit collider and part, and the part's visual.
struct Bone {
  GameObject* object = nullptr;
  RigidBody* body = nullptr;
  // A child of object that carries just the renderer, so the body can handle the visual of a part
  // apart from its collider.
  GameObject* visual = nullptr;
};

// --- the numbers of an enemy -------------------------------------------------------------

// Its navigation agent: a brisk run that turns on the spot.
struct AgentTuning {
  float speed;
  float acceleration;
  float angularSpeed;  // degrees per second
  float radius;
  float height;
};
const AgentTuning kAgent{
    .speed = 3.5f, .acceleration = 12.0f, .angularSpeed = 360.0f, .radius = 0.4f, .height = 1.9f};

// One ragdoll bone: where it sits in the model, what it is hit as and how it looks.
struct BoneLayout {
  const char* name;
  // In the model's space, with y up from the feet. The visual and the collider are added to the
  // bone without an offset, so this is the middle of the shape and not its joint.
  Vector3 at;
  EnemyPartType part;
  float mass;
  PrimitiveShape shape;
  // Read according to shape: a sphere takes half of x as its radius, a capsule half of x as its
  // radius and y as its height, a box all three. The visual gets the same vector, so what is seen
  // and what is hit change together.
  Vector3 size;
  bool skin;  // skin coloured (otherwise clothed)
};
// The hub of the ragdoll: the other five bones are jointed to it. It is 0.7 high around 1.15, so
// it reaches from 0.80 to 1.50, and the anchors of neck and hips are chosen to meet those ends.
const BoneLayout kTorso{.name = "Torso",
                        .at = Vector3(0, 1.15f, 0),
                        .part = EnemyPartType::Body,
                        .mass = 14.0f,
                        .shape = PrimitiveShape::Box,
                        .size = Vector3(0.42f, 0.7f, 0.24f),
                        .skin = false};
// The radius is 0.14, so the head's lowest point is 1.66 - 0.14 = 1.52, just above the torso's top
// at 1.50.
const BoneLayout kHead{.name = "Head",
                       .at = Vector3(0, 1.66f, 0),
                       .part = EnemyPartType::Head,
                       .mass = 4.0f,
                       .shape = PrimitiveShape::Sphere,
                       .size = Vector3(0.28f),
                       .skin = true};
const BoneLayout kArmL{.name = "ArmL",
                       .at = Vector3(-0.3f, 1.12f, 0),
                       .part = EnemyPartType::LeftHand,
                       .mass = 3.0f,
                       .shape = PrimitiveShape::Capsule,
                       .size = Vector3(0.14f, 0.7f, 0.14f),
                       .skin = false};
const BoneLayout kArmR{.name = "ArmR",
                       .at = Vector3(0.3f, 1.12f, 0),
                       .part = EnemyPartType::RightHand,
                       .mass = 3.0f,
                       .shape = PrimitiveShape::Capsule,
                       .size = Vector3(0.14f, 0.7f, 0.14f),
                       .skin = false};
// Half the height equals the y position, 0.42, so the sole rests at the model's y = 0. Changing
// one of the two without the other sinks the enemy into the floor or lifts it off.
const BoneLayout kLegL{.name = "LegL",
                       .at = Vector3(-0.11f, 0.42f, 0),
                       .part = EnemyPartType::LeftLeg,
                       .mass = 7.0f,
                       .shape = PrimitiveShape::Capsule,
                       .size = Vector3(0.18f, 0.84f, 0.18f),
                       .skin = false};
const BoneLayout kLegR{.name = "LegR",
                       .at = Vector3(0.11f, 0.42f, 0),
                       .part = EnemyPartType::RightLeg,
                       .mass = 7.0f,
                       .shape = PrimitiveShape::Capsule,
                       .size = Vector3(0.18f, 0.84f, 0.18f),
                       .skin = false};
// Every bone's body.
constexpr float kBoneAngularDrag = 0.5f;
constexpr float kBoneDrag = 0.1f;

// A bone's joint to the torso: the anchor in the bone's space and its limits in degrees.
struct JointLayout {
  Vector3 anchor;
  // Used for both swing directions, so the limb moves within a round cone rather than a flattened
  // one.
  float swing;
  float twist;
};
// In the head's space: 1.66 - 0.14 = 1.52, the underside of the head.
const JointLayout kNeck{.anchor = Vector3(0, -0.14f, 0), .swing = 40.0f, .twist = 30.0f};
// In the arm's space: 1.12 + 0.3 = 1.42, a little below the arm's upper end at 1.47. One layout
// serves both arms because its x is 0.
const JointLayout kShoulder{.anchor = Vector3(0, 0.3f, 0), .swing = 80.0f, .twist = 40.0f};
// In the leg's space: 0.42 + 0.38 = 0.80, level with the torso's lower edge.
const JointLayout kHip{.anchor = Vector3(0, 0.38f, 0), .swing = 50.0f, .twist = 20.0f};

// The weapon under the right hand, held forward, and its muzzle.
struct WeaponLayout {
  const char* name;
  // In the right arm's space, where the arm's lower end is at y = -0.35, so -0.3 puts the weapon
  // at the hand.
  Vector3 at;
  Vector3 size;
  float mass;
  // Distance from the weapon's centre along its z. The gun is 0.5 long, so its front is at 0.25
  // and a muzzle at 0.3 sits 0.05 ahead of it, outside the gun's own collider.
  float muzzleForward;
};
const WeaponLayout kBow{.name = "Bow",
                        .at = Vector3(0.02f, -0.3f, 0.14f),
                        .size = Vector3(0.04f, 0.9f, 0.06f),
                        .mass = 0.8f,
                        .muzzleForward = 0.1f};
const WeaponLayout kGun{.name = "Gun",
                        .at = Vector3(0.0f, -0.3f, 0.18f),
                        .size = Vector3(0.07f, 0.12f, 0.5f),
                        .mass = 1.5f,
                        .muzzleForward = 0.3f};

// Worn armour, placed on its bone.
struct ArmorLayout {
  const char* name;
  Vector3 at;
  Vector3 size;
  // Affects the look only: MakeGear gives each piece a box collider of the same size, so the
  // helmet is seen as a sphere but hit as a box.
  PrimitiveShape shape;
};
// In the head's space the box covers y from -0.03 to 0.17, while the head reaches from -0.14 to
// 0.14. The crown is covered and the lower face stays open to hits.
const ArmorLayout kHelmet{.name = "Helmet",
                          .at = Vector3(0, 0.07f, 0),
                          .size = Vector3(0.34f, 0.2f, 0.34f),
                          .shape = PrimitiveShape::Sphere};
// Shifted forward by 0.04: it covers z from -0.08 to 0.16 against the torso's -0.12 to 0.12, so it
// stands out in front and leaves the back of the torso bare.
const ArmorLayout kBreastplate{.name = "Breastplate",
                               .at = Vector3(0, 0.05f, 0.04f),
                               .size = Vector3(0.48f, 0.56f, 0.24f),
                               .shape = PrimitiveShape::Box};
constexpr float kArmorMass = 1.5f;

// Knocked back when it falls, away from the archer it faces.
const Vector3 kFallPush(0, 0, -30.0f);

// Makes one bone under the model, ready to be jointed. Two things are left to the caller: the
// joint to the torso, and the EnemyBody that the bone's part belongs to.
Bone MakeBone(World& world, GameObject& model, const BoneLayout& layout, const Looks& looks) {
  const char* name = layout.name;
  const PrimitiveShape shape = layout.shape;
  const Vector3& size = layout.size;
  const MaterialPtr& material = layout.skin ? looks.skin : looks.cloth;
  Bone bone;
  bone.object = world.CreateGameObject(name, &model.transform());
  bone.object->transform().SetLocalPosition(layout.at);
  bone.object->SetLayer(kEnemyBoneLayer);
  switch (shape) {
    case PrimitiveShape::Sphere:
      // The size holds diameters, so the head's 0.28 becomes a radius of 0.14.
      bone.object->AddComponent<platform::SphereCollider>()->SetRadius(size.x * 0.5f);
      break;
    case PrimitiveShape::Capsule: {
      auto* capsule = bone.object->AddComponent<platform::CapsuleCollider>();
      capsule->SetRadius(size.x * 0.5f);
      capsule->SetHeight(size.y);
      // Direction 1 is the y axis, the axis whose extent was just given as the height, so arms and
      // legs stand upright.
      capsule->SetDirection(1);
      break;
    }
    // Takes the torso's box, and any further shape would be hit as a box too.
    default:
      bone.object->AddComponent<platform::BoxCollider>()->SetSize(size);
      break;
  }
  bone.body = bone.object->AddComponent<RigidBody>();
  bone.body->SetMass(layout.mass);
  bone.body->SetAngularDrag(kBoneAngularDrag);
  bone.body->SetDrag(kBoneDrag);
  // Kinematic and without gravity, the bone is carried by the model's transforms instead of the
  // simulation. Mass, drag and joint limits take effect once the body is made dynamic.
  bone.body->SetKinematic(true);
  bone.body->SetUseGravity(false);
  // The owner is null only for the moment; BuildEnemyOf sets it in a loop after the last bone is
  // made.
  bone.object->AddComponent<EnemyPart>(layout.part, nullptr);
  bone.visual = world.CreateGameObject(std::string(name) + "Mesh", &bone.object->transform());
  bone.visual->AddComponent<platform::SkinnedMeshRenderer>(shape, size, material);
  return bone;
}

// The joint sits on the child, so the anchor is in the child's space. Both bones need their bodies
// by now, which MakeBone has seen to.
void Joint(Bone& child, Bone& parent, const JointLayout& layout) {
  auto* joint = child.object->AddComponent<platform::ConeTwistJoint>();
  joint->SetAnchor(layout.anchor);
  // The limb's long axis: twist turns the limb about itself, and swing tilts it away from that
  // line.
  joint->SetAxis(Vector3(0, 1, 0));
  joint->SetLimits(layout.swing, layout.swing, layout.twist);
  joint->SetConnectedBody(parent.body);
}

// Worn gear: its own kinematic body and collider, on the gear layer.
GameObject* MakeGear(World& world, GameObject& parent, const char* name, const Vector3& at,
                     const Vector3& size, PrimitiveShape look, const MaterialPtr& material,
                     float mass) {
  // The position is in the space of the parent, the bone that carries the piece, so gear moves
  // with its bone without a joint.
  GameObject* gear = world.CreateGameObject(name, &parent.transform());
  gear->transform().SetLocalPosition(at);
  gear->SetLayer(kEnemyGearLayer);
  // The body first, so the collider joins this body rather than the bone's.
  auto* rb = gear->AddComponent<RigidBody>();
  rb->SetMass(mass);
  gear->AddComponent<platform::BoxCollider>()->SetSize(size);
  // Kinematic like the bones, so that the piece stays on its parent until its body is made
  // dynamic.
  rb->SetKinematic(true);
  rb->SetUseGravity(false);
  gear->AddComponent<platform::MeshRenderer>(look, size, material);
  return gear;
}

// The replaced armour class is called with the finished piece, which already has its body,
// collider and renderer. It must return the armour it added and not null, since the health is set
// on the result at once.
Armor* MakeArmor(World& world, GameObject& parent, const ArmorLayout& layout,
                 const MaterialPtr& material, int health, const EnemyClasses& classes) {
  GameObject* piece = MakeGear(world, parent, layout.name, layout.at, layout.size, layout.shape,
                               material, kArmorMass);
  Armor* armor = classes.armor ? classes.armor(*piece) : piece->AddComponent<Armor>();
  armor->SetHealth(health);
  // The giant's own armour class: its plates clank.
  AddArmorSounds(*piece, classes.armor != nullptr);
  return armor;
}

}  // namespace

GameObject* MakeShotGlint(World& world, GameObject& muzzle) {
  // Made at the first call and shared by each later glint, so a change to this material shows on
  // every shooter's glint.
  static const MaterialPtr glow = [] {
    MaterialPtr m = Material::Create("ShotGlint", Color(1.0f, 0.93f, 0.55f));
    // Unlit keeps the glint equally bright in shadow and in sunlight.
    m->SetShader("unlit");
    return m;
  }();
  GameObject* glint = world.CreateGameObject("ShotGlint", &muzzle.transform());
  auto* look = glint->AddComponent<platform::MeshRenderer>(PrimitiveShape::Sphere,
                                                           Vector3(kShotGlintSize), glow);
  look->SetCastShadows(false);
  // Starts dark; the telegraph that receives the returned object is what lights it.
  glint->SetActive(false);
  return glint;
}

namespace {

// Copies the variant's numbers into a looping emitter. The object stays inactive, so the caller
// must hand the result to whatever lights it; BuildEnemyOf gives it to the body as fire.
GameObject* MakeFlames(World& world, GameObject& parent, const FlameLookVariant& look) {
  GameObject* flames = world.CreateGameObject("Flames", &parent.transform());
  flames->transform().SetLocalPosition(look.at);
  auto* ps = flames->AddComponent<platform::ParticleSystem>();
  ps->main.duration = 1.0f;
  ps->main.loop = true;
  ps->main.startLifetimeMin = look.lifetimeMin;
  ps->main.startLifetimeMax = look.lifetimeMax;
  ps->main.startSpeedMin = look.speedMin;
  ps->main.startSpeedMax = look.speedMax;
  ps->main.startSizeMin = look.sizeMin;
  ps->main.startSizeMax = look.sizeMax;
  ps->main.gravityModifier = look.gravity;
  // In world space a flame stays where it was emitted, so a burning enemy that runs leaves its
  // fire trailing behind instead of carrying it along rigidly.
  ps->main.simulationSpace = platform::ParticleSimulationSpace::World;
  ps->emission.rateOverTime = look.rate;
  ps->shape.type = platform::ParticleShapeType::Sphere;
  ps->shape.radius = look.radius;
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.start = look.from;
  ps->colorOverLifetime.end = look.to;
  // White leaves the colours over lifetime as the variant gives them.
  auto fire = Material::Create("Flames", Color::White());
  fire->SetShader("particle");
  ps->render.material = fire;
  flames->SetActive(false);
  return flames;
}

}  // namespace

// Builds the whole enemy and returns its root. Enemy, EnemyBody and EnemyShoot are added before
// the bones, weapon and markers exist and learn of them only through the Set calls at the end, so
// code that runs when such a component is added can't rely on those references.
GameObject* BuildEnemyOf(World& world, const EnemySetup& setup, const EnemyClasses& classes) {
  const Variants& shipped = Variants::Shipped();
  const bool archer = setup.kind == EnemyKind::Archer;
  // The setup's own look goes before the shipped one of its kind, and the cloth and metal
  // overrides below go before both.
  Looks looks =
      LooksOf(setup.kind, setup.look ? *setup.look : shipped.Look(archer ? "archer" : "gunman"));
  if (classes.cloth) looks.cloth = classes.cloth;
  if (classes.metal) looks.metal = classes.metal;

  GameObject* root = world.CreateGameObject(archer ? "EnemyArcher" : "EnemyGunman");
  // The makers must add their component to this root and return it: both results are used further
  // down without a null check.
  Enemy* enemy = classes.enemy ? classes.enemy(*root) : root->AddComponent<Enemy>();
  EnemyBody* body = classes.body ? classes.body(*root) : root->AddComponent<EnemyBody>();
  auto* shoot = root->AddComponent<EnemyShoot>();
  AddEnemyWeaponSounds(*root, archer);
  AddEnemyBodySounds(*root);
  // Stays null when the classes ask for no agent, and is passed on as null in the enemy's
  // references.
  platform::NavMeshAgent* agent = nullptr;
  if (classes.agent) {
    agent = root->AddComponent<platform::NavMeshAgent>();
    agent->SetSpeed(setup.speed);
    agent->SetAcceleration(kAgent.acceleration);
    agent->SetAngularSpeed(kAgent.angularSpeed);
    agent->SetRadius(kAgent.radius);
    agent->SetHeight(kAgent.height);
    // The body turns itself toward the run and the archer.
    agent->SetUpdateRotation(false);
    // Starts switched off, as the root has not been put in its place yet; the enemy receives the
    // pointer below.
    agent->SetEnabled(false);
  }
  // Added without a path, which the caller supplies after placing the enemy. The same flag goes
  // into the enemy's references, so the two agree.
  if (setup.patrol) root->AddComponent<EnemyPatrolBehaviour>();

  // Turning this object carries the model, weapon and flames round with it, while the two markers
  // hang from the root and keep their offsets.
  GameObject* bodyObject = world.CreateGameObject("Body", &root->transform());
  GameObject* model = world.CreateGameObject("Model", &bodyObject->transform());
  auto* animator = model->AddComponent<platform::Animator>(EnemyAnimatorController());
  // The clips must not shift the model, or it would drift away from the root that the agent moves.
  animator->applyRootMotion = false;
  auto* callback = model->AddComponent<EnemyAnimationCallback>();

  // The six bones come first, because each joint below needs the bodies of both its ends.
  Bone torso = MakeBone(world, *model, kTorso, looks);
  Bone head = MakeBone(world, *model, kHead, looks);
  Bone armL = MakeBone(world, *model, kArmL, looks);
  Bone armR = MakeBone(world, *model, kArmR, looks);
  Bone legL = MakeBone(world, *model, kLegL, looks);
  Bone legR = MakeBone(world, *model, kLegR, looks);
  Joint(head, torso, kNeck);
  Joint(armL, torso, kShoulder);
  Joint(armR, torso, kShoulder);
  Joint(legL, torso, kHip);
  Joint(legR, torso, kHip);
  // Links the parts, created without an owner, to the one EnemyBody of this enemy.
  for (Bone* bone : {&torso, &head, &armL, &armR, &legL, &legR})
    bone->object->GetComponent<EnemyPart>()->SetEnemyBody(body);
  auto* ragdoll = model->AddComponent<Ragdoll>();
  ragdoll->SetFallPush(kFallPush);

  // The weapon hangs from the right arm, so the arm's pose aims it and its muzzle.
  const WeaponLayout& held = archer ? kBow : kGun;
  GameObject* weaponObject = MakeGear(world, *armR.object, held.name, held.at, held.size,
                                      PrimitiveShape::Box, looks.weapon, held.mass);
  auto* weapon = weaponObject->AddComponent<Weapon>();
  // Serves twice: projectiles are spawned here and the warning glint lights here, so the glint
  // marks where the shot will come from.
  GameObject* muzzle = world.CreateGameObject("Muzzle", &weaponObject->transform());
  muzzle->transform().SetLocalPosition(Vector3(0, 0, held.muzzleForward));
  root->AddComponent<ShotTelegraph>()->SetGlint(MakeShotGlint(world, *muzzle));

  // The pieces decide what is worn, the outfit only what is reported. With LightArmor and pieces
  // of helmet 0 and breastplate 3, the enemy wears just a breastplate but still counts as
  // LightArmor.
  const OutfitVariant& pieces =
      setup.pieces ? *setup.pieces : shipped.Outfit(ArmorSetName(setup.outfit));
  // Zero health, or less, means the piece is not worn and no object is made for it.
  if (pieces.helmet > 0)
    MakeArmor(world, *head.object, kHelmet, looks.metal, pieces.helmet, classes);
  if (pieces.breastplate > 0)
    MakeArmor(world, *torso.object, kBreastplate, looks.metal, pieces.breastplate, classes);

  GameObject* flames =
      MakeFlames(world, *bodyObject, setup.flames ? *setup.flames : shipped.enemyFlames);
  // Both markers are in the root's frame; the default fire offset of z = -6 puts that spot 6 units
  // behind the enemy.
  GameObject* fightMarker = world.CreateGameObject("FightPosition", &root->transform());
  fightMarker->transform().SetLocalPosition(setup.fightPositionOffset);
  GameObject* fireSpot = world.CreateGameObject("FireRunSpot", &root->transform());
  fireSpot->transform().SetLocalPosition(setup.fireRunOffset);

  Enemy::SceneReferences enemyRefs;
  // The turning Body object, not the EnemyBody component.
  enemyRefs.enemyBody = bodyObject;
  enemyRefs.agent = agent;
  enemyRefs.animationCallback = callback;
  enemyRefs.animator = animator;
  enemyRefs.fightPosition = fightMarker;
  enemyRefs.armorSetType = setup.outfit;
  enemyRefs.patrol = setup.patrol;
  enemy->SetSceneReferences(enemyRefs);

  // Ties a bone's visual to the EnemyPart on its collider object. The list of colliders gets a
  // single entry, as each bone has one.
  auto part = [](const Bone& bone) {
    BodyPart p;
    p.Visual = bone.visual;
    p.Colliders.emplace_back(bone.object->GetComponent<EnemyPart>());
    return p;
  };
  EnemyBodyBase::SceneReferences bodyRefs;
  bodyRefs.leftLeg = part(legL);
  bodyRefs.rightLeg = part(legR);
  bodyRefs.leftHand = part(armL);
  bodyRefs.rightHand = part(armR);
  bodyRefs.body = part(torso);
  bodyRefs.head = part(head);
  bodyRefs.ragdoll = ragdoll;
  bodyRefs.freezeMaterial = looks.ice;
  // The renderers of the bones only; weapon, armour and flames are not in this list.
  for (const Bone* bone : {&legL, &legR, &armL, &armR, &torso, &head})
    bodyRefs.playerModel.push_back(bone->visual->GetComponent<platform::SkinnedMeshRenderer>());
  body->SetBodyReferences(bodyRefs);
  EnemyBody::EnemyReferences extra;
  // The torso stands for the whole figure here, as the other bones are jointed to it.
  extra.checkerFall = torso.body;
  extra.fire = flames;
  // Left behind in the world when the enemy wakes.
  extra.runToInFire = fireSpot;
  body->SetEnemyReferences(extra);

  EnemyShoot::Settings shots;
  shots.bulletType = archer ? BulletType::Arrow : BulletType::Bullet;
  shots.hitChance = setup.hitChance;
  shots.maxMissCount = setup.maxMissCount;
  shots.bulletSpawn = muzzle;
  shots.reloadTime = setup.reloadTime;
  shots.weapon = weapon;
  shoot->SetSettings(shots);
  return root;
}

namespace {

// Only name, length and looping are set; events are added by the caller where a clip needs them.
platform::AnimationClip Clip(const char* name, float length, bool loop) {
  platform::AnimationClip clip;
  clip.name = name;
  clip.length = length;
  clip.loop = loop;
  return clip;
}

// A transition taken when its conditions hold. It sets no exit time, in contrast to After, which
// waits for the clip.
platform::AnimatorTransition Go(const char* from, const char* to,
                                std::vector<platform::AnimatorCondition> when, float blend = 0.1f) {
  platform::AnimatorTransition t;
  t.from = from;
  t.to = to;
  t.conditions = std::move(when);
  t.duration = blend;
  return t;
}

// A transition without conditions, taken when the clip has played through once: the 0.5 s Shoot
// clip goes back to Idle by itself, with no trigger needed.
platform::AnimatorTransition After(const char* from, const char* to, float blend = 0.1f) {
  platform::AnimatorTransition t;
  t.from = from;
  t.to = to;
  t.hasExitTime = true;
  t.exitTime = 1.0f;
  t.duration = blend;
  return t;
}

}  // namespace

// Every call returns the same controller, built on the first one. It is const because all the
// animators given it read the same states and transitions.
std::shared_ptr<const platform::AnimatorController> EnemyAnimatorController() {
  using platform::AnimatorConditionMode;
  using platform::AnimatorController;
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Enemy";
    // The clip's event calls Shoot, not the trigger that starts the clip, which keeps the
    // projectile in step with the animation.
    platform::AnimationClip shootClip = Clip("Shoot", kEnemyShootClipLength, false);
    shootClip.events.push_back({kEnemyShotFrame, "Shoot"});
    platform::AnimationClip threatClip = Clip("Threat", 1.2f, false);
    threatClip.events.push_back({0.95f, "EndReacting"});
    c->Int("Movement")
        .Trigger("Shoot")
        .Trigger("ShootOther")
        .Trigger("Threat")
        .Trigger("Fired")
        .State("Idle", Clip("Idle", 2.0f, true))
        .State("Walk", Clip("Walk", 1.0f, true))
        .State("Run", Clip("Run", 0.7f, true))
        .State("Shoot", shootClip)
        .State("Threat", threatClip)
        .State("BurningRun", Clip("BurningRun", 0.6f, true));
    // Exact comparison is fine here, as small whole numbers are held exactly by a float.
    auto movement = [](float v) {
      return platform::AnimatorCondition{"Movement", AnimatorConditionMode::Equals, v};
    };
    // Idle, Walk and Run each lead to the other two, so a change of Movement needs no step in
    // between. Both shoot triggers lead out of Idle only, so a moving enemy has to reach Movement
    // 0 first. Threat and Fired cut in from any state. No transition names BurningRun as its
    // source, so a burning enemy leaves that state only through an any-state trigger, whatever
    // Movement says.
    c->Transition(Go("Idle", "Walk", {movement(1)}))
        .Transition(Go("Idle", "Run", {movement(2)}))
        .Transition(Go("Walk", "Idle", {movement(0)}))
        .Transition(Go("Walk", "Run", {movement(2)}))
        .Transition(Go("Run", "Idle", {movement(0)}))
        .Transition(Go("Run", "Walk", {movement(1)}))
        .Transition(Go("Idle", "Shoot", {{"Shoot", AnimatorConditionMode::If}}, 0.05f))
        .Transition(Go("Idle", "Shoot", {{"ShootOther", AnimatorConditionMode::If}}, 0.05f))
        .Transition(After("Shoot", "Idle"))
        .Transition(
            Go(AnimatorController::kAnyState, "Threat", {{"Threat", AnimatorConditionMode::If}}))
        .Transition(After("Threat", "Idle"))
        .Transition(Go(AnimatorController::kAnyState, "BurningRun",
                       {{"Fired", AnimatorConditionMode::If}}));
    c->defaultState = "Idle";
    return c;
  }();
  return controller;
}

// The setup is copied into the build function, so the caller's own may change or go away while the
// prefab is still in use. The empty classes mean the ordinary components and an agent.
platform::Prefab EnemyPrefab(const EnemySetup& setup) {
  return platform::Prefab{setup.kind == EnemyKind::Archer ? "EnemyArcher" : "EnemyGunman",
                          [setup](World& world) { return BuildEnemyOf(world, setup, {}); }};
}

}  // namespace content
