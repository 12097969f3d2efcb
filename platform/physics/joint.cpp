/*
 * Holds a joint's settings and enters it in the world's PhysicsWorld on enable, taking it out on
 * disable or destruction. Setters store the value first and then mark the joint dirty, which does
 * nothing while physics_ is null.
 */
#include "platform/physics/joint.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"

namespace platform {

Joint::Joint() = default;

Joint::~Joint() {
  if (physics_) physics_->Unregister(this);
}

void Joint::OnEnable() {
  world().GetSystem<PhysicsWorld>().Register(this);
}

void Joint::OnDisable() {
  if (physics_) physics_->Unregister(this);
}

RigidBody* Joint::body() const {
  return GetComponent<RigidBody>();
}

void Joint::MarkDirty() {
  if (physics_) physics_->MarkDirty(this);
}

void Joint::SetConnectedBody(RigidBody* body) {
  connected_ = body;
  MarkDirty();
}

void Joint::SetAnchor(const Vector3& anchor) {
  if (!std::isfinite(anchor.x) || !std::isfinite(anchor.y) || !std::isfinite(anchor.z)) return;
  anchor_ = anchor;
  MarkDirty();
}

void Joint::SetAxis(const Vector3& axis) {
  // The negated comparison also refuses NaN, and a near-zero axis has no direction to normalize.
  if (!(glm::dot(axis, axis) > 1e-12f) || !std::isfinite(axis.x + axis.y + axis.z)) return;
  axis_ = glm::normalize(axis);
  MarkDirty();
}

void Joint::SetEnableCollision(bool enable) {
  enableCollision_ = enable;
  MarkDirty();
}

}  // namespace platform
