#pragma once
// A small rotor spinning about the centre of its mesh and its own right axis while active.
// Nothing starts it by itself.

#include "platform/math/math.h"
#include "platform/scene/component.h"

class MiniBlades : public platform::Component {
 public:
  platform::GameObject* Center() const { return center.get(); }
  bool Spinning() const { return static_cast<bool>(_rotate); }

  void Activate();
  void Deactivate();

  float speed = 20.0f;

 protected:
  void Awake() override;
  platform::Routine BladesRotate();

 private:
  platform::Vector3 startPos{0.0f};
  platform::RoutineHandle _rotate;
  platform::Ref<platform::GameObject> center;
};
