#pragma once
// Drives the money demo: adds coins a moment after it starts, then every two seconds, so
// the burst flies to the counter while the gauge swings.

#include "platform/scene/world.h"

namespace content {

class MoneyShowcase : public platform::Component {
 public:
  static constexpr float kFirstAddSeconds = 0.8f;
  static constexpr float kRepeatSeconds = 2.0f;
  static constexpr int kAmount = 150;

 protected:
  void Update() override;

 private:
  float elapsed = 0.0f;
  float nextAdd = kFirstAddSeconds;
};

}  // namespace content
