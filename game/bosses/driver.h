#pragma once
// The car boss's driver: a body of six parts that flashes with the car's hits, freezes
// over when the car is frozen and bursts when the car is destroyed.

#include "game/enemies/enemy_body_base.h"

#include "platform/animation/animator.h"

class Driver : public EnemyBodyBase {
 public:
  void SetAnimator(platform::Animator* animator) { _animator = animator; }
  platform::Animator* Animator() const { return _animator.get(); }

  void GetHit();
  void Dead();
  void Freeze(float time);

 protected:
  platform::Routine FreezeOff(float time);

 private:
  platform::Ref<platform::Animator> _animator;
};
