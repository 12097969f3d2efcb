#pragma once
// Position, rotation and scale of a scene object and its place in the hierarchy.
// World values are cached and recomputed lazily after a change up the parent chain: the
// matrix (and with it the position) and the rotation each when first read.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/math.h"

namespace platform {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  // Local values (relative to the parent).
  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& r);
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return math::ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(math::Euler(e)); }

  // World values.
  Vector3 position() const {
    if (stale_ & kMatrixStale) UpdateMatrix();
    return Vector3(world_[3]);
  }
  Quaternion rotation() const {
    if (stale_ & kRotationStale) UpdateRotation();
    return worldRotation_;
  }
  // The same as position(), bit for bit, without caching this transform's own matrix (the
  // parent's is brought up to date): for a caller about to turn this transform, which would
  // make that matrix stale again at once.
  Vector3 positionUncached() const;
  Vector3 lossyScale() const;
  // True when rotation() is sure to hold only finite numbers, known without working it out:
  // no transform of this world was ever given a local rotation with a NaN or an infinity.
  // (Stored local rotations are normalised, so their products stay finite too.)
  bool rotationKnownFinite() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& r);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& r);
  Vector3 eulerAngles() const { return math::ToEuler(rotation()); }
  void SetEulerAngles(const Vector3& e) { SetRotation(math::Euler(e)); }

  Vector3 forward() const { return rotation() * math::kForward; }
  Vector3 right() const { return rotation() * math::kRight; }
  Vector3 up() const { return rotation() * math::kUp; }
  void SetForward(const Vector3& f) { SetRotation(math::LookRotation(f, math::kUp)); }

  const Matrix4& localToWorldMatrix() const {
    if (stale_ & kMatrixStale) UpdateMatrix();
    return world_;
  }
  Matrix4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const;

  void Translate(const Vector3& delta) { SetPosition(position() + delta); }
  void Rotate(const Vector3& eulerDegrees);  // about local axes
  void LookAt(const Vector3& worldPoint, const Vector3& up = math::kUp);

  // Hierarchy. SetParent keeps the world pose unless `keepWorld` is false.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool keepWorld = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& children() const { return children_; }
  // Depth-first search of the descendants by object name (null when absent).
  Transform* Find(std::string_view name) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const Transform& other) const;

  // Incremented on every change of this transform's world pose (for systems that
  // mirror transforms, like physics, to notice moves cheaply).
  uint32_t version() const { return version_; }

 private:
  friend class GameObject;
  friend class World;
  // Bumps the version of this transform and its descendants; `changed` is false when the
  // write left the local values bit for bit as they were, so the world values still hold.
  void MarkDirty(bool changed = true);
  // Each works out its own world value from the parent's (a pure function of the same
  // bits, so reading the two in either order gives the same values).
  void UpdateMatrix() const;
  void UpdateRotation() const;
  void DetachFromParent();
  void StoreLocalRotation(const Quaternion& q);

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1.0f};

  mutable Matrix4 world_{1.0f};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  // Which cached world values are out of date. A stale value here means the same value
  // is stale in every descendant.
  static constexpr uint8_t kMatrixStale = 1;
  static constexpr uint8_t kRotationStale = 2;
  static constexpr uint8_t kAllStale = kMatrixStale | kRotationStale;
  mutable uint8_t stale_ = 0;
  mutable uint32_t version_ = 0;
};

}  // namespace platform
