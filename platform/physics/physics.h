#pragma once
// Game-facing physics API.
//
//   RaycastHit hit;
//   if (Physics::Raycast(origin, dir, hit, 35.0f, mask)) { hit.collider, hit.point, ... }
//   for (Collider* c : Physics::OverlapSphere(centre, 3.0f, mask)) { ... }
//   Physics::IgnoreLayerCollision(8, 9);
//
// Components: RigidBody, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider,
// ConeTwistJoint, HingeJoint. Contact and trigger callbacks arrive through the
// Component hooks OnContactBegin / OnContactEnd / OnTriggerEnter / OnTriggerExit after
// the fixed step that produced them, once per touching pair until it separates.
//
// Layers are 0..31. Layer 2 ("Ignore Raycast") is never hit by ray casts, whatever the
// mask; sphere overlaps see it.

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/ray.h"

namespace platform {

class Collider;
class RigidBody;
class Transform;
class PhysicsWorld;

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
  float distance = 0.0f;

  RigidBody* rigidbody() const;
  Transform* transform() const;
};

class Physics {
 public:
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
  static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Nearest hit along the ray within `maxDistance`. `direction` need not be normalised
  // (a zero direction hits nothing).
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                      bool hitTriggers = true);
  static bool Raycast(const Vector3& origin, const Vector3& direction,
                      float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                      bool hitTriggers = true);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = true) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, hitTriggers);
  }
  // Every collider whose shape touches the sphere, in creation order.
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                              uint32_t layerMask = kAllLayers,
                                              bool hitTriggers = true);
  // Brings what game code changed this frame (moved scenery, changed layers) into the
  // queries, as a frame's first query does. Code that skips a query it would have made can
  // call this to leave the simulation exactly as that query would have left it.
  static void SyncQueries();

  static Vector3 gravity();
  static void SetGravity(const Vector3& g);
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

 private:
  static PhysicsWorld& System();
};

}  // namespace platform
