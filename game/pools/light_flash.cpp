/*
 * Restarts a countdown on each enable and dims the light in step with the time left, switching it
 * off at zero.
 */
#include "game/pools/light_flash.h"

#include <algorithm>

void LightFlash::OnEnable() {
  if (!_light) _light = GetComponent<platform::Light>();
  _left = fadeTime;
  if (platform::Light* light = _light.get()) {
    light->SetEnabled(true);
    light->intensity = Intensity();
  }
}

float LightFlash::Intensity() const {
  // Peak 6 and fade 0.3 with 0.15 left give 3; a zero fadeTime gives 0 without dividing.
  return fadeTime > 0.0f ? peakIntensity * std::clamp(_left / fadeTime, 0.0f, 1.0f) : 0.0f;
}

void LightFlash::Update() {
  platform::Light* light = _light.get();
  if (!light || !light->enabled()) return;
  _left = std::max(0.0f, _left - world().clock().deltaTime);
  light->intensity = Intensity();
  if (_left <= 0.0f) light->SetEnabled(false);
}
