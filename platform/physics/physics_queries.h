#pragma once
// Ray casts and sphere overlaps against the Bullet world, with the engine's layer and
// trigger rules. Internal to the physics system (game code uses `Physics`).

#include <cstdint>
#include <vector>

#include "platform/physics/physics.h"

class btCollisionWorld;

namespace platform {

class PhysicsQueries {
 public:
  static bool Raycast(btCollisionWorld& world, const Vector3& origin, const Vector3& direction,
                      RaycastHit& hit, float maxDistance, uint32_t layerMask, bool hitTriggers);
  static std::vector<Collider*> OverlapSphere(btCollisionWorld& world, const Vector3& center,
                                              float radius, uint32_t layerMask, bool hitTriggers);
};

}  // namespace platform
