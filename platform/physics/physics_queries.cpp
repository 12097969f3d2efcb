/*
 * Runs ray casts and sphere overlaps through Bullet and turns the objects it reports into
 * colliders. Both queries reject unusable input, then hand Bullet a callback that filters twice:
 * needsCollision drops candidates by the bits in their proxy's filter group, and addSingleResult
 * checks the layer of a compound's child once it is known which child was hit. Nothing is kept
 * between calls. The queries read the Bullet world as it stands, so poses must be synced
 * beforehand.
 */
#include "platform/physics/physics_queries.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/cost_meter.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_objects.h"

namespace platform {

using namespace physics_detail;

namespace {

// Ray casts with no limit still need an end point.
constexpr float kLongestRay = 100000.0f;

// Keeps the nearest accepted hit.
struct QueryRayCallback : btCollisionWorld::RayResultCallback {
  QueryRayCallback(uint32_t m, bool t) : mask(m), triggers(t) {}
  // Layer 2 fails even with a mask of 0xFFFFFFFF. With mask 0x300, layers 8 and 9 pass.
  static bool LayerOk(uint32_t mask, int layer) {
    return layer != Physics::kIgnoreRaycastLayer && ((mask >> layer) & 1u);
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const int info = proxy->m_collisionFilterGroup;
    // The filter group holds packed info bits here, not a Bullet group, so the base class's group
    // and mask test is replaced, not extended.
    if (!(info & kOursBit)) return false;
    if (IsTrigger(info) && !triggers) return false;
    // Children of a compound body are checked one by one in addSingleResult.
    return IsCompound(info) || LayerOk(mask, LayerOf(info));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const int info = r.m_collisionObject->getUserIndex2();
    int child = -1;
    if (IsCompound(info)) {
      // For a convex child of a compound, Bullet passes the child's index in the field meant for a
      // triangle index.
      child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = ColliderOf(r.m_collisionObject, child);
      // Returning the unchanged fraction without storing anything leaves the ray at its present
      // length, so a child farther along can still be hit.
      if (!c || !LayerOk(mask, c->layer())) return m_closestHitFraction;
    }
    // Shortens the ray to this hit, so that Bullet passes over anything farther and the last hit
    // stored is the nearest.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    childIndex = child;
    normal = normalInWorld
                 ? r.m_hitNormalLocal
                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
  uint32_t mask;
  bool triggers;
  int childIndex = -1;
  btVector3 normal{0, 0, 0};
};

// Collects a collider once per contact point, so `found` may hold duplicates, which OverlapSphere
// removes.
struct QueryContactCallback : btCollisionWorld::ContactResultCallback {
  QueryContactCallback(uint32_t m, bool t, const btCollisionObject* q)
      : mask(m), triggers(t), query(q) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const int info = proxy->m_collisionFilterGroup;
    if (!(info & kOursBit) || proxy->m_clientObject == query) return false;
    if (IsTrigger(info) && !triggers) return false;
    return IsCompound(info) || ((mask >> LayerOf(info)) & 1u);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // A positive distance is a gap between the shapes; exactly zero counts as touching.
    if (cp.getDistance() > 0.0f) return 0;
    // Bullet may put the probe on either side of the contact.
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
    const btCollisionObject* obj = other->getCollisionObject();
    const int info = obj->getUserIndex2();
    const bool compound = IsCompound(info);
    Collider* c = ColliderOf(obj, compound ? other->m_index : -1);
    if (!c || !((mask >> (compound ? c->layer() : LayerOf(info))) & 1u)) return 0;
    found.push_back(c);
    return 0;
  }
  uint32_t mask;
  bool triggers;
  const btCollisionObject* query;
  std::vector<Collider*> found;
};

}  // namespace

bool PhysicsQueries::Raycast(btCollisionWorld& world, const Vector3& origin,
                             const Vector3& direction, RaycastHit& hit, float maxDistance,
                             uint32_t layerMask, bool hitTriggers) {
  // Cleared before the checks, so a rejected cast also leaves a null collider.
  hit = RaycastHit{};
  const float len = math::Magnitude(direction);
  // The negated comparisons also catch NaN, which fails every comparison. An infinite maxDistance
  // passes and is capped below.
  if (!(len > 1e-8f) || !(maxDistance > 0.0f) || !std::isfinite(origin.x) ||
      !std::isfinite(origin.y) || !std::isfinite(origin.z) || !std::isfinite(len)) {
    return false;
  }
  const float distance = std::min(maxDistance, kLongestRay);
  // Direction (0, 0, 2) with maxDistance 35 gives a unit vector and an end point 35 away; a hit
  // fraction of 0.2 then means a distance of 7, whatever the direction's length.
  const Vector3 dir = direction / len;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * distance);
  QueryRayCallback cb(layerMask, hitTriggers);
  {
    const CostMeter::Scope bullet(CostMeter::kBullet);
    world.rayTest(from, to, cb);
  }
  if (!cb.hasHit()) return false;
  const int info = cb.m_collisionObject->getUserIndex2();
  hit.collider = ColliderOf(cb.m_collisionObject, IsCompound(info) ? cb.childIndex : -1);
  if (!hit.collider) return false;
  hit.distance = cb.m_closestHitFraction * distance;
  hit.point = origin + dir * hit.distance;
  hit.normal = math::SafeNormalize(FromBt(cb.normal));
  return true;
}

std::vector<Collider*> PhysicsQueries::OverlapSphere(btCollisionWorld& world, const Vector3& center,
                                                     float radius, uint32_t layerMask,
                                                     bool hitTriggers) {
  if (!(radius >= 0.0f) || !std::isfinite(radius) || !std::isfinite(center.x) ||
      !std::isfinite(center.y) || !std::isfinite(center.z)) {
    return {};
  }
  // A zero radius is allowed and acts as a tiny sphere, in effect a point test.
  btSphereShape sphere(std::max(radius, 1e-4f));
  sphere.setMargin(0.0f);
  // The probe lives on the stack and is never added to the world; contactTest only borrows it.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  QueryContactCallback cb(layerMask, hitTriggers, &probe);
  {
    const CostMeter::Scope bullet(CostMeter::kBullet);
    world.contactTest(&probe, cb);
  }
  std::vector<Collider*> out = std::move(cb.found);
  // Sorting by instance id makes the order independent of Bullet's and puts duplicates side by
  // side, which std::unique needs.
  std::sort(out.begin(), out.end(),
            [](const Collider* a, const Collider* b) { return a->instanceId() < b->instanceId(); });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace platform
