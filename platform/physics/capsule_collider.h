#pragma once
// A capsule collider: `height` is the full length including both caps, along `direction`
// (0 = X, 1 = Y, 2 = Z of the object).

#include "platform/physics/collider.h"

namespace platform {

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int axis);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace platform
