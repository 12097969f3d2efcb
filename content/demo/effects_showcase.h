#pragma once
// Demo driver of the `effects` scene: every `period` seconds it fires each pooled effect
// in a row and sends a gun bullet and an enemy arrow across the view, all through the
// level's pools, so their look and their return to the pools can be watched.

#include "platform/scene/component.h"

namespace content {

class EffectsShowcase : public platform::Component {
 public:
  float period = 1.5f;
  // The first round goes off this long after the start (a screenshot catches it mid-burst).
  float firstDelay = 0.25f;

 protected:
  void Start() override;

 private:
  platform::Routine Rounds();
  void FireRound();
};

}  // namespace content
