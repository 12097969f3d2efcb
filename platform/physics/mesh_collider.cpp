/*
 * Keeps a triangle mesh and makes a Bullet shape from it, either the convex hull of its vertices
 * or a triangle tree. Setters only mark the shape dirty; CreateShape multiplies the scale into the
 * points, so another scale needs another shape.
 */
#include "platform/physics/mesh_collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/debug_log.h"
#include "platform/scene/game_object.h"

namespace platform {

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(TriangleMesh mesh) {
  std::string error;
  // A refused mesh leaves the present one and its shape as they were.
  if (!mesh.Validate(&error)) {
    DebugLog::LogError("MeshCollider on '" + gameObject().name() + "': mesh refused: " + error);
    return;
  }
  mesh_ = std::move(mesh);
  MarkShapeDirty();
}

void MeshCollider::SetConvex(bool convex) {
  if (convex_ == convex) return;
  convex_ = convex;
  MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vector3& scale) const {
  if (mesh_.empty()) {
    DebugLog::LogWarning("MeshCollider on '" + gameObject().name() + "' has no triangles");
    return nullptr;
  }
  if (convex_) {
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vector3& v : mesh_.vertices) {
      // Passing false puts off the bounds, which recalcLocalAabb then works out once instead of
      // after every point.
      hull->addPoint(btVector3(v.x * scale.x, v.y * scale.y, v.z * scale.z), false);
    }
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    return hull;
  }
  // The previous shape (if any) is released by the physics system before this one is
  // made, so the old triangle store can go now.
  triangles_ = std::make_unique<btTriangleMesh>();
  for (size_t i = 0; i + 2 < mesh_.indices.size(); i += 3) {
    const Vector3& a = mesh_.vertices[mesh_.indices[i]];
    const Vector3& b = mesh_.vertices[mesh_.indices[i + 1]];
    const Vector3& c = mesh_.vertices[mesh_.indices[i + 2]];
    triangles_->addTriangle(btVector3(a.x * scale.x, a.y * scale.y, a.z * scale.z),
                            btVector3(b.x * scale.x, b.y * scale.y, b.z * scale.z),
                            btVector3(c.x * scale.x, c.y * scale.y, c.z * scale.z));
  }
  // The shape refers to triangles_ without owning it, so the store must outlive the shape.
  return std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true);
}

}  // namespace platform
