#pragma once
// Bullet's discrete dynamics world with two shortcuts for what a level is made of:
// - Bodies asleep are not integrated ahead each step: Bullet damps and predicts every
//   dynamic body, asleep or not, and a level keeps every fallen enemy and broken piece. A
//   body asleep has no velocity, so its prediction is where it is.
// - Held objects whose bounds the physics system brought up to date just before the step
//   (NoteFreshBounds) are not measured again by the step's own bounds pass: nothing moved
//   or reshaped them since, so their boxes would come out the same, and the broadphase only
//   files them again in the same order (PhysicsBroadphase::RefileUnchanged).
// Internal to platform/physics.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace platform {

class PhysicsBroadphase;

class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* dispatcher, PhysicsBroadphase* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* config);

  // `obj`'s bounds were just brought up to date (updateSingleAabb) for the coming step.
  // Only held objects are noted: the step measures simulated bodies over their predicted
  // motion, which the sync does not.
  void NoteFreshBounds(const btCollisionObject& obj);
  // Off measures every awake object in the bounds pass, as Bullet does (the same result,
  // more work; tests compare the two).
  void SetFreshBoundsShortcut(bool on) { shortcut_ = on; }
  // Drops what was noted (a step that did not run its bounds pass leaves notes behind).
  void ForgetFreshBounds() { fresh_.clear(); }
  // How many bounds the last bounds pass took as they were.
  int lastFreshBounds() const { return lastFresh_; }

  void updateAabbs() override;

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override;

 private:
  // What proves a noted object's bounds unchanged: the same object at the same place in the
  // world, with the same broadphase proxy (ids are never reused) and the same shape, and no
  // pose or shape set on it since (Bullet counts those in its update revision).
  struct Fresh {
    const btCollisionObject* object;
    int index;
    int proxyId;
    int revision;
    const btCollisionShape* shape;
  };

  PhysicsBroadphase& broadphase_;
  std::vector<Fresh> fresh_;
  std::vector<uint8_t> freshAt_;  // by world index, during the bounds pass
  int lastFresh_ = 0;
  bool shortcut_ = true;
};

}  // namespace platform
