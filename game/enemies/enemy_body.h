#pragma once
// The ordinary enemy's body: a body hit kills with the death show, a head or leg hit
// bursts the part and drops the enemy into a ragdoll fall that settles before the show, a
// hand hit drops what the hand held and makes the enemy turn and threaten. A frozen
// enemy shatters at its next hit; a burning one runs to its spot and dies after the burn.

#include "game/enemies/enemy_body_base.h"
#include "game/enemies/enemy_part_type.h"
#include "platform/events/event.h"
#include "platform/physics/rigid_body.h"

class Enemy;
class EnemyShoot;

class EnemyBody : public EnemyBodyBase {
 public:
  // The parts of the body that only the ordinary enemy has.
  struct EnemyReferences {
    platform::RigidBody* checkerFall = nullptr;
    platform::GameObject* fire = nullptr;
    platform::GameObject* runToInFire = nullptr;
    float fireRunSpeed = 3.0f;
  };
  void SetEnemyReferences(const EnemyReferences& refs);

  // Raised when the ragdoll has settled, before the death show.
  platform::Event<> OnFallEnd;

  ::Enemy* Enemy() const;
  platform::RigidBody* CheckerFall() const { return checkerFall.get(); }
  platform::GameObject* Fire() const { return _fire.get(); }
  bool Dying() const { return _dyingStarted; }

  void LoseWeaponInHand(const BodyPart& hand) override;
  void DeadDemonstration() override;
  virtual void LosePart(EnemyPartType enemyPartType);
  virtual void Freeze(float time);
  virtual void Burn(float time);

  void LoseHead();
  void LoseLeftHand();
  void LoseRightHand();
  void LoseLeftLeg();
  void LoseRightLeg();
  void OffBurn();

  // Longest wait for a fall to settle; a body that never comes to rest still gets its show.
  static constexpr float kLongestFall = 8.0f;

 protected:
  void Awake() override;
  void Update() override;
  platform::Routine StartDieWithRagdoll();
  platform::Routine FreezeStart(float time);
  platform::Routine BurnStart(float time);
  platform::Routine BurnOff(float time);

 private:
  void LoseFallingPart(const BodyPart& part);
  void LoseHand(const BodyPart& hand);
  void Shatter();

  platform::Ref<EnemyShoot> _enemyShoot;
  platform::Ref<platform::RigidBody> checkerFall;
  platform::Ref<::Enemy> _enemy;
  platform::RoutineHandle _dying;
  bool _dyingStarted = false;
  platform::RoutineHandle _burnCor;
  platform::RoutineHandle _burning;
  platform::Ref<platform::GameObject> _fire;
  platform::Ref<platform::GameObject> runToInFire;
  float _fireRunSpeed = 3.0f;
};
