#pragma once
// Marks an object's geometry as navmesh input: a walkable box, a ramp (a box turned by
// the object's rotation), or raw triangles; or an obstacle that carves the mesh.
// Changing a source (or enabling, disabling, destroying it) rebuilds the navmesh at the
// start of the next frame; moving its object needs Navigation::MarkDirty().

#include <vector>

#include "platform/math/math.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/scene/component.h"

namespace platform {

enum class NavMeshSourceShape { Box, Ramp, Mesh };

class NavMeshSource : public Component {
 public:
  NavMeshSource() = default;
  NavMeshSource(NavMeshSourceShape shape, const Vector3& size, bool walkable = true);

  NavMeshSourceShape shape() const { return shape_; }
  void SetShape(NavMeshSourceShape shape);
  // Box and ramp extent and centre in the object's local space.
  const Vector3& size() const { return size_; }
  void SetSize(const Vector3& size);
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);
  // Walkable geometry makes ground; the rest only blocks.
  bool walkable() const { return walkable_; }
  void SetWalkable(bool walkable);
  // Area type of the walkable surface (0..62).
  int area() const { return area_; }
  void SetArea(int area);

  // Raw triangles in local space, three indices each. Upward faces must be wound so that
  // cross(v1 - v0, v2 - v0) points up. Bad indices are logged and the mesh is refused.
  // Sets the shape to Mesh.
  bool SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices);
  // Appends more triangles (indices relative to `vertices`) to the mesh.
  bool AddTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices);
  const std::vector<Vector3>& meshVertices() const { return vertices_; }
  const std::vector<int>& meshIndices() const { return indices_; }

  // Appends this source's triangles in world space, wound for Recast.
  void AppendTriangles(NavGeometry& out) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Changed();

  NavMeshSourceShape shape_ = NavMeshSourceShape::Box;
  Vector3 size_{1.0f};
  Vector3 center_{0.0f};
  bool walkable_ = true;
  int area_ = 0;
  std::vector<Vector3> vertices_;
  std::vector<int> indices_;
};

}  // namespace platform
