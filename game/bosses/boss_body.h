#pragma once
// The body of the big armoured enemy. It loses no limbs: it counts hits instead. The first
// knocks its shield off, the second its helmet, the third kills it; after each counted hit
// it ignores everything for half a second. Burning counts as a hit and never sets it alight.

#include "game/enemies/enemy_body.h"

class BossBody : public EnemyBody {
 public:
  // The pieces knocked off by the first two hits (either may be null).
  void SetPieces(platform::RigidBody* shield, platform::RigidBody* helmet);

  int HitCount() const { return hitCount; }
  bool Invulnerable() const { return _invulnerability; }
  platform::RigidBody* Shield() const { return _shield.get(); }
  platform::RigidBody* Helmet() const { return _helmet.get(); }

  // One counted hit (ignored inside the window after the last one).
  void GetDamage();
  void LoseShield();
  void LoseHelmet();

  void DoAtHit() override;
  void DoAfterHit() override;
  void LosePart(EnemyPartType enemyPartType) override;
  void Freeze(float time) override;
  void Burn(float time) override;

  static constexpr float kInvulnerabilityTime = 0.5f;

 protected:
  void Awake() override;
  platform::Routine ReturnVulnerability();
  platform::Routine FreezeOff(float time);

 private:
  void ThrowOff(platform::RigidBody* piece);
  EnemyShoot* Gun() const;

  platform::Ref<platform::RigidBody> _shield;
  platform::Ref<platform::RigidBody> _helmet;
  int hitCount = 0;
  bool _invulnerability = false;
  float _force = 300.0f;
  float _radius = 3.0f;
  platform::Ref<EnemyShoot> _gun;
};
