#pragma once
// A collider made of triangles. Non-convex meshes only suit static scenery and kinematic
// bodies; a mesh on a dynamic body must be `convex` (its convex hull is used).

#include <memory>

#include "platform/physics/collider.h"
#include "platform/physics/triangle_mesh.h"

class btTriangleMesh;

namespace platform {

class MeshCollider : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;

  const TriangleMesh& mesh() const { return mesh_; }
  // A damaged mesh (bad indices, non-finite vertices) is refused with a log line.
  void SetMesh(TriangleMesh mesh);
  bool convex() const { return convex_; }
  void SetConvex(bool convex);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;

 private:
  TriangleMesh mesh_;
  bool convex_ = false;
  // Triangle storage that a concave shape points into.
  mutable std::unique_ptr<btTriangleMesh> triangles_;
};

}  // namespace platform
