#pragma once
// Demo motion: circles its object around a centre (radius 0 keeps it in place), bobs it
// up and down and spins it about its own vertical axis.

#include "platform/scene/component.h"

namespace content {

class OrbitMotion : public platform::Component {
 public:
  platform::Vector3 center{0.0f};
  float radius = 0.0f;
  float degreesPerSecond = 90.0f;  // around the centre
  float spinDegreesPerSecond = 0.0f;
  float bobHeight = 0.0f;
  // Orbiting objects face along their path (a trail behind an arrow).
  bool faceAlongPath = true;

 protected:
  void Update() override;

 private:
  float angle_ = 0.0f;
  float spin_ = 0.0f;
  float time_ = 0.0f;
};

}  // namespace content
