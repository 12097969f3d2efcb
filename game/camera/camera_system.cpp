/*
 * Drives the camera between its two views and turns the pivot under a finger, with each longer
 * action running as a routine that advances once a frame. StartAim and StopAim replace the routine
 * in moveCor, while touches and StopCameraControl replace the one in rotCor, so two moves or two
 * turns do not compete. _state tells the rest of the code where the camera is: it decides whether
 * a lifted finger shoots now or after arrival, and whether a shake starts at once or waits. Awake
 * must run first, since it finds the player and game loop, subscribes to their events and records
 * the start direction.
 */
#include "game/camera/camera_system.h"

#include <algorithm>
#include <cmath>

#include "game/camera/camera_shake.h"
#include "game/core/game_loop.h"
#include "game/core/settings.h"
#include "game/player/player.h"
#include "platform/math/math.h"
#include "platform/scene/world.h"
#include "platform/ui/event_system.h"

namespace math = platform::math;
using platform::Vector3;

namespace {

constexpr float kArrivalDistance = 0.1f;
constexpr float kReleaseShotDelay = 0.7f;
constexpr float kStartDirectionTolerance = 0.1f;  // degrees

// An Euler angle read back in [0, 360) plus a step, brought to (-180, 180].
float SignedAngle(float euler, float step) {
  // fmod keeps the sign of its first argument, so 10 with a step of -20 gives -10 directly, while
  // 350 with a step of 5 gives 355 and then -5. Left at 355, the angle would be clamped to the
  // wrong limit.
  float a = std::fmod(euler + step, 360.0f);
  if (a >= 180.0f) a -= 360.0f;
  return a;
}

}  // namespace

void CameraSystem::SetSceneReferences(const SceneReferences& refs) {
  thirdView = refs.thirdView;
  _camera = refs.camera;
  holder = refs.holder;
}

void CameraSystem::SetSettings(const Settings& s) {
  _shakeDuration = s.shakeDuration;
  _shakeForce = s.shakeForce;
  rotationSensitivityThirdView = s.rotationSensitivityThirdView;
  rotationSensitivityFirstView = s.rotationSensitivityFirstView;
  changeViewSpeed = s.changeViewSpeed;
  percentScreenToAutoMove = s.percentScreenToAutoMove;
  autoMoveSpeed = s.autoMoveSpeed;
  downX = s.downX;
  upX = s.upX;
  leftY = s.leftY;
  rightY = s.rightY;
  // The active value is a product kept ready for the drag, so it must be worked out again whenever
  // a factor changes.
  rotationSensitivity = SensitivityOf(_state);
}

float CameraSystem::SensitivityOf(CameraState state) const {
  const float base =
      state == CameraState::ThirdView ? rotationSensitivityThirdView : rotationSensitivityFirstView;
  return base * _aimSensitivity;
}

void CameraSystem::SetAimSensitivity(float factor) {
  // The leading :: reaches the global Settings; inside this class the plain name means the nested
  // tuning struct.
  _aimSensitivity = ::Settings::UsableAimSensitivity(factor);
  rotationSensitivity = SensitivityOf(_state);
}

Vector3 CameraSystem::startPos() const {
  return thirdView ? thirdView->transform().position() : Vector3(0.0f);
}

Vector3 CameraSystem::StartDirection() const {
  const platform::Transform* parent = holder ? holder->transform().parent() : nullptr;
  return parent ? parent->rotation() * startDirection : startDirection;
}

Vector3 CameraSystem::shootPos() const {
  return holder ? holder->transform().position() : Vector3(0.0f);
}

void CameraSystem::Awake() {
  if (_camera && thirdView) _camera->transform().SetPosition(startPos());
  // Looked up without making one: a scene without an archer or a game loop simply has
  // nobody to stop the camera.
  _player = world().FindObjectOfType<Player>();
  _gameLoop = world().FindObjectOfType<GameLoop>();
  if (Player* player = _player.get())
    player->OnStartMoving.Subscribe(this, &CameraSystem::StopCameraControl);
  if (GameLoop* loop = _gameLoop.get())
    loop->OnEndGame.Subscribe(this, &CameraSystem::StopCameraControlAtFinish);
  if (holder) {
    const platform::Transform* parent = holder->transform().parent();
    const Vector3 forward = holder->transform().forward();
    // The inverse rotation takes the world direction into the parent's frame; StartDirection
    // applies the parent's rotation of the moment to bring it back.
    startDirection = parent ? math::Inverse(parent->rotation()) * forward : forward;
  }
  _state = CameraState::ThirdView;
  _aimSensitivity = ::Settings::AimSensitivity();
  rotationSensitivity = rotationSensitivityThirdView * _aimSensitivity;
  if (Player* player = _player.get()) player->NeedShake.Subscribe(this, &CameraSystem::Shake);
}

void CameraSystem::Update() {
  const platform::EventSystem* events = world().FindSystem<platform::EventSystem>();
  const platform::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  // A selected interface element blocks aiming, except the button that began the aim, which may
  // stay selected while the finger drags.
  const bool inputFree = selected == nullptr || selected == _button.get();
  if (_finish || !_canControl) return;
  const platform::Input& input = world().input();
  const GameLoop* loop = _gameLoop.get();
  if (!inputFree || (loop && loop->IsTutorial()) || input.touchCount() == 0) return;

  const platform::Touch& touch = input.GetTouch(0);
  if (touch.phase == platform::TouchPhase::Began) {
    StopRoutine(rotCor);
    if (holder) rotCor = StartRoutine(RotateByMouse(holder.get()));
  }
  if (touch.phase == platform::TouchPhase::Ended) {
    StopRoutine(rotCor);
    // Lifted before the camera arrived: the flag only tells ToFirstPersonView to raise the shot
    // later. The way back still needs a call to StopAim.
    if (_state == CameraState::ToFirstView) {
      needToReturnToThirdView = true;
    } else if (_state == CameraState::FirstView) {
      ShootOpportunity.Raise();
    }
  }
}

void CameraSystem::StartAim(platform::GameObject* button) {
  Player* player = _player.get();
  if (player && player->IsMoving()) return;
  _button = button;
  if (player) player->SetIsAiming(true);
  AimStarted.Raise();
  StopRoutine(moveCor);
  moveCor = StartRoutine(ToFirstPersonView());
  // The first-person value applies from the start of the move, whereas the way back restores the
  // third-person value only on arrival.
  rotationSensitivity = rotationSensitivityFirstView * _aimSensitivity;
}

void CameraSystem::StopAim() {
  Player* player = _player.get();
  if (!player || !player->IsAiming()) return;
  StopRoutine(moveCor);
  moveCor = StartRoutine(ToThirdPersonView());
}

platform::Routine CameraSystem::ToFirstPersonView() {
  // Puts the camera back on its resting point and ends the shake, which would otherwise keep
  // writing the local position and undo the move.
  CameraShake::StopShake();
  _state = CameraState::ToFirstView;
  // The target is read again each frame, so the camera follows a pivot that moves. At speed 20 and
  // 60 frames a second a step is about 0.33 units. Without a camera the loop is skipped and the
  // state changes at once.
  while (_camera &&
         math::Distance(_camera->transform().position(), shootPos()) > kArrivalDistance) {
    _camera->transform().SetPosition(math::MoveTowards(
        _camera->transform().position(), shootPos(), changeViewSpeed * world().clock().deltaTime));
    co_await platform::NextFrame{};
  }
  _state = CameraState::FirstView;
  // The handle lets go here: a later StopAim no longer cuts short the shot below.
  moveCor.Reset();
  if (needToReturnToThirdView) {
    // The finger was lifted on the way in, so the shot follows 0.7 seconds after arrival.
    co_await platform::WaitForSeconds(kReleaseShotDelay);
    ShootOpportunity.Raise();
    needToReturnToThirdView = false;
  }
}

platform::Routine CameraSystem::ToThirdPersonView() {
  CameraShake::StopShake();
  _state = CameraState::ToThirdView;
  while (_camera &&
         math::Distance(_camera->transform().position(), startPos()) > kArrivalDistance) {
    _camera->transform().SetPosition(math::MoveTowards(
        _camera->transform().position(), startPos(), changeViewSpeed * world().clock().deltaTime));
    co_await platform::NextFrame{};
  }
  _state = CameraState::ThirdView;
  // The player counts as aiming until the camera is back, and the state and this flag are both
  // settled before AimEnded is raised, so its listeners see the finished aim.
  if (Player* player = _player.get()) player->SetIsAiming(false);
  AimEnded.Raise();
  moveCor.Reset();
  rotationSensitivity = rotationSensitivityThirdView * _aimSensitivity;
}

Vector3 CameraSystem::PointerPosition() const {
  const platform::Input& input = world().input();
  const platform::Vector2 p =
      input.touchCount() > 0 ? input.GetTouch(0).position : input.mousePosition();
  return Vector3(p.x, p.y, 0.0f);
}

float CameraSystem::AxisStep(float position, float last, float screenSize,
                             float shorterSide) const {
  // The band's turn is a rate: a second in the band turns the same at any frame rate.
  const float band = autoMoveSpeed * world().clock().deltaTime;
  // On a screen 1000 wide with a band share of 0.1, positions up to 100 turn one way and from 900
  // the other, even with the finger still. At 60 frames a second and a speed of 0.5 the band step
  // is about 0.0083, which a sensitivity of 120 makes 1 degree a frame.
  if (position <= percentScreenToAutoMove * screenSize) return -band;
  if (position >= (1.0f - percentScreenToAutoMove) * screenSize) return band;
  // A drag of 50 pixels with a shorter side of 1000 gives 0.05, or 6 degrees at a sensitivity of
  // 120.
  return (position - last) / shorterSide;
}

platform::Routine CameraSystem::RotateByMouse(platform::GameObject* pivot) {
  platform::Ref<platform::GameObject> target(pivot);
  // Starting from the current pointer makes the first step zero outside the border bands, so the
  // view does not jump to the finger.
  lastMousePosition = PointerPosition();
  while (target) {
    const Vector3 p = PointerPosition();
    const platform::Input& input = world().input();
    const float width = static_cast<float>(input.screenWidth());
    const float height = static_cast<float>(input.screenHeight());
    // The floor of 1 keeps AxisStep from dividing by zero when the screen reports no size.
    const float shorter = std::max(1.0f, std::min(width, height));
    const float dx = AxisStep(p.x, lastMousePosition.x, width, shorter);
    const float dy = AxisStep(p.y, lastMousePosition.y, height, shorter);
    lastMousePosition = Vector3(p.x, p.y, 0.0f);
    // The travel itself is the angle: a drag frame's time plays no part in it.
    X = dx * rotationSensitivity;
    Y = -(dy * rotationSensitivity);
    platform::Transform& t = target->transform();
    const Vector3 euler = t.localEulerAngles();
    // The vertical drag is negated, so its limits are negated and swapped too: an upX of 40 with a
    // downX of -10 allows -40 to 10.
    eulerX = math::Clamp(SignedAngle(euler.x, Y), -upX, -downX);
    eulerY = math::Clamp(SignedAngle(euler.y, X), leftY, rightY);
    t.SetLocalRotation(math::Euler(eulerX, eulerY, 0.0f));
    co_await platform::NextFrame{};
  }
}

void CameraSystem::StopCameraControl() {
  _canControl = false;
  StopRoutine(rotCor);
  // The turn back shares the drag's handle, so IsRotating covers both.
  rotCor = StartRoutine(RotateToStartView());
  if (_state != CameraState::ThirdView) StopAim();
}

void CameraSystem::StopCameraControlAtFinish() {
  // RotateToStartView sets _canControl again when it ends, so this separate flag is what keeps
  // Update from taking touches after the finish.
  _finish = true;
  StopCameraControl();
}

platform::Routine CameraSystem::RotateToStartView() {
  // The goal is worked out anew each frame, so a parent that turns meanwhile is followed. Without
  // a pivot the loop is skipped and control returns at once.
  while (holder &&
         math::Angle(holder->transform().forward(), StartDirection()) > kStartDirectionTolerance) {
    platform::Transform& t = holder->transform();
    const Vector3 forward =
        math::RotateTowards(t.forward(), StartDirection(), world().clock().deltaTime * 1.0f, 0.0f);
    t.SetRotation(math::LookRotation(forward, math::kUp));
    co_await platform::NextFrame{};
  }
  _canControl = true;
}

void CameraSystem::Shake() {
  if (InRestingState()) {
    CameraShake::Shake(_shakeDuration, _shakeForce);
    return;
  }
  // A shake during a camera move would pull the camera back towards its resting point, so it waits
  // for either view. A further hit replaces the waiting routine, so several hits in one move give
  // one shake.
  StopRoutine(_delayedShakeCor);
  _delayedShakeCor = StartRoutine(DelayedShake());
}

platform::Routine CameraSystem::DelayedShake() {
  while (true) {
    if (InRestingState()) {
      CameraShake::Shake(_shakeDuration, _shakeForce);
      co_return;
    }
    co_await platform::NextFrame{};
  }
}
