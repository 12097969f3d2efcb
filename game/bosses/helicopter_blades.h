#pragma once
// A rotor of the helicopter: spins about the centre of its mesh while active, about its own
// up axis (main rotor) or its own right axis (tail rotor), with its blur shown meanwhile.

#include "platform/math/math.h"
#include "platform/scene/component.h"

class HelicopterBlades : public platform::Component {
 public:
  HelicopterBlades() = default;
  HelicopterBlades(float speed, platform::GameObject* particles, bool right)
      : speed(speed), _particles(particles), right(right) {}

  platform::GameObject* Center() const { return center.get(); }
  bool Spinning() const { return static_cast<bool>(_rotate); }

  void Activate();
  void Deactivate();

  float speed = 20.0f;

 protected:
  void Awake() override;
  platform::Routine BladesRotate();

 private:
  platform::Ref<platform::GameObject> _particles;
  bool right = false;
  platform::Vector3 startPos{0.0f};
  platform::RoutineHandle _rotate;
  platform::Ref<platform::GameObject> center;
};
