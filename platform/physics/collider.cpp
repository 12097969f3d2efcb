/*
 * Ties a collider's life to the physics system and reports its world bounds. Enabling registers
 * it, disabling or destroying unregisters it if physics_ is set, and changes to the shape are
 * passed on through MarkShapeDirty.
 */
#include "platform/physics/collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/world.h"

namespace platform {

Collider::Collider() = default;

Collider::~Collider() {
  if (physics_) physics_->Unregister(this);
}

void Collider::OnEnable() {
  world().GetSystem<PhysicsWorld>().Register(this);
}

void Collider::OnDisable() {
  if (physics_) physics_->Unregister(this);
}

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  MarkShapeDirty();
}

void Collider::SetCenter(const Vector3& center) {
  // A non-finite centre is dropped without a log line, and the old one stays.
  if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) return;
  center_ = center;
  MarkShapeDirty();
}

void Collider::MarkShapeDirty() {
  shapeDirty_ = true;
  if (physics_) physics_->MarkDirty(this);
}

int Collider::layer() const {
  return gameObject().layer();
}

Bounds Collider::bounds() const {
  btVector3 lo(0, 0, 0), hi(0, 0, 0);
  if (object_) {
    object_->getCollisionShape()->getAabb(object_->getWorldTransform(), lo, hi);
  } else {
    // Not in the simulation yet (made this frame, or disabled): measure a shape made now.
    const Transform& t = transform();
    // The centre is in local space, so it is scaled first, then rotated, then moved to the
    // object's position.
    const btTransform pose = physics_detail::ToBt(
        t.position() + t.rotation() * (center_ * t.lossyScale()), t.rotation());
    if (shape_) {
      shape_->getAabb(pose, lo, hi);
    } else if (const auto shape = CreateShape(t.lossyScale())) {
      shape->getAabb(pose, lo, hi);
    }
  }
  // When no shape could be made, lo and hi are still zero: an empty box at the world origin.
  Bounds b;
  b.SetMinMax(physics_detail::FromBt(lo), physics_detail::FromBt(hi));
  return b;
}

}  // namespace platform
