#pragma once
// Recast build steps: world triangles in, a polygon mesh with height detail out, then
// Detour tile data with the off-mesh links joined in. Kept apart from the system so that
// links can be re-joined without rasterising again.

#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/navigation/nav_mesh_build_settings.h"
#include "platform/physics/triangle_mesh.h"

struct rcPolyMesh;
struct rcPolyMeshDetail;

namespace platform {

// The rasterised result of a build.
struct NavMeshGeometry {
  NavMeshGeometry();
  ~NavMeshGeometry();
  NavMeshGeometry(const NavMeshGeometry&) = delete;
  NavMeshGeometry& operator=(const NavMeshGeometry&) = delete;

  rcPolyMesh* polyMesh = nullptr;
  rcPolyMeshDetail* detailMesh = nullptr;
  NavMeshBuildSettings settings;
};

struct NavMeshBuildInput {
  TriangleMesh triangles;  // world space
  bool walkable = true;
  int area = 0;
  // Boxes are solid: the space inside them (under the top face of an upright walkable
  // box, all of a blocking box) is cleared of ground, so that nothing walks inside.
  bool solid = false;
  float solidBottom = 0.0f;
  float solidTop = 0.0f;
};

struct NavMeshLinkInput {
  Vector3 start{0.0f};
  Vector3 end{0.0f};
  float radius = 0.5f;
  bool bidirectional = true;
  int area = 0;
  unsigned int userId = 0;
};

class NavMeshBuilder {
 public:
  // Null (with `error` filled) when nothing walkable came out.
  static std::unique_ptr<NavMeshGeometry> Rasterize(const std::vector<NavMeshBuildInput>& inputs,
                                                    const NavMeshBuildSettings& settings,
                                                    std::string& error);
  // Detour tile data (allocated with dtAlloc) for the geometry with the links.
  static bool CreateTileData(const NavMeshGeometry& geometry,
                             const std::vector<NavMeshLinkInput>& links, unsigned char** data,
                             int* size, std::string& error);
};

}  // namespace platform
