/*
 * Turns a box size into a Bullet shape; an accepted size marks the shape for rebuilding, a refused
 * one leaves the old box in place.
 */
#include "platform/physics/box_collider.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <string>

#include "platform/core/debug_log.h"
#include "platform/scene/game_object.h"

namespace platform {

void BoxCollider::SetSize(const Vector3& size) {
  // NaN fails every comparison, so the negated test catches it too.
  if (!(size.x >= 0.0f && size.y >= 0.0f && size.z >= 0.0f) || !std::isfinite(size.x) ||
      !std::isfinite(size.y) || !std::isfinite(size.z)) {
    DebugLog::LogError("BoxCollider on '" + gameObject().name() +
                       "': size must be finite and not negative");
    return;
  }
  size_ = size;
  MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& scale) const {
  // Mirroring scales count by magnitude: size 2 at scale -3 gives half extent 3.
  const Vector3 half = glm::abs(size_ * scale) * 0.5f;
  auto shape = std::make_unique<btBoxShape>(
      btVector3(std::max(half.x, 1e-4f), std::max(half.y, 1e-4f), std::max(half.z, 1e-4f)));
  // Thin boxes keep their true size: the margin may not exceed the half extent.
  shape->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
  return shape;
}

}  // namespace platform
