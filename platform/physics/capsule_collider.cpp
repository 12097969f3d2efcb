/*
 * Describes a capsule by radius, full height and axis, and builds the matching Bullet shape under
 * the object's scale. Each setter refuses bad input with a log line, keeping the old value, and
 * otherwise marks the shape dirty. The three values are combined only in CreateShape, so they can
 * be set in any order.
 */
#include "platform/physics/capsule_collider.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/core/debug_log.h"
#include "platform/scene/game_object.h"

namespace platform {

void CapsuleCollider::SetRadius(float radius) {
  if (!(radius >= 0.0f) || !std::isfinite(radius)) {
    DebugLog::LogError("CapsuleCollider on '" + gameObject().name() +
                       "': radius must be finite and not negative");
    return;
  }
  radius_ = radius;
  MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float height) {
  if (!(height >= 0.0f) || !std::isfinite(height)) {
    DebugLog::LogError("CapsuleCollider on '" + gameObject().name() +
                       "': height must be finite and not negative");
    return;
  }
  height_ = height;
  MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) {
    DebugLog::LogError("CapsuleCollider on '" + gameObject().name() +
                       "': direction must be 0, 1 or 2");
    return;
  }
  direction_ = axis;
  MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& scale) const {
  const Vector3 s = glm::abs(scale);
  const float along = direction_ == 0 ? s.x : (direction_ == 1 ? s.y : s.z);
  // The cross-section has to stay round, so the larger of the two cross scales sets the radius.
  const float across = direction_ == 0
                           ? std::max(s.y, s.z)
                           : (direction_ == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
  // With radius 0.5, height 2, axis Y and scale (1, 2, 3), r is 1.5 and the straight part 4 - 3 =
  // 1.
  const float r = std::max(radius_ * across, 1e-4f);
  // The straight part between the caps; a capsule shorter than its caps is a sphere.
  const float straight = std::max(height_ * along - 2.0f * r, 0.0f);
  switch (direction_) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(r, straight);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(r, straight);
    default:
      return std::make_unique<btCapsuleShape>(r, straight);
  }
}

}  // namespace platform
