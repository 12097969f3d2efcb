/*
 * Carries a shot from aim to rest, driven by events from the camera and the two animation relays.
 * ShootPrepare nocks an arrow and keeps it in _firedArrow, TryShoot starts the release,
 * ArrowReachedTarget drops the arrow and ends the aim, and EndShaking puts the body back.
 * _firedArrow links these steps: a new arrow is made only while it is empty, and a launch does
 * nothing without it. isShot tells a bow still being drawn from one already released.
 */
#include "game/player/player_shoot.h"

#include "game/camera/camera_system.h"
#include "game/player/bow_animation_callback.h"
#include "game/player/player.h"
#include "game/player/player_animation_callback.h"
#include "game/projectiles/arrow.h"
#include "game/services/my_vibration.h"
#include "platform/audio/sound_emitter.h"
#include "platform/core/debug_log.h"
#include "platform/physics/physics.h"

namespace math = platform::math;
using platform::Animator;
using platform::Vector3;
using Vantorel::MyHapticTypes;
using Vantorel::MyVibration;

namespace {

constexpr int kShoot = Animator::StringToHash("Shoot");
constexpr int kShootPrepare = Animator::StringToHash("ShootPrepare");
constexpr int kShootState = Animator::StringToHash("ShootState");
constexpr const char* kPulling = "Pulling";

}  // namespace

void PlayerShoot::SetSceneReferences(const SceneReferences& refs) {
  _playerModel = refs.playerModel;
  _commonArrow = refs.commonArrow;
  bulletSpawn = refs.bulletSpawn;
  _playerAnimationCallback = refs.playerAnimationCallback;
  _bowAnimationCallback = refs.bowAnimationCallback;
  _bow = refs.bow;
}

// The camera can be replaced until BindCamera has subscribed to one; later calls are refused,
// since the handlers are tied to the first. Before Awake the reference is just stored, and Awake
// does the binding.
void PlayerShoot::SetCameraController(CameraSystem* cameraController) {
  if (_cameraBound) {
    platform::DebugLog::LogWarning("PlayerShoot: the aiming camera is already bound");
    return;
  }
  _cameraController = cameraController;
  if (awake()) BindCamera();
}

void PlayerShoot::Awake() {
  // Must come before BindCamera, which asks the player for the body it moves to the camera's
  // holder.
  _player = GetComponent<Player>();
  BindCamera();
  platform::GameObject* body = _player ? _player->PlayerBody() : nullptr;
  if (_playerModel && body) _playerModel->transform().SetParent(&body->transform(), true);
  if (BowAnimationCallback* relay = _bowAnimationCallback.get())
    relay->OnMaxTension.Subscribe(this, &PlayerShoot::StopBowAnim);
  if (PlayerAnimationCallback* relay = _playerAnimationCallback.get())
    relay->OnStartPulling.Subscribe(this, &PlayerShoot::StartPulling);
  bullet = _commonArrow;
}

void PlayerShoot::BindCamera() {
  CameraSystem* camera = _cameraController.get();
  if (!camera || _cameraBound) return;
  // Set before subscribing, so a further call returns early and no handler is subscribed twice.
  _cameraBound = true;
  _cameraTransform = camera->Camera();
  camera->AimStarted.Subscribe(this, &PlayerShoot::ShootPrepare);
  camera->ShootOpportunity.Subscribe(this, &PlayerShoot::TryShoot);
  camera->AimEnded.Subscribe(this, &PlayerShoot::EndShaking);
  platform::GameObject* body = _player ? _player->PlayerBody() : nullptr;
  platform::GameObject* holder = camera->Holder();
  if (!body || !holder) return;
  // The model keeps its place on the ground while the body moves up to the pivot.
  platform::Transform* model = _playerModel ? &_playerModel->transform() : nullptr;
  // When the camera is bound after Awake, the model already hangs under the body and would be
  // carried along: a body raised by 1.5 would lift it by 1.5 too. It is therefore moved to the
  // body's parent for the move and put back afterwards.
  const bool modelUnderBody = model && model->IsChildOf(body->transform());
  if (modelUnderBody) model->SetParent(body->transform().parent(), true);
  body->transform().SetPosition(holder->transform().position());
  if (modelUnderBody) model->SetParent(&body->transform(), true);
}

platform::Animator* PlayerShoot::ArcherAnimator() const {
  return _player ? _player->Animator() : nullptr;
}

CameraSystem* PlayerShoot::CameraController() const {
  return _cameraController.get();
}

Arrow* PlayerShoot::FiredArrow() const {
  return _firedArrow.get();
}

platform::GameObject* PlayerShoot::Bow() const {
  return _bow ? &_bow->gameObject() : nullptr;
}

void PlayerShoot::ShootPrepare() {
  isShot = false;
  if (Animator* archer = ArcherAnimator()) {
    archer->SetBool(kShootState, true);
    archer->SetTrigger(kShootPrepare);
  }
  // An aim that ended without a launch leaves its arrow in _firedArrow, and the next aim uses it
  // again instead of nocking a second one. A template swapped in meanwhile waits until the next
  // copy is made.
  if (!_firedArrow && bulletSpawn && bullet) {
    if (platform::GameObject* copy = world().Instantiate(bullet, &bulletSpawn->transform())) {
      _firedArrow = copy->GetComponent<Arrow>();
      if (!_firedArrow) {
        platform::DebugLog::LogError("PlayerShoot: the arrow template '" + bullet.name +
                                     "' has no Arrow");
        world().Destroy(copy);
      }
    }
  }
  platform::GameObject* body = _player ? _player->PlayerBody() : nullptr;
  CameraSystem* camera = _cameraController.get();
  if (body && _cameraTransform) {
    const Vector3 look = GetTargetPosition() - _cameraTransform->transform().position();
    // A target at the camera's own position gives no direction to turn to. The limit is on the
    // squared length, so 1e-8 means a distance of 0.0001.
    if (math::SqrMagnitude(look) > 1e-8f) body->transform().SetRotation(math::LookRotation(look));
  }
  // Done after the turn, so the body starts out facing the target and then follows the holder
  // while aiming. EndShaking takes it off again.
  if (body && camera && camera->Holder())
    body->transform().SetParent(&camera->Holder()->transform(), true);
  MyVibration::Haptic(MyHapticTypes::LightImpact);
}

// The ray starts at the camera, not at the bow, so the arrow is sent to what the view is centred
// on. Without a camera the archer's own position and forward direction stand in.
Vector3 PlayerShoot::GetTargetPosition() const {
  if (!_cameraTransform) return transform().position() + transform().forward() * kAimDistance;
  const platform::Transform& cam = _cameraTransform->transform();
  platform::RaycastHit hit;
  if (platform::Physics::Raycast(cam.position(), cam.forward(), hit, kAimDistance,
                                 platform::Physics::kDefaultRaycastLayers))
    return hit.point;
  return cam.position() + cam.forward() * kAimDistance;
}

void PlayerShoot::StartPulling() {
  if (Animator* bow = _bow.get()) bow->SetTrigger(kPulling);
  if (Arrow* arrow = _firedArrow.get())
    platform::SoundEmitter::PlayOn(&arrow->gameObject(), "draw");
}

void PlayerShoot::StopBowAnim() {
  // A tension event that arrives after the release must not switch off the animator, or the bow
  // would stop in the middle of its shot. Before the release, switching it off holds the bow
  // drawn.
  if (isShot) return;
  if (Animator* bow = _bow.get()) bow->SetEnabled(false);
}

void PlayerShoot::TryShoot() {
  StartShootAnimation();
  StartRoutine(ShootAfterOneFixedUpdate());
}

void PlayerShoot::StartShootAnimation() {
  if (Animator* archer = ArcherAnimator()) archer->SetTrigger(kShoot);
}

// The arrow is looked up after the wait because it may be gone by then; in that case nothing is
// launched and isShot stays as it was.
platform::Routine PlayerShoot::ShootAfterOneFixedUpdate() {
  co_await platform::WaitForFixedUpdate{};
  Arrow* arrow = _firedArrow.get();
  if (!arrow) co_return;
  isShot = true;
  if (Animator* bow = _bow.get()) {
    // StopBowAnim may have switched the animator off at full draw. Clearing the pulling trigger
    // keeps a leftover request from drawing the bow again.
    bow->SetEnabled(true);
    bow->ResetTrigger(kPulling);
  }
  arrow->StartFly(GetTargetPosition());
  platform::SoundEmitter::StopOn(&arrow->gameObject(), "draw");
  platform::SoundEmitter::PlayOn(&arrow->gameObject(), "release");
  platform::SoundEmitter::PlayOn(&arrow->gameObject(), "flight");
  arrow->OnEndFly.Subscribe(this, &PlayerShoot::ArrowReachedTarget);
  MyVibration::Haptic(MyHapticTypes::LightImpact);
}

void PlayerShoot::ArrowReachedTarget(bool /*headshot*/, bool /*explodeReward*/) {
  // Cleared before StopAim, so whatever that call sets off already finds the string empty and the
  // next ShootPrepare can nock a new arrow.
  _firedArrow = nullptr;
  if (CameraSystem* camera = _cameraController.get()) camera->StopAim();
}

void PlayerShoot::EndShaking() {
  if (platform::GameObject* body = _player ? _player->PlayerBody() : nullptr) {
    body->transform().SetParent(&transform(), true);
    // Only the heading survives the aim: a body left at pitch 20 and yaw 90 ends at (0, 90, 0),
    // upright but facing the same way.
    const float yaw = body->transform().eulerAngles().y;
    body->transform().SetRotation(math::Euler(0.0f, yaw, 0.0f));
  }
  if (Animator* archer = ArcherAnimator()) archer->SetBool(kShootState, false);
  // An aim given up at full draw never reaches the launch code, so the animator is switched on
  // again here too.
  if (Animator* bow = _bow.get()) bow->SetEnabled(true);
}

void PlayerShoot::HideWeapon() {
  if (platform::GameObject* bow = Bow()) bow->SetActive(false);
}
