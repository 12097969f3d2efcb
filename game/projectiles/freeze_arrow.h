#pragma once
// An arrow that freezes what it strikes and everything around the impact. It wounds
// nothing, except on a head shot: the head hit lands a frame later, once the enemy has
// frozen, and shatters it.

#include "game/projectiles/arrow.h"
#include "platform/scene/prefab.h"

class FreezeArrow : public Arrow {
 public:
  FreezeArrow() = default;
  FreezeArrow(const Settings& settings, platform::Prefab freezeExplose, float burstRadius,
              float freeze = 3.0f)
      : Arrow(settings),
        freezeTime(freeze),
        _radius(burstRadius),
        _freezeExplose(std::move(freezeExplose)) {}

  float FreezeTime() const { return freezeTime; }
  float Radius() const { return _radius; }

 protected:
  void GiveDamage(IDamagable* damagable, bool enemy, bool headshot) override;
  void GetCollision(const platform::Contact& other) override;
  platform::Routine GiveDamageToHead(platform::Ref<platform::Component> damagable);

  float freezeTime = 3.0f;
  float _radius = 3.0f;
  platform::Prefab _freezeExplose;
};
