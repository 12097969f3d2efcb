/*
 * Holds one piece of level geometry and turns it into world-space triangles for the navmesh build.
 * The setters check and store their input, then call Changed, which marks the Navigation system
 * dirty, so a run of edits with no query between them costs one rebuild. Navigation calls
 * AppendTriangles on its registered sources when it builds, and enabling or disabling the
 * component keeps that registration in step.
 */
#include "platform/navigation/nav_mesh_source.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "platform/core/debug_log.h"
#include "platform/navigation/navigation.h"
#include "platform/scene/world.h"

namespace platform {

namespace {

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

NavMeshSource::NavMeshSource(NavMeshSourceShape shape, const Vector3& size, bool walkable)
    : shape_(shape), walkable_(walkable) {
  SetSize(size);
}

void NavMeshSource::SetShape(NavMeshSourceShape shape) {
  shape_ = shape;
  Changed();
}

void NavMeshSource::SetSize(const Vector3& size) {
  if (!Finite(size) || size.x < 0.0f || size.y < 0.0f || size.z < 0.0f) {
    DebugLog::LogWarning(
        "NavMeshSource: size must be finite and not negative; using its absolute value");
    // One non-finite component replaces the whole size with 1 on every axis, while (-2, 1, 3)
    // becomes (2, 1, 3).
    size_ = Finite(size) ? glm::abs(size) : Vector3(1.0f);
  } else {
    size_ = size;
  }
  Changed();
}

void NavMeshSource::SetCenter(const Vector3& center) {
  center_ = Finite(center) ? center : Vector3(0.0f);
  Changed();
}

void NavMeshSource::SetWalkable(bool walkable) {
  walkable_ = walkable;
  Changed();
}

void NavMeshSource::SetArea(int area) {
  if (area < 0 || area > nav_area::kMaxArea) {
    DebugLog::LogWarning("NavMeshSource: area " + std::to_string(area) +
                         " is outside 0..62; using 0");
    area = 0;
  }
  area_ = area;
  Changed();
}

// All checks run before a member is touched, so a refused mesh leaves the previous triangles and
// shape in place. With several problems the last one found is logged. Empty lists pass and give a
// mesh source without triangles.
bool NavMeshSource::SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices) {
  const int nv = static_cast<int>(vertices.size());
  std::string problem;
  if (indices.size() % 3 != 0) problem = "the index count is not a multiple of three";
  for (int i : indices) {
    if (i < 0 || i >= nv) problem = "index " + std::to_string(i) + " is out of range";
  }
  for (const Vector3& v : vertices) {
    if (!Finite(v)) problem = "a vertex is not finite";
  }
  if (!problem.empty()) {
    DebugLog::LogError("NavMeshSource: triangles refused, " + problem);
    return false;
  }
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  shape_ = NavMeshSourceShape::Mesh;
  Changed();
  return true;
}

bool NavMeshSource::AddTriangles(const std::vector<Vector3>& vertices,
                                 const std::vector<int>& indices) {
  // The merge is done on copies, so a refused addition leaves the current mesh as it was. With 4
  // vertices already stored, a new index 2 becomes 6.
  std::vector<Vector3> allVertices = vertices_;
  std::vector<int> allIndices = indices_;
  const int base = static_cast<int>(allVertices.size());
  allVertices.insert(allVertices.end(), vertices.begin(), vertices.end());
  for (int i : indices) {
    // Out-of-range indices stay out of range so that the check below refuses them.
    allIndices.push_back(i >= 0 && i < static_cast<int>(vertices.size()) ? base + i : -1);
  }
  return SetTriangles(std::move(allVertices), std::move(allIndices));
}

void NavMeshSource::AppendTriangles(NavGeometry& out) const {
  const Matrix4& m = transform().localToWorldMatrix();
  // A source that is not walkable ignores its area number and goes in as an obstacle.
  const int area = walkable_ ? area_ : NavGeometry::kObstacle;
  auto toWorld = [&m](const Vector3& p) { return Vector3(m * Vector4(p, 1.0f)); };

  if (shape_ == NavMeshSourceShape::Mesh) {
    // A mirroring transform turns the winding around; undo that.
    const bool mirrored = glm::determinant(Matrix4(m)) < 0.0f;
    // The output may already hold other sources' vertices, so local indices are shifted by the
    // count found here.
    const int base = out.vertexCount();
    for (const Vector3& v : vertices_)
      out.AddVertex(toWorld(v));
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
      const int a = base + indices_[i];
      const int b = base + indices_[i + 1];
      const int c = base + indices_[i + 2];
      if (mirrored) {
        out.AddTriangle(a, c, b, area);
      } else {
        out.AddTriangle(a, b, c, area);
      }
    }
    return;
  }

  // Box or ramp: eight corners, twelve triangles, each wound to face out of the box
  // whatever the rotation or mirroring of the transform.
  const Vector3 h = size_ * 0.5f;
  Vector3 corner[8];
  int id[8];
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the sides: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is therefore
    // (+x, -y, +z), and kFaces depends on this numbering.
    const Vector3 local =
        center_ + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    corner[i] = toWorld(local);
    id[i] = out.AddVertex(corner[i]);
  }
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                       {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  static const Vector3 kNormals[6] = {{-1, 0, 0}, {1, 0, 0},  {0, -1, 0},
                                      {0, 1, 0},  {0, 0, -1}, {0, 0, 1}};
  const glm::mat3 linear(m);
  // A transform that squashes an axis to nothing has no inverse, so such a box adds its triangles
  // but no solid.
  if (std::abs(glm::determinant(linear)) > 1e-12f) {
    NavGeometry::Solid solid;
    // Taking the centre off after the inverse puts the box around the origin, where a point is
    // inside if each coordinate is within halfExtents.
    solid.worldToLocal = glm::translate(Matrix4(1.0f), -center_) * glm::inverse(m);
    solid.halfExtents = h;
    solid.axisScale =
        Vector3(glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2]));
    solid.boundsMin = corner[0];
    solid.boundsMax = corner[0];
    for (const Vector3& c : corner) {
      solid.boundsMin = glm::min(solid.boundsMin, c);
      solid.boundsMax = glm::max(solid.boundsMax, c);
    }
    out.solids.push_back(solid);
  }
  for (int face = 0; face < 6; ++face) {
    const int* f = kFaces[face];
    // The face's local normal mapped by the transform points to the outside of the
    // mapped face for any invertible transform, even a flat box.
    const Vector3 outward = linear * kNormals[face];
    const int tri[2][3] = {{f[0], f[1], f[2]}, {f[0], f[2], f[3]}};
    for (const auto& t : tri) {
      const Vector3 n = glm::cross(corner[t[1]] - corner[t[0]], corner[t[2]] - corner[t[0]]);
      if (glm::dot(n, outward) >= 0.0f) {
        out.AddTriangle(id[t[0]], id[t[1]], id[t[2]], area);
      } else {
        out.AddTriangle(id[t[0]], id[t[2]], id[t[1]], area);
      }
    }
  }
}

void NavMeshSource::OnEnable() {
  world().GetSystem<Navigation>().Register(this);
}

void NavMeshSource::OnDisable() {
  if (auto* nav = world().FindSystem<Navigation>()) nav->Unregister(this);
}

void NavMeshSource::Changed() {
  // Nothing is lost by returning early, since Register marks the mesh dirty when the source is
  // enabled.
  if (!awake()) return;
  if (auto* nav = world().FindSystem<Navigation>()) nav->MarkDirty();
}

}  // namespace platform
