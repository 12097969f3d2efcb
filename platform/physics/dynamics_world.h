#pragma once
// Bullet's discrete dynamics world with three shortcuts for what a level is made of:
// - Bodies asleep are not integrated ahead each step: Bullet damps and predicts every
//   dynamic body, asleep or not, and a level keeps every fallen enemy and broken piece. A
//   body asleep has no velocity, so its prediction is where it is.
// - Held objects whose bounds the physics system brought up to date just before the step
//   (NoteFreshBounds) are not measured again by the step's own bounds pass: nothing moved
//   or reshaped them since, so their boxes would come out the same, and the broadphase only
//   files them again in the same order (PhysicsBroadphase::RefileUnchanged).
// - Bullet saves the motion of awake held bodies before each step (the velocity that took
//   each one from its last pose to its new one) by looking at every object in the world;
//   this looks only at the held bodies. Each body's saved motion is its own, so the order
//   they are visited in does not matter. A body is held or not from the time it enters the
//   world (the physics system takes a body out before changing its motion type), and each
//   one is checked again when it is visited.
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
  void NoteFreshBounds(const btCollisionObject& obj) {
    const btBroadphaseProxy* proxy = obj.getBroadphaseHandle();
    if (!shortcut_ || !proxy || !obj.isKinematicObject()) return;
    fresh_.push_back({&obj, obj.getWorldArrayIndex(), proxy->m_uniqueId,
                      obj.getUpdateRevisionInternal(), obj.getCollisionShape()});
  }
  // Off runs Bullet's own passes over every object (the same result, more work; tests
  // compare the two).
  void SetShortcuts(bool on) { shortcut_ = on; }
  // Drops what was noted (a step that did not run its bounds pass leaves notes behind).
  void ForgetFreshBounds() { fresh_.clear(); }
  // How many held bodies the motion pass visits.
  int heldBodyCount() const { return static_cast<int>(held_.size()); }
  // How many bounds the last bounds pass took as they were.
  int lastFreshBounds() const { return lastFresh_; }

  void updateAabbs() override;
  void saveKinematicState(btScalar timeStep) override;
  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;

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

  // Rigid bodies that were held when they entered the world.
  void NoteAdded(btRigidBody* body);

  PhysicsBroadphase& broadphase_;
  std::vector<btRigidBody*> held_;
  std::vector<Fresh> fresh_;
  std::vector<uint8_t> freshAt_;  // by world index, during the bounds pass
  int lastFresh_ = 0;
  bool shortcut_ = true;
};

}  // namespace platform
