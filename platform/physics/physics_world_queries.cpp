// The physics system's ray casts and sphere overlaps: they see the scene as it is when
// they are made (moved scenery, changed layers), then ask PhysicsQueries.

#include <btBulletDynamicsCommon.h>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/dynamics_world.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/world.h"

namespace platform {

using namespace physics_detail;

// --- queries -----------------------------------------------------------------------------

void PhysicsWorld::SyncPosesForQueries() {
  Flush();
  // Layers as they are now: an object moved onto another layer this frame is already
  // filtered by it.
  SyncLayers();
  // Scenery moved by game code since the last step is seen by queries in the same frame.
  const int64_t frame = world_.clock().frameCount;
  if (frame == querySyncFrame_) return;
  querySyncFrame_ = frame;
  CollectMoved(standing_, &riding_);
  for (Collider* c : moved_) {
    Transform& t = c->transform();
    c->syncedVersion_ = t.version();
    c->object_->setWorldTransform(
        ToBt(t.position() + t.rotation() * (c->center_ * t.lossyScale()), t.rotation()));
    dynamics_->updateSingleAabb(c->object_.get());
  }
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, uint32_t layerMask, bool hitTriggers) {
  hit = RaycastHit{};
  SyncPosesForQueries();
  return PhysicsQueries::Raycast(*dynamics_, origin, direction, hit, maxDistance, layerMask,
                                 hitTriggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius,
                                                   uint32_t layerMask, bool hitTriggers) {
  SyncPosesForQueries();
  return PhysicsQueries::OverlapSphere(*dynamics_, center, radius, layerMask, hitTriggers);
}

}  // namespace platform
