/*
 * Keeps local poses and hierarchy links, and derives world values from them on demand. Setters
 * store a local value and call MarkDirty, which flags the subtree; the next read of a world matrix
 * or rotation brings the parent up to date first, then caches its own. World setters convert into
 * the parent's space and go through the local setters. SetParent changes links, scene and local
 * values together, then tells the parent watches.
 */
#include "platform/scene/transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/debug_log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace platform {

namespace {
// Exactly the same value, down to the sign of a zero (the cached world values are a pure
// function of these bits).
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void Transform::MarkDirty(bool changed) {
  // Every write counts as a change of the pose for the version, even one that wrote the
  // value already there; only a real change makes the cached world values stale.
  ++version_;
  if (changed) stale_ = kAllStale;
  // The walk can't stop at a child that is already stale, because its version must still go up for
  // systems that compare versions.
  for (Transform* c : children_)
    c->MarkDirty(changed);
}

void Transform::UpdateMatrix() const {
  const Matrix4 local = math::TRS(localPosition_, localRotation_, localScale_);
  world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
  stale_ &= static_cast<uint8_t>(~kMatrixStale);
}

void Transform::UpdateRotation() const {
  worldRotation_ = parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
  stale_ &= static_cast<uint8_t>(~kRotationStale);
}

void Transform::SetLocalPosition(const Vector3& p) {
  const bool changed = !SameBits(localPosition_, p);
  localPosition_ = p;
  MarkDirty(changed);
}

void Transform::SetLocalRotation(const Quaternion& r) {
  // Normalised before the comparison: passing w = 2 with zero x, y, z over a stored identity
  // counts as unchanged and keeps the cached world values.
  const Quaternion n = glm::normalize(r);
  const bool changed = !SameBits(localRotation_, n);
  StoreLocalRotation(n);
  MarkDirty(changed);
}

void Transform::StoreLocalRotation(const Quaternion& q) {
  localRotation_ = q;
  // The count isn't lowered here when a finite rotation replaces this one, so
  // rotationKnownFinite() errs towards false.
  if (!(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w)))
    ++owner_.world().nonFiniteTurns_;
}

bool Transform::rotationKnownFinite() const {
  return owner_.world().nonFiniteTurns_ == 0;
}

void Transform::SetLocalScale(const Vector3& s) {
  const bool changed = !SameBits(localScale_, s);
  localScale_ = s;
  MarkDirty(changed);
}

Matrix4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::positionUncached() const {
  if (!(stale_ & kMatrixStale)) return Vector3(world_[3]);
  if (!parent_) return localPosition_;
  // The last column of parent matrix * TRS(local), as the full product sums it: TRS's last
  // column is (localPosition, 1), whatever the rotation and scale.
  const Matrix4& m = parent_->localToWorldMatrix();
  // The terms and their order, even the multiplication by 1.0f, follow the full product so the
  // bits match position().
  const Vector4 c =
      m[0] * localPosition_.x + m[1] * localPosition_.y + m[2] * localPosition_.z + m[3] * 1.0f;
  return Vector3(c);
}

Vector3 Transform::lossyScale() const {
  // Multiplies component by component up the chain and ignores rotations: local 2 under 3 under
  // 0.5 gives 3.
  Vector3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_)
    s *= p->localScale_;
  return s;
}

void Transform::SetPosition(const Vector3& p) {
  if (parent_) {
    SetLocalPosition(Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.0f)));
  } else {
    SetLocalPosition(p);
  }
}

void Transform::SetRotation(const Quaternion& r) {
  if (parent_) {
    SetLocalRotation(glm::inverse(parent_->rotation()) * r);
  } else {
    SetLocalRotation(r);
  }
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
  SetRotation(r);
  SetPosition(p);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  return glm::inverse(rotation()) * d;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
  return Vector3(localToWorldMatrix() * Vector4(v, 0.0f));
}

void Transform::Rotate(const Vector3& eulerDegrees) {
  SetLocalRotation(localRotation_ * math::Euler(eulerDegrees));
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
  const Vector3 dir = worldPoint - position();
  // This is a squared length, so a target closer than one millionth of a unit gives no usable
  // direction and leaves the rotation alone.
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(math::LookRotation(dir, up));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_)
    t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

Transform* Transform::Find(std::string_view name) const {
  // Direct children are all tested before any deeper search, so a matching child wins over a match
  // below an earlier sibling.
  for (Transform* c : children_) {
    if (c->owner_.name() == name) return c;
  }
  for (Transform* c : children_) {
    if (Transform* found = c->Find(name)) return found;
  }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>* list = nullptr;
  if (parent_) {
    list = &parent_->children_;
  } else if (Scene* s = owner_.scene()) {
    const auto& roots = s->rootObjects();
    for (size_t i = 0; i < roots.size(); ++i) {
      if (roots[i] == &owner_) return static_cast<int>(i);
    }
    return 0;
  } else {
    return 0;
  }
  auto it = std::find(list->begin(), list->end(), this);
  return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
  auto move = [index](auto& list, auto* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    // The index counts places after the item is taken out: moving A in [A, B, C] to 1 leaves [B,
    // C] and gives [B, A, C].
    const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + clamped, item);
  };
  if (parent_) {
    move(parent_->children_, this);
  } else if (Scene* s = owner_.scene()) {
    move(s->roots_, &owner_);
  }
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(1 << 30);
}

// Removes the link or the scene root entry but leaves scene_, cached values and watches alone;
// SetParent and World::DestroyNow do the rest.
void Transform::DetachFromParent() {
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
  } else if (Scene* s = owner_.scene()) {
    auto& roots = s->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &owner_), roots.end());
  }
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  // IsChildOf() counts a transform as its own child, so this also refuses parenting to itself.
  if (newParent && newParent->IsChildOf(*this)) {
    DebugLog::LogError("Transform.SetParent: cannot parent '" + owner_.name() +
                       "' under its own descendant '" + newParent->owner_.name() + "'");
    return;
  }
  // The world pose has to be read while the old parent is still linked.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();

  DetachFromParent();
  parent_ = newParent;
  ++owner_.world().parentChanges_;
  Scene* scene = newParent ? newParent->owner_.scene() : owner_.scene();
  if (newParent) {
    newParent->children_.push_back(this);
  } else if (scene) {
    scene->roots_.push_back(&owner_);
  }
  // The subtree follows its new parent's scene.
  if (newParent) {
    owner_.VisitDepthFirst(true, [scene](const GameObject& go) {
      const_cast<GameObject&>(go).scene_ = scene;
      return true;
    });
  }

  if (keepWorld) {
    if (parent_) {
      const Quaternion pr = parent_->rotation();
      // Written to the fields directly so the subtree is marked once, after all three are set.
      StoreLocalRotation(glm::normalize(glm::inverse(pr) * worldRot));
      localPosition_ = Vector3(parent_->worldToLocalMatrix() * Vector4(worldPos, 1.0f));
      const Vector3 ps = parent_->lossyScale();
      // World scale 6 under a parent scale of 2 becomes local 3; a parent axis of 0 can't be
      // divided by, so the world value is kept.
      localScale_ = Vector3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                            ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                            ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
    } else {
      StoreLocalRotation(worldRot);
      localPosition_ = worldPos;
      localScale_ = worldScale;
    }
  }
  MarkDirty();
  owner_.RefreshActive();
  // Runs last so watches see the final links, scene and pose. The list is walked in place, so a
  // watch must not add or remove watches here.
  for (ParentWatch* watch : owner_.world().parentWatches_)
    watch->OnParentChanged(owner_);
}

}  // namespace platform
