/*
 * Keeps the shape, size and materials of a drawable component and derives from them its local and
 * world boxes, its drawing matrix and random points on its surface. The shape picks the branch in
 * the geometry queries, with primitives measured by full lengths and meshes by the bounds given to
 * SetMesh. Materials stay shared until material() swaps the first one for a private copy. While
 * enabled, the component is entered in the world's RenderRegistry.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/debug_log.h"
#include "platform/render/render_registry.h"
#include "platform/scene/world.h"

namespace platform {

void Renderer::SetShape(PrimitiveShape shape, const Vector3& size) {
  shape_ = shape;
  size_ = glm::abs(size);
  // A mesh name survives only while the shape is Mesh, so meshName() reads empty for primitives.
  if (shape != PrimitiveShape::Mesh) meshName_.clear();
}

void Renderer::SetMesh(std::string meshName, const Bounds& localBounds) {
  if (meshName.empty()) {
    DebugLog::LogWarning("Renderer: empty mesh name, keeping a unit box");
    SetShape(PrimitiveShape::Box, Vector3(1.0f));
    return;
  }
  shape_ = PrimitiveShape::Mesh;
  meshName_ = std::move(meshName);
  meshBounds_ = localBounds;
  meshBounds_.extents = glm::abs(meshBounds_.extents);
}

const MaterialPtr& Renderer::sharedMaterial() const {
  static const MaterialPtr kNone;
  return materials_.empty() ? kNone : materials_.front();
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
  } else {
    materials_.front() = std::move(material);
  }
  // Dropping the ownership flag makes the next material() call clone this new material instead of
  // handing it out for direct editing.
  ownsMaterial_ = false;
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
  materials_ = std::move(materials);
  ownsMaterial_ = false;
}

Material& Renderer::material() {
  if (!ownsMaterial_) {
    const MaterialPtr& shared = sharedMaterial();
    auto copy = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
    // `shared` refers into materials_, so the name has to be read before the front entry is
    // overwritten below.
    if (shared) copy->SetName(shared->name() + " (Instance)");
    if (materials_.empty()) {
      materials_.push_back(std::move(copy));
    } else {
      materials_.front() = std::move(copy);
    }
    ownsMaterial_ = true;
  }
  return *materials_.front();
}

Bounds Renderer::localBounds() const {
  const float d = size_.x;
  switch (shape_) {
    case PrimitiveShape::Box:
      return Bounds(center_, size_);
    case PrimitiveShape::Sphere:
      return Bounds(center_, Vector3(d));
    case PrimitiveShape::Capsule:
      // The two round ends need at least one diameter of height, so size (2, 1, 2) gives a box 2
      // high.
      return Bounds(center_, Vector3(d, std::max(size_.y, d), d));
    case PrimitiveShape::Cylinder:
      return Bounds(center_, Vector3(d, size_.y, d));
    case PrimitiveShape::Plane:
      return Bounds(center_, Vector3(size_.x, 0.0f, size_.z));
    case PrimitiveShape::Mesh: {
      Bounds b = meshBounds_;
      b.center += center_;
      return b;
    }
  }
  return Bounds(center_, size_);
}

Matrix4 Renderer::localToWorldMatrix() const {
  Matrix4 m = transform().localToWorldMatrix();
  if (center_ != Vector3(0.0f)) m = m * glm::translate(Matrix4(1.0f), center_);
  return m;
}

Bounds Renderer::bounds() const {
  const Bounds local = localBounds();
  // localBounds() already contains center_, so the plain object matrix is used;
  // localToWorldMatrix() would add the offset twice.
  const Matrix4& m = transform().localToWorldMatrix();
  Bounds out;
  bool first = true;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i pick the sign on x, y and z: i = 5 gives +x, -y, +z.
    const Vector3 corner = local.center + Vector3((i & 1) ? local.extents.x : -local.extents.x,
                                                  (i & 2) ? local.extents.y : -local.extents.y,
                                                  (i & 4) ? local.extents.z : -local.extents.z);
    const Vector3 w = Vector3(m * Vector4(corner, 1.0f));
    if (first) {
      out = Bounds(w, Vector3(0.0f));
      first = false;
    } else {
      out.Encapsulate(w);
    }
  }
  return out;
}

namespace {

// A point on the surface of a box of half extents `e` (area weighted), with its normal.
Vector3 BoxSurface(Random& random, const Vector3& e, Vector3& n) {
  // Each product stands for a pair of opposite faces, and pick lands in a pair in proportion to
  // its area. For e = (1, 2, 3) they are 6, 3 and 2 of a total of 11, so a pick of 7 takes a y
  // face.
  const float ax = e.y * e.z, ay = e.x * e.z, az = e.x * e.y;
  const float total = ax + ay + az;
  const float pick = random.Range(0.0f, total > 0.0f ? total : 1.0f);
  const float sign = random.Value() < 0.5f ? -1.0f : 1.0f;
  Vector3 p(random.Range(-e.x, e.x), random.Range(-e.y, e.y), random.Range(-e.z, e.z));
  if (pick < ax) {
    p.x = sign * e.x;
    n = Vector3(sign, 0, 0);
  } else if (pick < ax + ay) {
    p.y = sign * e.y;
    n = Vector3(0, sign, 0);
  } else {
    p.z = sign * e.z;
    n = Vector3(0, 0, sign);
  }
  return p;
}

}  // namespace

Vector3 Renderer::RandomSurfacePoint(Random& random, Vector3* normal) const {
  Vector3 n(0, 1, 0);
  Vector3 p(0.0f);
  const float r = size_.x * 0.5f;
  switch (shape_) {
    case PrimitiveShape::Box:
      p = BoxSurface(random, size_ * 0.5f, n);
      break;
    case PrimitiveShape::Mesh:
      // Mesh points are taken on the box of its bounds, not on its triangles.
      p = BoxSurface(random, meshBounds_.extents, n) + meshBounds_.center;
      break;
    case PrimitiveShape::Sphere:
      n = random.OnUnitSphere();
      p = n * r;
      break;
    case PrimitiveShape::Plane:
      p = Vector3(random.Range(-0.5f, 0.5f) * size_.x, 0.0f, random.Range(-0.5f, 0.5f) * size_.z);
      break;
    case PrimitiveShape::Capsule: {
      // Straight part between the round ends, zero when the height is below the diameter. Size (1,
      // 2, 1) has side 1 and equal areas of pi for side and ends, so each gets about half the
      // points.
      const float side = std::max(size_.y - 2.0f * r, 0.0f);
      const float sideArea = 2.0f * math::kPi * r * side;
      const float capArea = 4.0f * math::kPi * r * r;
      if (random.Range(0.0f, sideArea + capArea) < sideArea) {
        const float a = random.Range(0.0f, 2.0f * math::kPi);
        n = Vector3(std::cos(a), 0.0f, std::sin(a));
        p = n * r + Vector3(0.0f, random.Range(-0.5f, 0.5f) * side, 0.0f);
      } else {
        n = random.OnUnitSphere();
        // One sphere covers both ends: its upper half moves up by half the straight part, its
        // lower half down.
        p = n * r + Vector3(0.0f, (n.y >= 0.0f ? 0.5f : -0.5f) * side, 0.0f);
      }
      break;
    }
    case PrimitiveShape::Cylinder: {
      const float sideArea = 2.0f * math::kPi * r * size_.y;
      const float capArea = 2.0f * math::kPi * r * r;
      if (random.Range(0.0f, sideArea + capArea) < sideArea) {
        const float a = random.Range(0.0f, 2.0f * math::kPi);
        n = Vector3(std::cos(a), 0.0f, std::sin(a));
        p = n * r + Vector3(0.0f, random.Range(-0.5f, 0.5f) * size_.y, 0.0f);
      } else {
        const Vector2 disc = random.InsideUnitCircle() * r;
        n = Vector3(0.0f, random.Value() < 0.5f ? -1.0f : 1.0f, 0.0f);
        p = Vector3(disc.x, n.y * 0.5f * size_.y, disc.y);
      }
      break;
    }
  }
  const Matrix4 m = localToWorldMatrix();
  if (normal) *normal = math::SafeNormalize(transform().rotation() * n);
  return Vector3(m * Vector4(p, 1.0f));
}

void Renderer::OnEnable() {
  world().GetSystem<RenderRegistry>().Add(this);
}
void Renderer::OnDisable() {
  world().GetSystem<RenderRegistry>().Remove(this);
}

}  // namespace platform
