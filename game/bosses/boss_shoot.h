#pragma once
// The car boss's cannon: the turret turns toward the last point it fired at, and while the
// fight lasts it sets the shooting trigger at a fixed rhythm; the bullet leaves at the
// clip's shot frame, decided in advance to hit or to miss (misses are rationed). It stops
// for good when the car or the archer dies, or when the turret is gone.

#include "platform/animation/animator.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"

class Aggressor;
class EnemyAnimationCallback;

class BossShoot : public platform::Component {
 public:
  struct Settings {
    float hitChance = 0.1f;
    int maxMissCount = 5;
    platform::GameObject* bulletSpawn = nullptr;
    float reloadTime = 3.0f;
    platform::GameObject* cannon = nullptr;
    EnemyAnimationCallback* animationCallback = nullptr;
    platform::Animator* animator = nullptr;
  };
  void SetSettings(const Settings& settings);

  static constexpr int kShootHash = platform::Animator::StringToHash("Shoot");

  bool ShootStarted() const { return _shootStarted; }
  bool Shooting() const { return static_cast<bool>(_shootLoop); }
  int MissCount() const { return _missCount; }
  const platform::Vector3& TargetPos() const { return targetPos; }
  platform::GameObject* Cannon() const { return _cannon.get(); }

  void StartShoot();
  void StopShoot();
  void StopShoot(Aggressor* aggressor);
  void PrepareShoot();
  void Shoot();

 protected:
  void Awake() override;
  void Start() override;
  platform::Routine ShootLoop();
  platform::Routine LookAtTargetPos();

 private:
  float _hitChance = 0.1f;
  int _maxMissCount = 5;
  platform::Ref<platform::GameObject> _bulletSpawn;
  float reloadTime = 3.0f;
  platform::Ref<Aggressor> _aggressor;
  platform::RoutineHandle _shootLoop;
  bool _shootStarted = false;
  int _missCount = 0;
  platform::Ref<platform::GameObject> _cannon;
  platform::Ref<EnemyAnimationCallback> _enemyAnimationCallback;
  platform::Ref<platform::Animator> _animator;
  platform::Vector3 targetPos{0.0f};
};
