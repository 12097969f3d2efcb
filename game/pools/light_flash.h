#pragma once
// A light that flashes once when its object comes on: full intensity at once, fading to
// nothing over `fadeTime` seconds (the light of a blast on what stands around it).

#include "platform/render/light.h"
#include "platform/scene/world.h"

class LightFlash : public platform::Component {
 public:
  float peakIntensity = 6.0f;
  float fadeTime = 0.3f;
  float Intensity() const;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  platform::Ref<platform::Light> _light;
  float _left = 0.0f;
};
