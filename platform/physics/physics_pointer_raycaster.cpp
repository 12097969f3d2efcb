/*
 * Answers the event system's scene ray casts with Physics::Raycast, turning the collider hit into
 * its game object; constructing it is what registers it.
 */
#include "platform/physics/physics_pointer_raycaster.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/world.h"
#include "platform/ui/event_system.h"

namespace platform {

PhysicsPointerRaycaster::PhysicsPointerRaycaster(World& world) {
  world.GetSystem<EventSystem>().SetSceneRaycaster(this);
}

bool PhysicsPointerRaycaster::Raycast(const Ray& ray, float maxDistance, ScenePointerHit& hit) {
  RaycastHit physicsHit;
  // On a miss `hit` is left as the caller passed it, unlike in Physics::Raycast, which clears it.
  if (!Physics::Raycast(ray.origin, ray.direction, physicsHit, maxDistance) ||
      !physicsHit.collider) {
    return false;
  }
  hit.object = &physicsHit.collider->gameObject();
  hit.point = physicsHit.point;
  hit.distance = physicsHit.distance;
  return true;
}

}  // namespace platform
