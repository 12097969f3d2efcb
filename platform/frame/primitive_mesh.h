#pragma once
// Low-poly, flat-shaded triangle meshes of the primitive shapes. Triangles are wound so
// that cross(v1 - v0, v2 - v0) points out of the shape.

#include <vector>

#include "platform/math/math.h"

namespace platform {

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane };
inline constexpr int kMeshShapeCount = 5;

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
};

// Sizes: box 1 x 1 x 1, sphere diameter 1, capsule and cylinder 2 high with radius 0.5
// (all centred on the origin), plane 1 x 1 lying at y = 0 facing up.
std::vector<MeshVertex> BuildPrimitiveMesh(MeshShape shape);

}  // namespace platform
