#include "platform/navigation/nav_mesh_source.h"

#include <algorithm>
#include <cmath>

#include "platform/core/debug_log.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/navigation_system.h"
#include "platform/scene/world.h"

namespace platform {

void NavMeshSource::OnEnable() {
  world().GetSystem<NavigationSystem>().Register(this);
}

void NavMeshSource::OnDisable() {
  if (system_) system_->Unregister(this);
}

void NavMeshSource::Changed() {
  if (system_) system_->SourcesChanged();
}

void NavMeshSource::SetBox(const Vector3& size, const Vector3& center) {
  if (!(size.x >= 0.0f && size.y >= 0.0f && size.z >= 0.0f) ||
      !std::isfinite(size.x + size.y + size.z + center.x + center.y + center.z)) {
    DebugLog::LogError("NavMeshSource on '" + gameObject().name() + "': bad box size");
    return;
  }
  shape_ = Shape::Box;
  size_ = size;
  center_ = center;
  Changed();
}

void NavMeshSource::SetMesh(TriangleMesh mesh) {
  std::string error;
  if (!mesh.Validate(&error)) {
    DebugLog::LogError("NavMeshSource on '" + gameObject().name() + "': mesh refused: " + error);
    return;
  }
  shape_ = Shape::Mesh;
  mesh_ = std::move(mesh);
  Changed();
}

void NavMeshSource::SetWalkable(bool walkable) {
  walkable_ = walkable;
  Changed();
}

void NavMeshSource::SetArea(int area) {
  if (area < 0 || area > 31) {
    DebugLog::LogError("NavMeshSource on '" + gameObject().name() + "': area must be 0..31");
    return;
  }
  area_ = area;
  Changed();
}

TriangleMesh NavMeshSource::WorldTriangles() const {
  TriangleMesh out = shape_ == Shape::Box ? TriangleMesh::Box(size_) : mesh_;
  const Vector3 offset = shape_ == Shape::Box ? center_ : Vector3(0.0f);
  const Transform& t = transform();
  for (Vector3& v : out.vertices)
    v = t.TransformPoint(v + offset);
  // A mirroring scale turns faces over; turn them back so that tops stay tops.
  const Vector3 s = t.lossyScale();
  if (s.x * s.y * s.z < 0.0f) {
    for (size_t i = 0; i + 2 < out.indices.size(); i += 3)
      std::swap(out.indices[i + 1], out.indices[i + 2]);
  }
  return out;
}

void NavMeshSource::DescribeVolume(NavMeshBuildInput& input) const {
  if (shape_ != Shape::Box || input.triangles.vertices.empty()) return;
  float lo = input.triangles.vertices[0].y;
  float hi = lo;
  for (const Vector3& v : input.triangles.vertices) {
    lo = std::min(lo, v.y);
    hi = std::max(hi, v.y);
  }
  const Vector3 up = transform().up();
  const bool upright = std::abs(up.y) > 0.999f;
  if (walkable_ && !upright) return;  // a ramp: its whole top is ground
  input.solid = true;
  // Ground a little below the box still counts as covered by it.
  input.solidBottom = lo - 0.05f;
  // An upright walkable box keeps its top face; a blocking box loses everything.
  input.solidTop = walkable_ ? hi - 0.15f : hi + 0.05f;
}

}  // namespace platform
