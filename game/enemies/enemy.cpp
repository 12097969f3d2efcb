/*
 * Brings an enemy to its fight position, turns it to the player and then raises
 * OnTookFightPosition. StartAggro ends the patrol, sends the agent off and starts
 * RunToFightPosition, which on arrival calls StartAttackInFight; that disables the agent and
 * starts LookAtPlayer, whose end raises the event. The routines run over many frames, so they
 * fetch the body again after each wait and stop if it is gone. Awake must come first, as it sets
 * the fight position, the default body and the armour subscriptions.
 */
#include "game/enemies/enemy.h"

#include "game/enemies/armor.h"
#include "game/enemies/enemy_animation_callback.h"
#include "game/enemies/enemy_body.h"
#include "game/enemies/enemy_patrol_behaviour.h"
#include "game/player/player.h"
#include "platform/core/debug_log.h"
#include "platform/core/time.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace {

using platform::Quaternion;
using platform::Vector3;
namespace math = platform::math;

constexpr int kStanding = 0;
constexpr int kRunning = 2;

Quaternion YawOnly(const Quaternion& q) {
  return math::Euler(0.0f, math::ToEuler(q).y, 0.0f);
}

}  // namespace

void Enemy::SetSceneReferences(const SceneReferences& refs) {
  _enemyBody = refs.enemyBody;
  _agent = refs.agent;
  _enemyAnimationCallback = refs.animationCallback;
  _animator = refs.animator;
  _fightPositionTransform = refs.fightPosition;
  _armorSetType = refs.armorSetType;
  _patrol = refs.patrol;
  ExplodeReward = refs.explodeReward;
}

::EnemyAnimationCallback* Enemy::EnemyAnimationCallback() const {
  return _enemyAnimationCallback.get();
}

void Enemy::Awake() {
  _armorSet.clear();
  for (Armor* armor : GetComponentsInChildren<Armor>())
    _armorSet.emplace_back(armor);
  platform::GameObject* marker = _fightPositionTransform.get();
  // The position is copied once, so moving the marker later has no effect. Without a marker the
  // enemy's own place is its fight position.
  _fightPosition = (marker ? marker->transform() : transform()).position();
  _enemyBodyComp = GetComponent<::EnemyBody>();
  for (const auto& armor : _armorSet) {
    armor->OnGetDamage.Subscribe(this, &Enemy::LoseArmorPart);
    if (::EnemyBody* body = _enemyBodyComp.get())
      armor->OnFreeze.Subscribe(body, &EnemyBody::Freeze);
  }
  if (::EnemyAnimationCallback* callback = _enemyAnimationCallback.get())
    callback->OnEndReacting.Subscribe(this, &Enemy::EndReact);
  if (!_enemyBody) _enemyBody = &gameObject();
}

void Enemy::Start() {
  if (!_patrol) return;
  platform::NavMeshAgent* agent = _agent.get();
  // The patrol is looked up on the agent's object, which need not be the enemy's own.
  patrolBehaviour = agent ? agent->GetComponent<EnemyPatrolBehaviour>() : nullptr;
  if (EnemyPatrolBehaviour* patrol = patrolBehaviour.get()) {
    patrol->StartPatrol();
  } else {
    // An enemy marked to patrol without a patrol stands.
    platform::DebugLog::LogWarning("[Enemy] " + name() + " is marked to patrol but has no patrol");
  }
}

void Enemy::SetMovement(int value) {
  if (platform::Animator* a = _animator.get()) a->SetInteger(kMovementHash, value);
}

void Enemy::SetAgentEnabled(bool enabled) {
  if (platform::NavMeshAgent* agent = _agent.get()) agent->SetEnabled(enabled);
}

void Enemy::StartAggro() {
  Aggressor::StartAggro();
  if (_patrol) {
    if (EnemyPatrolBehaviour* patrol = patrolBehaviour.get()) patrol->EndPatrol();
  }
  platform::NavMeshAgent* agent = _agent.get();
  if (!agent) return;
  agent->SetEnabled(true);
  SetMovement(kRunning);
  if (agent->isActiveAndEnabled()) agent->SetDestination(_fightPosition);
  // A repeated StartAggro replaces the running routine; otherwise two of them would turn the same
  // body.
  StopRunToFightPosition();
  _runToFightPosition = StartRoutine(RunToFightPosition());
}

platform::Routine Enemy::RunToFightPosition() {
  if (_isDead || _isAttacked) co_return;
  for (;;) {
    platform::NavMeshAgent* agent = _agent.get();
    platform::GameObject* body = _enemyBody.get();
    if (!agent || !body) co_return;
    platform::Transform& t = body->transform();
    // The remaining distance counts only once the agent is on the mesh and its path is ready, so a
    // pending path cannot pass for an arrival.
    const bool settled = agent->isOnNavMesh() && !agent->pathPending();
    Vector3 toSteer = agent->steeringTarget() - t.position();
    // The body stays upright: only the level part of the heading counts.
    toSteer.y = 0.0f;
    // Farther than 3 units the body turns gradually: a 0.02 s frame gives a factor of 0.1. The
    // clamp stops a frame longer than 0.2 s from overshooting. Otherwise it faces the steering
    // target at once.
    if (settled && agent->remainingDistance() > 3.0f) {
      Vector3 forward = t.forward();
      forward.y = 0.0f;
      forward =
          math::Lerp(forward, toSteer, math::Clamp(platform::Time::deltaTime() * 5.0f, 0.0f, 1.0f));
      // A vector this short has no usable direction to face.
      if (math::SqrMagnitude(forward) > 1e-8f) t.SetForward(forward);
    } else if (math::SqrMagnitude(toSteer) > 1e-8f) {
      t.SetForward(toSteer);
    }
    if (settled && agent->remainingDistance() < 0.5f) {
      SetMovement(kStanding);
      StartAttackInFight();
      co_return;
    }
    co_await platform::NextFrame();
  }
}

void Enemy::StopRunToFightPosition() {
  if (_runToFightPosition) StopRoutine(_runToFightPosition);
}

void Enemy::StartAttackInFight() {
  if (_isDead) return;
  SetAgentEnabled(false);
  StopRunToFightPosition();
  StartRoutine(LookAtPlayer(false));
}

platform::Routine Enemy::LookAtPlayer(bool /*needOffset*/) {
  if (_isDead) co_return;
  Player* player = Player::Instance();
  platform::GameObject* body = _enemyBody.get();
  if (!player || !body) co_return;
  Vector3 toPlayer = player->transform().position() - body->transform().position();
  if (math::SqrMagnitude(toPlayer) > 1e-8f) {
    const Quaternion target = math::LookRotation(toPlayer, math::kUp);
    const Quaternion yawTarget = YawOnly(target);
    for (;;) {
      body = _enemyBody.get();
      if (!body) co_return;
      platform::Transform& t = body->transform();
      // Each frame covers only a share of the remaining angle, so the turn slows as it nears the
      // target; the 5 degree tolerance ends it.
      if (math::Angle(yawTarget, t.rotation()) <= 5.0f) break;
      const float step = math::Clamp(platform::Time::deltaTime() * 5.0f, 0.0f, 1.0f);
      t.SetRotation(YawOnly(math::Nlerp(t.rotation(), target, step)));
      co_await platform::NextFrame();
    }
  }
  OnTookFightPosition.Raise();
}

// The spot of the hit becomes the fight position, so a later StartAggro sends the agent here and
// not to the marker.
void Enemy::GetDamage() {
  _fightPosition = transform().position();
  _isAttacked = true;
  OnGetDamage.Raise();
}

void Enemy::LoseArmorPart() {
  GetDamage();
}

void Enemy::Dead() {
  Aggressor::Dead();
  SetAgentEnabled(false);
}

void Enemy::DeadFinish() {
  // The pieces are detached before the enemy is deactivated; as its children they would vanish
  // with it instead of dropping.
  for (const auto& armor : _armorSet) {
    if (Armor* piece = armor.get()) piece->Fall();
  }
  gameObject().SetActive(false);
}
