/*
 * Checks triangle meshes and builds two simple ones, a box and a flat grid, whose triangles share
 * their corner vertices.
 */
#include "platform/physics/triangle_mesh.h"

#include <cmath>

namespace platform {

// Stops at the first problem and reports that one. On success the error string is left untouched,
// and an empty mesh passes.
bool TriangleMesh::Validate(std::string* error) const {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (indices.size() % 3 != 0) return fail("index count is not a multiple of 3");
  for (uint32_t i : indices) {
    if (i >= vertices.size()) return fail("index " + std::to_string(i) + " is out of range");
  }
  for (const Vector3& v : vertices) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
      return fail("a vertex is not finite");
    }
  }
  return true;
}

TriangleMesh TriangleMesh::Box(const Vector3& size) {
  const Vector3 h = size * 0.5f;
  TriangleMesh m;
  // Corners 0 to 3 go round the -z side and 4 to 7 round the +z side in the same order, so corner
  // i + 4 lies straight across from corner i.
  m.vertices = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
  // Each face wound so that cross(v1 - v0, v2 - v0) points out of the box.
  m.indices = {3, 7, 6, 3, 6, 2,   // top (+y)
               0, 1, 5, 0, 5, 4,   // bottom (-y)
               1, 2, 6, 1, 6, 5,   // +x
               0, 4, 7, 0, 7, 3,   // -x
               4, 5, 6, 4, 6, 7,   // +z
               0, 3, 2, 0, 2, 1};  // -z
  return m;
}

TriangleMesh TriangleMesh::Plane(float sizeX, float sizeZ, int cellsX, int cellsZ) {
  TriangleMesh m;
  // At least one cell each way, as the counts are divisors below.
  cellsX = cellsX < 1 ? 1 : cellsX;
  cellsZ = cellsZ < 1 ? 1 : cellsZ;
  for (int z = 0; z <= cellsZ; ++z) {
    for (int x = 0; x <= cellsX; ++x) {
      m.vertices.emplace_back(-sizeX * 0.5f + sizeX * static_cast<float>(x) / cellsX, 0.0f,
                              -sizeZ * 0.5f + sizeZ * static_cast<float>(z) / cellsZ);
    }
  }
  // Matches the order the vertices were added in, row by row with cellsX + 1 to a row: with cellsX
  // = 2, at(1, 1) is 1 * 3 + 1 = 4.
  const auto at = [cellsX](int x, int z) { return static_cast<uint32_t>(z * (cellsX + 1) + x); };
  for (int z = 0; z < cellsZ; ++z) {
    for (int x = 0; x < cellsX; ++x) {
      // (x,z) -> (x,z+1) -> (x+1,z+1): cross of the edges points +y.
      m.indices.insert(m.indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1)});
      m.indices.insert(m.indices.end(), {at(x, z), at(x + 1, z + 1), at(x + 1, z)});
    }
  }
  return m;
}

}  // namespace platform
