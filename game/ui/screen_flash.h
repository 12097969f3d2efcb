#pragma once
// A blast lights the whole screen for a moment: a white plate over the view that starts
// at `peakAlpha` (less for a blast far from the view) and fades over `showTime` seconds.

#include "platform/math/math.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"

class ScreenFlash : public platform::Component {
 public:
  void SetPlate(platform::Image* plate);
  // A blast at `at`, seen from `eye`.
  void Flash(const platform::Vector3& at, const platform::Vector3& eye);
  float Alpha() const { return _alpha; }

  float peakAlpha = 0.6f;
  float showTime = 0.35f;
  // Blasts farther than this from the view flash at a quarter of the peak.
  float farDistance = 40.0f;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Apply();

  platform::Ref<platform::Image> _plate;
  float _alpha = 0.0f;
  float _start = 0.0f;
};
