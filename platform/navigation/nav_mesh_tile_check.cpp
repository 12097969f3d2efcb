#include "platform/navigation/nav_mesh_tile_check.h"

#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// Far beyond any level: a coordinate or size past these is damage, and would make Detour's
// tile arithmetic overflow or loop over billions of grid cells.
constexpr float kMaxCoordinate = 1.0e6f;
constexpr float kMaxExtent = 1.0e5f;
constexpr float kMinExtent = 1.0e-2f;
constexpr int kMaxCount = 1 << 22;

bool Finite(float v, float limit = kMaxCoordinate) {
  return std::isfinite(v) && std::fabs(v) <= limit;
}

// The tile's sections, in Detour's order, as byte offsets; the bytes are read by copying,
// since a file's buffer carries no alignment promise.
class TileView {
 public:
  TileView(const unsigned char* tile, const dtMeshHeader& h) : tile_(tile) {
    uint64_t at = Align(sizeof(dtMeshHeader));
    verts_ = at;
    at += Align(sizeof(float) * 3 * Count(h.vertCount));
    polys_ = at;
    at += Align(sizeof(dtPoly) * Count(h.polyCount));
    at += Align(sizeof(dtLink) * Count(h.maxLinkCount));
    details_ = at;
    at += Align(sizeof(dtPolyDetail) * Count(h.detailMeshCount));
    detailVerts_ = at;
    at += Align(sizeof(float) * 3 * Count(h.detailVertCount));
    detailTris_ = at;
    at += Align(4 * Count(h.detailTriCount));
    bvNodes_ = at;
    at += Align(sizeof(dtBVNode) * Count(h.bvNodeCount));
    offMesh_ = at;
    at += Align(sizeof(dtOffMeshConnection) * Count(h.offMeshConCount));
    size_ = at;
  }

  uint64_t size() const { return size_; }
  float Vert(uint64_t i) const { return Get<float>(verts_, i); }
  dtPoly Poly(uint64_t i) const { return Get<dtPoly>(polys_, i); }
  dtPolyDetail Detail(uint64_t i) const { return Get<dtPolyDetail>(details_, i); }
  float DetailVert(uint64_t i) const { return Get<float>(detailVerts_, i); }
  unsigned char DetailTri(uint64_t i) const { return tile_[detailTris_ + i]; }
  dtBVNode BvNode(uint64_t i) const { return Get<dtBVNode>(bvNodes_, i); }
  dtOffMeshConnection OffMesh(uint64_t i) const { return Get<dtOffMeshConnection>(offMesh_, i); }

 private:
  static uint64_t Count(int c) { return static_cast<uint64_t>(c); }
  static uint64_t Align(uint64_t n) { return (n + 3) & ~uint64_t{3}; }
  template <class T>
  T Get(uint64_t base, uint64_t i) const {
    T value;
    std::memcpy(&value, tile_ + base + i * sizeof(T), sizeof value);
    return value;
  }

  const unsigned char* tile_;
  uint64_t verts_ = 0, polys_ = 0, details_ = 0, detailVerts_ = 0, detailTris_ = 0, bvNodes_ = 0,
           offMesh_ = 0, size_ = 0;
};

std::string HeaderProblem(const dtMeshHeader& h, int groundPolygons) {
  if (h.magic != DT_NAVMESH_MAGIC) return "the tile is not a Detour mesh";
  if (h.version != DT_NAVMESH_VERSION) return "the tile is of another Detour version";
  const int counts[] = {h.vertCount,       h.polyCount,       h.maxLinkCount,
                        h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                        h.bvNodeCount,     h.offMeshConCount, h.offMeshBase};
  for (int c : counts)
    if (c < 0 || c > kMaxCount) return "a count in the tile's header is out of range";
  if (h.x != 0 || h.y != 0 || h.layer != 0) return "the tile is not the mesh's only tile";
  // Polygon and vertex indices are 16-bit, a neighbour's is 15-bit.
  if (h.polyCount < 1 || h.polyCount > 0x7fff) return "the tile's polygon count is out of range";
  if (h.vertCount < 3 || h.vertCount > 0xffff) return "the tile's vertex count is out of range";
  if (h.maxLinkCount < 1) return "the tile has no room for links";
  if (h.offMeshBase != groundPolygons || h.offMeshBase > h.polyCount ||
      h.offMeshConCount != h.polyCount - h.offMeshBase)
    return "the tile's polygon counts do not agree";
  if (h.detailMeshCount != h.offMeshBase)
    return "the tile's detail meshes do not match its polygons";
  if (h.bvNodeCount > 2 * h.polyCount) return "the tile's bounding-volume tree is too large";
  for (float v : {h.walkableHeight, h.walkableRadius, h.walkableClimb})
    if (!Finite(v, kMaxExtent) || v < 0) return "the tile's agent sizes are not usable";
  for (int a = 0; a < 3; ++a) {
    if (!Finite(h.bmin[a]) || !Finite(h.bmax[a]) || h.bmax[a] < h.bmin[a] ||
        h.bmax[a] - h.bmin[a] > kMaxExtent)
      return "the tile's bounds are not usable";
  }
  // Detour divides by the tile's width and depth and walks its grid of tiles in between.
  if (h.bmax[0] - h.bmin[0] < kMinExtent || h.bmax[2] - h.bmin[2] < kMinExtent)
    return "the tile's bounds are degenerate";
  if (h.bvNodeCount > 0) {
    if (!std::isfinite(h.bvQuantFactor) || h.bvQuantFactor <= 0)
      return "the tile's bounding-volume scale is not usable";
    // Query boxes are clamped to the bounds, then quantised to 16 bits.
    for (int a = 0; a < 3; ++a)
      if ((h.bmax[a] - h.bmin[a]) * h.bvQuantFactor > 65535.0f)
        return "the tile's bounding-volume scale is not usable";
  }
  return {};
}

std::string PolygonProblem(const TileView& t, const dtMeshHeader& h) {
  for (int i = 0; i < h.polyCount; ++i) {
    const dtPoly p = t.Poly(static_cast<uint64_t>(i));
    const bool offMesh = i >= h.offMeshBase;
    const unsigned char type = p.getType();
    if (type != (offMesh ? DT_POLYTYPE_OFFMESH_CONNECTION : DT_POLYTYPE_GROUND))
      return "polygon " + std::to_string(i) + " is of the wrong kind";
    if (offMesh ? p.vertCount != 2 : p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON)
      return "polygon " + std::to_string(i) + " has a wrong number of vertices";
    for (int j = 0; j < p.vertCount; ++j) {
      if (p.verts[j] >= h.vertCount)
        return "polygon " + std::to_string(i) + " uses a vertex that is not there";
      const unsigned short n = p.neis[j];
      // External links lead to other tiles, which a one-tile mesh never has.
      if (!offMesh && n != 0 && !(n & DT_EXT_LINK) && n - 1 >= h.offMeshBase)
        return "polygon " + std::to_string(i) + " borders a polygon that is not there";
    }
  }
  return {};
}

// Detour walks from polygon to polygon through their shared edges (a ray cast follows the
// edge it leaves by until it ends), so each edge that names a neighbour must be that
// neighbour's edge back, over the same two vertices, and every polygon must be convex and
// turn the way the others do: a damaged pair that leads a walk back where it came from
// loops forever.
std::string ShapeProblem(const TileView& t, const dtMeshHeader& h) {
  const auto which = [](int i) { return "polygon " + std::to_string(i); };
  // A few steps of float rounding at the tile's largest coordinate.
  double reach = 1;
  for (int a = 0; a < 3; ++a)
    reach = std::max({reach, std::fabs(double{h.bmin[a]}), std::fabs(double{h.bmax[a]})});
  const double rounding = 1e-6 * reach;
  for (int i = 0; i < h.offMeshBase; ++i) {
    const dtPoly p = t.Poly(static_cast<uint64_t>(i));
    const auto corner = [&](int j, int k) {
      return static_cast<double>(t.Vert(3u * p.verts[j % p.vertCount] + static_cast<unsigned>(k)));
    };
    double area = 0;
    for (int j = 0; j < p.vertCount; ++j) {
      // Twice the signed area of three corners seen from above, as Detour measures it;
      // corners in a line (Recast leaves some) may come out a rounding error below zero.
      const double abx = corner(j + 1, 0) - corner(j, 0), abz = corner(j + 1, 2) - corner(j, 2);
      const double acx = corner(j + 2, 0) - corner(j, 0), acz = corner(j + 2, 2) - corner(j, 2);
      const double turn = acx * abz - abx * acz;
      const double lengths = std::sqrt(abx * abx + abz * abz) + std::sqrt(acx * acx + acz * acz);
      if (turn < -rounding * lengths) return which(i) + " is not convex";
      area += turn;
      const unsigned short n = p.neis[j];
      if (n == 0 || (n & DT_EXT_LINK)) continue;
      if (n - 1 == i) return which(i) + " borders itself";
      const dtPoly q = t.Poly(static_cast<uint64_t>(n - 1));
      bool back = false;
      for (int m = 0; m < q.vertCount && !back; ++m)
        back = q.neis[m] == i + 1 && q.verts[m] == p.verts[(j + 1) % p.vertCount] &&
               q.verts[(m + 1) % q.vertCount] == p.verts[j];
      if (!back) return which(i) + " borders a polygon that does not border it back";
    }
    if (!(area > 0)) return which(i) + " has no area";
  }
  return {};
}

std::string DetailProblem(const TileView& t, const dtMeshHeader& h) {
  for (int i = 0; i < h.offMeshBase; ++i) {
    const dtPoly p = t.Poly(static_cast<uint64_t>(i));
    const dtPolyDetail d = t.Detail(static_cast<uint64_t>(i));
    const std::string which = "the detail mesh of polygon " + std::to_string(i);
    if (uint64_t{d.vertBase} + d.vertCount > static_cast<uint64_t>(h.detailVertCount) ||
        uint64_t{d.triBase} + d.triCount > static_cast<uint64_t>(h.detailTriCount) ||
        d.triCount < 1)
      return which + " lies outside the tile";
    // Detour finds the nearest point of a polygon on its detail edges that lie on the
    // polygon's boundary, and reads through a null pointer when there are none.
    constexpr unsigned char kAnyBoundaryEdge =
        DT_DETAIL_EDGE_BOUNDARY | (DT_DETAIL_EDGE_BOUNDARY << 2) | (DT_DETAIL_EDGE_BOUNDARY << 4);
    bool boundary = false;
    for (uint64_t tri = d.triBase; tri < uint64_t{d.triBase} + d.triCount; ++tri) {
      for (uint64_t k = 0; k < 3; ++k)
        if (t.DetailTri(tri * 4 + k) >= p.vertCount + d.vertCount)
          return which + " uses a vertex that is not there";
      boundary = boundary || (t.DetailTri(tri * 4 + 3) & kAnyBoundaryEdge) != 0;
    }
    if (!boundary) return which + " has no edge on the polygon's boundary";
  }
  return {};
}

std::string BvTreeProblem(const TileView& t, const dtMeshHeader& h) {
  for (int n = 0; n < h.bvNodeCount; ++n) {
    const dtBVNode node = t.BvNode(static_cast<uint64_t>(n));
    if (node.i >= 0) {
      if (node.i >= h.offMeshBase) return "the bounding-volume tree names a polygon not there";
    } else if (static_cast<int64_t>(n) - static_cast<int64_t>(node.i) > h.bvNodeCount) {
      return "the bounding-volume tree skips past its end";
    }
  }
  return {};
}

std::string PositionProblem(const TileView& t, const dtMeshHeader& h) {
  for (uint64_t i = 0; i < 3 * static_cast<uint64_t>(h.vertCount); ++i)
    if (!Finite(t.Vert(i))) return "a vertex of the tile is not a usable position";
  for (uint64_t i = 0; i < 3 * static_cast<uint64_t>(h.detailVertCount); ++i)
    if (!Finite(t.DetailVert(i))) return "a detail vertex of the tile is not a usable position";
  for (int i = 0; i < h.offMeshConCount; ++i) {
    const dtOffMeshConnection c = t.OffMesh(static_cast<uint64_t>(i));
    // Each connection sits on its own off-mesh polygon, in order after the ground ones.
    if (c.poly != h.offMeshBase + i)
      return "off-mesh connection " + std::to_string(i) + " is not on its polygon";
    for (float v : c.pos)
      if (!Finite(v)) return "off-mesh connection " + std::to_string(i) + " is out of place";
    if (!Finite(c.rad, kMaxExtent) || c.rad < 0)
      return "off-mesh connection " + std::to_string(i) + " has an unusable radius";
  }
  return {};
}

}  // namespace

std::string NavMeshTileCheck::Problem(const unsigned char* tile, std::size_t size,
                                      int groundPolygons) {
  if (!tile || size < sizeof(dtMeshHeader)) return "the tile is shorter than its header";
  dtMeshHeader h;
  std::memcpy(&h, tile, sizeof h);
  if (std::string why = HeaderProblem(h, groundPolygons); !why.empty()) return why;
  const TileView view(tile, h);
  if (view.size() != size) return "the tile's counts do not match its size";
  for (auto check : {PolygonProblem, PositionProblem, ShapeProblem, DetailProblem, BvTreeProblem})
    if (std::string why = check(view, h); !why.empty()) return why;
  return {};
}

}  // namespace platform
