/*
 * Handles the archer's hits in two steps: Hit checks the flags, requests the shake and shows the
 * hit material, then a routine waits, restores the normal material and takes the damage off
 * health. When health runs out, Dead reports the loss and stops the routines. Awake must run
 * before the first hit, because it makes both materials that the flash switches between.
 */
#include "game/player/player.h"

#include "game/core/game_loop.h"
#include "game/player/player_shoot.h"
#include "game/services/my_vibration.h"
#include "platform/animation/animator.h"
#include "platform/render/skinned_mesh_renderer.h"

void Player::SetSceneReferences(const SceneReferences& refs) {
  animator = refs.animator;
  _playerBody = refs.playerBody;
  _hitPoint = refs.hitPoint;
  _missPoints.clear();
  for (platform::GameObject* point : refs.missPoints)
    _missPoints.emplace_back(point);
  _playerModel = refs.playerModel;
}

std::vector<platform::GameObject*> Player::MissPoints() const {
  std::vector<platform::GameObject*> points;
  for (const auto& point : _missPoints) {
    if (point) points.push_back(point.get());
  }
  return points;
}

int Player::LiveMissPointCount() const {
  int n = 0;
  for (const auto& point : _missPoints)
    n += point ? 1 : 0;
  return n;
}

platform::Vector3 Player::HitPosition() const {
  const platform::GameObject* hitPoint = _hitPoint.get();
  return (hitPoint ? hitPoint->transform() : transform()).position();
}

// The index counts live points alone, so valid values run from 0 to LiveMissPointCount() - 1. With
// a live, a destroyed and a live point, index 1 skips the middle one and returns the third; an
// index out of range gives null.
platform::GameObject* Player::LiveMissPoint(int index) const {
  for (const auto& point : _missPoints) {
    if (!point) continue;
    if (index-- == 0) return point.get();
  }
  return nullptr;
}

::PlayerShoot* Player::PlayerShoot() const {
  return _playerShoot.get();
}

platform::Animator* Player::Animator() const {
  return animator.get();
}

void Player::Awake() {
  _playerShoot = GetComponent<::PlayerShoot>();
  // The archer's own copy of its material, so tinting never touches other renderers.
  if (platform::SkinnedMeshRenderer* model = _playerModel.get()) {
    normalMat = std::make_shared<platform::Material>(model->material());
    model->SetSharedMaterial(normalMat);
  } else {
    normalMat = std::make_shared<platform::Material>();
  }
  // A separate copy, so the hit colour does not reach normalMat, which has to stay as it was for
  // the flash to end.
  hitMat = std::make_shared<platform::Material>(*normalMat);
  hitMat->SetName(normalMat->name() + " (hit)");
  hitMat->SetColor(_hitColor);
}

void Player::ShowMaterial(const platform::MaterialPtr& material) {
  if (platform::SkinnedMeshRenderer* model = _playerModel.get()) model->SetSharedMaterial(material);
}

void Player::Hit(int damage) {
  if (_isDead || !_canTakeDamage) return;
  NeedShake.Raise();
  ShowMaterial(hitMat);
  StartRoutine(HitContinue(damage));
}

void Player::Hit(int damage, const platform::Vector3& from) {
  // Checked here as well as in the other Hit, so that a refused hit does not raise OnHitFrom.
  if (_isDead || !_canTakeDamage) return;
  OnHitFrom.Raise(from);
  Hit(damage);
}

// Each accepted hit runs its own copy of this routine, so health drops only after hitColorTime.
// With health 5 and two quick hits of 3, the first leaves 2 and the second gives -1, which calls
// Dead.
platform::Routine Player::HitContinue(int damage) {
  co_await platform::WaitForSeconds(hitColorTime);
  ShowMaterial(normalMat);
  health -= damage;
  OnGetDamage.Raise();
  Vantorel::MyVibration::Haptic(Vantorel::MyHapticTypes::Failure);
  if (health <= 0) Dead();
}

void Player::Dead() {
  OnDead.Raise();
  // Brings an overshoot such as -1 back to 0, so Health() does not stay negative.
  health = 0;
  if (GameLoop* loop = GameLoop::Instance()) loop->LoseGame();
  _isDead = true;
  ShowMaterial(normalMat);
  // Also ends the pending hits and any walk.
  StopAllRoutines();
}

// Sets the flag and tells listeners, but leaves the walk animation to StartMoving; StopMoving
// undoes both.
void Player::PrepareForMoving() {
  _isMoving = true;
  OnStartMoving.Raise();
}

void Player::StartMoving() {
  if (platform::Animator* a = animator.get()) a->SetBool("Walk", true);
}

void Player::StopMoving() {
  _isMoving = false;
  if (platform::Animator* a = animator.get()) a->SetBool("Walk", false);
  OnEndMoving.Raise();
}
