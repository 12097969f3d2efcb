/*
 * Turns explosion signals into a fading plate: Flash sets the strength, Update lowers it each
 * frame, and Apply copies it to the image and switches the object off at zero.
 */
#include "game/ui/screen_flash.h"

#include <algorithm>

#include "game/core/fight_signals.h"
#include "platform/render/camera.h"

void ScreenFlash::SetPlate(platform::Image* plate) {
  _plate = plate;
  Apply();
}

void ScreenFlash::Start() {
  world().GetSystem<FightSignals>().OnExplosion.Subscribe(this, [this](platform::Vector3 at) {
    const platform::Camera* camera = platform::Camera::main();
    // With no camera the blast counts as seen from its own position, so the distance is 0 and the
    // flash is full.
    Flash(at, camera ? camera->transform().position() : at);
  });
}

void ScreenFlash::Flash(const platform::Vector3& at, const platform::Vector3& eye) {
  const float distance = platform::math::Distance(at, eye);
  // With farDistance 40, a blast 20 away gives 0.5 and so an alpha of 0.6 * 0.5 = 0.3; from 30
  // onwards the floor of 0.25 holds.
  const float near = std::clamp(1.0f - distance / std::max(farDistance, 1.0f), 0.25f, 1.0f);
  // A weaker blast never dims a brighter flash still showing.
  _start = std::max(_alpha, peakAlpha * near);
  _alpha = _start;
  Apply();
}

void ScreenFlash::Apply() {
  platform::Image* plate = _plate.get();
  if (!plate) return;
  plate->gameObject().SetActive(_alpha > 0.0f);
  plate->color.a = _alpha;
}

void ScreenFlash::Update() {
  if (_alpha <= 0.0f) return;
  // The step is a share of the starting alpha, so strong and weak flashes both take showTime to
  // fade; a showTime of 0 clears the plate in one update.
  const float step = showTime > 0.0f ? _start * world().clock().deltaTime / showTime : _start;
  _alpha = std::max(0.0f, _alpha - step);
  Apply();
}
