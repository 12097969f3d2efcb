#pragma once
// The player's arrow: a copy is nocked on the bow, launched by one impulse toward the aimed
// point, and its first contact decides the hit. It reports the end of its flight once
// through OnEndFly and then removes itself.
//
// While it rests on the bow its collider is off and its body is held (kinematic), so it
// follows the bow and touches nothing; StartFly lets it go. The first child is the
// in-flight look (it is hidden at impact); trails under it start drawing at launch.

#include "game/enemies/enemy_part.h"
#include "platform/events/event.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/component.h"

class IDamagable;

class Arrow : public platform::Component {
 public:
  // Per-template values.
  struct Settings {
    float lifeTime = 1.3f;
    float speed = 30.0f;
    int damage = 1;
  };

  Arrow() = default;
  explicit Arrow(const Settings& settings)
      : _lifeTime(settings.lifeTime), _speed(settings.speed), damage(settings.damage) {}

  // Raised once when the flight ends: (headshot, explodeReward).
  platform::Event<bool, bool> OnEndFly;

  void StartFly(const platform::Vector3& targetPosition);
  void EndFly(bool explodeReward);

  // The nominal reach of the arrow.
  float Distance() const { return _lifeTime * _speed; }
  float LifeTime() const { return _lifeTime; }
  float Speed() const { return _speed; }
  int Damage() const { return damage; }
  bool FlyEnded() const { return _flyEnded; }
  bool Headshot() const { return _headshot; }
  // The enemy part the first contact struck, if any.
  ::EnemyPart* EnemyPart() const { return _enemyPart.get(); }

 protected:
  void Awake() override;
  void OnContactBegin(const platform::Contact& contact) override;

  // Deals the hit: `enemy` when the struck object is an enemy body part, `headshot` when
  // that part is the head.
  virtual void GiveDamage(IDamagable* damagable, bool enemy, bool headshot);
  // After every first contact, after EffectBeforeDie.
  virtual void GetCollision(const platform::Contact& other);
  // After every first contact, before GetCollision.
  virtual void EffectBeforeDie();

  void PlayHitSound(platform::GameObject* struck, bool enemyPart, bool head);
  platform::Routine WaitFly();
  platform::Routine WaitEndFly(float time);

  float _lifeTime = 1.3f;
  float _speed = 30.0f;
  int damage = 1;
  platform::Ref<platform::RigidBody> _rb;
  platform::Ref<platform::Collider> _collider;
  bool _flyEnded = false;
  bool _giveDamage = false;
  platform::RoutineHandle _waitFly;
  bool _headshot = false;
  platform::Ref<::EnemyPart> _enemyPart;
};
