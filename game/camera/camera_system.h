#pragma once
// The level camera: third-person and first-person resting places, touch aiming on the
// pivot, and the three events of the aiming cycle the bow and the HUD follow.

#include "game/camera/camera_state.h"
#include "platform/events/event.h"
#include "platform/scene/component.h"

class CameraSystem : public platform::Component {
 public:
  platform::Event<> AimStarted;
  platform::Event<> ShootOpportunity;
  platform::Event<> AimEnded;

  // Pressed aim button: starts an aim; the button passes its own object.
  void StartAim(platform::GameObject* button);
  // Sends the camera back to the third-person view.
  void StopAim();
  void Shake();

  platform::GameObject* Camera() const { return _camera.get(); }
  platform::GameObject* Holder() const { return holder.get(); }
  CameraState State() const { return _state; }

 protected:
  CameraState _state = CameraState::ThirdView;
  platform::Ref<platform::GameObject> _camera;
  platform::Ref<platform::GameObject> holder;
};
