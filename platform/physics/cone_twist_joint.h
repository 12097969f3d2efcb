#pragma once
// A ball joint with a cone limit on the swing and a limit on the twist about `axis`
// (shoulders, hips, neck of a ragdoll). Angles in degrees.

#include "platform/physics/joint.h"

namespace platform {

class ConeTwistJoint : public Joint {
 public:
  float swingLimit1() const { return swing1_; }
  float swingLimit2() const { return swing2_; }
  float twistLimit() const { return twist_; }
  void SetLimits(float swing1Degrees, float swing2Degrees, float twistDegrees);

 protected:
  std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, const btTransform& frameA,
                                                      btRigidBody* b,
                                                      const btTransform& frameB) const override;

 private:
  float swing1_ = 45.0f;
  float swing2_ = 45.0f;
  float twist_ = 30.0f;
};

}  // namespace platform
