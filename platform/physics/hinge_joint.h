#pragma once
// A hinge about `axis` with optional angle limits in degrees (elbows, knees).

#include "platform/physics/joint.h"

namespace platform {

class HingeJoint : public Joint {
 public:
  bool useLimits() const { return useLimits_; }
  float minAngle() const { return min_; }
  float maxAngle() const { return max_; }
  void SetLimits(float minDegrees, float maxDegrees);
  void ClearLimits();
  // Current angle in degrees (0 when not simulated).
  float angle() const;

 protected:
  Vector3 ConstraintAxis() const override { return math::kForward; }
  std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, const btTransform& frameA,
                                                      btRigidBody* b,
                                                      const btTransform& frameB) const override;

 private:
  bool useLimits_ = false;
  float min_ = 0.0f;
  float max_ = 0.0f;
};

}  // namespace platform
