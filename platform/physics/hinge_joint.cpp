/*
 * Keeps a hinge's limits in degrees and hands them to Bullet in radians. Setters only store and
 * mark the joint dirty, so a change takes effect when CreateConstraint next runs.
 */
#include "platform/physics/hinge_joint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace platform {

void HingeJoint::SetLimits(float minDegrees, float maxDegrees) {
  // Either order of arguments works: 200 and -30 become -30 to 180.
  min_ = std::clamp(std::min(minDegrees, maxDegrees), -180.0f, 180.0f);
  max_ = std::clamp(std::max(minDegrees, maxDegrees), -180.0f, 180.0f);
  useLimits_ = true;
  MarkDirty();
}

void HingeJoint::ClearLimits() {
  useLimits_ = false;
  MarkDirty();
}

float HingeJoint::angle() const {
  const btTypedConstraint* c = constraint();
  if (!c) return 0.0f;
  // The downcast holds because CreateConstraint makes nothing but hinges; the const_cast is there
  // because Bullet's getHingeAngle is not const.
  return const_cast<btHingeConstraint*>(static_cast<const btHingeConstraint*>(c))->getHingeAngle() *
         math::kRad2Deg;
}

std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(btRigidBody& a,
                                                                const btTransform& frameA,
                                                                btRigidBody* b,
                                                                const btTransform& frameB) const {
  // Joints to the world hold on to Bullet's fixed body, whose frame is the world's.
  btRigidBody& other = b ? *b : btTypedConstraint::getFixedBody();
  auto c = std::make_unique<btHingeConstraint>(a, other, frameA, frameB);
  if (useLimits_) c->setLimit(min_ * math::kDeg2Rad, max_ * math::kDeg2Rad);
  return c;
}

}  // namespace platform
