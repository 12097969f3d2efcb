#pragma once
// The hint on the aim button: a hand fades in and presses it, and the aim symbol sweeps
// right, left, up and down, over and over while the button shows.

#include "platform/scene/world.h"
#include "platform/ui/image.h"

class AimingButtonAnimation : public platform::Component {
 public:
  void SetParts(platform::Image* aimImage, platform::Image* handImage) {
    aim = aimImage;
    hand = handImage;
  }

  float distance = 10.0f;
  float moveTime = 0.3f;
  float handMaxScale = 1.5f;
  float handDoFadeTime = 0.4f;
  float handHidedTime = 0.1f;

  platform::Vector3 HandStartScale() const { return handStartScale; }
  platform::Vector3 HandTargetScale() const { return handTargetScale; }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  platform::Routine Move();
  void HandTo(const platform::Vector3& scale, float alpha);

  platform::Ref<platform::Image> aim;
  platform::Ref<platform::Image> hand;
  platform::Ref<platform::GameObject> aimTransform;
  platform::Ref<platform::GameObject> handTransform;
  platform::Vector3 handStartScale{1.0f};
  platform::Vector3 handTargetScale{1.5f};
};
