#pragma once
// The player's arrow: a copy is nocked on the bow, launched by one impulse toward the aimed
// point, and its first contact decides the hit. It reports the end of its flight once
// through OnEndFly and then removes itself.

#include "platform/events/event.h"
#include "platform/scene/component.h"

class IDamagable;

class Arrow : public platform::Component {
 public:
  // Raised once when the flight ends: (headshot, explodeReward).
  platform::Event<bool, bool> OnEndFly;

  void StartFly(const platform::Vector3& targetPosition);
  void EndFly(bool explodeReward);

  float Distance() const { return _lifeTime * _speed; }

 protected:
  void Awake() override;
  void OnContactBegin(const platform::Contact& contact) override;

  virtual void GiveDamage(IDamagable* damagable, bool enemy, bool headshot);
  virtual void GetCollision(const platform::Contact& other);
  virtual void EffectBeforeDie();

  platform::Routine WaitFly();

  float _lifeTime = 1.3f;
  float _speed = 30.0f;
  int damage = 1;
  bool _flyEnded = false;
  bool _giveDamage = false;
  bool _headshot = false;
  platform::RoutineHandle _waitFly;
};
