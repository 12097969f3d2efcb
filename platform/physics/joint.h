#pragma once
// Base of the joints that hold ragdoll bones together. A joint lives on an object with a
// RigidBody and ties it to `connectedBody` (or to the world when that is null) at
// `anchor` (in this object's local space). `axis` is the joint's main axis in local
// space: the twist axis of a cone-twist joint, the hinge axis of a hinge. The connected
// side's frame is worked out from the poses at the moment the joint is built.

#include <memory>

#include "platform/math/math.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/component.h"

class btTypedConstraint;
class btRigidBody;
class btTransform;

namespace platform {

class PhysicsWorld;

class Joint : public Component {
 public:
  Joint();
  ~Joint() override;

  RigidBody* connectedBody() const { return connected_.get(); }
  void SetConnectedBody(RigidBody* body);
  const Vector3& anchor() const { return anchor_; }
  void SetAnchor(const Vector3& anchor);
  const Vector3& axis() const { return axis_; }
  void SetAxis(const Vector3& axis);
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool enable);
  // The body this joint moves (on the same object); null until it exists.
  RigidBody* body() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void MarkDirty();
  const btTypedConstraint* constraint() const { return constraint_.get(); }
  // The axis of the Bullet constraint's own frame that `axis` is mapped onto.
  virtual Vector3 ConstraintAxis() const { return math::kRight; }
  // Builds the Bullet constraint between the two bodies with their joint frames.
  virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a,
                                                              const btTransform& frameA,
                                                              btRigidBody* b,
                                                              const btTransform& frameB) const = 0;

 private:
  friend class PhysicsWorld;

  Ref<RigidBody> connected_;
  Vector3 anchor_{0.0f};
  Vector3 axis_{1.0f, 0.0f, 0.0f};
  bool enableCollision_ = false;

  PhysicsWorld* physics_ = nullptr;
  std::unique_ptr<btTypedConstraint> constraint_;
  RigidBody* builtA_ = nullptr;
  RigidBody* builtB_ = nullptr;
  // In Bullet's world: only while one of its bodies is simulated (a joint between held
  // bodies does nothing, and Bullet would scan it for every island of every step).
  bool inBullet_ = false;
  bool waiting_ = false;  // listed in the physics system's joints waiting for a body
  int registryIndex_ = -1;
  bool dirty_ = true;
};

}  // namespace platform
