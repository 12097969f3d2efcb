#pragma once
// Turns world-space triangles into a Detour navmesh with Recast: rasterises walkable
// geometry and obstacles, erodes by the agent radius, builds polygons and detail meshes
// and adds the off-mesh connections.

#include <DetourNavMesh.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/navigation/nav_mesh_settings.h"

namespace platform {

// Triangles in world space. Walkable triangles need cross(v1 - v0, v2 - v0) to point up
// for their top faces; obstacle triangles block whatever they cover.
struct NavGeometry {
  std::vector<float> vertices;  // x, y, z per vertex
  std::vector<int> indices;     // three per triangle
  // Per triangle: area type 0..62 for walkable input, or kObstacle.
  std::vector<int> triangleAreas;
  static constexpr int kObstacle = -1;

  // Solid boxes: ground spans they enclose (or stand on) are removed, so no navmesh is
  // left inside walkable platforms or obstacles.
  struct Solid {
    Matrix4 worldToLocal{1.0f};
    Vector3 halfExtents{0.5f};
    Vector3 axisScale{1.0f};  // world length of one local unit along each axis
    Vector3 boundsMin{0.0f};
    Vector3 boundsMax{0.0f};
  };
  std::vector<Solid> solids;

  int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  int AddVertex(const Vector3& v);
  void AddTriangle(int a, int b, int c, int area);
  void Clear();
};

struct NavLinkInput {
  Vector3 start{0.0f};
  Vector3 end{0.0f};
  float radius = 0.5f;
  int area = 0;
  bool bidirectional = true;
  unsigned int userId = 0;
};

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct NavBuildResult {
  NavMeshPtr mesh;
  std::string error;  // empty on success
  int polygonCount = 0;
  int gridWidth = 0;
  int gridHeight = 0;
};

class NavMeshBuilder {
 public:
  // Settings out of range are replaced by defaults with a log line.
  static NavMeshBuildSettings Sanitize(const NavMeshBuildSettings& settings);
  // Builds a single-tile navmesh. On failure `mesh` is null and `error` says why.
  static NavBuildResult Build(const NavGeometry& geometry, const std::vector<NavLinkInput>& links,
                              const NavMeshBuildSettings& settings);
};

}  // namespace platform
