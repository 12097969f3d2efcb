/*
 * Builds the archer from primitive shapes, together with the state machines that drive the figure
 * and its bow. BuildArcher creates the hierarchy from the root down, with MakeArm and MakeBow
 * adding their branches, and then passes the finished transforms to the pose, shooting and player
 * components, which can be wired only once the children exist. The clips get just a name, a
 * length, a loop flag and events; ArcherPose reads the current state and moves the bones itself.
 * Names therefore bind the parts together: objects are found by name and states are matched by the
 * hash of theirs.
 */
#include "content/prefabs/archer_prefab.h"

#include "content/prefabs/archer_pose.h"
#include "content/prefabs/arrow_prefabs.h"
#include "content/prefabs/bow_pose.h"
#include "content/prefabs/sound_cues.h"
#include "game/core/constants.h"
#include "game/player/agent_link_mover.h"
#include "game/player/bow_animation_callback.h"
#include "game/player/nav_mesh_player.h"
#include "game/player/player_animation_callback.h"
#include "game/player/player_shoot.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/world.h"

namespace content {
namespace {

using platform::AnimationClip;
using platform::AnimatorCondition;
using platform::AnimatorConditionMode;
using platform::AnimatorController;
using platform::AnimatorTransition;
using platform::Color;
using platform::GameObject;
using platform::Material;
using platform::MaterialPtr;
using platform::PrimitiveShape;
using platform::Vector3;
using platform::World;

// Sets no curves: for the archer, the clip serves as a timer with events, and ArcherPose supplies
// the motion.
AnimationClip Clip(const char* name, float length, bool loop) {
  AnimationClip clip;
  clip.name = name;
  clip.length = length;
  clip.loop = loop;
  return clip;
}

// A transition taken on its conditions, with the exit time left at its default. `blend` is the
// length of the cross-fade.
AnimatorTransition Go(const char* from, const char* to, std::vector<AnimatorCondition> when,
                      float blend = 0.1f) {
  AnimatorTransition t;
  t.from = from;
  t.to = to;
  t.conditions = std::move(when);
  t.duration = blend;
  return t;
}

// A transition that waits for the clip's end: exit time 1 is one full pass. Conditions given in
// `when` must hold as well; without them the end alone is enough.
AnimatorTransition After(const char* from, const char* to, float blend = 0.1f,
                         std::vector<AnimatorCondition> when = {}) {
  AnimatorTransition t;
  t.from = from;
  t.to = to;
  t.conditions = std::move(when);
  t.hasExitTime = true;
  t.exitTime = 1.0f;
  t.duration = blend;
  return t;
}

// The walk between wave points: an agent the archer switches on only while walking (it
// never turns the archer, nor crosses links by itself) and the link crossings.
void AddWalking(platform::GameObject& root) {
  auto* agent = root.AddComponent<platform::NavMeshAgent>();
  agent->SetSpeed(kArcherWalkSpeed);
  agent->SetAcceleration(10.0f);
  agent->SetRadius(0.4f);
  agent->SetHeight(1.8f);
  agent->SetUpdateRotation(false);
  agent->SetAutoTraverseOffMeshLink(false);
  agent->SetObstacleAvoidance(false);
  // The agent starts switched off, so a newly built archer stays where it was placed until
  // something enables it.
  agent->SetEnabled(false);
  auto* mover = root.AddComponent<AgentLinkMover>();
  AgentLinkMover::Curves curves;
  // The body dips forward as it lands and rises back while the feet settle.
  curves.rotateDownCurve = platform::AnimationCurve({{0.0f, 0.0f}, {0.75f, 1.0f}, {1.0f, 0.0f}});
  // A wall run lifts the archer a little off the ground halfway along the wall.
  curves.yOffsetAnimationCurveWall =
      platform::AnimationCurve({{0.0f, 0.0f}, {0.5f, 0.6f}, {1.0f, 0.0f}});
  mover->SetCurves(curves);
}

struct Looks {
  MaterialPtr tunic = Material::Create("ArcherTunic", Color(0.18f, 0.40f, 0.72f));
  MaterialPtr hood = Material::Create("ArcherHood", Color(0.16f, 0.34f, 0.20f));
  MaterialPtr leather = Material::Create("ArcherLeather", Color(0.42f, 0.27f, 0.15f));
  MaterialPtr trousers = Material::Create("ArcherTrousers", Color(0.28f, 0.24f, 0.22f));
  MaterialPtr skin = Material::Create("Skin", Color(0.90f, 0.70f, 0.55f));
  MaterialPtr wood = Material::Create("BowWood", Color(0.66f, 0.42f, 0.20f));
  MaterialPtr grip = Material::Create("BowGrip", Color(0.20f, 0.12f, 0.07f));
  MaterialPtr string = Material::Create("BowString", Color(0.95f, 0.92f, 0.82f));
  MaterialPtr feather = Material::Create("Fletching", Color(0.92f, 0.92f, 0.9f));
};

// Created on first use and not at program start, and then shared: each archer built later gets the
// same material pointers.
const Looks& ArcherLooks() {
  static const Looks looks;
  return looks;
}

// Gives an empty object to act as a joint. Meshes hang below it with an offset of their own, so
// turning the node swings them about the joint and not about their middle.
GameObject* Node(World& world, GameObject& parent, const char* name, const Vector3& at) {
  GameObject* go = world.CreateGameObject(name, &parent.transform());
  go->transform().SetLocalPosition(at);
  return go;
}

// A body surface: drawn as the character's skin (the hit tint and effects look for these).
GameObject* Skin(World& world, GameObject& parent, const char* name, PrimitiveShape shape,
                 const Vector3& at, const Vector3& size, const MaterialPtr& material) {
  GameObject* go = Node(world, parent, name, at);
  go->AddComponent<platform::SkinnedMeshRenderer>(shape, size, material);
  return go;
}

// Uses a plain MeshRenderer, so whatever looks for skinned renderers passes over these parts:
// belt, strap, hood, quiver, boots and bow.
GameObject* Part(World& world, GameObject& parent, const char* name, PrimitiveShape shape,
                 const Vector3& at, const Vector3& size, const MaterialPtr& material) {
  GameObject* go = Node(world, parent, name, at);
  go->AddComponent<platform::MeshRenderer>(shape, size, material);
  return go;
}

// Joints of one arm. Only the shoulder and elbow are posed; the hand follows as the elbow's child.
struct Arm {
  GameObject* shoulder = nullptr;
  GameObject* elbow = nullptr;
  GameObject* hand = nullptr;
};

// Each joint lies straight down -Y from the one before, because ArcherPose::FromDown turns the
// down direction onto the bone's direction. The offsets use the pose's own kUpperArm and kForearm:
// with other lengths, the two-bone reach would put the hand beside its target.
Arm MakeArm(World& world, GameObject& torso, const char* side, float x) {
  const Looks& looks = ArcherLooks();
  const std::string s(side);
  Arm arm;
  arm.shoulder = Node(world, torso, ("Shoulder" + s).c_str(), Vector3(x, 0.6f, 0.0f));
  // Centred halfway down the bone. At 0.38 long over a bone of 0.33 it passes each joint by 0.025,
  // which covers the gap when the elbow bends.
  Skin(world, *arm.shoulder, ("UpperArm" + s).c_str(), PrimitiveShape::Capsule,
       Vector3(0.0f, -ArcherPose::kUpperArm * 0.5f, 0.0f), Vector3(0.14f, 0.38f, 0.14f),
       looks.tunic);
  arm.elbow = Node(world, *arm.shoulder, ("Elbow" + s).c_str(),
                   Vector3(0.0f, -ArcherPose::kUpperArm, 0.0f));
  Skin(world, *arm.elbow, ("Forearm" + s).c_str(), PrimitiveShape::Capsule,
       Vector3(0.0f, -ArcherPose::kForearm * 0.5f, 0.0f), Vector3(0.1f, 0.36f, 0.1f),
       looks.leather);
  arm.hand =
      Node(world, *arm.elbow, ("Hand" + s).c_str(), Vector3(0.0f, -ArcherPose::kForearm, 0.0f));
  Skin(world, *arm.hand, ("Fist" + s).c_str(), PrimitiveShape::Sphere, Vector3(0.0f), Vector3(0.1f),
       looks.skin);
  return arm;
}

// The bow in its own frame: Y along the limbs, Z toward the target, the grip at the origin.
GameObject* MakeBow(World& world, GameObject& grip) {
  const Looks& looks = ArcherLooks();
  GameObject* bow = Node(world, grip, "Bow", Vector3(0.0f));
  // The bow has an animator of its own, apart from the archer's, so the string can be drawn and
  // let go while the figure is in another state.
  auto* animator = bow->AddComponent<platform::Animator>(BowAnimatorController());
  animator->applyRootMotion = false;
  bow->AddComponent<BowAnimationCallback>();
  auto* pose = bow->AddComponent<BowPose>();
  Part(world, *bow, "Riser", PrimitiveShape::Box, Vector3(0.0f), Vector3(0.045f, 0.22f, 0.055f),
       looks.grip);
  // These are unit boxes at the origin with no useful shape yet; their transforms go to BowPose
  // through `parts`.
  auto limb = [&](const char* name, const MaterialPtr& m) {
    return &Part(world, *bow, name, PrimitiveShape::Box, Vector3(0.0f), Vector3(1.0f), m)
                ->transform();
  };
  BowPose::Parts parts;
  parts.animator = animator;
  parts.upperLimbInner = limb("UpperLimb", looks.wood);
  parts.upperLimbOuter = limb("UpperTip", looks.wood);
  parts.lowerLimbInner = limb("LowerLimb", looks.wood);
  parts.lowerLimbOuter = limb("LowerTip", looks.wood);
  parts.upperString = limb("UpperString", looks.string);
  parts.lowerString = limb("LowerString", looks.string);
  // Z points at the target, so the string rests at negative Z, behind the grip. BulletSpawn is the
  // nock's child, so the arrow's starting point moves back with the string.
  GameObject* nock = Node(world, *bow, "Nock", Vector3(0.0f, 0.0f, -BowPose::kBraceDepth));
  // The player's arrows have their origin at the tip: the nock end rests on the string.
  Node(world, *nock, "BulletSpawn", Vector3(0.0f, 0.0f, kArrowLength));
  parts.nock = &nock->transform();
  pose->SetParts(parts);
  // Follows SetParts, as there are no parts to place before it, and gives the bow a pose before
  // its first frame.
  pose->Apply(0.0f);
  return bow;
}

// Creates the whole figure in `world` and returns its root. `arrow` is not instantiated here; it
// is handed on to PlayerShoot.
GameObject* BuildArcher(World& world, const platform::Prefab& arrow) {
  const Looks& looks = ArcherLooks();
  GameObject* root = world.CreateGameObject("Archer");
  root->SetTag(Vantorel::Utils::Tags::Player);
  auto* player = root->AddComponent<NavMeshPlayer>();
  AddArcherSounds(*root);
  auto* shoot = root->AddComponent<PlayerShoot>();
  AddWalking(*root);

  // Body carries no mesh. It is passed to the player as playerBody, while the visible figure hangs
  // under its sibling Model.
  GameObject* body = world.CreateGameObject("Body", &root->transform());

  // The figure, built like the enemies: a box torso, a round head, capsule limbs.
  GameObject* model = world.CreateGameObject("Model", &root->transform());
  auto* animator = model->AddComponent<platform::Animator>(ArcherAnimatorController());
  // Root motion stays off because moving the archer is the work of the components on the root; the
  // clips must not add to it.
  animator->applyRootMotion = false;
  auto* relay = model->AddComponent<PlayerAnimationCallback>();
  auto* pose = model->AddComponent<ArcherPose>();

  // The torso turns at hip height, 0.84, the same height as the leg joints. Head and arms are its
  // children and lean with it, while the legs hang from the model and stay put.
  GameObject* torso = Node(world, *model, "Torso", Vector3(0.0f, 0.84f, 0.0f));
  GameObject* torsoMesh =
      Skin(world, *torso, "TorsoMesh", PrimitiveShape::Box, Vector3(0.0f, 0.33f, 0.0f),
           Vector3(0.42f, 0.68f, 0.24f), looks.tunic);
  // Slightly larger than the torso box, 0.44 against 0.42 wide, so that its faces do not coincide
  // with the tunic's. The strap does the same in depth.
  Part(world, *torso, "Belt", PrimitiveShape::Box, Vector3(0.0f, 0.04f, 0.0f),
       Vector3(0.44f, 0.08f, 0.26f), looks.leather);
  Part(world, *torso, "Strap", PrimitiveShape::Box, Vector3(0.0f, 0.36f, 0.0f),
       Vector3(0.06f, 0.8f, 0.255f), looks.leather)
      ->transform()
      .SetLocalRotation(platform::math::Euler(0.0f, 0.0f, 40.0f));
  GameObject* head = Node(world, *torso, "Head", Vector3(0.0f, 0.72f, 0.0f));
  Skin(world, *head, "HeadMesh", PrimitiveShape::Sphere, Vector3(0.0f, 0.1f, 0.0f), Vector3(0.28f),
       looks.skin);
  // A little larger than the head but set back: its front reaches 0.11 and the head's 0.14, so the
  // face stays uncovered.
  Part(world, *head, "Hood", PrimitiveShape::Sphere, Vector3(0.0f, 0.14f, -0.035f),
       Vector3(0.31f, 0.27f, 0.29f), looks.hood);
  // The quiver on the back, with fletched arrows showing.
  GameObject* quiver =
      Part(world, *torso, "Quiver", PrimitiveShape::Cylinder, Vector3(0.1f, 0.38f, -0.19f),
           Vector3(0.13f, 0.55f, 0.13f), looks.leather);
  quiver->transform().SetLocalRotation(platform::math::Euler(-12.0f, 0.0f, -18.0f));
  // The feathers stand side by side at x -0.03, 0 and 0.03. They span 0.27 to 0.39 in height and
  // the quiver ends at 0.275, so nearly all of each one shows.
  for (int i = 0; i < 3; ++i) {
    Part(world, *quiver, "QuiverArrow", PrimitiveShape::Box,
         Vector3(-0.03f + 0.03f * static_cast<float>(i), 0.33f, 0.0f), Vector3(0.03f, 0.12f, 0.05f),
         looks.feather);
  }
  // Left is negative X, as in the hand targets of ArcherPose. Swapping the signs would cross the
  // arms.
  const Arm armL = MakeArm(world, *torso, "L", -0.28f);
  const Arm armR = MakeArm(world, *torso, "R", 0.28f);
  // An extra node between hand and bow: ArcherPose sets its world rotation after posing the arm,
  // so the bow keeps its tilt however the forearm is turned.
  GameObject* grip = Node(world, *armL.hand, "Grip", Vector3(0.0f));
  GameObject* bow = MakeBow(world, *grip);

  // The leg is 0.84 long and hangs from a joint at 0.84, so it ends at the model's origin, the
  // level of the feet.
  GameObject* legL = Node(world, *model, "LegL", Vector3(-0.11f, 0.84f, 0.0f));
  Skin(world, *legL, "LegLMesh", PrimitiveShape::Capsule, Vector3(0.0f, -0.42f, 0.0f),
       Vector3(0.18f, 0.84f, 0.18f), looks.trousers);
  Part(world, *legL, "BootL", PrimitiveShape::Box, Vector3(0.0f, -0.78f, 0.04f),
       Vector3(0.17f, 0.14f, 0.26f), looks.leather);
  GameObject* legR = Node(world, *model, "LegR", Vector3(0.11f, 0.84f, 0.0f));
  Skin(world, *legR, "LegRMesh", PrimitiveShape::Capsule, Vector3(0.0f, -0.42f, 0.0f),
       Vector3(0.18f, 0.84f, 0.18f), looks.trousers);
  Part(world, *legR, "BootR", PrimitiveShape::Box, Vector3(0.0f, -0.78f, 0.04f),
       Vector3(0.17f, 0.14f, 0.26f), looks.leather);

  ArcherPose::Parts parts;
  parts.animator = animator;
  parts.torso = &torso->transform();
  parts.head = &head->transform();
  parts.shoulderL = &armL.shoulder->transform();
  parts.elbowL = &armL.elbow->transform();
  parts.shoulderR = &armR.shoulder->transform();
  parts.elbowR = &armR.elbow->transform();
  parts.legL = &legL->transform();
  parts.legR = &legR->transform();
  parts.grip = &grip->transform();
  // ArcherPose checks this pointer before use. If the name no longer matched, the drawing hand
  // would merely stop following the string.
  parts.nock = bow->transform().Find("Nock");
  pose->SetParts(parts);

  PlayerShoot::SceneReferences shootRefs;
  shootRefs.playerModel = model;
  shootRefs.commonArrow = arrow;
  // The result is dereferenced at once, so the name must match the one in MakeBow. BulletSpawn
  // sits below the nock, which means the search has to go deeper than the bow's direct children.
  shootRefs.bulletSpawn = &bow->transform().Find("BulletSpawn")->gameObject();
  shootRefs.playerAnimationCallback = relay;
  shootRefs.bowAnimationCallback = bow->GetComponent<BowAnimationCallback>();
  shootRefs.bow = bow->GetComponent<platform::Animator>();
  shoot->SetSceneReferences(shootRefs);

  // Attached to the root and not to the torso, so the point stays at height 1.4 while the figure
  // leans, slumps or jumps in its pose.
  GameObject* hitPoint = world.CreateGameObject("HitPoint", &root->transform());
  hitPoint->transform().SetLocalPosition(Vector3(0.0f, 1.4f, 0.0f));

  GameObject* missRoot = world.CreateGameObject("MissPoints", &root->transform());
  // Around the archer, close enough to whizz past, far enough never to touch it.
  const Vector3 missOffsets[] = {
      {-1.2f, 1.6f, 0.4f}, {1.2f, 1.5f, 0.4f}, {-0.8f, 2.6f, -0.5f}, {0.9f, 0.3f, -0.6f}};
  // The points are children of the root by way of missRoot, so they keep their places around the
  // archer as it moves and turns.
  std::vector<GameObject*> missPoints;
  for (size_t i = 0; i < std::size(missOffsets); ++i) {
    GameObject* point =
        world.CreateGameObject("MissPoint " + std::to_string(i), &missRoot->transform());
    point->transform().SetLocalPosition(missOffsets[i]);
    missPoints.push_back(point);
  }

  Player::SceneReferences refs;
  refs.animator = animator;
  refs.playerBody = body;
  refs.hitPoint = hitPoint;
  refs.missPoints = missPoints;
  // The tunic takes the hit tint.
  refs.playerModel = torsoMesh->GetComponent<platform::SkinnedMeshRenderer>();
  player->SetSceneReferences(refs);
  return root;
}

}  // namespace

// The graph is built once, on the first call, and shared by the archers. It is const because a
// change made for one would reach all of them.
std::shared_ptr<const AnimatorController> ArcherAnimatorController() {
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Archer";
    AnimationClip pull = Clip("Pull", kArcherPullClipLength, false);
    // The drawing hand reaches the string a little after the bow starts to rise.
    pull.events.push_back({0.3f, "StartPulling"});
    AnimationClip shot = Clip("Shot", 0.3f, false);
    // This Shoot is an event the clip sends out; the trigger of the same name below is the input
    // that starts the clip. One release thus goes trigger, Shot state, event.
    shot.events.push_back({0.05f, "Shoot"});
    const AnimatorCondition aiming{"ShootState", AnimatorConditionMode::If};
    const AnimatorCondition notAiming{"ShootState", AnimatorConditionMode::IfNot};
    // Single happenings are triggers, while Walk and ShootState are lasting modes tested both
    // ways. State names must match the hashes in ArcherPose, or that state gets no pose of its
    // own. Jump loops because it waits for EndFall, however long the fall; Land plays once and
    // leaves at its end. ArcherPose turns one pass of Walk into one full stride, so the wall runs,
    // 0.5 long against 1.0, double the pace.
    c->Trigger("Win")
        .Trigger("Lose")
        .Trigger("Jump")
        .Trigger("EndFall")
        .Trigger("WallRunLeft")
        .Trigger("WallRunRight")
        .Trigger("EndWallRun")
        .Trigger("Shoot")
        .Trigger("ShootPrepare")
        .Bool("Walk")
        .Bool("ShootState")
        .State("Idle", Clip("Idle", 2.0f, true))
        .State("Walk", Clip("Walk", 1.0f, true))
        .State("Pull", pull)
        .State("Hold", Clip("Hold", 1.0f, true))
        .State("Shot", shot)
        .State("Jump", Clip("Jump", 0.6f, true))
        .State("Land", Clip("Land", 0.3f, false))
        // Quicker strides than the walk, the body leaning into the wall.
        .State("WallRunLeft", Clip("WallRunLeft", 0.5f, true))
        .State("WallRunRight", Clip("WallRunRight", 0.5f, true))
        .State("Win", Clip("Win", 2.0f, true))
        .State("Lose", Clip("Lose", 2.0f, false));
    // A shot runs Idle, Pull, Hold, Shot, but Shoot also works straight from Pull, so an early
    // release need not wait for the draw to finish. At the end of Shot, ShootState decides: still
    // set leads to Hold, cleared leads to Idle, and as the two tests are opposites one of them
    // holds. Land goes to Walk, and if Walk is off the next transition leads on to Idle. Win and
    // Lose have no exits of their own; only an any-state trigger leaves them.
    c->Transition(Go("Idle", "Walk", {{"Walk", AnimatorConditionMode::If}}))
        .Transition(Go("Walk", "Idle", {{"Walk", AnimatorConditionMode::IfNot}}))
        .Transition(Go("Idle", "Pull", {{"ShootPrepare", AnimatorConditionMode::If}}))
        .Transition(Go("Hold", "Pull", {{"ShootPrepare", AnimatorConditionMode::If}}))
        .Transition(Go("Pull", "Shot", {{"Shoot", AnimatorConditionMode::If}}, 0.05f))
        .Transition(Go("Pull", "Idle", {notAiming}, 0.2f))
        .Transition(After("Pull", "Hold"))
        .Transition(Go("Hold", "Shot", {{"Shoot", AnimatorConditionMode::If}}, 0.05f))
        // A second release replays the shot.
        .Transition(Go("Shot", "Shot", {{"Shoot", AnimatorConditionMode::If}}, 0.05f))
        .Transition(After("Shot", "Hold", 0.1f, {aiming}))
        .Transition(After("Shot", "Idle", 0.2f, {notAiming}))
        .Transition(Go("Hold", "Idle", {notAiming}, 0.2f))
        .Transition(
            Go(AnimatorController::kAnyState, "Jump", {{"Jump", AnimatorConditionMode::If}}))
        .Transition(Go("Jump", "Land", {{"EndFall", AnimatorConditionMode::If}}))
        .Transition(After("Land", "Walk"))
        .Transition(Go(AnimatorController::kAnyState, "WallRunLeft",
                       {{"WallRunLeft", AnimatorConditionMode::If}}, 0.1f))
        .Transition(Go(AnimatorController::kAnyState, "WallRunRight",
                       {{"WallRunRight", AnimatorConditionMode::If}}, 0.1f))
        .Transition(Go("WallRunLeft", "Walk", {{"EndWallRun", AnimatorConditionMode::If}}, 0.1f))
        .Transition(Go("WallRunRight", "Walk", {{"EndWallRun", AnimatorConditionMode::If}}, 0.1f))
        .Transition(
            Go(AnimatorController::kAnyState, "Win", {{"Win", AnimatorConditionMode::If}}, 0.2f))
        .Transition(
            Go(AnimatorController::kAnyState, "Lose", {{"Lose", AnimatorConditionMode::If}}, 0.2f));
    c->defaultState = "Idle";
    return c;
  }();
  return controller;
}

// Runs the cycle Rest, Pull, Release, Rest from a single trigger. Nothing here tells the bow to
// let go: Pull lasts kBowPullClipLength and then releases by itself, so that length has to suit
// the archer's draw.
std::shared_ptr<const AnimatorController> BowAnimatorController() {
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Bow";
    AnimationClip pull = Clip("Pull", kBowPullClipLength, false);
    // The event sits just before the end of the draw, ahead of the switch to Release.
    pull.events.push_back({0.97f, "MaxTension"});
    c->Trigger("Pulling")
        .State("Rest", Clip("Rest", 1.0f, true))
        .State("Pull", pull)
        .State("Release", Clip("Release", 0.12f, false));
    // Blends are zero, so the string snaps from state to state with no mixing. Release also
    // accepts Pulling, so a quick next draw need not wait out its 0.12. During Pull the trigger
    // has no transition to take.
    c->Transition(Go("Rest", "Pull", {{"Pulling", AnimatorConditionMode::If}}, 0.0f))
        .Transition(Go("Release", "Pull", {{"Pulling", AnimatorConditionMode::If}}, 0.0f))
        .Transition(After("Pull", "Release", 0.0f))
        .Transition(After("Release", "Rest", 0.0f));
    c->defaultState = "Rest";
    return c;
  }();
  return controller;
}

// The lambda captures `arrow` by value, so the prefab stays usable after the caller's own object
// is gone.
platform::Prefab ArcherPrefab(const platform::Prefab& arrow) {
  return platform::Prefab{"Archer", [arrow](World& world) { return BuildArcher(world, arrow); }};
}

// The common arrow is fetched on the first call, not during static initialisation, so this does
// not depend on the order in which source files are initialised.
const platform::Prefab& ArcherPrefab() {
  static const platform::Prefab prefab = ArcherPrefab(CommonArrowPrefab());
  return prefab;
}

}  // namespace content
