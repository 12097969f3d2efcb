#pragma once
// A rigid body makes the colliders of its object (and of child objects without a body of
// their own) move under physics. Dynamic bodies write their pose back to the transform
// after every fixed step; kinematic bodies follow their transform (or MovePosition) and
// push dynamic bodies out of the way. Velocities are in units per second, angular
// velocity in radians per second about the world axes.
//
//   auto* rb = go->AddComponent<RigidBody>();
//   rb->SetMass(0.2f);
//   rb->AddForce(forward * 30.0f, ForceMode::Impulse);
//   rb->AddExplosionForce(500.0f, blastCentre, 6.0f, 1.0f);

#include <memory>
#include <vector>

#include "platform/math/math.h"
#include "platform/physics/force_mode.h"
#include "platform/scene/component.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace platform {

class Collider;
class Joint;
class PhysicsWorld;

class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  float mass() const { return mass_; }
  // Values <= 0 or non-finite are refused with a log line.
  void SetMass(float mass);
  // Linear drag: the velocity loses `drag` x itself per second.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);
  CollisionDetectionMode collisionDetectionMode() const { return detection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& w);
  // Pose of the body (the object's pose) as the simulation has it.
  Vector3 position() const;
  Quaternion rotation() const;
  // World position of the centre of mass.
  Vector3 worldCenterOfMass() const;

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                          ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  // A push away from `position` that falls off linearly to zero at `radius` (0 means no
  // limit). `upwardsModifier` lowers the apparent centre of the explosion so that bodies
  // are thrown upwards.
  void AddExplosionForce(float force, const Vector3& position, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  // Kinematic bodies: the pose to reach at the next step.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  // The solid colliders that make up the body's shape, in creation order.
  const std::vector<Collider*>& colliders() const { return colliders_; }

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Joint;

  void ApplyDamping();
  void ApplyFlags();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool freezeRotation_ = false;
  CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;

  // Simulation state, owned by PhysicsWorld.
  PhysicsWorld* physics_ = nullptr;
  // The object's transform, taken when the body is registered (an object keeps its
  // transform for life); the step reads it for every body.
  Transform* synced_ = nullptr;
  std::unique_ptr<btRigidBody> body_;
  // The Bullet body of a switched-off rigid body, kept for its next switch-on (pooled
  // projectiles are switched on and off all the time).
  std::unique_ptr<btRigidBody> spareBody_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btCollisionShape> emptyShape_;
  std::vector<Collider*> colliders_;  // solid colliders in the body's shape
  std::vector<Joint*> joints_;        // joints that use this body
  // Pose of the Bullet body relative to the object (the centre of a lone collider).
  Vector3 comOffset_{0.0f};
  Vector3 previousPosition_{0.0f};
  uint32_t syncedVersion_ = 0;
  int syncedLayer_ = 0;
  int depth_ = 0;
  int registryIndex_ = -1;
  bool structureDirty_ = true;
  bool hasMoveTarget_ = false;
  Vector3 movePosition_{0.0f};
  Quaternion moveRotation_{1, 0, 0, 0};
};

}  // namespace platform
