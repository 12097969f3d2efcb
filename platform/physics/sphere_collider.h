#pragma once
// A sphere collider of `radius` around `center`; scaled by the largest axis of the object.

#include "platform/physics/collider.h"

namespace platform {

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace platform
