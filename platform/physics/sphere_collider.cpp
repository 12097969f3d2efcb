/*
 * Keeps a sphere collider's radius and builds its Bullet shape for the object's scale.
 */
#include "platform/physics/sphere_collider.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/core/debug_log.h"
#include "platform/scene/game_object.h"

namespace platform {

void SphereCollider::SetRadius(float radius) {
  if (!(radius >= 0.0f) || !std::isfinite(radius)) {
    DebugLog::LogError("SphereCollider on '" + gameObject().name() +
                       "': radius must be finite and not negative");
    return;
  }
  radius_ = radius;
  MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& scale) const {
  const Vector3 s = glm::abs(scale);
  // A sphere can't stretch by axis: radius 0.5 at scale (1, -3, 2) becomes 1.5. The floor below
  // keeps a zero radius or scale from giving an empty shape.
  const float r = radius_ * std::max({s.x, s.y, s.z});
  return std::make_unique<btSphereShape>(std::max(r, 1e-4f));
}

}  // namespace platform
