#include "platform/physics/cone_twist_joint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace platform {

void ConeTwistJoint::SetLimits(float swing1Degrees, float swing2Degrees, float twistDegrees) {
  swing1_ = std::clamp(swing1Degrees, 0.0f, 180.0f);
  swing2_ = std::clamp(swing2Degrees, 0.0f, 180.0f);
  twist_ = std::clamp(twistDegrees, 0.0f, 180.0f);
  MarkDirty();
}

std::unique_ptr<btTypedConstraint> ConeTwistJoint::CreateConstraint(
    btRigidBody& a, const btTransform& frameA, btRigidBody* b, const btTransform& frameB) const {
  // Joints to the world hold on to Bullet's fixed body, whose frame is the world's.
  btRigidBody& other = b ? *b : btTypedConstraint::getFixedBody();
  auto c = std::make_unique<btConeTwistConstraint>(a, other, frameA, frameB);
  c->setLimit(swing1_ * math::kDeg2Rad, swing2_ * math::kDeg2Rad, twist_ * math::kDeg2Rad);
  return c;
}

}  // namespace platform
