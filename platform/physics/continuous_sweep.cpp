/*
 * Moves a body's shape along the straight line of one step and reports what lies on it. Find keeps
 * the nearest solid hit by way of Bullet's closest-hit callbacks, while FindTriggers gathers one
 * hit per trigger object and sorts them by fraction. Both leave it to PhysicsWorld::LayersCollide
 * which layers count, and both use the body's present rotation for the whole path.
 * ShortestCrossingStep and IsCrossing are plain arithmetic on a shape, or on a step and its hit,
 * and need no world.
 */
#include "platform/physics/continuous_sweep.h"

#include <algorithm>

#include "platform/physics/bullet_objects.h"
#include "platform/physics/physics_world.h"

namespace platform {

using namespace physics_detail;

namespace {

// Nearest solid collider crossed by a sweeping body: skips the body itself, its triggers,
// triggers in general and layers the body does not collide with.
struct SweepFilter {
  const PhysicsWorld* world;
  const btCollisionObject* self;
  int layer;
  bool Accept(const btCollisionObject* other) const {
    // An object with user index 0 is passed over before its second index is read as flags and
    // layer.
    if (other == self || other->getUserIndex() == 0) return false;
    const int info = other->getUserIndex2();
    if (IsTrigger(info)) return false;
    if (!world->LayersCollide(layer, LayerOf(info))) return false;
    // Another collision object can belong to the same RigidBody, so owners are compared as well as
    // pointers. When `self` has no owner, this excludes nothing.
    const RigidBody* mine = BodyOf(self);
    return !(mine && BodyOf(other) == mine);
  }
};

struct SweepConvexCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepConvexCallback(const btVector3& from, const btVector3& to, SweepFilter f)
      : ClosestConvexResultCallback(from, to), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    // Bullet calls this again for each nearer hit, so the index is overwritten along with the hit
    // and ends up belonging to the nearest one. Without local shape info it returns to -1 instead
    // of keeping a farther hit's index.
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
  SweepFilter filter;
  int childIndex = -1;
};

struct SweepRayCallback : btCollisionWorld::ClosestRayResultCallback {
  SweepRayCallback(const btVector3& from, const btVector3& to, SweepFilter f)
      : ClosestRayResultCallback(from, to), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
  SweepFilter filter;
  int childIndex = -1;
};

// Takes the box of the unrotated shape and halves its thinnest side. The floor of 0.001 keeps a
// flat shape from giving zero.
float SmallestHalfExtent(const btCollisionShape& shape) {
  btVector3 lo, hi;
  shape.getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 half = (hi - lo) * 0.5f;
  return std::max(0.001f, std::min({half.x(), half.y(), half.z()}));
}

}  // namespace

namespace {

// Collects every trigger along a sweep, nearest first.
struct TriggerSweepCallback : btCollisionWorld::ConvexResultCallback {
  TriggerSweepCallback(const PhysicsWorld* w, const btCollisionObject* s, int l,
                       std::vector<SweepHit>& h)
      : world(w), self(s), layer(l), hits(h) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (other == self || other->getUserIndex() == 0) return false;
    const int info = other->getUserIndex2();
    if (!IsTrigger(info) || !world->LayersCollide(layer, LayerOf(info))) return false;
    const RigidBody* mine = BodyOf(self);
    return !(mine && BodyOf(other) == mine);
  }
  // m_closestHitFraction is returned as it was, never lowered, so Bullet does not cut the sweep
  // short at the first trigger.
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    SweepHit hit;
    hit.fraction = r.m_hitFraction;
    hit.point = r.m_hitPointLocal;
    // A local normal is turned by the object's rotation alone, since a direction has no position.
    hit.normal = normalInWorld
                     ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hit.other = r.m_hitCollisionObject;
    // One object can report several hits, for instance from the parts of a compound, so its entry
    // is replaced only by a nearer one. Entries the caller left in `hits` take part too, as
    // nothing clears the list.
    for (SweepHit& known : hits) {
      if (known.other == hit.other) {
        if (hit.fraction < known.fraction) known = hit;
        return m_closestHitFraction;
      }
    }
    hits.push_back(hit);
    return m_closestHitFraction;  // keep looking past it
  }
  const PhysicsWorld* world;
  const btCollisionObject* self;
  int layer;
  std::vector<SweepHit>& hits;
};

}  // namespace

void ContinuousSweep::FindTriggers(const btCollisionWorld& world, const btRigidBody& body,
                                   const btVector3& from, const btVector3& to, int layer,
                                   const PhysicsWorld& layers, std::vector<SweepHit>& hits) {
  const btCollisionShape* shape = body.getCollisionShape();
  TriggerSweepCallback cb(&layers, &body, layer, hits);
  const btQuaternion rot = body.getWorldTransform().getRotation();
  // convexSweepTest accepts only convex shapes. Anything else is represented by a sphere of radius
  // 0.01 at the body's origin, so what counts is the path of its centre.
  if (shape->isConvex() && !shape->isCompound()) {
    world.convexSweepTest(static_cast<const btConvexShape*>(shape), btTransform(rot, from),
                          btTransform(rot, to), cb, 0.0f);
  } else {
    static const btSphereShape point(0.01f);
    world.convexSweepTest(&point, btTransform(rot, from), btTransform(rot, to), cb, 0.0f);
  }
  std::sort(hits.begin(), hits.end(),
            [](const SweepHit& a, const SweepHit& b) { return a.fraction < b.fraction; });
}

float ContinuousSweep::ShortestCrossingStep(const btCollisionShape& shape) {
  // A box measuring 1 by 0.4 by 2 has a smallest half extent of 0.2, which gives 0.1.
  return SmallestHalfExtent(shape) * 0.5f;
}

bool ContinuousSweep::IsCrossing(const btVector3& dir, const btVector3& normal, float fraction,
                                 float length) {
  // How fast the step goes into the surface, per unit of step.
  const float into = -dir.dot(normal);
  if (into >= 0.05f) return true;
  if (into <= 0.0f) return false;
  // Resting contact drifts by far less than this per step.
  constexpr float kSlideDepth = 0.005f;
  // With `into` 0.02 and a hit at fraction 0.25, a step of 0.2 would go 0.003 deep and counts as
  // sliding, while a step of 1 would go 0.015 deep and counts as crossing.
  return into * (1.0f - fraction) * length > kSlideDepth;
}

// Call this after the step, while the body's transform is its end pose; `from` is the origin it
// had before. `hit` is left untouched when nothing is found.
bool ContinuousSweep::Find(const btCollisionWorld& world, const btRigidBody& body,
                           const btVector3& from, int layer, const PhysicsWorld& layers,
                           SweepHit& hit) {
  const btTransform& now = body.getWorldTransform();
  const btVector3 to = now.getOrigin();
  const SweepFilter filter{&layers, &body, layer};
  const btCollisionShape* shape = body.getCollisionShape();
  if (shape->isConvex() && !shape->isCompound()) {
    SweepConvexCallback cb(from, to, filter);
    // The start takes the end rotation, so the shape is only shifted along the path and not
    // turned.
    const btTransform start(now.getRotation(), from);
    world.convexSweepTest(static_cast<const btConvexShape*>(shape), start, now, cb, 0.0f);
    if (!cb.hasHit()) return false;
    hit.fraction = cb.m_closestHitFraction;
    hit.normal = cb.m_hitNormalWorld;
    hit.point = cb.m_hitPointWorld;
    hit.other = cb.m_hitCollisionObject;
    hit.childIndex = cb.childIndex;
    return true;
  }
  SweepRayCallback cb(from, to, filter);
  world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  hit.fraction = cb.m_closestHitFraction;
  hit.normal = cb.m_hitNormalWorld;
  hit.point = cb.m_hitPointWorld;
  hit.other = cb.m_collisionObject;
  hit.childIndex = cb.childIndex;
  return true;
}

}  // namespace platform
