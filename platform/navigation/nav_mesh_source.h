#pragma once
// Marks the geometry of its object for the navigation mesh: a box (ramps are rotated
// boxes) or a triangle mesh, in the object's local space. Walkable geometry becomes
// ground of `area`; non-walkable geometry only blocks.

#include "platform/physics/triangle_mesh.h"
#include "platform/scene/component.h"

namespace platform {

class NavigationSystem;
struct NavMeshBuildInput;

class NavMeshSource : public Component {
 public:
  enum class Shape { Box, Mesh };

  Shape shape() const { return shape_; }
  void SetBox(const Vector3& size, const Vector3& center = Vector3(0.0f));
  // A damaged mesh is refused with a log line.
  void SetMesh(TriangleMesh mesh);
  bool walkable() const { return walkable_; }
  void SetWalkable(bool walkable);
  int area() const { return area_; }
  void SetArea(int area);

  // The world-space triangles this source contributes.
  TriangleMesh WorldTriangles() const;
  // Fills the solid-volume part of a build input (boxes only).
  void DescribeVolume(NavMeshBuildInput& input) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;
  void Changed();

  Shape shape_ = Shape::Box;
  Vector3 size_{1.0f};
  Vector3 center_{0.0f};
  TriangleMesh mesh_;
  bool walkable_ = true;
  int area_ = 0;
  NavigationSystem* system_ = nullptr;
};

}  // namespace platform
