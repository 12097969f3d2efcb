#pragma once
// Plain triangle geometry shared by mesh colliders and the navigation mesh builder.
// Triangles are index triples into `vertices`; faces that should count as ground are
// wound so that cross(v1 - v0, v2 - v0) points up.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace platform {

struct TriangleMesh {
  std::vector<Vector3> vertices;
  std::vector<uint32_t> indices;

  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  bool empty() const { return indices.empty(); }
  // Checks the index list; fills `error` and returns false when it is unusable.
  bool Validate(std::string* error = nullptr) const;

  // An axis-aligned box of `size` centred on the origin, outward facing.
  static TriangleMesh Box(const Vector3& size);
  // A flat grid of `cellsX` x `cellsZ` quads in the XZ plane, facing up.
  static TriangleMesh Plane(float sizeX, float sizeZ, int cellsX = 1, int cellsZ = 1);
};

}  // namespace platform
