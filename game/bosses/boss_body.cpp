/*
 * Feeds lost parts, burns and freezes into one counter: they all end in GetDamage, which drops
 * hits while _invulnerability is set and otherwise picks the stage from hitCount. Awake chooses
 * the shooting animation used with the shield, and LoseShield switches to the other one.
 */
#include "game/bosses/boss_body.h"

#include "game/enemies/enemy.h"
#include "game/enemies/enemy_shoot.h"
#include "platform/animation/animator.h"
#include "platform/physics/force_mode.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/renderer.h"

void BossBody::SetPieces(platform::RigidBody* shield, platform::RigidBody* helmet) {
  _shield = shield;
  _helmet = helmet;
}

void BossBody::Awake() {
  EnemyBody::Awake();
  _gun = GetComponent<EnemyShoot>();
  // It fires the other way while it carries its shield.
  if (EnemyShoot* gun = Gun()) gun->SetShootAnimHash(gun->ShootAnimHash2);
}

EnemyShoot* BossBody::Gun() const {
  return _gun.get();
}

void BossBody::GetDamage() {
  if (_invulnerability) return;
  // The death bursts match the boss's size.
  _particleScale = transform().localScale().x;
  // Set before the stage runs, so a call that comes back into GetDamage from there is not counted.
  _invulnerability = true;
  // n is the count before this hit: 0 costs the shield, 1 the helmet, 2 the life, and from 3 on no
  // stage follows.
  const int n = hitCount++;
  switch (n) {
    case 0:
      ShowHit();
      LoseShield();
      break;
    case 1:
      ShowHit();
      LoseHelmet();
      break;
    case 2:
      if (::Enemy* enemy = Enemy()) enemy->Dead();
      DeadDemonstration();
      break;
    default:
      break;
  }
  if (gameObject().activeInHierarchy()) StartRoutine(ReturnVulnerability());
}

platform::Routine BossBody::ReturnVulnerability() {
  co_await platform::WaitForSeconds(kInvulnerabilityTime);
  _invulnerability = false;
}

void BossBody::ThrowOff(platform::RigidBody* piece) {
  // The piece leaves the hierarchy before physics takes over, so it no longer follows the boss.
  piece->transform().SetParent(nullptr, true);
  piece->SetUseGravity(true);
  // Has to come before the force, since a kinematic body does not react to forces.
  piece->SetKinematic(false);
  piece->AddExplosionForce(_force, transform().position(), _radius, 0.0f,
                           platform::ForceMode::Force);
}

void BossBody::LoseShield() {
  if (platform::RigidBody* shield = _shield.get()) ThrowOff(shield);
  if (EnemyShoot* gun = Gun()) gun->SetShootAnimHash(gun->ShootAnimHash1);
}

void BossBody::LoseHelmet() {
  if (platform::RigidBody* helmet = _helmet.get()) ThrowOff(helmet);
}

void BossBody::DoAtHit() {
  if (EnemyShoot* gun = Gun()) gun->StopShoot();
}

void BossBody::DoAfterHit() {
  if (EnemyShoot* gun = Gun()) gun->StartShoot();
}

void BossBody::LosePart(EnemyPartType /*enemyPartType*/) {
  GetDamage();
}

void BossBody::Burn(float /*time*/) {
  GetDamage();
}

void BossBody::Freeze(float time) {
  _freeze = true;
  _material = _freezeMaterial;
  ShowMaterial(_renderers, _freezeMaterial);
  ::Enemy* enemy = Enemy();
  if (platform::Animator* animator = enemy ? enemy->Animator() : nullptr)
    animator->SetEnabled(false);
  // The freeze takes hold even inside the invulnerable window; only the count is then left alone.
  GetDamage();
  // Each freeze ends on its own; the first to end thaws the boss.
  if (gameObject().activeInHierarchy()) _freezeCor = StartRoutine(FreezeOff(time));
}

platform::Routine BossBody::FreezeOff(float time) {
  co_await platform::WaitForSeconds(time);
  _freeze = false;
  ::Enemy* enemy = Enemy();
  if (platform::Animator* animator = enemy ? enemy->Animator() : nullptr)
    animator->SetEnabled(true);
  _material = _normalMaterial;
  ShowMaterial(_renderers, _normalMaterial);
}
