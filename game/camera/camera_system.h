#pragma once
// The level camera: its third-person and first-person resting places, touch aiming on the
// pivot (`holder`), the camera moves between the two places, and the three events of the
// aiming cycle the bow and the HUD follow. Also relays the archer's hit shake, held back
// while the camera is moving.

#include "game/camera/camera_state.h"
#include "platform/events/event.h"
#include "platform/scene/component.h"

class Player;
class GameLoop;

class CameraSystem : public platform::Component {
 public:
  // The rig's objects, set by its template before creation. `camera` must sit under
  // `holder` so that it turns with the aim.
  struct SceneReferences {
    platform::GameObject* thirdView = nullptr;
    platform::GameObject* camera = nullptr;
    platform::GameObject* holder = nullptr;
  };
  // Tuning values a scene may change. A drag's travel is measured in fractions of the
  // screen's shorter side, so the same finger movement turns the view by the same angle on
  // every screen and at every frame rate: the sensitivities are degrees per shorter side
  // of travel. At 120 the whole 60 degrees of the first-person range spans half the width
  // of a portrait screen.
  struct Settings {
    float shakeDuration = 0.5f;
    float shakeForce = 0.1f;
    float rotationSensitivityThirdView = 150.0f;
    float rotationSensitivityFirstView = 120.0f;
    float changeViewSpeed = 20.0f;
    float percentScreenToAutoMove = 0.1f;
    // Inside the border band the view turns as a finger travelling this many shorter sides
    // a second would turn it.
    float autoMoveSpeed = 0.5f;
    float downX = -30.0f;
    float upX = 30.0f;
    float leftY = -30.0f;
    float rightY = 30.0f;
  };
  void SetSceneReferences(const SceneReferences& refs);
  void SetSettings(const Settings& settings);

  platform::Event<> AimStarted;
  platform::Event<> ShootOpportunity;
  platform::Event<> AimEnded;

  // Pressed aim button: starts an aim; the button passes its own object.
  void StartAim(platform::GameObject* button);
  // Sends the camera back to the third-person view.
  void StopAim();
  void StopCameraControl();
  void StopCameraControlAtFinish();
  void ReturnCameraControl() { _canControl = true; }
  void Shake();
  // The player's aim sensitivity, a factor on both views' sensitivities (1 leaves the
  // rig's tuning as it is); read from the settings at creation.
  void SetAimSensitivity(float factor);
  float AimSensitivity() const { return _aimSensitivity; }

  platform::GameObject* Camera() const { return _camera.get(); }
  platform::GameObject* Holder() const { return holder.get(); }
  platform::GameObject* ThirdView() const { return thirdView.get(); }
  platform::Vector3 startPos() const;
  platform::Vector3 shootPos() const;
  CameraState State() const { return _state; }
  bool CanControl() const { return _canControl; }
  bool Finished() const { return _finish; }
  bool NeedToReturnToThirdView() const { return needToReturnToThirdView; }
  float RotationSensitivity() const { return rotationSensitivity; }
  float EulerX() const { return eulerX; }
  float EulerY() const { return eulerY; }
  // The pivot's start direction in the world as the archer now stands: it was taken in the
  // frame of the pivot's parent, so it turns with the archer to each wave point's facing.
  platform::Vector3 StartDirection() const;
  // The drag, or the turn back to the start direction, is running.
  bool IsRotating() const { return rotCor.IsRunning(); }

 protected:
  void Awake() override;
  void Update() override;

  platform::Routine RotateByMouse(platform::GameObject* pivot);
  platform::Routine ToFirstPersonView();
  platform::Routine ToThirdPersonView();
  platform::Routine RotateToStartView();
  platform::Routine DelayedShake();

 private:
  bool InRestingState() const {
    return _state == CameraState::ThirdView || _state == CameraState::FirstView;
  }
  platform::Vector3 PointerPosition() const;
  // Pointer step along one screen axis in shorter sides of the screen, or the band's
  // fixed turn for this frame inside the border band.
  float AxisStep(float position, float last, float screenSize, float shorterSide) const;
  float SensitivityOf(CameraState state) const;

  CameraState _state = CameraState::ThirdView;
  platform::Ref<platform::GameObject> thirdView;
  platform::Ref<platform::GameObject> _camera;
  platform::Ref<platform::GameObject> holder;
  float _shakeDuration = 0.5f;
  float _shakeForce = 0.1f;
  float rotationSensitivityThirdView = 150.0f;
  float rotationSensitivityFirstView = 120.0f;
  float rotationSensitivity = 150.0f;
  float _aimSensitivity = 1.0f;
  float changeViewSpeed = 20.0f;
  float percentScreenToAutoMove = 0.1f;
  float autoMoveSpeed = 0.5f;
  float downX = -30.0f;
  float upX = 30.0f;
  float leftY = -30.0f;
  float rightY = 30.0f;
  float X = 0.0f;
  float Y = 0.0f;
  float eulerX = 0.0f;
  float eulerY = 0.0f;
  platform::RoutineHandle rotCor;
  platform::RoutineHandle moveCor;
  // In the frame of the pivot's parent (the world when it has none).
  platform::Vector3 startDirection{0.0f, 0.0f, 1.0f};
  bool needToReturnToThirdView = false;
  bool _canControl = true;
  bool _finish = false;
  platform::Ref<platform::GameObject> _button;
  platform::RoutineHandle _delayedShakeCor;
  platform::Vector3 lastMousePosition{0.0f};

  platform::Ref<Player> _player;
  platform::Ref<GameLoop> _gameLoop;
};
