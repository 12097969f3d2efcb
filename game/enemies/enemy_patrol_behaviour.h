#pragma once
// Walks an enemy along its patrol path until its wave fights: from point to point, standing
// where a point says (turned toward the archer if it says so), without braking between
// points. The enemy's aggro ends it.

#include "game/enemies/patrol_path.h"
#include "platform/animation/animator.h"
#include "platform/core/ref.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/scene/component.h"

class EnemyPatrolBehaviour : public platform::Component, public platform::IAnimatorMoveHandler {
 public:
  void SetPatrolPath(PatrolPath* path) { _patrolPath = path; }
  PatrolPath* GetPatrolPath() const { return _patrolPath.get(); }
  bool IsPatrolling() const { return static_cast<bool>(_patrol); }

  void StartPatrol();
  void EndPatrol();
  void GotoNextPoint();
  // The walk's horizontal motion from the animation, its height from the agent; runs when
  // the animator sits on this object and produces root motion.
  void OnAnimatorMove() override;

 protected:
  void Awake() override;

 private:
  platform::Routine Patrol();
  platform::Routine LookAtPlayer();
  void SetMovement(int value);
  void SetFlatForward(platform::Vector3 forward);

  platform::Ref<PatrolPath> _patrolPath;
  platform::Ref<platform::NavMeshAgent> _agent;
  platform::RoutineHandle _patrol;
  platform::Ref<platform::Animator> _animator;
  platform::RoutineHandle _look;
};
