#pragma once
// The archer: health and hits (a short flash, a camera shake request and a haptic pulse),
// death and the lose it causes, the moving and aiming flags with their events, and the
// scene points enemies shoot at.

#include <memory>
#include <vector>

#include "game/core/singleton.h"
#include "platform/events/event.h"
#include "platform/render/color.h"
#include "platform/render/material.h"

namespace platform {
class Animator;
class SkinnedMeshRenderer;
}  // namespace platform
class PlayerShoot;

class Player : public Singleton<Player> {
 public:
  // The archer's scene points, set by its template before creation.
  struct SceneReferences {
    platform::Animator* animator = nullptr;
    platform::GameObject* playerBody = nullptr;
    platform::GameObject* hitPoint = nullptr;
    std::vector<platform::GameObject*> missPoints;
    platform::SkinnedMeshRenderer* playerModel = nullptr;
  };
  void SetSceneReferences(const SceneReferences& refs);

  platform::Event<> OnGetDamage;
  platform::Event<> OnDead;
  platform::Event<> OnStartMoving;
  platform::Event<> OnEndMoving;
  platform::Event<> NeedShake;
  // An accepted hit from a shot fired at this point.
  platform::Event<platform::Vector3> OnHitFrom;

  int Health() const { return health; }
  bool IsMoving() const { return _isMoving; }
  bool IsDead() const { return _isDead; }
  bool CanTakeDamage() const { return _canTakeDamage; }
  bool IsAiming() const { return _isAiming; }
  void SetIsAiming(bool aiming) { _isAiming = aiming; }
  platform::GameObject* PlayerBody() const { return _playerBody.get(); }
  std::vector<platform::GameObject*> MissPoints() const;
  // The same points without making a list (asked for at every enemy shot).
  int LiveMissPointCount() const;
  platform::GameObject* LiveMissPoint(int index) const;
  platform::GameObject* HitPoint() const { return _hitPoint.get(); }
  // Where shots that hit the archer go: the hit point, or the archer's own place without one.
  platform::Vector3 HitPosition() const;
  ::PlayerShoot* PlayerShoot() const;
  platform::Animator* Animator() const;
  float TimeLookAtEnemyDie() const { return timeLookAtEnemyDie; }
  float TimeLastEnemy() const { return timeLastEnemy; }
  float HitColorTime() const { return hitColorTime; }
  const platform::MaterialPtr& NormalMaterial() const { return normalMat; }
  const platform::MaterialPtr& HitMaterial() const { return hitMat; }

  void Hit(int damage);
  // The same hit, from a shot fired at `from`: OnHitFrom tells the interface which side
  // it came from.
  void Hit(int damage, const platform::Vector3& from);
  void EnableTakeDamage() { _canTakeDamage = true; }
  void DisableTakeDamage() { _canTakeDamage = false; }
  void PrepareForMoving();
  void StartMoving();
  void StopMoving();
  virtual void JumpAnimation() {}

 protected:
  // The creation step; an archer that walks extends it and runs this first.
  void Awake() override;
  void Dead();
  platform::Routine HitContinue(int damage);

  float timeLastEnemy = 1.0f;
  float timeLookAtEnemyDie = 0.75f;
  int health = 5;
  platform::RoutineHandle walkLoop;
  bool _isMoving = false;
  bool _isDead = false;
  bool _canTakeDamage = true;
  bool _isAiming = false;
  platform::Ref<platform::Animator> animator;
  platform::Ref<platform::GameObject> _playerBody;
  platform::Ref<platform::GameObject> _hitPoint;
  std::vector<platform::Ref<platform::GameObject>> _missPoints;
  platform::Ref<::PlayerShoot> _playerShoot;
  platform::MaterialPtr normalMat;
  platform::MaterialPtr hitMat;
  platform::Ref<platform::SkinnedMeshRenderer> _playerModel;
  platform::Color _hitColor = platform::Color(1.0f, 0.0f, 0.0f, 1.0f);
  float hitColorTime = 0.1f;

 private:
  void ShowMaterial(const platform::MaterialPtr& material);
};
