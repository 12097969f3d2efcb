#pragma once
// Whether the bytes of a baked Detour tile are a mesh Detour can be given. Detour trusts a
// tile's inner indices and sizes completely, so a tile read from disk is checked here
// first: the header (this Detour's format, counts that fit the bytes, sane bounds), every
// polygon's vertices and neighbours (each neighbour borders it back over the same edge, and
// every polygon is convex and turns the same way), the detail meshes and their triangles, the
// bounding-volume tree and the off-mesh connections (each on its own off-mesh polygon).
// A tile as this game bakes it always passes.

#include <cstddef>
#include <string>

namespace platform {

class NavMeshTileCheck {
 public:
  // Empty when the tile is whole and consistent; otherwise what is wrong with it.
  // `groundPolygons` is the polygon count stored beside the tile (its off-mesh polygons
  // excluded).
  static std::string Problem(const unsigned char* tile, std::size_t size, int groundPolygons);
};

}  // namespace platform
