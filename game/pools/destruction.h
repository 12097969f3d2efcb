#pragma once
// The root of a prop's broken version: on its first frame it pushes each piece away from
// its own position (or, with randomDirection, from a centre moved at random across the
// world's x and y for each piece).

#include <vector>

#include "platform/physics/rigid_body.h"
#include "platform/scene/component.h"

class Destruction : public platform::Component {
 public:
  struct Settings {
    float force = 10.0f;
    float radius = 1.0f;
    bool randomDirection = false;
  };

  Destruction() = default;
  Destruction(std::vector<platform::RigidBody*> objectParts, const Settings& settings);

  const std::vector<platform::Ref<platform::RigidBody>>& ObjectParts() const {
    return _objectParts;
  }
  float Force() const { return _force; }
  float Radius() const { return _radius; }

 protected:
  void Start() override;

 private:
  std::vector<platform::Ref<platform::RigidBody>> _objectParts;
  float _force = 10.0f;
  float _radius = 1.0f;
  bool randomDirection = false;
};
