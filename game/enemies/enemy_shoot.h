#pragma once
// Makes an ordinary enemy fire at the archer once it has taken its fight position: sets
// the shooting trigger at a fixed rhythm, and when the clip reaches its shot frame sends
// a pooled projectile that was decided in advance to hit or to miss. Misses are rationed:
// after `_maxMissCount` misses in a row the next shot hits.

#include "game/enemies/weapon.h"
#include "game/projectiles/bullet_type.h"
#include "platform/animation/animator.h"
#include "platform/events/event.h"
#include "platform/scene/component.h"

class Aggressor;
class Enemy;

class EnemyShoot : public platform::Component {
 public:
  struct Settings {
    BulletType bulletType = BulletType::Bullet;
    float hitChance = 0.1f;
    int maxMissCount = 5;
    platform::GameObject* bulletSpawn = nullptr;
    float reloadTime = 1.0f;
    Weapon* weapon = nullptr;
  };
  void SetSettings(const Settings& settings);

  // Raised each time a shot is aimed to hit.
  platform::Event<> OnBestShoot;
  int ShootAnimHash = platform::Animator::StringToHash("Shoot");
  const int ShootAnimHash1 = platform::Animator::StringToHash("Shoot");
  const int ShootAnimHash2 = platform::Animator::StringToHash("ShootOther");
  void SetShootAnimHash(int hash) { ShootAnimHash = hash; }

  void StartShoot();
  void StopShoot();
  void StopShoot(Aggressor* aggressor);
  void PrepareShoot();
  void Shoot();
  void ResetMissCount() { _missCount = 0; }

  bool ShootStarted() const { return _shootStarted; }
  int MissCount() const { return _missCount; }
  BulletType GetBulletType() const { return _bulletType; }
  float HitChance() const { return _hitChance; }
  int MaxMissCount() const { return _maxMissCount; }
  float ReloadTime() const { return reloadTime; }
  platform::GameObject* BulletSpawn() const { return _bulletSpawn.get(); }
  Weapon* GetWeapon() const { return _weapon.get(); }
  platform::GameObject* Hand() const { return _hand.get(); }

 protected:
  void Awake() override;
  void Start() override;
  platform::Routine ShootLoop();

 private:
  BulletType _bulletType = BulletType::Bullet;
  float _hitChance = 0.1f;
  int _maxMissCount = 5;
  platform::Ref<platform::GameObject> _bulletSpawn;
  float reloadTime = 1.0f;
  platform::RoutineHandle _shootLoop;
  platform::Ref<Enemy> _enemy;
  bool _shootStarted = false;
  int _missCount = 0;
  platform::Ref<Weapon> _weapon;
  platform::Ref<platform::GameObject> _hand;
};
