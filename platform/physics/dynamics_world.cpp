#include "platform/physics/dynamics_world.h"

#include "platform/physics/physics_broadphase.h"

namespace platform {

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, PhysicsBroadphase* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), broadphase_(*broadphase) {}

void DynamicsWorld::updateAabbs() {
  const int count = m_collisionObjects.size();
  lastFresh_ = 0;
  if (!fresh_.empty()) {
    freshAt_.resize(static_cast<size_t>(count), 0);
    for (const Fresh& f : fresh_) {
      // Compared before it is read: a noted object may have left the world since.
      if (f.index < 0 || f.index >= count || m_collisionObjects[f.index] != f.object) continue;
      const btCollisionObject& obj = *f.object;
      const btBroadphaseProxy* proxy = obj.getBroadphaseHandle();
      if (proxy && proxy->m_uniqueId == f.proxyId &&
          obj.getUpdateRevisionInternal() == f.revision && obj.getCollisionShape() == f.shape &&
          obj.isKinematicObject()) {
        freshAt_[static_cast<size_t>(f.index)] = 1;
      }
    }
  }
  // Bullet's own pass, in the same order; a fresh object is filed again as setAabb would
  // file it with the same box.
  // (Nothing in the pass adds or removes objects or changes the setting, so both are read
  // once; most objects are asleep, which is tested first.)
  const bool all = m_forceUpdateAllAabbs;
  const bool anyFresh = !fresh_.empty();
  btCollisionObject* const* objects = count > 0 ? &m_collisionObjects[0] : nullptr;
  for (int i = 0; i < count; ++i) {
    btCollisionObject* obj = objects[i];
    if (!all && (obj->getActivationState() == ISLAND_SLEEPING || !obj->isActive())) continue;
    if (anyFresh && freshAt_[static_cast<size_t>(i)] &&
        broadphase_.RefileUnchanged(*obj->getBroadphaseHandle())) {
      ++lastFresh_;
      continue;
    }
    updateSingleAabb(obj);
  }
  for (const Fresh& f : fresh_) {
    if (f.index >= 0 && f.index < count) freshAt_[static_cast<size_t>(f.index)] = 0;
  }
  fresh_.clear();
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
  if (!shortcut_) {
    btDiscreteDynamicsWorld::saveKinematicState(timeStep);
    return;
  }
  // Bullet's test for each body, over the held ones only.
  for (btRigidBody* body : held_) {
    if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
      body->saveKinematicState(timeStep);
  }
}

void DynamicsWorld::NoteAdded(btRigidBody* body) {
  // Bullet leaves out a body without a shape.
  if (body->isInWorld() && body->isKinematicObject()) held_.push_back(body);
}

void DynamicsWorld::addRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::addRigidBody(body);
  NoteAdded(body);
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  NoteAdded(body);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
  for (size_t i = 0; i < held_.size(); ++i) {
    if (held_[i] != body) continue;
    held_[i] = held_.back();
    held_.pop_back();
    break;
  }
  btDiscreteDynamicsWorld::removeRigidBody(body);
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject() || body->getActivationState() == ISLAND_SLEEPING)
      continue;
    body->applyDamping(timeStep);
    body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
  }
}

}  // namespace platform
