// The physics system's registry of colliders, bodies and joints, and the flush that brings
// their structural changes into the Bullet world; the step and the queries have files of
// their own.

#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/debug_log.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_objects.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/continuous_sweep.h"
#include "platform/physics/dynamics_world.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_broadphase.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"

namespace platform {

using namespace physics_detail;

// Decides which new broadphase pairs go to the narrow phase: the layer matrix, never two
// pieces of scenery, never a body with its own triggers, never a body without a shape
// (nothing can touch it), and kinematic or static pairs only where a trigger is involved.
struct PhysicsWorld::LayerFilter : btOverlapFilterCallback {
  explicit LayerFilter(const PhysicsWorld& w) : world(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!o0 || !o1 || o0->getUserIndex() == 0 || o1->getUserIndex() == 0) return true;
    if (PhysicsBroadphase::IsShapeless(*p0) || PhysicsBroadphase::IsShapeless(*p1)) return false;
    const int i0 = o0->getUserIndex2();
    const int i1 = o1->getUserIndex2();
    const int m0 = MotionOf(i0);
    const int m1 = MotionOf(i1);
    if (m0 == kMotionStatic && m1 == kMotionStatic) return false;
    if (!world.LayersCollide(LayerOf(i0), LayerOf(i1))) return false;
    const bool trigger = IsTrigger(i0) || IsTrigger(i1);
    if (m0 != kMotionDynamic && m1 != kMotionDynamic && !trigger) return false;
    const RigidBody* b0 = BodyOf(o0);
    if (b0 && b0 == BodyOf(o1)) return false;
    return true;
  }
  const PhysicsWorld& world;
};

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
  // A body that has stayed slower than the sleeping thresholds this long goes to sleep
  // (Bullet's default waits two seconds, which keeps every fallen body and broken piece
  // simulated long after it has come to rest). Bullet keeps this setting for the process;
  // every world sets the same value.
  gDeactivationTime = kSecondsToSleep;
  layerMatrix_.fill(0xFFFFFFFFu);
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  // Bullet's pair processing, noting which manifolds it refreshed (see ContactTracker).
  dispatcher_->setNearCallback(&ContactTracker::NearCallback);
  // Held bodies (animated bones above all) get roomier boxes, and bodies without a shape
  // look for no pairs (see PhysicsBroadphase).
  auto broadphase = std::make_unique<PhysicsBroadphase>();
  PhysicsBroadphase* ours = broadphase.get();
  broadphase_ = std::move(broadphase);
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ =
      std::make_unique<DynamicsWorld>(dispatcher_.get(), ours, solver_.get(), config_.get());
  dynamics_->setGravity(ToBt(gravity_));
  // Bounds of scenery and of bodies at rest are brought up to date where they move (the
  // sync before the step, the queries' sync, the sweeps), not for every object each step.
  dynamics_->setForceUpdateAllAabbs(false);
  filter_ = std::make_unique<LayerFilter>(*this);
  contacts_ = std::make_unique<ContactTracker>();
  dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
  world_.AddParentWatch(this);
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() {
  return *dynamics_;
}

void PhysicsWorld::SetContactReuse(bool on) {
  contacts_->SetReuse(on);
}

PhysicsWorld::~PhysicsWorld() {
  world_.RemoveParentWatch(this);
  // Components normally leave before the system; detach whatever is still here.
  for (Joint* j : joints_) {
    RemoveConstraint(j);
    j->physics_ = nullptr;
    j->waiting_ = false;
    j->registryIndex_ = -1;
  }
  for (Collider* c : colliders_) {
    RemoveOwnObject(c);
    c->physics_ = nullptr;
    c->attached_ = nullptr;
    c->registryIndex_ = -1;
    c->listed_ = 0;
    c->listIndex_ = -1;
    c->parentSuspect_ = false;
  }
  for (RigidBody* b : bodies_) {
    if (b->body_) dynamics_->removeRigidBody(b->body_.get());
    b->body_.reset();
    b->compound_.reset();
    b->colliders_.clear();
    b->physics_ = nullptr;
    b->registryIndex_ = -1;
  }
}

// --- registration ------------------------------------------------------------------------

// Colliders, bodies and joints sit in flat lists; each knows its place for O(1) removal.
template <class T>
void PhysicsWorld::AddToRegistry(std::vector<T*>& list, T* item) {
  item->registryIndex_ = static_cast<int>(list.size());
  list.push_back(item);
}

template <class T>
void PhysicsWorld::RemoveFromRegistry(std::vector<T*>& list, T* item) {
  const size_t index = static_cast<size_t>(item->registryIndex_);
  list[index] = list.back();
  list[index]->registryIndex_ = static_cast<int>(index);
  list.pop_back();
  item->registryIndex_ = -1;
}

void PhysicsWorld::Register(Collider* c) {
  c->physics_ = this;
  c->synced_ = &c->transform();
  AddToRegistry(colliders_, c);
  AddParentSuspect(c);
  c->shapeDirty_ = true;
  MarkDirty(c);
}

void PhysicsWorld::Unregister(Collider* c) {
  if (c->physics_ != this || c->registryIndex_ < 0) return;
  DetachCollider(c);
  RemoveOwnObject(c);
  if (c->shape_) graveyard_.push_back(std::move(c->shape_));
  RemoveFromRegistry(colliders_, c);
  // The last collider took its place.
  ++colliderOrderChanges_;
  DropParentSuspect(c);
  Classify(c);
  c->physics_ = nullptr;
  // Pairs that involve it are dropped without an end callback.
  contacts_->Forget(c);
}

void PhysicsWorld::MarkDirty(Collider* c) {
  dirtyColliders_.emplace_back(c);
  structureDirty_ = true;
}

void PhysicsWorld::Register(RigidBody* b) {
  b->physics_ = this;
  b->synced_ = &b->transform();
  AddToRegistry(bodies_, b);
  b->depth_ = DepthOf(b->transform());
  orderDirty_ = true;
  // Colliders below it may now belong to it instead of a body further up.
  for (Collider* c : b->gameObject().GetComponentsInChildren<Collider>(true)) {
    if (c->physics_ == this) MarkDirty(c);
  }
  MarkDirty(b);
  Flush();
}

void PhysicsWorld::Unregister(RigidBody* b) {
  if (b->physics_ != this || b->registryIndex_ < 0) return;
  RemoveBodyJoints(b);
  // The colliders on it: its solids, and the triggers riding on it with objects of their
  // own. Let go in registry order, as a walk over every collider meets them.
  leaving_.assign(b->colliders_.begin(), b->colliders_.end());
  for (Collider* c : riding_) {
    if (c->attached_ == b) leaving_.push_back(c);
  }
  std::sort(leaving_.begin(), leaving_.end(), ByRegistry);
  for (Collider* c : leaving_) {
    if (c->object_ && c->isTrigger_) RemoveOwnObject(c);
    c->attached_ = nullptr;
    c->childIndex_ = -1;
    Classify(c);
    MarkDirty(c);
  }
  leaving_.clear();
  b->colliders_.clear();
  if (b->body_) {
    WakeAround(*b->body_);
    dynamics_->removeRigidBody(b->body_.get());
  }
  b->spareBody_ = std::move(b->body_);  // the empty shape is kept for it too
  b->compound_.reset();
  RemoveFromRegistry(bodies_, b);
  b->physics_ = nullptr;
  orderDirty_ = true;
}

void PhysicsWorld::MarkDirty(RigidBody* b) {
  b->structureDirty_ = true;
  dirtyBodies_.emplace_back(b);
  structureDirty_ = true;
}

void PhysicsWorld::Register(Joint* j) {
  j->physics_ = this;
  AddToRegistry(joints_, j);
  MarkDirty(j);
}

void PhysicsWorld::Unregister(Joint* j) {
  if (j->physics_ != this || j->registryIndex_ < 0) return;
  RemoveConstraint(j);
  SetWaiting(j, false);
  RemoveFromRegistry(joints_, j);
  j->physics_ = nullptr;
}

void PhysicsWorld::MarkDirty(Joint* j) {
  j->dirty_ = true;
  dirtyJoints_.emplace_back(j);
  structureDirty_ = true;
}

// --- structure ---------------------------------------------------------------------------

RigidBody* PhysicsWorld::FindBody(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    for (const auto& comp : t->gameObject().components()) {
      auto* body = ComponentCast<RigidBody>(comp.get());
      if (body && body->physics_ == this && body->registryIndex_ >= 0) return body;
    }
  }
  return nullptr;
}

void PhysicsWorld::DetachCollider(Collider* c) {
  RigidBody* old = c->attached_;
  if (!old) return;
  auto& list = old->colliders_;
  auto it = std::find(list.begin(), list.end(), c);
  if (it != list.end()) {
    list.erase(it);
    MarkDirty(old);
  }
  c->attached_ = nullptr;
  c->childIndex_ = -1;
  Classify(c);
}

void PhysicsWorld::RemoveOwnObject(Collider* c) {
  if (!c->object_) return;
  // Whatever rested on it must notice that it is gone.
  if (!c->attached_ && !c->isTrigger_) WakeAround(*c->object_);
  dynamics_->removeCollisionObject(c->object_.get());
  c->object_.reset();
  Classify(c);
}

void PhysicsWorld::WakeAround(const btCollisionObject& obj) {
  struct Waker : btBroadphaseAabbCallback {
    const btCollisionObject* self;
    bool process(const btBroadphaseProxy* proxy) override {
      auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (other == self) return true;
      if (btRigidBody* rb = btRigidBody::upcast(other); rb && !rb->isStaticOrKinematicObject()) {
        if (!rb->isActive()) rb->activate(true);
      }
      return true;
    }
  } waker;
  waker.self = &obj;
  if (!obj.getBroadphaseHandle()) return;
  btVector3 lo, hi;
  obj.getCollisionShape()->getAabb(obj.getWorldTransform(), lo, hi);
  const btVector3 pad(0.05f, 0.05f, 0.05f);
  broadphase_->aabbTest(lo - pad, hi + pad, waker);
}

void PhysicsWorld::UpdateObjectInfo(btCollisionObject& obj, int layer, int motion,
                                    bool trigger) const {
  int info = (layer & 31) | (motion << 8);
  if (trigger) info |= kTriggerBit;
  if (obj.getCollisionShape() && obj.getCollisionShape()->isCompound()) info |= kCompoundBit;
  info |= kOursBit;
  // Manifolds of an object in the world were read with its old bits. (Objects out of the
  // world have none: taking one out releases its manifolds.)
  if (obj.getBroadphaseHandle() && info != obj.getUserIndex2()) contacts_->Invalidate();
  obj.setUserIndex2(info);
  // The broadphase proxy carries the same bits as its filter group, so that queries can
  // filter candidates without touching the objects. (Pairs are decided by LayerFilter.)
  if (btBroadphaseProxy* proxy = obj.getBroadphaseHandle()) proxy->m_collisionFilterGroup = info;
}

void PhysicsWorld::BuildOwnObject(Collider* c) {
  RemoveOwnObject(c);
  if (!c->shape_) return;
  Transform& t = c->transform();
  const Vector3 offset = c->center_ * t.lossyScale();
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(c->shape_.get());
  obj->setWorldTransform(ToBt(t.position() + t.rotation() * offset, t.rotation()));
  obj->setUserPointer(c);
  obj->setUserIndex(kOwnerCollider);
  obj->setUserIndex3(static_cast<int>(static_cast<uint32_t>(c->instanceId())));
  int motion = kMotionStatic;
  int flags = obj->getCollisionFlags();
  if (c->attached_) {
    motion = c->attached_->isKinematic_ ? kMotionKinematic : kMotionDynamic;
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    obj->setActivationState(DISABLE_DEACTIVATION);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    // Solid scenery rests, as Bullet's own static bodies do: a body asleep on it costs
    // nothing until something wakes it. Static triggers stay awake so that they keep
    // seeing what sleeps inside them.
    if (!c->isTrigger_) obj->setActivationState(ISLAND_SLEEPING);
  }
  if (c->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj->setCollisionFlags(flags);
  UpdateObjectInfo(*obj, t.gameObject().layer(), motion, c->isTrigger_);
  c->syncedLayer_ = t.gameObject().layer();
  c->syncedVersion_ = t.version();
  c->object_ = std::move(obj);
  dynamics_->addCollisionObject(c->object_.get(), c->object_->getUserIndex2(), -1);
  Classify(c);
  // Scenery that appears where bodies sleep must be felt by them.
  if (!c->attached_) WakeAround(*c->object_);
}

void PhysicsWorld::ResolveCollider(Collider* c) {
  if (c->physics_ != this || c->registryIndex_ < 0) return;
  Transform& t = c->transform();
  c->syncedParent_ = t.parent();
  if (c->shapeDirty_) {
    c->shapeDirty_ = false;
    DetachCollider(c);
    RemoveOwnObject(c);
    if (c->shape_) graveyard_.push_back(std::move(c->shape_));
    c->builtScale_ = t.lossyScale();
    c->shape_ = c->CreateShape(c->builtScale_);
  }
  RigidBody* body = FindBody(*c);
  if (body != c->attached_) {
    DetachCollider(c);
    RemoveOwnObject(c);
  }
  if (!c->shape_) return;
  if (body && !c->isTrigger_) {
    RemoveOwnObject(c);
    if (c->attached_ != body) {
      c->attached_ = body;
      Classify(c);
      auto& list = body->colliders_;
      // Kept in creation order so that a rebuilt body has the same shape.
      auto at = std::lower_bound(list.begin(), list.end(), c, [](Collider* x, Collider* y) {
        return x->instanceId() < y->instanceId();
      });
      list.insert(at, c);
      MarkDirty(body);
    }
    return;
  }
  c->attached_ = body;
  Classify(c);
  BuildOwnObject(c);
}

void PhysicsWorld::RemoveConstraint(Joint* j) {
  if (j->constraint_) {
    if (j->inBullet_) dynamics_->removeConstraint(j->constraint_.get());
    j->inBullet_ = false;
    j->constraint_.reset();
  }
  for (RigidBody* b : {j->builtA_, j->builtB_}) {
    if (!b) continue;
    auto& list = b->joints_;
    list.erase(std::remove(list.begin(), list.end(), j), list.end());
  }
  j->builtA_ = nullptr;
  j->builtB_ = nullptr;
}

void PhysicsWorld::RemoveBodyJoints(RigidBody* b) {
  const std::vector<Joint*> joints = b->joints_;
  for (Joint* j : joints) {
    RemoveConstraint(j);
    MarkDirty(j);
  }
}

void PhysicsWorld::RebuildBody(RigidBody* b) {
  if (b->physics_ != this || b->registryIndex_ < 0) return;
  b->structureDirty_ = false;
  RemoveBodyJoints(b);
  if (b->body_) dynamics_->removeRigidBody(b->body_.get());

  Transform& t = b->transform();
  const Vector3 pos = t.position();
  const Quaternion rot = t.rotation();
  const Vector3 scale = t.lossyScale();
  btCollisionShape* shape = nullptr;
  bool concave = false;
  std::unique_ptr<btCompoundShape> oldCompound = std::move(b->compound_);
  const auto& solids = b->colliders_;
  if (solids.size() == 1 && &solids[0]->gameObject() == &b->gameObject()) {
    b->comOffset_ = solids[0]->center_ * scale;
    shape = solids[0]->shape_.get();
    solids[0]->childIndex_ = 0;
    concave = !shape->isConvex();
  } else {
    b->comOffset_ = Vector3(0.0f);
    if (solids.empty()) {
      // A body without solid colliders still needs a shape with sane bounds.
      if (!b->emptyShape_) b->emptyShape_ = std::make_unique<btEmptyShape>();
      b->emptyShape_->setMargin(0.01f);
    }
    if (!solids.empty()) {
      b->compound_ = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
    }
    const Quaternion inv = glm::inverse(rot);
    for (size_t i = 0; i < solids.size(); ++i) {
      Collider* c = solids[i];
      Transform& ct = c->transform();
      const Vector3 world = ct.position() + ct.rotation() * (c->center_ * ct.lossyScale());
      const btTransform local = ToBt(inv * (world - pos), inv * ct.rotation());
      b->compound_->addChildShape(local, c->shape_.get());
      c->childIndex_ = static_cast<int>(i);
      c->syncedVersion_ = ct.version();
      concave = concave || !c->shape_->isConvex();
    }
    shape = solids.empty() ? b->emptyShape_.get() : b->compound_.get();
  }

  const bool kinematic = b->isKinematic_;
  const float mass = kinematic ? 0.0f : b->mass_;
  btVector3 inertia(0, 0, 0);
  if (!kinematic) {
    if (solids.empty() || concave) {
      if (concave) {
        DebugLog::LogWarning(
            "RigidBody '" + b->gameObject().name() +
            "': a non-convex mesh collider on a dynamic body; mark the mesh convex");
      }
      inertia = btVector3(mass, mass, mass) * 0.1f;
    } else {
      shape->calculateLocalInertia(mass, inertia);
    }
  }
  if (!b->body_ && b->spareBody_) {
    // Switched on again: the kept body starts from rest, like a new one.
    b->body_ = std::move(b->spareBody_);
    b->body_->clearForces();
    b->body_->setLinearVelocity(btVector3(0, 0, 0));
    b->body_->setAngularVelocity(btVector3(0, 0, 0));
    b->body_->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    b->body_->setInterpolationAngularVelocity(btVector3(0, 0, 0));
  }
  if (!b->body_) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    b->body_ = std::make_unique<btRigidBody>(info);
  } else {
    b->body_->setCollisionShape(shape);
    b->body_->setMassProps(mass, inertia);
    b->body_->updateInertiaTensor();
  }
  if (b->compound_ || solids.empty()) {
    b->body_->setUserPointer(b);
    b->body_->setUserIndex(kOwnerBody);
  } else {
    b->body_->setUserPointer(solids[0]);
    b->body_->setUserIndex(kOwnerBodyCollider);
  }
  // Contacts are keyed by collider; a body of one collider answers for it directly.
  b->body_->setUserIndex3(solids.size() == 1 && !b->compound_
                              ? static_cast<int>(static_cast<uint32_t>(solids[0]->instanceId()))
                              : 0);
  const btTransform pose = ToBt(pos + rot * b->comOffset_, rot);
  b->body_->setWorldTransform(pose);
  b->body_->setInterpolationWorldTransform(pose);
  b->previousPosition_ = pos + rot * b->comOffset_;
  ApplyMotionType(b);
  oldCompound.reset();

  // Joints were removed above and marked for a rebuild with the new frames; those that
  // waited for this body are built now too.
  for (size_t i = 0; i < waitingJoints_.size();) {
    Joint* j = waitingJoints_[i];
    if (j->body() == b || j->connectedBody() == b) {
      waitingJoints_[i] = waitingJoints_.back();
      waitingJoints_.pop_back();
      j->waiting_ = false;
      MarkDirty(j);
    } else {
      ++i;
    }
  }
  orderDirty_ = true;
}

void PhysicsWorld::CheckScale(RigidBody* b) {
  for (Collider* c : b->colliders_) {
    if (c->synced_->lossyScale() != c->builtScale_) {
      c->shapeDirty_ = true;
      MarkDirty(c);
    }
  }
}

bool PhysicsWorld::RefreshCompoundChildren(RigidBody* b) {
  bool changed = false;
  Transform& t = *b->synced_;
  const Vector3 pos = t.position();
  const Quaternion inv = glm::inverse(t.rotation());
  for (Collider* c : b->colliders_) {
    Transform& ct = *c->synced_;
    if (&ct == &t || ct.version() == c->syncedVersion_ || c->childIndex_ < 0) continue;
    c->syncedVersion_ = ct.version();
    const Vector3 world = ct.position() + ct.rotation() * (c->center_ * ct.lossyScale());
    const btTransform local = ToBt(inv * (world - pos), inv * ct.rotation());
    if (local == b->compound_->getChildTransform(c->childIndex_)) continue;
    b->compound_->updateChildTransform(c->childIndex_, local, false);
    changed = true;
  }
  if (changed) b->compound_->recalculateLocalAabb();
  return changed;
}

void PhysicsWorld::ApplyMotionType(RigidBody* b) {
  btRigidBody* body = b->body_.get();
  if (!body) return;
  if (body->isInWorld()) dynamics_->removeRigidBody(body);
  int flags = body->getCollisionFlags();
  if (b->isKinematic_) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setMassProps(0.0f, btVector3(0, 0, 0));
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    // A held body was given mass 0, which marked it static as well; both marks go.
    flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    btVector3 inertia(0, 0, 0);
    btCollisionShape* shape = body->getCollisionShape();
    if (b->colliders_.empty() || !shape->isConvex()) {
      if (!shape->isCompound() || b->colliders_.empty())
        inertia = btVector3(1, 1, 1) * b->mass_ * 0.1f;
    }
    if (inertia.isZero()) shape->calculateLocalInertia(b->mass_, inertia);
    body->setMassProps(b->mass_, inertia);
  }
  body->setCollisionFlags(flags);
  body->setFlags(b->useGravity_ ? (body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                                : (body->getFlags() | BT_DISABLE_WORLD_GRAVITY));
  body->updateInertiaTensor();
  const int motion = b->isKinematic_ ? kMotionKinematic : kMotionDynamic;
  UpdateObjectInfo(*body, b->gameObject().layer(), motion, false);
  b->syncedLayer_ = b->gameObject().layer();
  dynamics_->addRigidBody(body, body->getUserIndex2(), -1);
  if (b->isKinematic_) {
    body->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body->forceActivationState(ACTIVE_TAG);
    body->activate(true);
  }
  b->ApplyFlags();
  b->syncedVersion_ = b->transform().version();
  // Triggers riding on the body change their motion type with it.
  for (Collider* c : riding_) {
    if (c->attached_ == b) UpdateObjectInfo(*c->object_, c->syncedLayer_, motion, true);
  }
  for (Joint* j : b->joints_)
    PlaceJoint(j);
  orderDirty_ = true;
}

void PhysicsWorld::BuildJoint(Joint* j) {
  if (j->physics_ != this || j->registryIndex_ < 0) return;
  RemoveConstraint(j);
  j->dirty_ = false;
  // Until it is built, the joint waits for its bodies: it is tried again when either of them
  // is (re)built.
  SetWaiting(j, true);
  RigidBody* a = j->body();
  if (!a || a->physics_ != this || !a->body_) {
    DebugLog::LogWarning("Joint on '" + j->gameObject().name() +
                         "' has no simulated rigid body on its object; it does nothing");
    return;
  }
  RigidBody* b = j->connectedBody();
  if (b && (b->physics_ != this || !b->body_)) return;  // built when that body arrives
  if (b == a) {
    DebugLog::LogWarning("Joint on '" + j->gameObject().name() + "' is connected to its own body");
    return;
  }
  Transform& t = a->transform();
  const Vector3 anchor = t.TransformPoint(j->anchor_);
  const Vector3 axis = math::SafeNormalize(t.TransformDirection(j->axis_));
  const Vector3 along = j->ConstraintAxis();
  const Quaternion frameRot = math::FromToRotation(along, glm::dot(axis, axis) > 0 ? axis : along);
  const btTransform jointWorld = ToBt(anchor, frameRot);
  const btTransform frameA = a->body_->getWorldTransform().inverse() * jointWorld;
  const btTransform frameB = b ? b->body_->getWorldTransform().inverse() * jointWorld : jointWorld;
  j->constraint_ = j->CreateConstraint(*a->body_, frameA, b ? b->body_.get() : nullptr, frameB);
  if (!j->constraint_) return;
  SetWaiting(j, false);
  j->builtA_ = a;
  j->builtB_ = b;
  a->joints_.push_back(j);
  if (b) b->joints_.push_back(j);
  PlaceJoint(j);
}

void PhysicsWorld::SetWaiting(Joint* j, bool waiting) {
  if (j->waiting_ == waiting) return;
  j->waiting_ = waiting;
  if (waiting) {
    waitingJoints_.push_back(j);
  } else {
    waitingJoints_.erase(std::find(waitingJoints_.begin(), waitingJoints_.end(), j));
  }
}

void PhysicsWorld::PlaceJoint(Joint* j) {
  if (!j->constraint_ || !j->builtA_) return;
  const bool simulated = !j->builtA_->isKinematic_ || (j->builtB_ && !j->builtB_->isKinematic_);
  if (simulated == j->inBullet_) return;
  j->inBullet_ = simulated;
  if (simulated) {
    dynamics_->addConstraint(j->constraint_.get(), !j->enableCollision_);
  } else {
    dynamics_->removeConstraint(j->constraint_.get());
  }
}

void PhysicsWorld::Flush() {
  // A flush already running picks up what its callees dirty in its next pass.
  if (!structureDirty_ || flushing_) return;
  flushing_ = true;
  // Resolving a collider can dirty a body, rebuilding a body dirties its joints. The
  // scratch lists keep their capacity, so switching bodies on and off allocates nothing.
  for (int pass = 0; pass < 4 && structureDirty_; ++pass) {
    structureDirty_ = false;
    flushColliders_.clear();
    flushColliders_.swap(dirtyColliders_);
    for (const Ref<Collider>& c : flushColliders_) {
      if (Collider* raw = c.get()) ResolveCollider(raw);
    }
    flushColliders_.clear();
    flushBodies_.clear();
    flushBodies_.swap(dirtyBodies_);
    for (const Ref<RigidBody>& b : flushBodies_) {
      RigidBody* raw = b.get();
      if (raw && raw->structureDirty_) RebuildBody(raw);
    }
    flushBodies_.clear();
    flushJoints_.clear();
    flushJoints_.swap(dirtyJoints_);
    for (const Ref<Joint>& j : flushJoints_) {
      Joint* raw = j.get();
      if (raw && raw->dirty_) BuildJoint(raw);
    }
    flushJoints_.clear();
  }
  flushing_ = false;
  graveyard_.clear();
}

void PhysicsWorld::Classify(Collider* c) {
  const int8_t want = (c->registryIndex_ < 0 || !c->object_) ? 0 : (c->attached_ ? 2 : 1);
  if (want == c->listed_) return;
  ++colliderOrderChanges_;
  if (c->listed_ != 0) {
    std::vector<Collider*>& from = c->listed_ == 1 ? standing_ : riding_;
    const size_t at = static_cast<size_t>(c->listIndex_);
    from[at] = from.back();
    from[at]->listIndex_ = static_cast<int>(at);
    from.pop_back();
  }
  c->listed_ = want;
  c->listIndex_ = -1;
  if (want != 0) {
    std::vector<Collider*>& to = want == 1 ? standing_ : riding_;
    c->listIndex_ = static_cast<int>(to.size());
    to.push_back(c);
  }
}

bool PhysicsWorld::ByRegistry(const Collider* x, const Collider* y) {
  return x->registryIndex_ < y->registryIndex_;
}

void PhysicsWorld::KeepInRegistryOrder(std::vector<Collider*>& list, uint64_t& checkedAt) {
  // Registry removals and list changes disturb the order now and then; most steps find
  // the list as it was left, in order.
  if (orderCheckSkip_ && checkedAt == colliderOrderChanges_) return;
  checkedAt = colliderOrderChanges_;
  if (std::is_sorted(list.begin(), list.end(), ByRegistry)) return;
  std::sort(list.begin(), list.end(), ByRegistry);
  for (size_t i = 0; i < list.size(); ++i)
    list[i]->listIndex_ = static_cast<int>(i);
}

void PhysicsWorld::CollectMoved(std::vector<Collider*>& list, std::vector<Collider*>* more) {
  moved_.clear();
  KeepInRegistryOrder(list, &list == &standing_ ? standingCheckedAt_ : ridingCheckedAt_);
  for (Collider* c : list) {
    if (c->synced_->version() != c->syncedVersion_) moved_.push_back(c);
  }
  if (!more) return;
  KeepInRegistryOrder(*more, more == &standing_ ? standingCheckedAt_ : ridingCheckedAt_);
  const size_t first = moved_.size();
  for (Collider* c : *more) {
    if (c->synced_->version() != c->syncedVersion_) moved_.push_back(c);
  }
  std::inplace_merge(moved_.begin(), moved_.begin() + static_cast<std::ptrdiff_t>(first),
                     moved_.end(), ByRegistry);
}

void PhysicsWorld::OnParentChanged(GameObject& go) {
  for (const auto& comp : go.components()) {
    auto* c = ComponentCast<Collider>(comp.get());
    if (c && c->physics_ == this && c->registryIndex_ >= 0) AddParentSuspect(c);
  }
  // Bodies whose depth changed are written back in another order.
  if (bodies_.empty()) return;
  go.GetComponentsInChildren(bodiesBelow_, true);
  for (RigidBody* b : bodiesBelow_) {
    if (b->physics_ != this || b->registryIndex_ < 0) continue;
    const int depth = DepthOf(b->transform());
    if (depth == b->depth_) continue;
    b->depth_ = depth;
    orderDirty_ = true;
  }
  bodiesBelow_.clear();
}

int PhysicsWorld::DepthOf(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.parent(); p; p = p->parent())
    ++depth;
  return depth;
}

void PhysicsWorld::AddParentSuspect(Collider* c) {
  if (c->parentSuspect_) return;
  c->parentSuspect_ = true;
  parentSuspects_.push_back(c);
}

void PhysicsWorld::DropParentSuspect(Collider* c) {
  if (!c->parentSuspect_) return;
  c->parentSuspect_ = false;
  parentSuspects_.erase(std::find(parentSuspects_.begin(), parentSuspects_.end(), c));
}

void PhysicsWorld::MarkReparented() {
  std::sort(parentSuspects_.begin(), parentSuspects_.end(), ByRegistry);
  size_t kept = 0;
  for (Collider* c : parentSuspects_) {
    if (c->transform().parent() != c->syncedParent_) {
      MarkDirty(c);
      parentSuspects_[kept++] = c;
    } else {
      c->parentSuspect_ = false;
    }
  }
  parentSuspects_.resize(kept);
}

void PhysicsWorld::RefreshWritebackOrder() {
  if (!orderDirty_) return;
  orderDirty_ = false;
  writebackOrder_.clear();
  continuous_.clear();
  // Depths are kept up to date as bodies come and the hierarchy changes.
  for (RigidBody* b : bodies_) {
    if (!b->body_ || b->isKinematic_) continue;
    writebackOrder_.push_back(b);
    if (b->detection_ == CollisionDetectionMode::Continuous) continuous_.push_back(b);
  }
  // Parents before children, so that writing a parent does not undo a child; ties keep the
  // registry order. (A plain sort on both keys: a stable sort would allocate a buffer each
  // time pooled bodies come and go.)
  std::sort(writebackOrder_.begin(), writebackOrder_.end(),
            [](const RigidBody* x, const RigidBody* y) {
              return x->depth_ != y->depth_ ? x->depth_ < y->depth_
                                            : x->registryIndex_ < y->registryIndex_;
            });
}

// --- settings ----------------------------------------------------------------------------

void PhysicsWorld::SetGravity(const Vector3& g) {
  if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
    DebugLog::LogError("Physics: gravity must be finite");
    return;
  }
  gravity_ = g;
  dynamics_->setGravity(ToBt(g));
  for (RigidBody* b : bodies_) {
    if (b->body_) b->ApplyFlags();
  }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    DebugLog::LogError("Physics.IgnoreLayerCollision: layers must be 0..31");
    return;
  }
  const uint32_t bitA = 1u << a;
  const uint32_t bitB = 1u << b;
  if (ignore) {
    layerMatrix_[a] &= ~bitB;
    layerMatrix_[b] &= ~bitA;
  } else {
    layerMatrix_[a] |= bitB;
    layerMatrix_[b] |= bitA;
  }
  // Existing pairs are filtered again.
  for (Collider* c : colliders_) {
    if (c->object_) dynamics_->refreshBroadphaseProxy(c->object_.get());
  }
  for (RigidBody* body : bodies_) {
    if (body->body_) dynamics_->refreshBroadphaseProxy(body->body_.get());
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !LayersCollide(a, b);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  return (layerMatrix_[a] >> b) & 1u;
}

}  // namespace platform
