#pragma once
// The ordinary soldier: stands until its wave fights, then runs over the navmesh to its
// fight position, turns to the archer and announces it (which starts its shooting). Its
// body decides what hits do and calls back into the operations here.

#include <vector>

#include "game/core/i_deadable.h"
#include "game/enemies/aggressor.h"
#include "game/enemies/armor_set_type.h"
#include "game/enemies/enemy_patrol_behaviour.h"
#include "platform/animation/animator.h"
#include "platform/math/math.h"
#include "platform/navigation/nav_mesh_agent.h"

class Armor;
class EnemyAnimationCallback;
class EnemyBody;

class Enemy : public Aggressor, public IDeadable {
 public:
  // The enemy's scene points, set by its template before creation.
  struct SceneReferences {
    platform::GameObject* enemyBody = nullptr;
    platform::NavMeshAgent* agent = nullptr;
    EnemyAnimationCallback* animationCallback = nullptr;
    platform::Animator* animator = nullptr;
    platform::GameObject* fightPosition = nullptr;
    ArmorSetType armorSetType = ArmorSetType::WithoutArmor;
    bool patrol = false;
    bool explodeReward = false;
  };
  void SetSceneReferences(const SceneReferences& refs);

  static constexpr int kMovementHash = platform::Animator::StringToHash("Movement");

  // Raised when the enemy faces the archer after taking its position (or losing a hand).
  platform::Event<> OnTookFightPosition;
  const int ThreatAnimHash = platform::Animator::StringToHash("Threat");
  bool ExplodeReward = false;

  platform::Animator* Animator() const { return _animator.get(); }
  platform::NavMeshAgent* Agent() const { return _agent.get(); }
  bool Patrol() const { return _patrol; }
  EnemyPatrolBehaviour* PatrolBehaviour() const { return patrolBehaviour.get(); }
  ::EnemyAnimationCallback* EnemyAnimationCallback() const;
  // The body scene object that turns toward the run and the archer.
  platform::GameObject* EnemyBody() const { return _enemyBody.get(); }
  ArmorSetType GetArmorSetType() const { return _armorSetType; }
  const platform::Vector3& FightPosition() const { return _fightPosition; }
  const std::vector<platform::Ref<Armor>>& ArmorSet() const { return _armorSet; }

  void StartAggro() override;
  void Dead() override;
  void DeadFinish() override;
  void GetDamage() override;
  virtual void LoseArmorPart();

  void StopRunToFightPosition();
  void StartAttackInFight();
  platform::Routine LookAtPlayer(bool needOffset);
  void Burning() {}
  void Explose() {}
  void EndReact() {}

 protected:
  void Awake() override;
  void Start() override;
  platform::Routine RunToFightPosition();
  void SetMovement(int value);
  // Enables or disables the agent; with no agent does nothing.
  void SetAgentEnabled(bool enabled);

  ArmorSetType _armorSetType = ArmorSetType::WithoutArmor;
  platform::Ref<platform::GameObject> _enemyBody;
  platform::Ref<platform::NavMeshAgent> _agent;
  platform::Ref<::EnemyAnimationCallback> _enemyAnimationCallback;
  platform::Ref<platform::Animator> _animator;
  platform::Ref<platform::GameObject> _fightPositionTransform;
  bool _patrol = false;
  std::vector<platform::Ref<Armor>> _armorSet;
  platform::Vector3 _fightPosition{0.0f};
  platform::Ref<::EnemyBody> _enemyBodyComp;
  platform::RoutineHandle _runToFightPosition;
  platform::Ref<EnemyPatrolBehaviour> patrolBehaviour;
};
