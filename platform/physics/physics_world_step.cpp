// The physics system's fixed step: the scene's changes into the simulation, the Bullet
// step, the sweeps of fast bodies, the write-back of poses and the contact callbacks.

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/cost_meter.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_objects.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/continuous_sweep.h"
#include "platform/physics/dynamics_world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"

namespace platform {

using namespace physics_detail;

// --- the step ----------------------------------------------------------------------------

void PhysicsWorld::OnFixedStep(float fixedDeltaTime) {
  Step(fixedDeltaTime);
}

void PhysicsWorld::Step(float dt) {
  if (!(dt > 0.0f)) return;
  SyncBeforeStep(dt);
  {
    const CostMeter::Scope bullet(CostMeter::kBullet);
    dynamics_->stepSimulation(dt, 0, dt);
  }
  SweepContinuousBodies();
  WriteBack();
  contacts_->Gather(*dispatcher_);
  contacts_->Dispatch();
}

void PhysicsWorld::SyncBeforeStep(float dt) {
  dynamics_->ForgetFreshBounds();
  // Colliders whose parent is not the one they were resolved under are resolved again
  // (they may belong to another body now) once the hierarchy changed. Bodies that moved
  // up or down the hierarchy were noted as it happened (OnParentChanged).
  if (world_.parentChanges() != syncedParentChanges_) {
    syncedParentChanges_ = world_.parentChanges();
    MarkReparented();
  }
  Flush();
  SyncLayers();
  // Scenery and triggers standing on their own that moved.
  CollectMoved(standing_);
  for (Collider* c : moved_) {
    Transform& t = *c->synced_;
    c->syncedVersion_ = t.version();
    WakeAround(*c->object_);
    if (t.lossyScale() != c->builtScale_) {
      // Resized scenery gets a new shape before the step.
      c->shapeDirty_ = true;
      MarkDirty(c);
      continue;
    }
    c->object_->setWorldTransform(
        ToBt(t.position() + t.rotation() * (c->center_ * t.lossyScale()), t.rotation()));
    dynamics_->updateSingleAabb(c->object_.get());
    WakeAround(*c->object_);
  }
  for (RigidBody* b : bodies_) {
    btRigidBody* body = b->body_.get();
    if (!body) continue;
    Transform& t = *b->synced_;
    if (b->isKinematic_) {
      bool moved = false;
      if (b->hasMoveTarget_) {
        b->hasMoveTarget_ = false;
        t.SetPositionAndRotation(b->movePosition_, b->moveRotation_);
        moved = true;
      } else if (t.version() != b->syncedVersion_) {
        moved = true;
      }
      b->syncedVersion_ = t.version();
      if (moved) CheckScale(b);
      // Colliders on animated children of a held body follow their bones.
      const bool reshaped = b->compound_ && RefreshCompoundChildren(b);
      if (reshaped) dynamics_->updateSingleAabb(body);
      if (!moved) {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        // A held body that stands still sleeps: Bullet skips its bounds and its velocity,
        // and pairs with bodies asleep against it, until it moves again.
        SetKinematicAwake(*body, reshaped);
        // Noted after the last write to it (Bullet counts velocity writes as updates too).
        if (reshaped) dynamics_->NoteFreshBounds(*body);
        continue;
      }
      SetKinematicAwake(*body, true);
      // Read only for a body that moved: a still one's pose is never touched.
      const btVector3 oldOrigin = body->getWorldTransform().getOrigin();
      const btTransform pose = ToBt(t.position() + t.rotation() * b->comOffset_, t.rotation());
      body->setWorldTransform(pose);
      body->setInterpolationWorldTransform(pose);
      // The velocity that took it there, so that what it pushes moves along.
      body->setLinearVelocity((pose.getOrigin() - oldOrigin) / dt);
      body->setAngularVelocity(btVector3(0, 0, 0));
      dynamics_->updateSingleAabb(body);
      // Nothing touches a held body's pose or shape between here and the step's own bounds
      // pass (Bullet only saves its velocity), so that pass can take its box as it is.
      dynamics_->NoteFreshBounds(*body);
    } else if (t.version() != b->syncedVersion_) {
      // Moved by game code: the body jumps there and keeps its velocity.
      b->syncedVersion_ = t.version();
      CheckScale(b);
      const btTransform pose = ToBt(t.position() + t.rotation() * b->comOffset_, t.rotation());
      body->setWorldTransform(pose);
      body->setInterpolationWorldTransform(pose);
      body->activate(true);
      dynamics_->updateSingleAabb(body);
    }
  }
  // Shapes resized above are rebuilt before the step.
  Flush();
  RefreshWritebackOrder();
  for (RigidBody* b : continuous_) {
    b->previousPosition_ = FromBt(b->body_->getWorldTransform().getOrigin());
  }
}

void PhysicsWorld::SetKinematicAwake(btRigidBody& body, bool awake) {
  const int state = body.getActivationState();
  if (awake && state != DISABLE_DEACTIVATION) {
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else if (!awake && state != ISLAND_SLEEPING) {
    body.forceActivationState(ISLAND_SLEEPING);
  }
}

void PhysicsWorld::SweepContinuousBodies() {
  for (RigidBody* b : continuous_) {
    btRigidBody* body = b->body_.get();
    if (!body || !body->isActive() || b->colliders_.empty()) continue;
    Collider* mine = b->colliders_[0];
    btTransform now = body->getWorldTransform();
    const btVector3 from = ToBt(b->previousPosition_);
    const btVector3 delta = now.getOrigin() - from;
    const float length = delta.length();
    // A step shorter than the body's thinnest half can't jump over anything.
    if (length <= ContinuousSweep::ShortestCrossingStep(*body->getCollisionShape())) continue;
    const btVector3 dir = delta / length;
    float stopAt = 1.0f;
    SweepHit found;
    const CostMeter::Scope bullet(CostMeter::kBullet);
    if (ContinuousSweep::Find(*dynamics_, *body, from, b->syncedLayer_, *this, found) &&
        !found.normal.fuzzyZero()) {
      const btVector3 normal = found.normal.normalized();
      Collider* theirs =
          ColliderOf(found.other, IsCompound(found.other->getUserIndex2()) ? found.childIndex : -1);
      // Sliding along a surface is not a crossing.
      if (theirs && ContinuousSweep::IsCrossing(dir, normal, found.fraction, length)) {
        stopAt = found.fraction;
        // Stop at the surface, keep the motion along it.
        const float back = std::min(0.01f, found.fraction * length);
        now.setOrigin(from + delta * found.fraction - dir * back);
        body->setWorldTransform(now);
        body->setInterpolationWorldTransform(now);
        const btVector3 v = body->getLinearVelocity();
        const float into = v.dot(normal);
        if (into < 0.0f) body->setLinearVelocity(v - normal * into);
        dynamics_->updateSingleAabb(body);
        // The hit normal points from the other collider toward the body.
        contacts_->AddSweepContact(mine, theirs, FromBt(found.point), FromBt(normal), false);
      }
    }
    // Triggers flown through on the way count as entered (and left, unless still inside).
    sweepHits_.clear();
    ContinuousSweep::FindTriggers(*dynamics_, *body, from, from + delta * stopAt, b->syncedLayer_,
                                  *this, sweepHits_);
    for (const SweepHit& t : sweepHits_) {
      Collider* zone = ColliderOf(t.other, -1);
      if (zone) contacts_->AddSweepContact(mine, zone, FromBt(t.point), FromBt(t.normal), true);
    }
  }
}

void PhysicsWorld::WriteBack() {
  // Parents come before children, so nothing written later moves a body written earlier,
  // and each body's version can be taken as soon as it is written. A body left alone has
  // the version the sync before the step gave it, unless a parent written here moved it.
  for (RigidBody* b : writebackOrder_) {
    btRigidBody* body = b->body_.get();
    if (!body || !body->isActive()) {
      if (!body || b->depth_ > 0) b->syncedVersion_ = b->synced_->version();
      continue;
    }
    const btTransform& pose = body->getWorldTransform();
    const Quaternion rot = FromBt(pose.getRotation());
    const Vector3 pos = FromBt(pose.getOrigin()) - rot * b->comOffset_;
    Transform& t = *b->synced_;
    t.SetPositionAndRotation(pos, rot);
    b->syncedVersion_ = t.version();
  }
  // Triggers riding on bodies go where their objects are now.
  CollectMoved(riding_);
  for (Collider* c : moved_) {
    Transform& t = *c->synced_;
    c->syncedVersion_ = t.version();
    c->object_->setWorldTransform(
        ToBt(t.position() + t.rotation() * (c->center_ * t.lossyScale()), t.rotation()));
    dynamics_->updateSingleAabb(c->object_.get());
  }
}

void PhysicsWorld::SyncLayers() {
  if (world_.layerChanges() == syncedLayerChanges_) return;
  syncedLayerChanges_ = world_.layerChanges();
  for (Collider* c : colliders_) {
    if (!c->object_) continue;
    const int layer = c->gameObject().layer();
    if (layer == c->syncedLayer_) continue;
    c->syncedLayer_ = layer;
    UpdateObjectInfo(*c->object_, layer, MotionOf(c->object_->getUserIndex2()), c->isTrigger_);
    dynamics_->refreshBroadphaseProxy(c->object_.get());
  }
  for (RigidBody* b : bodies_) {
    btRigidBody* body = b->body_.get();
    if (!body) continue;
    const int layer = b->gameObject().layer();
    if (layer == b->syncedLayer_) continue;
    b->syncedLayer_ = layer;
    UpdateObjectInfo(*body, layer, MotionOf(body->getUserIndex2()), false);
    dynamics_->refreshBroadphaseProxy(body);
  }
}

}  // namespace platform
