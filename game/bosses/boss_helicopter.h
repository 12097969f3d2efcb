#pragma once
// The helicopter boss. When the fight starts it spins up, climbs to its hover point and
// turns its left side to the archer so the left passenger fights; that one's death turns
// the right side over, and the right one's death turns it back to face the archer, when it
// becomes vulnerable and opens fire itself. Three counted hits (half a second apart at the
// least) swap in the damaged model, light the smoke and let it fall; below the set height
// it explodes and is gone.

#include "game/bosses/boss.h"
#include "game/bosses/vehicle_wreck.h"
#include "platform/math/math.h"
#include "platform/scene/prefab.h"

#include "game/bosses/helicopter_blades.h"
#include "game/bosses/helicopter_shoot.h"
#include "game/enemies/enemy.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_system.h"

class BossHelicopter : public Boss {
 public:
  struct SceneReferences {
    platform::GameObject* flyPosition = nullptr;
    platform::GameObject* destroyPosition = nullptr;
    float flySpeed = 1.0f;
    float speedRotate = 1.0f;
    platform::Prefab explose;
    int damage = 5;
    float radius = 5.0f;
    float timeBeforeSmoke = 0.5f;
    platform::ParticleSystem* smoke = nullptr;
    HelicopterShoot* helicopterShoot = nullptr;
    HelicopterBlades* blades = nullptr;
    HelicopterBlades* miniBlades = nullptr;
    platform::GameObject* helicopter = nullptr;
    Enemy* leftPassanger = nullptr;
    Enemy* rightPassanger = nullptr;
    platform::GameObject* normalModel = nullptr;
    platform::GameObject* destroyModel = nullptr;
  };
  void SetSceneReferences(const SceneReferences& refs);

  int HitCount() const { return hitCount; }
  bool Invulnerable() const { return _wreck.invulnerable; }
  bool Explosed() const { return _explosed; }
  bool Falling() const { return _falling; }
  platform::GameObject* Body() const { return _helicopter.get(); }
  platform::GameObject* FlyPosition() const { return _flyPosition.get(); }
  platform::GameObject* DestroyPosition() const { return _destroyPosition.get(); }
  Enemy* LeftPassanger() const { return _leftPassanger.get(); }
  Enemy* RightPassanger() const { return _rightPassanger.get(); }
  HelicopterShoot* Gun() const { return _helicopterShoot.get(); }
  platform::ParticleSystem* Smoke() const { return _wreck.Smoke(); }
  platform::GameObject* NormalModel() const { return _wreck.NormalModel(); }
  platform::GameObject* DestroyModel() const { return _wreck.DestroyModel(); }
  const platform::Vector3& TargetPosition() const { return _targetPosition; }
  const platform::Vector3& RightPosition() const { return rightPosition; }
  const platform::Vector3& LeftPosition() const { return leftPosition; }
  const platform::Vector3& ForwardPosition() const { return forwardPosition; }

  void StartAggro() override;
  void Dead() override;
  void DeadFinish() override;
  using Boss::GetDamage;
  void GetDamage(int damage, bool byArrow) override;
  void Freeze(float time, bool byArrow) override;

  void Fall();
  void ChangeModel() { _wreck.ChangeModel(); }
  void LeftPassangerDied(Aggressor* aggressor);
  void RightPassangerDied(Aggressor* aggressor);

  static constexpr float kInvulnerabilityTime = VehicleWreck::kInvulnerabilityTime;

 protected:
  platform::Routine FlyUp();
  platform::Routine RotateToDirection(float sign);
  platform::Routine Wiggle();
  platform::Routine WigglePosition(platform::Vector3 start);
  platform::Routine ChangeModelWait(float time) { return _wreck.ChangeModelWait(time); }
  platform::Routine StartSmoke() { return _wreck.StartSmoke(); }
  platform::Routine ReturnVulnerability() { return _wreck.ReturnVulnerability(); }
  platform::Routine CheckPosition();

 private:
  void TurnTo(float sign);

  float _wiggleSpeed = 0.3f;
  float minAmplitude = 0.3f;
  float maxAmplitude = 1.0f;
  platform::Ref<platform::GameObject> _flyPosition;
  platform::Ref<platform::GameObject> _destroyPosition;
  float _flySpeed = 1.0f;
  float _speedRotate = 1.0f;
  platform::Prefab _explose;
  int _damage = 5;
  float _radius = 5.0f;
  bool _explosed = false;
  VehicleWreck _wreck;
  platform::RoutineHandle _smokeCor;
  platform::Ref<HelicopterShoot> _helicopterShoot;
  platform::Ref<HelicopterBlades> _blades;
  platform::Ref<HelicopterBlades> _miniBlades;
  platform::Ref<platform::GameObject> _helicopter;
  platform::Ref<Enemy> _leftPassanger;
  platform::Ref<Enemy> _rightPassanger;
  platform::Vector3 rightPosition{0.0f};
  platform::Vector3 leftPosition{0.0f};
  platform::Vector3 forwardPosition{0.0f};
  platform::Ref<platform::RigidBody> _rb;
  platform::RoutineHandle _rotationCor;
  int hitCount = 0;
  bool _falling = false;
  platform::Vector3 _targetPosition{0.0f};
};
