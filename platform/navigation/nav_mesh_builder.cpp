#include "platform/navigation/nav_mesh_builder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace platform {

NavMeshGeometry::NavMeshGeometry() = default;

NavMeshGeometry::~NavMeshGeometry() {
  rcFreePolyMesh(polyMesh);
  rcFreePolyMeshDetail(detailMesh);
}

namespace {

// Owners for Recast's intermediate results.
struct HeightfieldOwner {
  rcHeightfield* p = rcAllocHeightfield();
  ~HeightfieldOwner() { rcFreeHeightField(p); }
};
struct CompactOwner {
  rcCompactHeightfield* p = rcAllocCompactHeightfield();
  ~CompactOwner() { rcFreeCompactHeightfield(p); }
};
struct ContoursOwner {
  rcContourSet* p = rcAllocContourSet();
  ~ContoursOwner() { rcFreeContourSet(p); }
};

// Recast keeps 0 for "no area"; walkable ground of area a is stored as a + 1.
unsigned char RecastArea(int area) {
  return static_cast<unsigned char>(std::clamp(area, 0, 61) + 1);
}

// Convex hull of the triangles seen from above, as (x, y, z) triples.
std::vector<float> FootprintHull(const TriangleMesh& mesh) {
  std::vector<Vector2> pts;
  pts.reserve(mesh.vertices.size());
  for (const Vector3& v : mesh.vertices)
    pts.emplace_back(v.x, v.z);
  std::sort(pts.begin(), pts.end(),
            [](const Vector2& a, const Vector2& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  if (pts.size() < 3) return {};
  auto cross = [](const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<Vector2> hull(pts.size() * 2);
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
      --k;
    hull[k++] = pts[i];
  }
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0)
      --k;
    hull[k++] = pts[i - 1];
  }
  hull.resize(k - 1);
  std::vector<float> out;
  for (const Vector2& p : hull)
    out.insert(out.end(), {p.x, 0.0f, p.y});
  return out;
}

}  // namespace

std::unique_ptr<NavMeshGeometry> NavMeshBuilder::Rasterize(
    const std::vector<NavMeshBuildInput>& inputs, const NavMeshBuildSettings& s,
    std::string& error) {
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  bool anyWalkable = false;
  for (const NavMeshBuildInput& in : inputs) {
    if (!in.triangles.Validate(&error)) return nullptr;
    const int base = static_cast<int>(verts.size() / 3);
    for (const Vector3& v : in.triangles.vertices)
      verts.insert(verts.end(), {v.x, v.y, v.z});
    for (uint32_t i : in.triangles.indices)
      tris.push_back(base + static_cast<int>(i));
    const int count = in.triangles.triangleCount();
    std::vector<unsigned char> own(static_cast<size_t>(count), RC_NULL_AREA);
    if (in.walkable) {
      // Only faces whose cross(v1 - v0, v2 - v0) points up within the slope count.
      const float minUp = std::cos(s.agentSlope * math::kDeg2Rad);
      for (int t = 0; t < count; ++t) {
        const Vector3& a = in.triangles.vertices[in.triangles.indices[t * 3]];
        const Vector3& b = in.triangles.vertices[in.triangles.indices[t * 3 + 1]];
        const Vector3& c = in.triangles.vertices[in.triangles.indices[t * 3 + 2]];
        const Vector3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        if (len > 1e-12f && n.y / len > minUp) {
          own[static_cast<size_t>(t)] = RecastArea(in.area);
          anyWalkable = true;
        }
      }
    }
    areas.insert(areas.end(), own.begin(), own.end());
  }
  if (!anyWalkable) {
    error = "no walkable upward-facing geometry";
    return nullptr;
  }
  if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentHeight > 0.0f) ||
      !(s.agentRadius >= 0.0f) || !(s.agentClimb >= 0.0f)) {
    error = "bad build settings";
    return nullptr;
  }

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
  cfg.maxSimplificationError = s.maxSimplificationError;
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = 400;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch * 1.0f;
  const int nverts = static_cast<int>(verts.size() / 3);
  const int ntris = static_cast<int>(tris.size() / 3);
  rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width <= 0 || cfg.height <= 0 ||
      static_cast<long>(cfg.width) * cfg.height > 16'000'000L) {
    error = "the level is too large for the cell size";
    return nullptr;
  }

  rcContext ctx(false);
  HeightfieldOwner hf;
  if (!hf.p || !rcCreateHeightfield(&ctx, *hf.p, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                                    cfg.ch)) {
    error = "out of memory for the height field";
    return nullptr;
  }
  if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *hf.p,
                            cfg.walkableClimb)) {
    error = "rasterising failed";
    return nullptr;
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf.p);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf.p);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf.p);

  CompactOwner chf;
  if (!chf.p ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf.p, *chf.p)) {
    error = "building the compact height field failed";
    return nullptr;
  }
  for (const NavMeshBuildInput& in : inputs) {
    if (!in.solid) continue;
    std::vector<float> hull = FootprintHull(in.triangles);
    if (hull.size() < 9) continue;
    rcMarkConvexPolyArea(&ctx, hull.data(), static_cast<int>(hull.size() / 3), in.solidBottom,
                         in.solidTop, RC_NULL_AREA, *chf.p);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p) ||
      !rcBuildDistanceField(&ctx, *chf.p) ||
      !rcBuildRegions(&ctx, *chf.p, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    error = "building regions failed";
    return nullptr;
  }
  ContoursOwner cset;
  if (!cset.p ||
      !rcBuildContours(&ctx, *chf.p, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset.p)) {
    error = "building contours failed";
    return nullptr;
  }
  auto geometry = std::make_unique<NavMeshGeometry>();
  geometry->settings = s;
  geometry->polyMesh = rcAllocPolyMesh();
  geometry->detailMesh = rcAllocPolyMeshDetail();
  if (!geometry->polyMesh || !geometry->detailMesh ||
      !rcBuildPolyMesh(&ctx, *cset.p, cfg.maxVertsPerPoly, *geometry->polyMesh) ||
      !rcBuildPolyMeshDetail(&ctx, *geometry->polyMesh, *chf.p, cfg.detailSampleDist,
                             cfg.detailSampleMaxError, *geometry->detailMesh)) {
    error = "building polygons failed";
    return nullptr;
  }
  if (geometry->polyMesh->npolys == 0) {
    error = "no walkable area is left after eroding by the agent radius";
    return nullptr;
  }
  if (geometry->polyMesh->nverts >= 0xffff) {
    error = "the mesh has too many vertices";
    return nullptr;
  }
  // Back to the engine's area numbers; the flags carry one bit per area for filtering.
  rcPolyMesh& pm = *geometry->polyMesh;
  for (int i = 0; i < pm.npolys; ++i) {
    const int area = pm.areas[i] == RC_NULL_AREA ? 0 : pm.areas[i] - 1;
    pm.areas[i] = static_cast<unsigned char>(area);
    pm.flags[i] = static_cast<unsigned short>(1u << std::min(area, 15));
  }
  return geometry;
}

bool NavMeshBuilder::CreateTileData(const NavMeshGeometry& g,
                                    const std::vector<NavMeshLinkInput>& links,
                                    unsigned char** data, int* size, std::string& error) {
  const rcPolyMesh& pm = *g.polyMesh;
  const rcPolyMeshDetail& dm = *g.detailMesh;
  std::vector<float> conVerts;
  std::vector<float> conRad;
  std::vector<unsigned char> conDir;
  std::vector<unsigned char> conAreas;
  std::vector<unsigned short> conFlags;
  std::vector<unsigned int> conIds;
  for (const NavMeshLinkInput& l : links) {
    // Detour drops links whose start lies above or below the mesh bounds; ends a little
    // off the ground still join it.
    const float sy = std::clamp(l.start.y, pm.bmin[1], pm.bmax[1]);
    const float ey = std::clamp(l.end.y, pm.bmin[1], pm.bmax[1]);
    conVerts.insert(conVerts.end(), {l.start.x, sy, l.start.z, l.end.x, ey, l.end.z});
    conRad.push_back(l.radius);
    conDir.push_back(l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
    const int area = std::clamp(l.area, 0, 31);
    conAreas.push_back(static_cast<unsigned char>(area));
    conFlags.push_back(static_cast<unsigned short>(1u << std::min(area, 15)));
    conIds.push_back(l.userId);
  }
  dtNavMeshCreateParams params{};
  params.verts = pm.verts;
  params.vertCount = pm.nverts;
  params.polys = pm.polys;
  params.polyAreas = pm.areas;
  params.polyFlags = pm.flags;
  params.polyCount = pm.npolys;
  params.nvp = pm.nvp;
  params.detailMeshes = dm.meshes;
  params.detailVerts = dm.verts;
  params.detailVertsCount = dm.nverts;
  params.detailTris = dm.tris;
  params.detailTriCount = dm.ntris;
  params.offMeshConVerts = conVerts.empty() ? nullptr : conVerts.data();
  params.offMeshConRad = conRad.empty() ? nullptr : conRad.data();
  params.offMeshConDir = conDir.empty() ? nullptr : conDir.data();
  params.offMeshConAreas = conAreas.empty() ? nullptr : conAreas.data();
  params.offMeshConFlags = conFlags.empty() ? nullptr : conFlags.data();
  params.offMeshConUserID = conIds.empty() ? nullptr : conIds.data();
  params.offMeshConCount = static_cast<int>(links.size());
  params.walkableHeight = g.settings.agentHeight;
  params.walkableRadius = g.settings.agentRadius;
  params.walkableClimb = g.settings.agentClimb;
  rcVcopy(params.bmin, pm.bmin);
  rcVcopy(params.bmax, pm.bmax);
  params.cs = pm.cs;
  params.ch = pm.ch;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, data, size)) {
    error = "creating the Detour data failed";
    return false;
  }
  return true;
}

}  // namespace platform
