/*
 * Forwards every call of the static physics API to the PhysicsWorld of whichever World is current.
 * That system is looked up anew on each call and nothing is kept here, so a call made after the
 * current world changes reaches the new one. The RaycastHit accessors work from the stored
 * collider alone.
 */
#include "platform/physics/physics.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/world.h"

namespace platform {

// Null after a miss, and also when the hit collider is attached to no body, so callers must check
// it even after a successful cast.
RigidBody* RaycastHit::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
  return collider ? &collider->transform() : nullptr;
}

PhysicsWorld& Physics::System() {
  return World::Current().GetSystem<PhysicsWorld>();
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, uint32_t layerMask, bool hitTriggers) {
  return System().Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

// The full cast still runs; its details land in a local hit that is dropped.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      uint32_t layerMask, bool hitTriggers) {
  RaycastHit hit;
  return System().Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius,
                                              uint32_t layerMask, bool hitTriggers) {
  return System().OverlapSphere(center, radius, layerMask, hitTriggers);
}

void Physics::SyncQueries() {
  System().SyncPosesForQueries();
}

Vector3 Physics::gravity() {
  return System().gravity();
}

void Physics::SetGravity(const Vector3& g) {
  System().SetGravity(g);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  System().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  return System().GetIgnoreLayerCollision(layerA, layerB);
}

}  // namespace platform
