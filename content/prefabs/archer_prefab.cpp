#include "content/prefabs/archer_prefab.h"

#include "game/core/constants.h"
#include "game/player/agent_link_mover.h"
#include "game/player/nav_mesh_player.h"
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
using platform::Vector3;

AnimationClip Clip(const char* name, float length, bool loop) {
  AnimationClip clip;
  clip.name = name;
  clip.length = length;
  clip.loop = loop;
  return clip;
}

AnimatorTransition Go(const char* from, const char* to, std::vector<AnimatorCondition> when,
                      float blend = 0.1f) {
  AnimatorTransition t;
  t.from = from;
  t.to = to;
  t.conditions = std::move(when);
  t.duration = blend;
  return t;
}

AnimatorTransition After(const char* from, const char* to, float blend = 0.1f) {
  AnimatorTransition t;
  t.from = from;
  t.to = to;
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

platform::GameObject* BuildArcher(platform::World& world) {
  using platform::Color;
  using platform::Material;

  platform::GameObject* root = world.CreateGameObject("Archer");
  root->SetTag(Vantorel::Utils::Tags::Player);
  auto* player = root->AddComponent<NavMeshPlayer>();
  auto* shoot = root->AddComponent<PlayerShoot>();
  AddWalking(*root);

  platform::GameObject* body = world.CreateGameObject("Body", &root->transform());

  platform::GameObject* model = world.CreateGameObject("Model", &body->transform());
  model->transform().SetLocalPosition(Vector3(0.0f, 0.9f, 0.0f));
  auto* renderer = model->AddComponent<platform::SkinnedMeshRenderer>(
      platform::PrimitiveShape::Capsule, Vector3(0.5f, 1.8f, 0.5f),
      Material::Create("Archer", Color(0.22f, 0.42f, 0.75f, 1.0f)));
  auto* animator = model->AddComponent<platform::Animator>(ArcherAnimatorController());

  platform::GameObject* bow = world.CreateGameObject("Bow", &body->transform());
  bow->transform().SetLocalPosition(Vector3(0.35f, 1.3f, 0.3f));
  bow->AddComponent<platform::MeshRenderer>(platform::PrimitiveShape::Box,
                                            Vector3(0.05f, 1.2f, 0.08f),
                                            Material::Create("Bow", Color(0.45f, 0.28f, 0.12f)));
  shoot->SetBow(bow);

  platform::GameObject* hitPoint = world.CreateGameObject("HitPoint", &root->transform());
  hitPoint->transform().SetLocalPosition(Vector3(0.0f, 1.4f, 0.0f));

  platform::GameObject* missRoot = world.CreateGameObject("MissPoints", &root->transform());
  // Around the archer, close enough to whizz past, far enough never to touch it.
  const Vector3 missOffsets[] = {
      {-1.2f, 1.6f, 0.4f}, {1.2f, 1.5f, 0.4f}, {-0.8f, 2.6f, -0.5f}, {0.9f, 0.3f, -0.6f}};
  std::vector<platform::GameObject*> missPoints;
  for (size_t i = 0; i < std::size(missOffsets); ++i) {
    platform::GameObject* point =
        world.CreateGameObject("MissPoint " + std::to_string(i), &missRoot->transform());
    point->transform().SetLocalPosition(missOffsets[i]);
    missPoints.push_back(point);
  }

  Player::SceneReferences refs;
  refs.animator = animator;
  refs.playerBody = body;
  refs.hitPoint = hitPoint;
  refs.missPoints = missPoints;
  refs.playerModel = renderer;
  player->SetSceneReferences(refs);
  return root;
}

}  // namespace

std::shared_ptr<const AnimatorController> ArcherAnimatorController() {
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Archer";
    c->Trigger("Win")
        .Trigger("Lose")
        .Trigger("Jump")
        .Trigger("EndFall")
        .Trigger("Shoot")
        .Trigger("ShootPrepare")
        .Bool("Walk")
        .Bool("ShootState")
        .State("Idle", Clip("Idle", 2.0f, true))
        .State("Walk", Clip("Walk", 1.0f, true))
        .State("ShootPrepare", Clip("ShootPrepare", 0.4f, false))
        .State("ShootIdle", Clip("ShootIdle", 1.0f, true))
        .State("Shoot", Clip("Shoot", 0.3f, false))
        .State("Jump", Clip("Jump", 0.6f, true))
        .State("Land", Clip("Land", 0.3f, false))
        .State("Win", Clip("Win", 2.0f, true))
        .State("Lose", Clip("Lose", 2.0f, false));
    c->Transition(Go("Idle", "Walk", {{"Walk", AnimatorConditionMode::If}}))
        .Transition(Go("Walk", "Idle", {{"Walk", AnimatorConditionMode::IfNot}}))
        .Transition(Go("Idle", "ShootPrepare", {{"ShootPrepare", AnimatorConditionMode::If}}))
        .Transition(After("ShootPrepare", "ShootIdle"))
        .Transition(Go("ShootIdle", "Shoot", {{"Shoot", AnimatorConditionMode::If}}))
        .Transition(After("Shoot", "ShootIdle"))
        .Transition(Go("ShootIdle", "Idle", {{"ShootState", AnimatorConditionMode::IfNot}}, 0.2f))
        .Transition(
            Go(AnimatorController::kAnyState, "Jump", {{"Jump", AnimatorConditionMode::If}}))
        .Transition(Go("Jump", "Land", {{"EndFall", AnimatorConditionMode::If}}))
        .Transition(After("Land", "Walk"))
        .Transition(
            Go(AnimatorController::kAnyState, "Win", {{"Win", AnimatorConditionMode::If}}, 0.2f))
        .Transition(
            Go(AnimatorController::kAnyState, "Lose", {{"Lose", AnimatorConditionMode::If}}, 0.2f));
    c->defaultState = "Idle";
    return c;
  }();
  return controller;
}

const platform::Prefab& ArcherPrefab() {
  static const platform::Prefab prefab{"Archer", BuildArcher};
  return prefab;
}

}  // namespace content
