#pragma once
// How the physics system tags Bullet collision objects: what each one stands for (its
// user index and pointer) and the layer / motion / trigger bits that the filters read
// (its second user index, mirrored in the broadphase proxy's filter group).
// Internal to platform/physics.

#include <btBulletDynamicsCommon.h>

#include <cstdint>

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace platform::physics_detail {

// getUserIndex(): what getUserPointer() is.
inline constexpr int kOwnerCollider = 1;      // the collider (scenery or trigger)
inline constexpr int kOwnerBody = 2;          // the rigid body (a compound of colliders)
inline constexpr int kOwnerBodyCollider = 3;  // the lone collider of a rigid body

// getUserIndex2(): layer in bits 0-4, motion type in bits 8-9, flags above.
inline constexpr int kMotionStatic = 0;
inline constexpr int kMotionKinematic = 1;
inline constexpr int kMotionDynamic = 2;
inline constexpr int kTriggerBit = 1 << 10;
inline constexpr int kCompoundBit = 1 << 11;
// Always set, so that the info never reads as an empty filter group.
inline constexpr int kOursBit = 1 << 12;

inline int LayerOf(int info) {
  return info & 31;
}
inline int MotionOf(int info) {
  return (info >> 8) & 3;
}
inline bool IsTrigger(int info) {
  return (info & kTriggerBit) != 0;
}
inline bool IsCompound(int info) {
  return (info & kCompoundBit) != 0;
}

// The collider behind `obj` (for a compound body, its child `childIndex`).
inline Collider* ColliderOf(const btCollisionObject* obj, int childIndex) {
  if (!obj) return nullptr;
  const int owner = obj->getUserIndex();
  if (owner == kOwnerCollider || owner == kOwnerBodyCollider) {
    return static_cast<Collider*>(obj->getUserPointer());
  }
  if (owner == kOwnerBody) {
    const auto& solids = static_cast<RigidBody*>(obj->getUserPointer())->colliders();
    if (solids.empty()) return nullptr;
    if (childIndex >= 0 && childIndex < static_cast<int>(solids.size())) return solids[childIndex];
    return solids[0];
  }
  return nullptr;
}

inline RigidBody* BodyOf(const btCollisionObject* obj) {
  if (!obj) return nullptr;
  const int owner = obj->getUserIndex();
  if (owner == kOwnerBody) return static_cast<RigidBody*>(obj->getUserPointer());
  if (owner == kOwnerCollider || owner == kOwnerBodyCollider) {
    return static_cast<Collider*>(obj->getUserPointer())->attachedRigidbody();
  }
  return nullptr;
}

}  // namespace platform::physics_detail
