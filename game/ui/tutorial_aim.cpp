/*
 * Animates a mark with two tweens that a routine restarts. TakeCreationValues records the symbol's
 * scale and position, Start shifts this object toward the camera and begins Move, and EndExist,
 * subscribed to the wave's clear event, stops the tweens and destroys the object.
 */
#include "game/ui/tutorial_aim.h"

#include "platform/math/math.h"
#include "platform/tween/tweens.h"

namespace math = platform::math;

void TutorialAim::SetParts(platform::GameObject* aimSymbol, Wave* wave) {
  aim = aimSymbol;
  _wave = wave;
  // Once Awake has run it has read the old references, so the values are read again; earlier than
  // that, Awake does it.
  if (awake()) TakeCreationValues();
}

void TutorialAim::Awake() {
  TakeCreationValues();
}

void TutorialAim::TakeCreationValues() {
  aimTransform = aim.get();
  _camera = platform::Camera::main();
  if (platform::GameObject* symbol = aimTransform.get()) {
    aimStartScale = symbol->transform().localScale();
    startPosition = symbol->transform().position();
  } else {
    startPosition = transform().position();
  }
  aimTargetScale = aimStartScale * aimMaxScale;
}

void TutorialAim::Start() {
  if (Wave* wave = _wave.get()) wave->OnWaveClear.Subscribe(this, &TutorialAim::EndExist);
  // The level's camera may have been made after the mark.
  if (!_camera) _camera = platform::Camera::main();
  if (platform::Camera* camera = _camera.get()) {
    const platform::Vector3 toCamera = camera->transform().position() - transform().position();
    const float length = glm::length(toCamera);
    // Dividing by the length makes forwardOffset a distance; a camera practically on the mark
    // gives no direction, so the mark stays put.
    if (length > 1e-5f)
      transform().SetPosition(startPosition + toCamera * (forwardOffset / length));
  }
  StartRoutine(Move());
}

platform::Routine TutorialAim::Move() {
  bool grow = true;
  while (true) {
    if (platform::GameObject* symbol = aimTransform.get()) {
      platform::Transform& t = symbol->transform();
      scaleTween = platform::Tweens::Scale(t, grow ? aimTargetScale : aimStartScale, aimTime);
      rotateTween = platform::Tweens::LocalRotate(
          t, t.localEulerAngles() + platform::Vector3(0.0f, 0.0f, angle), aimTime);
    }
    grow = !grow;
    // The wait matches the tween length, so growing and shrinking back takes 0.6 s at the default
    // 0.3 s.
    co_await platform::WaitForSeconds(aimTime);
  }
}

void TutorialAim::LateUpdate() {
  if (platform::Camera* camera = _camera.get())
    transform().SetForward(-camera->transform().forward());
}

void TutorialAim::EndExist() {
  if (gameObject().destroyRequested()) return;
  scaleTween.Kill();
  rotateTween.Kill();
  world().Destroy(&gameObject());
}
