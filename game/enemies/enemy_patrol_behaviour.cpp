/*
 * Moves an enemy between patrol points and turns it while it walks or stands. StartPatrol sends
 * the agent to the first point and starts the Patrol routine, which checks the distance each
 * frame, waits where the path asks for it and calls GotoNextPoint. Standing disables the agent,
 * and GotoNextPoint enables it again. The movement value in the animator is switched along with
 * it.
 */
#include "game/enemies/enemy_patrol_behaviour.h"

#include "game/enemies/enemy.h"
#include "game/enemies/patrol_path.h"
#include "game/player/player.h"
#include "platform/core/time.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace math = platform::math;
using platform::Vector3;

namespace {
constexpr int kStanding = 0;
constexpr int kWalking = 1;
}  // namespace

void EnemyPatrolBehaviour::Awake() {
  _agent = GetComponent<platform::NavMeshAgent>();
  _animator = GetComponent<platform::Animator>();
  // The enemy template keeps its animator on the model below; the enemy knows it.
  if (!_animator) {
    if (const Enemy* enemy = GetComponent<Enemy>()) _animator = enemy->Animator();
  }
}

void EnemyPatrolBehaviour::SetMovement(int value) {
  if (platform::Animator* a = _animator.get()) a->SetInteger(Enemy::kMovementHash, value);
}

void EnemyPatrolBehaviour::SetFlatForward(Vector3 forward) {
  // The enemy stays upright: only the level part of a heading counts.
  forward.y = 0.0f;
  // A heading straight up or down, such as (0, 5, 0), flattens to zero and has no direction, so
  // the old heading is kept.
  if (math::SqrMagnitude(forward) > 1e-8f) transform().SetForward(forward);
}

void EnemyPatrolBehaviour::StartPatrol() {
  platform::NavMeshAgent* agent = _agent.get();
  PatrolPath* path = _patrolPath.get();
  if (!agent || !path || !path->FirstPatrolPoint()) return;
  agent->SetAutoBraking(false);
  SetMovement(kWalking);
  agent->SetEnabled(true);
  agent->SetDestination(path->FirstPatrolPoint()->transform().position());
  if (_patrol) StopRoutine(_patrol);
  _patrol = StartRoutine(Patrol());
}

void EnemyPatrolBehaviour::EndPatrol() {
  if (_patrol) StopRoutine(_patrol);
  // IsPatrolling reads this handle, so it must be cleared as well as stopped.
  _patrol.Reset();
}

void EnemyPatrolBehaviour::GotoNextPoint() {
  platform::NavMeshAgent* agent = _agent.get();
  PatrolPath* path = _patrolPath.get();
  if (!agent || !path) return;
  agent->SetEnabled(true);
  if (platform::GameObject* next = path->GetNextPatrolPoint())
    agent->SetDestination(next->transform().position());
  SetMovement(kWalking);
}

platform::Routine EnemyPatrolBehaviour::Patrol() {
  for (;;) {
    platform::NavMeshAgent* agent = _agent.get();
    PatrolPath* path = _patrolPath.get();
    if (!agent || !path) co_return;
    // The remaining distance says nothing useful while a path is still being worked out, and could
    // pass for an arrival.
    const bool settled = agent->isOnNavMesh() && !agent->pathPending();
    const Vector3 toSteer = agent->steeringTarget() - transform().position();
    if (settled && agent->remainingDistance() > 3.0f) {
      // At 60 frames a second this turns about 8 percent of the way each frame. The clamp matters
      // for frames longer than 0.2 seconds, which would otherwise overshoot the heading.
      const float k = math::Clamp(platform::Time::deltaTime() * 5.0f, 0.0f, 1.0f);
      SetFlatForward(math::Lerp(transform().forward(), toSteer, k));
    } else if (math::SqrMagnitude(toSteer) > 0.0f) {
      SetFlatForward(toSteer);
    }
    if (settled && agent->remainingDistance() < 0.5f) {
      const float stay = path->GetStayTime();
      // A stay of zero skips the stop, so the enemy walks through the point without its animation
      // changing.
      if (stay != 0.0f) {
        agent->SetEnabled(false);
        SetMovement(kStanding);
        if (path->GetNeedLookAtPlayer()) _look = StartRoutine(LookAtPlayer());
        co_await platform::WaitForSeconds(stay);
        // LookAtPlayer never ends by itself once it has a target, and would fight the walking turn
        // if left running.
        if (_look) StopRoutine(_look);
        _look.Reset();
      }
      GotoNextPoint();
    }
    co_await platform::NextFrame();
  }
}

platform::Routine EnemyPatrolBehaviour::LookAtPlayer() {
  const Player* player = Player::Instance();
  const platform::GameObject* hitPoint = player ? player->HitPoint() : nullptr;
  if (!hitPoint) co_return;
  // Measured once, so the enemy turns to where the archer stood when the stop began.
  Vector3 direction = hitPoint->transform().position() - transform().position();
  direction.y = 0.0f;
  for (;;) {
    const float k = math::Clamp(platform::Time::deltaTime() * 3.0f, 0.0f, 1.0f);
    SetFlatForward(math::Lerp(transform().forward(), direction, k));
    co_await platform::NextFrame();
  }
}

void EnemyPatrolBehaviour::OnAnimatorMove() {
  const platform::Animator* animator = _animator.get();
  const platform::NavMeshAgent* agent = _agent.get();
  // With the animator on a child model its root motion is not applied to this object.
  if (!animator || !agent || &animator->gameObject() != &gameObject()) return;
  const Vector3 root = animator->rootPosition();
  transform().SetPosition(Vector3(root.x, agent->nextPosition().y, root.z));
}
