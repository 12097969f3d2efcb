#pragma once
// Finds the first solid collider a fast body crossed during a step, by sweeping its shape
// (or, for compound and concave shapes, casting a ray from its centre) from where it was
// before the step to where it is now. Internal to the physics system.

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace platform {

class PhysicsWorld;

struct SweepHit {
  float fraction = 1.0f;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 0, 0};  // on the collider crossed, toward the body
  const btCollisionObject* other = nullptr;
  int childIndex = -1;
};

class ContinuousSweep {
 public:
  // Skips the body itself, triggers and layers that `layer` does not collide with.
  static bool Find(const btCollisionWorld& world, const btRigidBody& body, const btVector3& from,
                   int layer, const PhysicsWorld& layers, SweepHit& hit);
  // Every trigger the body passes on its way from `from` to `to`.
  static void FindTriggers(const btCollisionWorld& world, const btRigidBody& body,
                           const btVector3& from, const btVector3& to, int layer,
                           const PhysicsWorld& layers, std::vector<SweepHit>& hits);
  // Steps shorter than this cannot carry the shape across anything.
  static float ShortestCrossingStep(const btCollisionShape& shape);
  // Whether a hit found along a step of `length` in direction `dir` is a crossing rather
  // than the body sliding along the surface: it comes at the surface steeply enough, or
  // the rest of the step would carry it deeper than a hair into (or past) it. A grazing
  // step that only the depth shows is still a crossing when it is long (a fast arrow
  // coming in almost along a thin board).
  static bool IsCrossing(const btVector3& dir, const btVector3& normal, float fraction,
                         float length);
};

}  // namespace platform
