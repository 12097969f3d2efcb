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
};

}  // namespace platform
