#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/debug_log.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"

namespace platform {

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {

// What a Bullet collision object stands for (getUserIndex()).
constexpr int kOwnerCollider = 1;
constexpr int kOwnerBody = 2;

// Packed into getUserIndex2(): layer, motion type and flags, read by the filters.
constexpr int kMotionStatic = 0;
constexpr int kMotionKinematic = 1;
constexpr int kMotionDynamic = 2;
constexpr int kTriggerBit = 1 << 10;
constexpr int kCompoundBit = 1 << 11;

int LayerOf(int info) {
  return info & 31;
}
int MotionOf(int info) {
  return (info >> 8) & 3;
}
bool IsTrigger(int info) {
  return (info & kTriggerBit) != 0;
}
bool IsCompound(int info) {
  return (info & kCompoundBit) != 0;
}

// A pair of points closer than this counts as touching.
constexpr float kTouchDistance = 0.01f;
// Ray casts with no limit still need an end point.
constexpr float kLongestRay = 100000.0f;

Collider* ColliderOf(const btCollisionObject* obj, int childIndex) {
  if (!obj) return nullptr;
  if (obj->getUserIndex() == kOwnerCollider) return static_cast<Collider*>(obj->getUserPointer());
  if (obj->getUserIndex() == kOwnerBody) {
    const auto& solids = static_cast<RigidBody*>(obj->getUserPointer())->colliders();
    if (solids.empty()) return nullptr;
    if (childIndex >= 0 && childIndex < static_cast<int>(solids.size())) return solids[childIndex];
    return solids[0];
  }
  return nullptr;
}

RigidBody* BodyOf(const btCollisionObject* obj) {
  if (!obj) return nullptr;
  if (obj->getUserIndex() == kOwnerBody) return static_cast<RigidBody*>(obj->getUserPointer());
  if (obj->getUserIndex() == kOwnerCollider) {
    return static_cast<Collider*>(obj->getUserPointer())->attachedRigidbody();
  }
  return nullptr;
}

}  // namespace

// Decides which new broadphase pairs go to the narrow phase: the layer matrix, never two
// pieces of scenery, never a body with its own triggers, and kinematic or static pairs
// only where a trigger is involved.
struct PhysicsWorld::LayerFilter : btOverlapFilterCallback {
  explicit LayerFilter(const PhysicsWorld& w) : world(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!o0 || !o1 || o0->getUserIndex() == 0 || o1->getUserIndex() == 0) return true;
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

// A touching pair found after a step; `a` has the lower instance id.
struct PhysicsWorld::ContactRecord {
  uint64_t keyA = 0;
  uint64_t keyB = 0;
  Collider* a = nullptr;
  Collider* b = nullptr;
  Vector3 point{0.0f};
  Vector3 normalOnB{0.0f, 1.0f, 0.0f};  // points from b toward a
  bool trigger = false;
};

// A contact or trigger callback waiting to be delivered.
struct PhysicsWorld::PendingEvent {
  Ref<Collider> a;
  Ref<Collider> b;
  Vector3 point{0.0f};
  Vector3 normalOnB{0.0f, 1.0f, 0.0f};
  bool trigger = false;
  bool begin = false;
};

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
  layerMatrix_.fill(0xFFFFFFFFu);
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                        solver_.get(), config_.get());
  dynamics_->setGravity(ToBt(gravity_));
  filter_ = std::make_unique<LayerFilter>(*this);
  dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

PhysicsWorld::~PhysicsWorld() {
  // Components normally leave before the system; detach whatever is still here.
  for (Joint* j : joints_) {
    RemoveConstraint(j);
    j->physics_ = nullptr;
    j->registryIndex_ = -1;
  }
  for (Collider* c : colliders_) {
    RemoveOwnObject(c);
    c->physics_ = nullptr;
    c->attached_ = nullptr;
    c->registryIndex_ = -1;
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

void PhysicsWorld::Register(Collider* c) {
  c->physics_ = this;
  c->registryIndex_ = static_cast<int>(colliders_.size());
  colliders_.push_back(c);
  c->shapeDirty_ = true;
  MarkDirty(c);
}

void PhysicsWorld::Unregister(Collider* c) {
  if (c->physics_ != this || c->registryIndex_ < 0) return;
  DetachCollider(c);
  RemoveOwnObject(c);
  if (c->shape_) graveyard_.push_back(std::move(c->shape_));
  const size_t index = static_cast<size_t>(c->registryIndex_);
  colliders_[index] = colliders_.back();
  colliders_[index]->registryIndex_ = static_cast<int>(index);
  colliders_.pop_back();
  c->registryIndex_ = -1;
  c->physics_ = nullptr;
  // Pairs that involve it are dropped without an end callback.
  ForgetPairs(c);
}

void PhysicsWorld::MarkDirty(Collider* c) {
  dirtyColliders_.emplace_back(c);
  structureDirty_ = true;
}

void PhysicsWorld::Register(RigidBody* b) {
  b->physics_ = this;
  b->registryIndex_ = static_cast<int>(bodies_.size());
  bodies_.push_back(b);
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
  for (Collider* c : colliders_) {
    if (c->attached_ == b) {
      if (c->object_ && c->isTrigger_) RemoveOwnObject(c);
      c->attached_ = nullptr;
      c->childIndex_ = -1;
      MarkDirty(c);
    }
  }
  b->colliders_.clear();
  if (b->body_) dynamics_->removeRigidBody(b->body_.get());
  b->body_.reset();
  b->compound_.reset();
  b->emptyShape_.reset();
  const size_t index = static_cast<size_t>(b->registryIndex_);
  bodies_[index] = bodies_.back();
  bodies_[index]->registryIndex_ = static_cast<int>(index);
  bodies_.pop_back();
  b->registryIndex_ = -1;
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
  j->registryIndex_ = static_cast<int>(joints_.size());
  joints_.push_back(j);
  MarkDirty(j);
}

void PhysicsWorld::Unregister(Joint* j) {
  if (j->physics_ != this || j->registryIndex_ < 0) return;
  RemoveConstraint(j);
  const size_t index = static_cast<size_t>(j->registryIndex_);
  joints_[index] = joints_.back();
  joints_[index]->registryIndex_ = static_cast<int>(index);
  joints_.pop_back();
  j->registryIndex_ = -1;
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
      auto* body = dynamic_cast<RigidBody*>(comp.get());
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
}

void PhysicsWorld::RemoveOwnObject(Collider* c) {
  if (!c->object_) return;
  dynamics_->removeCollisionObject(c->object_.get());
  c->object_.reset();
}

void PhysicsWorld::UpdateObjectInfo(btCollisionObject& obj, int layer, int motion,
                                    bool trigger) const {
  int info = (layer & 31) | (motion << 8);
  if (trigger) info |= kTriggerBit;
  if (obj.getCollisionShape() && obj.getCollisionShape()->isCompound()) info |= kCompoundBit;
  obj.setUserIndex2(info);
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
  int motion = kMotionStatic;
  int flags = obj->getCollisionFlags();
  if (c->attached_) {
    motion = c->attached_->isKinematic_ ? kMotionKinematic : kMotionDynamic;
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    obj->setActivationState(DISABLE_DEACTIVATION);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
  }
  if (c->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj->setCollisionFlags(flags);
  UpdateObjectInfo(*obj, t.gameObject().layer(), motion, c->isTrigger_);
  c->syncedLayer_ = t.gameObject().layer();
  c->syncedVersion_ = t.version();
  c->object_ = std::move(obj);
  dynamics_->addCollisionObject(c->object_.get());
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
    c->shape_ = c->CreateShape(t.lossyScale());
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
  BuildOwnObject(c);
}

void PhysicsWorld::RemoveConstraint(Joint* j) {
  if (j->constraint_) {
    dynamics_->removeConstraint(j->constraint_.get());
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
    b->compound_ = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
    const Quaternion inv = glm::inverse(rot);
    for (size_t i = 0; i < solids.size(); ++i) {
      Collider* c = solids[i];
      Transform& ct = c->transform();
      const Vector3 world = ct.position() + ct.rotation() * (c->center_ * ct.lossyScale());
      const btTransform local = ToBt(inv * (world - pos), inv * ct.rotation());
      b->compound_->addChildShape(local, c->shape_.get());
      c->childIndex_ = static_cast<int>(i);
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
  if (!b->body_) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    b->body_ = std::make_unique<btRigidBody>(info);
    b->body_->setUserPointer(b);
    b->body_->setUserIndex(kOwnerBody);
  } else {
    b->body_->setCollisionShape(shape);
    b->body_->setMassProps(mass, inertia);
    b->body_->updateInertiaTensor();
  }
  const btTransform pose = ToBt(pos + rot * b->comOffset_, rot);
  b->body_->setWorldTransform(pose);
  b->body_->setInterpolationWorldTransform(pose);
  b->previousPosition_ = pos + rot * b->comOffset_;
  ApplyMotionType(b);
  oldCompound.reset();

  // Joints were removed above; those that use this body are rebuilt with the new frames.
  for (Joint* j : joints_) {
    if (j->body() == b || j->connectedBody() == b) MarkDirty(j);
  }
  orderDirty_ = true;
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
    flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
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
  dynamics_->addRigidBody(body);
  if (b->isKinematic_) {
    body->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body->forceActivationState(ACTIVE_TAG);
    body->activate(true);
  }
  b->ApplyFlags();
  b->syncedVersion_ = b->transform().version();
  // Triggers riding on the body change their motion type with it.
  for (Collider* c : colliders_) {
    if (c->attached_ == b && c->object_)
      UpdateObjectInfo(*c->object_, c->syncedLayer_, motion, true);
  }
  orderDirty_ = true;
}

void PhysicsWorld::BuildJoint(Joint* j) {
  if (j->physics_ != this || j->registryIndex_ < 0) return;
  RemoveConstraint(j);
  j->dirty_ = false;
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
  dynamics_->addConstraint(j->constraint_.get(), !j->enableCollision_);
  j->builtA_ = a;
  j->builtB_ = b;
  a->joints_.push_back(j);
  if (b) b->joints_.push_back(j);
}

void PhysicsWorld::Flush() {
  if (!structureDirty_) return;
  // Resolving a collider can dirty a body, rebuilding a body dirties its joints.
  for (int pass = 0; pass < 4 && structureDirty_; ++pass) {
    structureDirty_ = false;
    std::vector<Ref<Collider>> colliders;
    colliders.swap(dirtyColliders_);
    for (const Ref<Collider>& c : colliders) {
      if (Collider* raw = c.get()) ResolveCollider(raw);
    }
    std::vector<Ref<RigidBody>> bodies;
    bodies.swap(dirtyBodies_);
    for (const Ref<RigidBody>& b : bodies) {
      RigidBody* raw = b.get();
      if (raw && raw->structureDirty_) RebuildBody(raw);
    }
    std::vector<Ref<Joint>> joints;
    joints.swap(dirtyJoints_);
    for (const Ref<Joint>& j : joints) {
      Joint* raw = j.get();
      if (raw && raw->dirty_) BuildJoint(raw);
    }
  }
  graveyard_.clear();
}

void PhysicsWorld::RefreshWritebackOrder() {
  if (!orderDirty_) return;
  orderDirty_ = false;
  writebackOrder_.clear();
  continuous_.clear();
  for (RigidBody* b : bodies_) {
    int depth = 0;
    for (const Transform* t = b->transform().parent(); t; t = t->parent())
      ++depth;
    b->depth_ = depth;
    if (!b->body_ || b->isKinematic_) continue;
    writebackOrder_.push_back(b);
    if (b->detection_ == CollisionDetectionMode::Continuous) continuous_.push_back(b);
  }
  // Parents before children, so that writing a parent does not undo a child.
  std::stable_sort(writebackOrder_.begin(), writebackOrder_.end(),
                   [](const RigidBody* x, const RigidBody* y) { return x->depth_ < y->depth_; });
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

// --- the step ----------------------------------------------------------------------------

void PhysicsWorld::OnFixedStep(float fixedDeltaTime) {
  Step(fixedDeltaTime);
}

void PhysicsWorld::Step(float dt) {
  if (!(dt > 0.0f)) return;
  SyncBeforeStep(dt);
  dynamics_->stepSimulation(dt, 0, dt);
  SweepContinuousBodies();
  WriteBack();
  GatherContacts();
  DispatchContacts();
}

void PhysicsWorld::SyncBeforeStep(float dt) {
  // Re-parented colliders may belong to another body now.
  for (Collider* c : colliders_) {
    if (c->transform().parent() != c->syncedParent_) MarkDirty(c);
  }
  Flush();
  for (Collider* c : colliders_) {
    if (!c->object_) continue;
    Transform& t = c->transform();
    const int layer = t.gameObject().layer();
    if (layer != c->syncedLayer_) {
      c->syncedLayer_ = layer;
      UpdateObjectInfo(*c->object_, layer, MotionOf(c->object_->getUserIndex2()), c->isTrigger_);
      dynamics_->refreshBroadphaseProxy(c->object_.get());
    }
    if (c->attached_ || t.version() == c->syncedVersion_) continue;
    c->syncedVersion_ = t.version();
    c->object_->setWorldTransform(
        ToBt(t.position() + t.rotation() * (c->center_ * t.lossyScale()), t.rotation()));
    dynamics_->updateSingleAabb(c->object_.get());
  }
  for (RigidBody* b : bodies_) {
    btRigidBody* body = b->body_.get();
    if (!body) continue;
    Transform& t = b->transform();
    if (t.parent() != nullptr || b->depth_ != 0) {
      int depth = 0;
      for (const Transform* p = t.parent(); p; p = p->parent())
        ++depth;
      if (depth != b->depth_) orderDirty_ = true;
    }
    const int layer = t.gameObject().layer();
    if (layer != b->syncedLayer_) {
      b->syncedLayer_ = layer;
      UpdateObjectInfo(*body, layer, MotionOf(body->getUserIndex2()), false);
      dynamics_->refreshBroadphaseProxy(body);
    }
    if (b->isKinematic_) {
      const btTransform old = body->getWorldTransform();
      bool moved = false;
      if (b->hasMoveTarget_) {
        b->hasMoveTarget_ = false;
        t.SetPositionAndRotation(b->movePosition_, b->moveRotation_);
        moved = true;
      } else if (t.version() != b->syncedVersion_) {
        moved = true;
      }
      b->syncedVersion_ = t.version();
      if (!moved) {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        continue;
      }
      const btTransform pose = ToBt(t.position() + t.rotation() * b->comOffset_, t.rotation());
      body->setWorldTransform(pose);
      body->setInterpolationWorldTransform(pose);
      // The velocity that took it there, so that what it pushes moves along.
      body->setLinearVelocity((pose.getOrigin() - old.getOrigin()) / dt);
      body->setAngularVelocity(btVector3(0, 0, 0));
      dynamics_->updateSingleAabb(body);
    } else if (t.version() != b->syncedVersion_) {
      // Moved by game code: the body jumps there and keeps its velocity.
      b->syncedVersion_ = t.version();
      const btTransform pose = ToBt(t.position() + t.rotation() * b->comOffset_, t.rotation());
      body->setWorldTransform(pose);
      body->setInterpolationWorldTransform(pose);
      body->activate(true);
      dynamics_->updateSingleAabb(body);
    }
  }
  RefreshWritebackOrder();
  for (RigidBody* b : continuous_) {
    b->previousPosition_ = FromBt(b->body_->getWorldTransform().getOrigin());
  }
}

namespace {

// Nearest solid collider crossed by a sweeping body: skips the body itself, its triggers,
// triggers in general and layers the body does not collide with.
struct SweepFilter {
  const PhysicsWorld* world;
  const btCollisionObject* self;
  int layer;
  bool Accept(const btCollisionObject* other) const {
    if (other == self || other->getUserIndex() == 0) return false;
    const int info = other->getUserIndex2();
    if (IsTrigger(info)) return false;
    if (!world->LayersCollide(layer, LayerOf(info))) return false;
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

float SmallestHalfExtent(const btCollisionShape& shape) {
  btVector3 lo, hi;
  shape.getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 half = (hi - lo) * 0.5f;
  return std::max(0.001f, std::min({half.x(), half.y(), half.z()}));
}

}  // namespace

void PhysicsWorld::SweepContinuousBodies() {
  for (RigidBody* b : continuous_) {
    btRigidBody* body = b->body_.get();
    if (!body || !body->isActive()) continue;
    btTransform now = body->getWorldTransform();
    const btVector3 from = ToBt(b->previousPosition_);
    const btVector3 to = now.getOrigin();
    const btVector3 delta = to - from;
    const float length = delta.length();
    const btCollisionShape* shape = body->getCollisionShape();
    // A step shorter than the body's thinnest half can't jump over anything.
    if (length <= SmallestHalfExtent(*shape) * 0.5f) continue;
    const btVector3 dir = delta / length;
    const SweepFilter filter{this, body, b->syncedLayer_};
    bool hit = false;
    float fraction = 1.0f;
    btVector3 normal, point;
    const btCollisionObject* other = nullptr;
    int childIndex = -1;
    if (shape->isConvex() && !shape->isCompound()) {
      SweepConvexCallback cb(from, to, filter);
      const btTransform start(now.getRotation(), from);
      dynamics_->convexSweepTest(static_cast<const btConvexShape*>(shape), start, now, cb, 0.0f);
      if (cb.hasHit()) {
        hit = true;
        fraction = cb.m_closestHitFraction;
        normal = cb.m_hitNormalWorld;
        point = cb.m_hitPointWorld;
        other = cb.m_hitCollisionObject;
        childIndex = cb.childIndex;
      }
    } else {
      SweepRayCallback cb(from, to, filter);
      dynamics_->rayTest(from, to, cb);
      if (cb.hasHit()) {
        hit = true;
        fraction = cb.m_closestHitFraction;
        normal = cb.m_hitNormalWorld;
        point = cb.m_hitPointWorld;
        other = cb.m_collisionObject;
        childIndex = cb.childIndex;
      }
    }
    if (!hit || normal.fuzzyZero()) continue;
    normal.normalize();
    // Sliding along a surface is not a crossing.
    if (dir.dot(normal) > -0.05f) continue;
    Collider* mine = b->colliders_.empty() ? nullptr : b->colliders_[0];
    Collider* theirs = ColliderOf(other, IsCompound(other->getUserIndex2()) ? childIndex : -1);
    if (!mine || !theirs) continue;
    // Stop at the surface, keep the motion along it.
    const float back = std::min(0.01f, fraction * length);
    now.setOrigin(from + delta * fraction - dir * back);
    body->setWorldTransform(now);
    body->setInterpolationWorldTransform(now);
    btVector3 v = body->getLinearVelocity();
    const float into = v.dot(normal);
    if (into < 0.0f) body->setLinearVelocity(v - normal * into);
    dynamics_->updateSingleAabb(body);
    ContactRecord rec;
    const bool mineFirst = mine->instanceId() < theirs->instanceId();
    rec.a = mineFirst ? mine : theirs;
    rec.b = mineFirst ? theirs : mine;
    rec.keyA = rec.a->instanceId();
    rec.keyB = rec.b->instanceId();
    rec.point = FromBt(point);
    // The hit normal points from the other collider toward the body.
    rec.normalOnB = mineFirst ? FromBt(normal) : -FromBt(normal);
    rec.trigger = false;
    current_.push_back(rec);
  }
}

void PhysicsWorld::WriteBack() {
  for (RigidBody* b : writebackOrder_) {
    btRigidBody* body = b->body_.get();
    if (!body || !body->isActive()) continue;
    const btTransform& pose = body->getWorldTransform();
    const Quaternion rot = FromBt(pose.getRotation());
    const Vector3 pos = FromBt(pose.getOrigin()) - rot * b->comOffset_;
    b->transform().SetPositionAndRotation(pos, rot);
  }
  for (RigidBody* b : writebackOrder_)
    b->syncedVersion_ = b->transform().version();
  // Triggers riding on bodies go where their objects are now.
  for (Collider* c : colliders_) {
    if (!c->object_ || !c->attached_) continue;
    Transform& t = c->transform();
    if (t.version() == c->syncedVersion_) continue;
    c->syncedVersion_ = t.version();
    c->object_->setWorldTransform(
        ToBt(t.position() + t.rotation() * (c->center_ * t.lossyScale()), t.rotation()));
    dynamics_->updateSingleAabb(c->object_.get());
  }
}

void PhysicsWorld::GatherContacts() {
  const int count = dispatcher_->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    int best = -1;
    float bestDistance = kTouchDistance;
    for (int p = 0; p < points; ++p) {
      const float d = m->getContactPoint(p).getDistance();
      if (d <= bestDistance) {
        bestDistance = d;
        best = p;
      }
    }
    if (best < 0) continue;
    const btManifoldPoint& cp = m->getContactPoint(best);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const int i0 = o0->getUserIndex2();
    const int i1 = o1->getUserIndex2();
    Collider* c0 = ColliderOf(o0, IsCompound(i0) ? cp.m_index0 : -1);
    Collider* c1 = ColliderOf(o1, IsCompound(i1) ? cp.m_index1 : -1);
    if (!c0 || !c1 || c0 == c1) continue;
    const bool trigger = IsTrigger(i0) || IsTrigger(i1);
    if (!trigger && MotionOf(i0) != kMotionDynamic && MotionOf(i1) != kMotionDynamic) continue;
    ContactRecord rec;
    const Vector3 point = FromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
    // Bullet's normal sits on body1 and points toward body0.
    const Vector3 normalOn1 = FromBt(cp.m_normalWorldOnB);
    if (c0->instanceId() < c1->instanceId()) {
      rec.a = c0;
      rec.b = c1;
      rec.normalOnB = normalOn1;
    } else {
      rec.a = c1;
      rec.b = c0;
      rec.normalOnB = -normalOn1;
    }
    rec.keyA = rec.a->instanceId();
    rec.keyB = rec.b->instanceId();
    rec.point = point;
    rec.trigger = trigger;
    current_.push_back(rec);
  }
  std::sort(current_.begin(), current_.end(), [](const ContactRecord& x, const ContactRecord& y) {
    return x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB < y.keyB;
  });
  // Compound bodies can touch through several manifolds; keep one record per pair.
  current_.erase(std::unique(current_.begin(), current_.end(),
                             [](const ContactRecord& x, const ContactRecord& y) {
                               return x.keyA == y.keyA && x.keyB == y.keyB;
                             }),
                 current_.end());
}

namespace {

Vector3 VelocityOf(const Collider* c) {
  const RigidBody* b = c ? c->attachedRigidbody() : nullptr;
  return b ? b->velocity() : Vector3(0.0f);
}

void Deliver(Collider* self, Collider* other, const Vector3& point, const Vector3& normal,
             bool trigger, bool begin) {
  Contact contact;
  contact.thisCollider = self;
  contact.otherCollider = other;
  contact.otherObject = &other->gameObject();
  contact.point = point;
  contact.normal = normal;
  contact.relativeVelocity = VelocityOf(self) - VelocityOf(other);
  // The collider's object, and the body's object when the body sits on a parent.
  std::vector<Ref<Component>> targets;
  for (const auto& comp : self->gameObject().components())
    targets.emplace_back(comp.get());
  if (RigidBody* body = self->attachedRigidbody();
      body && &body->gameObject() != &self->gameObject()) {
    for (const auto& comp : body->gameObject().components())
      targets.emplace_back(comp.get());
  }
  const Ref<Collider> selfRef(self);
  const Ref<Collider> otherRef(other);
  for (const Ref<Component>& target : targets) {
    Component* comp = target.get();
    if (!comp || !selfRef || !otherRef) continue;
    if (trigger) {
      begin ? comp->OnTriggerEnter(contact) : comp->OnTriggerExit(contact);
    } else {
      begin ? comp->OnContactBegin(contact) : comp->OnContactEnd(contact);
    }
  }
}

}  // namespace

void PhysicsWorld::DispatchContacts() {
  // Diff against the previous step; both lists are sorted by key. Pairs whose collider
  // has left the simulation were already dropped from `previous_` (see Unregister).
  events_.clear();
  auto less = [](const ContactRecord& x, const ContactRecord& y) {
    return x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB < y.keyB;
  };
  size_t i = 0, k = 0;
  while (i < current_.size() || k < previous_.size()) {
    if (k == previous_.size() || (i < current_.size() && less(current_[i], previous_[k]))) {
      const ContactRecord& r = current_[i++];
      events_.push_back({r.a, r.b, r.point, r.normalOnB, r.trigger, true});
    } else if (i == current_.size() || less(previous_[k], current_[i])) {
      const ContactRecord& r = previous_[k++];
      events_.push_back({r.a, r.b, r.point, r.normalOnB, r.trigger, false});
    } else {
      ++i;
      ++k;
    }
  }
  previous_.swap(current_);
  current_.clear();
  if (events_.empty()) return;
  // Callbacks may change the scene; a copy keeps this loop safe.
  std::vector<PendingEvent> events;
  events.swap(events_);
  for (const PendingEvent& e : events) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) continue;
    Deliver(a, b, e.point, e.normalOnB, e.trigger, e.begin);
    a = e.a.get();
    b = e.b.get();
    if (!a || !b) continue;
    Deliver(b, a, e.point, -e.normalOnB, e.trigger, e.begin);
  }
  events.clear();
  if (events_.empty()) events_.swap(events);
}

void PhysicsWorld::ForgetPairs(const Collider* c) {
  auto involves = [c](const ContactRecord& r) { return r.a == c || r.b == c; };
  previous_.erase(std::remove_if(previous_.begin(), previous_.end(), involves), previous_.end());
  current_.erase(std::remove_if(current_.begin(), current_.end(), involves), current_.end());
}

// --- queries -----------------------------------------------------------------------------

void PhysicsWorld::SyncPosesForQueries() {
  Flush();
  // Scenery moved by game code since the last step is seen by queries in the same frame.
  const int64_t frame = world_.clock().frameCount;
  if (frame == querySyncFrame_) return;
  querySyncFrame_ = frame;
  for (Collider* c : colliders_) {
    if (!c->object_) continue;
    Transform& t = c->transform();
    if (t.version() == c->syncedVersion_) continue;
    c->syncedVersion_ = t.version();
    c->object_->setWorldTransform(
        ToBt(t.position() + t.rotation() * (c->center_ * t.lossyScale()), t.rotation()));
    dynamics_->updateSingleAabb(c->object_.get());
  }
}

namespace {

struct QueryRayCallback : btCollisionWorld::RayResultCallback {
  QueryRayCallback(uint32_t m, bool t) : mask(m), triggers(t) {}
  static bool LayerOk(uint32_t mask, int layer) {
    return layer != Physics::kIgnoreRaycastLayer && ((mask >> layer) & 1u);
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj->getUserIndex() == 0) return false;
    const int info = obj->getUserIndex2();
    if (IsTrigger(info) && !triggers) return false;
    // Children of a compound body are checked one by one in addSingleResult.
    return IsCompound(info) || LayerOk(mask, LayerOf(info));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const int info = r.m_collisionObject->getUserIndex2();
    int child = -1;
    if (IsCompound(info)) {
      child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = ColliderOf(r.m_collisionObject, child);
      if (!c || !LayerOk(mask, c->layer())) return m_closestHitFraction;
    }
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

struct QueryContactCallback : btCollisionWorld::ContactResultCallback {
  QueryContactCallback(uint32_t m, bool t, const btCollisionObject* q)
      : mask(m), triggers(t), query(q) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj == query || obj->getUserIndex() == 0) return false;
    const int info = obj->getUserIndex2();
    if (IsTrigger(info) && !triggers) return false;
    return IsCompound(info) || ((mask >> LayerOf(info)) & 1u);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (cp.getDistance() > 0.0f) return 0;
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
    const btCollisionObject* obj = other->getCollisionObject();
    const int info = obj->getUserIndex2();
    Collider* c = ColliderOf(obj, IsCompound(info) ? other->m_index : -1);
    if (!c || !((mask >> c->layer()) & 1u)) return 0;
    found.push_back(c);
    return 0;
  }
  uint32_t mask;
  bool triggers;
  const btCollisionObject* query;
  std::vector<Collider*> found;
};

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, uint32_t layerMask, bool hitTriggers) {
  hit = RaycastHit{};
  const float len = math::Magnitude(direction);
  if (!(len > 1e-8f) || !(maxDistance > 0.0f) || !std::isfinite(origin.x) ||
      !std::isfinite(origin.y) || !std::isfinite(origin.z) || !std::isfinite(len)) {
    return false;
  }
  SyncPosesForQueries();
  const float distance = std::min(maxDistance, kLongestRay);
  const Vector3 dir = direction / len;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * distance);
  QueryRayCallback cb(layerMask, hitTriggers);
  dynamics_->rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  const int info = cb.m_collisionObject->getUserIndex2();
  hit.collider = ColliderOf(cb.m_collisionObject, IsCompound(info) ? cb.childIndex : -1);
  if (!hit.collider) return false;
  hit.distance = cb.m_closestHitFraction * distance;
  hit.point = origin + dir * hit.distance;
  hit.normal = math::SafeNormalize(FromBt(cb.normal));
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius,
                                                   uint32_t layerMask, bool hitTriggers) {
  if (!(radius >= 0.0f) || !std::isfinite(radius) || !std::isfinite(center.x) ||
      !std::isfinite(center.y) || !std::isfinite(center.z)) {
    return {};
  }
  SyncPosesForQueries();
  btSphereShape sphere(std::max(radius, 1e-4f));
  sphere.setMargin(0.0f);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  QueryContactCallback cb(layerMask, hitTriggers, &probe);
  dynamics_->contactTest(&probe, cb);
  std::vector<Collider*> out = std::move(cb.found);
  std::sort(out.begin(), out.end(),
            [](const Collider* a, const Collider* b) { return a->instanceId() < b->instanceId(); });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace platform
