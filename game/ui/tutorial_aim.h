#pragma once
// An animated aim mark placed in the level over what the player should shoot first: it
// faces the camera, pulses and turns, and removes itself once its wave is cleared.

#include "game/core/wave.h"
#include "platform/render/camera.h"
#include "platform/routines/routine.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"

class TutorialAim : public platform::Component {
 public:
  // Scene references, set by the template before creation (or right after it, outside
  // a template: the creation values are then taken again).
  void SetParts(platform::GameObject* aimSymbol, Wave* wave);

  float forwardOffset = 1.0f;
  float aimMaxScale = 1.3f;
  float aimTime = 0.3f;
  float angle = 90.0f;

  platform::GameObject* AimTransform() const { return aimTransform.get(); }
  const platform::Vector3& AimStartScale() const { return aimStartScale; }
  const platform::Vector3& AimTargetScale() const { return aimTargetScale; }
  void EndExist();

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  platform::Routine Move();
  void TakeCreationValues();

  platform::Ref<platform::GameObject> aim;
  platform::Ref<Wave> _wave;
  platform::Ref<platform::Camera> _camera;
  platform::Ref<platform::GameObject> aimTransform;
  platform::Vector3 aimStartScale{1.0f};
  platform::Vector3 aimTargetScale{1.0f};
  platform::Vector3 startPosition{0.0f};
  platform::Tween scaleTween;
  platform::Tween rotateTween;
};
