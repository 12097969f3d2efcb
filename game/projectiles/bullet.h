#pragma once
// An enemy projectile: launched by one impulse at a point the shooter picked, it only
// delivers the shooter's decision. Aimed to miss, it goes back to its pool after
// `_existTime`; aimed to hit, it hurts the player once it is within 0.5 of the point, or at
// its closest approach when it passes the point without a frame that near (too fast,
// bent by gravity, knocked aside), so no copy is ever lost to its pool.

#include "game/pools/pool_type.h"
#include "game/projectiles/bullet_type.h"
#include "platform/scene/component.h"

namespace platform {
class RigidBody;
}

class Bullet : public platform::Component {
 public:
  struct Settings {
    BulletType bulletType = BulletType::Bullet;
    float speed = 30.0f;
    int damage = 1;
    float existTime = 1.3f;
    platform::Vector3 fxScale{1.0f};
  };
  // Within this distance of its target a projectile aimed to hit delivers the hit.
  static constexpr float kHitDistance = 0.5f;

  Bullet() = default;
  explicit Bullet(const Settings& settings);

  void StartFly(const platform::Vector3& targetPosition, bool isHit, float scale);
  void EndFly();

  BulletType GetBulletType() const { return _bulletType; }
  PoolType HomePool() const;
  float Speed() const { return _speed; }
  int Damage() const { return _damage; }
  float ExistTime() const { return _existTime; }
  const platform::Vector3& FxScale() const { return _fxScale; }
  bool FlyEnded() const { return _flyEnded; }
  // The flash shown by the latest shot (null for arrows, or once it went back to its pool).
  platform::GameObject* LastFlash() const { return _lastFlash.get(); }

 protected:
  void Awake() override;
  platform::Routine WaitFly();
  platform::Routine FlyToPlayer(platform::Vector3 targetPosition);

 private:
  void ShowMuzzleFlash(float scale);
  void DeliverHit();

  BulletType _bulletType = BulletType::Bullet;
  float _speed = 30.0f;
  int _damage = 1;
  // Where the flight started: the side a hit on the archer shows it came from.
  platform::Vector3 _firedFrom{0.0f};
  float _existTime = 1.3f;
  platform::Vector3 _fxScale{1.0f};
  platform::Ref<platform::RigidBody> _rb;
  bool _flyEnded = false;
  platform::RoutineHandle _waitFlyEnd;
  // The running hit test, stopped when a copy still in the air is launched again.
  platform::RoutineHandle _flyToPlayer;
  platform::Ref<platform::GameObject> _lastFlash;
};
