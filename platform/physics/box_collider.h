#pragma once
// A box collider of `size` (local units, scaled by the object) around `center`.

#include "platform/physics/collider.h"

namespace platform {

class BoxCollider : public Collider {
 public:
  const Vector3& size() const { return size_; }
  // Negative or non-finite sizes are refused with a log line.
  void SetSize(const Vector3& size);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;

 private:
  Vector3 size_{1.0f};
};

}  // namespace platform
