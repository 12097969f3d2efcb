/*
 * Keeps a rigid body's settings and passes them on to its Bullet body while there is one. The
 * setters check and store a value first, then push it through ApplyFlags, ApplyDamping or the
 * physics world. Velocities, forces and torques go straight to Bullet and are dropped when there
 * is no body or it is kinematic. Kinematic moves are only noted here as a target, which
 * PhysicsWorld takes up in the sync before its next step. The pose getters read the simulation,
 * not the transform, and undo comOffset_, the distance between the object's origin and the Bullet
 * body's.
 */
#include "platform/physics/rigid_body.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/core/debug_log.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/world.h"

namespace platform {

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {

// Guards what goes into the simulation: one NaN or infinity in a velocity would spread through the
// solver to whatever the body touches.
bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float DampingFor(float drag, float dt) {
  // Our drag scales the velocity by 1 / (1 + drag * dt) per step; Bullet's damping
  // scales it by (1 - damping)^dt.
  if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
  // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With drag 1 and dt 0.02 a step keeps 1 / 1.02 =
  // 0.980 of the velocity; d comes out near 0.628, and 0.372^0.02 is 0.980 again.
  const float d = 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
  return d < 0.0f ? 0.0f : (d > 1.0f ? 1.0f : d);
}

}  // namespace

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
  if (physics_) physics_->Unregister(this);
}

void RigidBody::OnEnable() {
  world().GetSystem<PhysicsWorld>().Register(this);
}

void RigidBody::OnDisable() {
  if (physics_) physics_->Unregister(this);
}

void RigidBody::SetMass(float mass) {
  // The negated comparison also catches NaN, which fails every comparison. A refused value leaves
  // the old mass in place.
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    DebugLog::LogError("RigidBody on '" + gameObject().name() + "': mass must be positive");
    return;
  }
  mass_ = mass;
  // Bullet ties mass to motion type, a zero inverse mass being a body no force can move, so both
  // go through one call.
  if (physics_ && body_) physics_->ApplyMotionType(this);
}

void RigidBody::SetDrag(float drag) {
  if (!(drag >= 0.0f) || !std::isfinite(drag)) return;
  drag_ = drag;
  ApplyDamping();
}

void RigidBody::SetAngularDrag(float drag) {
  if (!(drag >= 0.0f) || !std::isfinite(drag)) return;
  angularDrag_ = drag;
  ApplyDamping();
}

void RigidBody::SetUseGravity(bool use) {
  if (useGravity_ == use) return;
  useGravity_ = use;
  ApplyFlags();
}

void RigidBody::SetKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  if (physics_ && body_) {
    // The pose the game gave the object counts from here on.
    const Transform& t = transform();
    // The Bullet body sits at comOffset_ from the object, turned with it: an unrotated object at y
    // = 1 with an offset of 0.5 up has its body at y = 1.5.
    const btTransform pose = ToBt(t.position() + t.rotation() * comOffset_, t.rotation());
    body_->setWorldTransform(pose);
    body_->setInterpolationWorldTransform(pose);
    physics_->ApplyMotionType(this);
  }
}

void RigidBody::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  ApplyFlags();
}

void RigidBody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  if (detection_ == mode) return;
  detection_ = mode;
  // Bullet is not told of the mode: the world sweeps the bodies in its own continuous_ list after
  // the Bullet step.
  if (physics_) physics_->orderDirty_ = true;
}

void RigidBody::ApplyDamping() {
  if (!body_) return;
  // The converted damping holds for this step length only, since DampingFor depends on it.
  const float dt = world().clock().fixedDeltaTime;
  body_->setDamping(DampingFor(drag_, dt), DampingFor(angularDrag_, dt));
}

void RigidBody::ApplyFlags() {
  if (!body_ || !physics_) return;
  // Gravity off is a body flag, so that the world's gravity is not written back on re-add.
  int flags = body_->getFlags();
  if (useGravity_) {
    body_->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(ToBt(physics_->gravity()));
  } else {
    body_->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    // The flag only keeps the world from writing its gravity to the body; the value stored in the
    // body is what pulls it, so that has to be zeroed too.
    body_->setGravity(btVector3(0, 0, 0));
  }
  body_->setAngularFactor(freezeRotation_ ? 0.0f : 1.0f);
  ApplyDamping();
  // A sleeping body would not react to the new settings. Kinematic bodies are left out because the
  // step decides when they are awake.
  if (!isKinematic_) body_->activate(true);
}

Vector3 RigidBody::velocity() const {
  return body_ ? FromBt(body_->getLinearVelocity()) : Vector3(0.0f);
}

void RigidBody::SetVelocity(const Vector3& v) {
  if (!body_ || isKinematic_ || !Finite(v)) return;
  body_->setLinearVelocity(ToBt(v));
  body_->activate(true);
}

Vector3 RigidBody::angularVelocity() const {
  return body_ ? FromBt(body_->getAngularVelocity()) : Vector3(0.0f);
}

void RigidBody::SetAngularVelocity(const Vector3& w) {
  if (!body_ || isKinematic_ || !Finite(w)) return;
  body_->setAngularVelocity(ToBt(w));
  body_->activate(true);
}

Vector3 RigidBody::position() const {
  if (!body_) return transform().position();
  const btTransform& pose = body_->getWorldTransform();
  // Takes the offset off again: a body at y = 1.5 with an unrotated offset of 0.5 up gives an
  // object at y = 1.
  return FromBt(pose.getOrigin()) - FromBt(pose.getRotation()) * comOffset_;
}

Quaternion RigidBody::rotation() const {
  return body_ ? FromBt(body_->getWorldTransform().getRotation()) : transform().rotation();
}

Vector3 RigidBody::worldCenterOfMass() const {
  if (!body_) return transform().position();
  return FromBt(body_->getWorldTransform().getOrigin());
}

// Force and Acceleration add up until the next step integrates them; Impulse and VelocityChange
// alter the velocity at once. Bullet divides by the mass in both cases, so the modes that ignore
// mass multiply by it first: with mass 0.2 a VelocityChange of 3 becomes an impulse of 0.6, which
// is 3 again.
void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
  if (!body_ || isKinematic_ || !Finite(force)) return;
  if (physics_) physics_->Flush();
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      body_->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      body_->applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      body_->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      body_->applyCentralImpulse(f * mass_);
      break;
  }
  body_->activate(true);
}

void RigidBody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
  AddForce(rotation() * localForce, mode);
}

void RigidBody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                                   ForceMode mode) {
  if (!body_ || isKinematic_ || !Finite(force) || !Finite(worldPoint)) return;
  if (physics_) physics_->Flush();
  // The lever arm starts at the centre of mass and is read after Flush, so that pending changes to
  // the body are already in.
  const btVector3 rel = ToBt(worldPoint) - body_->getWorldTransform().getOrigin();
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      body_->applyForce(f, rel);
      break;
    case ForceMode::Acceleration:
      body_->applyForce(f * mass_, rel);
      break;
    case ForceMode::Impulse:
      body_->applyImpulse(f, rel);
      break;
    case ForceMode::VelocityChange:
      body_->applyImpulse(f * mass_, rel);
      break;
  }
  body_->activate(true);
}

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (!body_ || isKinematic_ || !Finite(torque)) return;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      body_->applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // Scaled by the inertia so that the result does not depend on the body's size.
      body_->applyTorque(body_->getInvInertiaTensorWorld().inverse() * t);
      break;
    case ForceMode::Impulse:
      body_->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      // Added directly, with no inertia involved, so every body gains the same spin.
      body_->setAngularVelocity(body_->getAngularVelocity() + t);
      break;
  }
  body_->activate(true);
}

void RigidBody::AddExplosionForce(float force, const Vector3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
  if (!body_ || isKinematic_ || !std::isfinite(force) || !Finite(position) ||
      !std::isfinite(radius) || !std::isfinite(upwardsModifier)) {
    return;
  }
  const Vector3 centre = worldCenterOfMass();
  const float distance = math::Distance(centre, position);
  if (radius > 0.0f && distance > radius) return;
  // Falls off with the distance to the real blast centre: force 500 and radius 6 at distance 1.5
  // give 0.75 and a push of 375. The lowered centre below changes the direction only.
  const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  // The push comes from below the real centre, which throws things upwards.
  const Vector3 from = position - math::kUp * upwardsModifier;
  Vector3 dir = centre - from;
  // With both centres in the same place there is no direction, and normalizing a zero vector would
  // give NaN.
  if (math::SqrMagnitude(dir) < 1e-12f) dir = math::kUp;
  AddForce(glm::normalize(dir) * (force * falloff), mode);
}

void RigidBody::MovePosition(const Vector3& p) {
  if (!Finite(p)) return;
  if (!isKinematic_) {
    // A dynamic body jumps: the transform's new version makes the next sync move the Bullet body
    // there.
    transform().SetPosition(p);
    return;
  }
  // The first call since the last step fills in the other half of the target from the transform. A
  // later one must not, or it would undo a MoveRotation made before the same step.
  if (!hasMoveTarget_) moveRotation_ = transform().rotation();
  movePosition_ = p;
  hasMoveTarget_ = true;
}

void RigidBody::MoveRotation(const Quaternion& r) {
  if (!isKinematic_) {
    transform().SetRotation(r);
    return;
  }
  if (!hasMoveTarget_) movePosition_ = transform().position();
  moveRotation_ = glm::normalize(r);
  hasMoveTarget_ = true;
}

bool RigidBody::IsSleeping() const {
  // Also true for a kinematic body standing still, which the step puts to sleep.
  return body_ && !body_->isActive();
}

void RigidBody::WakeUp() {
  if (body_ && !isKinematic_) body_->activate(true);
}

void RigidBody::Sleep() {
  if (!body_ || isKinematic_) return;
  // Cleared first, or the body would carry on with its old motion when something wakes it.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setActivationState(ISLAND_SLEEPING);
}

}  // namespace platform
