#pragma once
// Dynamite: any hit (arrow, blast, freeze, flames) sets it off once. Its blast damages
// everything around but its own collider, other dynamite included, so explosions chain
// inside one frame; the dynamite disappears at the end of that frame.

#include "game/core/i_damagable.h"
#include "game/core/i_freeze.h"
#include "game/pools/interaction_objects.h"
#include "platform/scene/prefab.h"

class Dynamite : public InteractionObjects, public IDamagable, public IFreeze {
 public:
  Dynamite() = default;
  Dynamite(platform::Prefab explose, int damage = 5, float radius = 5.0f)
      : _explose(std::move(explose)), _damage(damage), _radius(radius) {}

  int BlastDamage() const { return _damage; }
  float BlastRadius() const { return _radius; }
  bool Explosed() const { return _explosed; }

  void GetDamage(int damage, bool byArrow) override;
  void Freeze(float time, bool byArrow) override;
  void Explose();
  void Dead();

 private:
  platform::Prefab _explose;
  int _damage = 5;
  float _radius = 5.0f;
  bool _explosed = false;
};
