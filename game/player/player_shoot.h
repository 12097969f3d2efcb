#pragma once
// The archer's bow. It follows the camera's aiming cycle: at the start of an aim it nocks a
// copy of the current arrow template, plays the draw and turns the body to the aimed point;
// at the release it plays the shot and, one physics step later, launches the arrow along
// the camera's aim; when the arrow's flight is over it sends the camera back, and when the
// camera is back it returns the body to rest. An arrow box can swap the arrow template.

#include "platform/animation/animator.h"
#include "platform/scene/prefab.h"
#include "platform/scene/world.h"

class Arrow;
class BowAnimationCallback;
class CameraSystem;
class Player;
class PlayerAnimationCallback;

class PlayerShoot : public platform::Component {
 public:
  // The archer template's own objects, set before creation.
  struct SceneReferences {
    platform::GameObject* playerModel = nullptr;
    platform::Prefab commonArrow;
    // The nocking point; nocked arrows are made as its children.
    platform::GameObject* bulletSpawn = nullptr;
    PlayerAnimationCallback* playerAnimationCallback = nullptr;
    BowAnimationCallback* bowAnimationCallback = nullptr;
    // The bow's animator; its object is the bow.
    platform::Animator* bow = nullptr;
  };
  void SetSceneReferences(const SceneReferences& refs);
  // The level's aiming camera. Set before creation, or later (then the camera's part of
  // the creation step runs at once).
  void SetCameraController(CameraSystem* cameraController);

  // Subscribed to the camera's and the relays' events.
  void ShootPrepare();
  void TryShoot();
  void EndShaking();
  void StartPulling();
  void StopBowAnim();
  void ArrowReachedTarget(bool headshot, bool explodeReward);

  // The aimed point: what the camera looks at within 35 units, or 35 units ahead.
  platform::Vector3 GetTargetPosition() const;
  void StartShootAnimation();

  // Deactivates the bow.
  void HideWeapon();
  // The next nocked arrow is a copy of `arrow` (an arrow box hands over its special arrow).
  void GiveArrow(const platform::Prefab& arrow) { bullet = arrow; }
  const platform::Prefab& CurrentArrow() const { return bullet; }
  const platform::Prefab& CommonArrow() const { return _commonArrow; }

  platform::GameObject* Bow() const;
  platform::Animator* BowAnimator() const { return _bow.get(); }
  platform::GameObject* BulletSpawn() const { return bulletSpawn.get(); }
  CameraSystem* CameraController() const;
  // The arrow on the string or in flight (null once its flight is over).
  Arrow* FiredArrow() const;
  bool IsShot() const { return isShot; }

  static constexpr float kAimDistance = 35.0f;

 protected:
  void Awake() override;
  platform::Routine ShootAfterOneFixedUpdate();

 private:
  void BindCamera();
  platform::Animator* ArcherAnimator() const;

  platform::Ref<platform::GameObject> _playerModel;
  platform::Ref<Player> _player;
  platform::Prefab _commonArrow;
  platform::Prefab bullet;
  platform::Ref<platform::GameObject> bulletSpawn;
  platform::Ref<platform::GameObject> _cameraTransform;
  platform::Ref<CameraSystem> _cameraController;
  platform::Ref<Arrow> _firedArrow;
  platform::Ref<PlayerAnimationCallback> _playerAnimationCallback;
  platform::Ref<BowAnimationCallback> _bowAnimationCallback;
  platform::Ref<platform::Animator> _bow;
  bool isShot = false;
  bool _cameraBound = false;
};
