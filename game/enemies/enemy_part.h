#pragma once
// A hit collider of an ordinary enemy: forwards every hit, freeze and burn to its body.
// Damage amounts do not matter; a hit on a part has its whole effect at once.

#include "game/core/i_burn.h"
#include "game/core/i_damagable.h"
#include "game/core/i_freeze.h"
#include "game/enemies/part.h"

class EnemyBody;

class EnemyPart : public Part, public IDamagable, public IFreeze, public IBurn {
 public:
  EnemyPart() = default;
  EnemyPart(EnemyPartType type, EnemyBody* body);

  ::EnemyBody* EnemyBody() const;
  void SetEnemyBody(::EnemyBody* body);

  void GetDamage(int damage, bool byArrow) override;
  void Freeze(float time, bool byArrow) override;
  void Burn(float time) override;
  void Dead();

 private:
  platform::Ref<::EnemyBody> _enemyBody;
};
