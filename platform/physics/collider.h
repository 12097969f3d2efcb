#pragma once
// Base of every collider. A collider is a Bullet collision shape on its object: on its own
// it is static scenery that follows its transform when moved; with a RigidBody on the
// same object or a parent it becomes part of that body. A trigger reports overlaps
// (OnTriggerEnter / OnTriggerExit) instead of colliding. The collider's layer is its
// object's layer; disabling the component removes it from the simulation.

#include <memory>

#include "platform/math/bounds.h"
#include "platform/math/math.h"
#include "platform/scene/component.h"

class btCollisionShape;
class btCollisionObject;

namespace platform {

class RigidBody;
class PhysicsWorld;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  // Offset of the shape from the object's origin, in the object's local space.
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);

  // The body this collider belongs to (on this object or a parent), or null for scenery.
  RigidBody* attachedRigidbody() const { return attached_; }
  int layer() const;
  // World-space bounding box of the shape as the simulation last saw it.
  Bounds bounds() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // The shape in the object's local frame, scaled by `scale` (the object's lossy scale),
  // without the centre offset. Returns null (after logging) when the shape is unusable.
  virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const = 0;
  // For subclasses: the shape's parameters changed.
  void MarkShapeDirty();

 private:
  friend class PhysicsWorld;
  friend class RigidBody;

  Vector3 center_{0.0f};
  bool isTrigger_ = false;

  // Simulation state, owned by PhysicsWorld.
  PhysicsWorld* physics_ = nullptr;
  // The object's transform, taken when the collider is registered (see RigidBody).
  Transform* synced_ = nullptr;
  RigidBody* attached_ = nullptr;
  std::unique_ptr<btCollisionShape> shape_;
  // Own collision object when the collider is scenery or a trigger.
  std::unique_ptr<btCollisionObject> object_;
  int childIndex_ = -1;  // index in the body's compound shape, or -1
  uint32_t syncedVersion_ = 0;
  Vector3 builtScale_{1.0f};  // the object's scale the shape was made for
  int syncedLayer_ = 0;
  const void* syncedParent_ = nullptr;
  int registryIndex_ = -1;
  // Which of the physics system's short lists it is on (own object standing alone or
  // riding on a body) and where.
  int8_t listed_ = 0;
  int listIndex_ = -1;
  bool shapeDirty_ = true;
  bool parentSuspect_ = false;
};

}  // namespace platform
