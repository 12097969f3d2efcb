/*
 * Turns triangles, solid boxes and links into a single-tile Detour navmesh. A build first replaces
 * unusable settings and checks the geometry, then chooses the grid, voxelises the triangles,
 * traces polygons around what is left walkable and packs them together with the links. The grid
 * configuration is settled before rasterising and read by the later stages, so they agree on cell
 * sizes. Each stage returns an empty string on success; the first non-empty one ends the build and
 * becomes the error of the result. Area ids are shifted up by one when triangles are classified
 * and shifted back once the polygons exist.
 */
#include "platform/navigation/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/debug_log.h"

namespace platform {

namespace {

// Recast keeps 0 for "not walkable"; our area a is stored as a + 1 while rasterising.
constexpr unsigned char ToRecastArea(int area) {
  return static_cast<unsigned char>(area + 1);
}
// Detour's query filter passes a polygon only if it shares a flag with the filter, so polygons and
// links both need a non-zero value here.
constexpr unsigned short kWalkFlag = 1;
// 13 bits reach 8191, so 8000 leaves some room for rounding at the top of the grid.
constexpr int kMaxSpanCells = 8000;

// Keeps only the latest error text, which RecastError appends to the name of the failed stage. One
// context serves one build.
class LoggingContext : public rcContext {
 public:
  // Passing true switches logging on; with it off, rcContext would not call doLog and lastError
  // would stay empty.
  LoggingContext() : rcContext(true) {}
  std::string lastError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category != RC_LOG_ERROR) return;
    // A negative length cast to size_t would become enormous, hence the clamp to 0.
    lastError.assign(msg, static_cast<size_t>(std::max(len, 0)));
  }
};

// These deleters let unique_ptr release Recast objects with Recast's own free functions, so every
// early return in a stage cleans up what was allocated before it.
struct HeightfieldDel {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDel {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDel {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDel {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDel {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Replaces an out-of-range value instead of clamping it: a radius of 60 with a limit of 50 becomes
// the fallback, not 50. NaN fails both comparisons and so takes the fallback too.
float Fallback(float value, float lo, float hi, float fallback, const char* name) {
  if (value >= lo && value <= hi) return value;
  DebugLog::LogWarning(std::string("Navigation settings: ") + name + " = " + std::to_string(value) +
                       " is out of range, using " + std::to_string(fallback));
  return fallback;
}

// Clears the spans whose top lies inside a solid box (or just under its bottom, where it
// rests on the ground), leaving the box's own top surface.
void CarveSolids(const NavGeometry& geo, const rcConfig& cfg, float climb, rcHeightfield& hf) {
  // The margins are world distances. With 0.2 wide and 0.1 high cells and a climb of 0.4, a span
  // must lie more than 0.1 inside the sides and 0.2 below the top, and may be up to 0.5 under the
  // bottom.
  const float sideMargin = cfg.cs * 0.5f;
  const float topMargin = cfg.ch * 2.0f;
  const float bottomMargin = climb + cfg.ch;
  for (const NavGeometry::Solid& solid : geo.solids) {
    // Only columns under the box's world bounds are visited, clamped to the grid. The bounds of a
    // rotated box cover more than the box itself, so each span is still tested in the box's local
    // space below.
    const int x0 = std::max(0, static_cast<int>((solid.boundsMin.x - cfg.bmin[0]) / cfg.cs));
    const int x1 =
        std::min(hf.width - 1, static_cast<int>((solid.boundsMax.x - cfg.bmin[0]) / cfg.cs));
    const int z0 = std::max(0, static_cast<int>((solid.boundsMin.z - cfg.bmin[2]) / cfg.cs));
    const int z1 =
        std::min(hf.height - 1, static_cast<int>((solid.boundsMax.z - cfg.bmin[2]) / cfg.cs));
    const Vector3& h = solid.halfExtents;
    const Vector3& k = solid.axisScale;
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        // A column holds its spans as a linked list, so floors above and below the box are tested
        // separately.
        for (rcSpan* span = hf.spans[x + z * hf.width]; span; span = span->next) {
          if (span->area == RC_NULL_AREA) continue;
          // The tested point is the centre of the cell at the height of the span's top, the
          // surface an agent would stand on.
          const Vector3 world(cfg.bmin[0] + (static_cast<float>(x) + 0.5f) * cfg.cs,
                              cfg.bmin[1] + static_cast<float>(span->smax) * cfg.ch,
                              cfg.bmin[2] + (static_cast<float>(z) + 0.5f) * cfg.cs);
          const Vector3 p(solid.worldToLocal * Vector4(world, 1.0f));
          // Distances to the faces are measured in local space and multiplied by the axis scale,
          // which makes them comparable with the world margins. The box's own top has h.y - p.y
          // near 0, fails the top margin and so stays walkable.
          const bool inside = (h.x - std::abs(p.x)) * k.x > sideMargin &&
                              (h.z - std::abs(p.z)) * k.z > sideMargin &&
                              (h.y - p.y) * k.y > topMargin && (p.y + h.y) * k.y > -bottomMargin;
          // Only the area is cleared. The span stays in the column as an obstacle and still limits
          // the headroom of the surface below it.
          if (inside) span->area = RC_NULL_AREA;
        }
      }
    }
  }
}

NavBuildResult Fail(std::string error) {
  NavBuildResult r;
  r.error = std::move(error);
  return r;
}

// --- the stages of a build ---------------------------------------------------------------

// The input must be indexable and finite before Recast sees it.
std::string Validate(const NavGeometry& geo) {
  // Runs before anything reads the arrays: later code uses the indices without bounds checks, and
  // the bounds calculation needs at least one vertex.
  const int nv = geo.vertexCount();
  const int nt = geo.triangleCount();
  if (nt == 0 || nv == 0) return "no walkable geometry";
  if (static_cast<int>(geo.triangleAreas.size()) != nt) return "triangle areas do not match";
  for (int i : geo.indices) {
    if (i < 0 || i >= nv) return "triangle index out of range";
  }
  for (float f : geo.vertices) {
    if (!std::isfinite(f)) return "geometry has a non-finite coordinate";
  }
  return {};
}

void FillConfig(const NavMeshBuildSettings& s, float cs, float ch, const float* bmin,
                const float* bmax, rcConfig& cfg) {
  // Starts from zero because Configure may call this a second time with a larger cell size, and
  // every size counted in cells must then be derived again.
  cfg = rcConfig{};
  cfg.cs = cs;
  cfg.ch = ch;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the voxel agent is never more able than
  // the real one. A radius of 0.5 with 0.2 cells gives 2.5, stored as 3 cells; a climb of 0.45
  // with 0.1 cells gives 4.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));
  // Truncates to whole cells; a result of 0 tells Recast not to split long edges.
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cs);
  cfg.maxSimplificationError = s.maxEdgeError;
  // Areas are given in square units but Recast counts cells: 1 square unit with 0.5 cells is 1 /
  // 0.25 = 4 cells.
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cs * cs));
  cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (cs * cs));
  // Detour polygons hold at most 6 vertices, and packing refuses a mesh built with more.
  cfg.maxVertsPerPoly = 6;
  // The setting is a multiple of the cell size. Below 0.9 it becomes 0, which turns off the extra
  // height samples inside polygons.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = ch * s.detailSampleMaxError;
  rcVcopy(cfg.bmin, bmin);
  rcVcopy(cfg.bmax, bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cs, &cfg.width, &cfg.height);
}

// The grid: the settings' cells, made coarser for very tall or very wide levels so that
// they still get a navmesh.
std::string Configure(const NavGeometry& geo, const NavMeshBuildSettings& s, rcConfig& cfg) {
  float geoMin[3], geoMax[3];
  rcCalcBounds(geo.vertices.data(), geo.vertexCount(), geoMin, geoMax);
  // Room above the highest surface for the agent.
  geoMax[1] += s.agentHeight;
  float cs = s.cellSize;
  float ch = s.cellHeight;
  // Spans store heights in 13 bits.
  const float tallest = geoMax[1] - geoMin[1];
  // A level 1600 units tall with 0.1 cells would need 16000 steps, so the cell height becomes 1600
  // / 8000 = 0.2.
  if (tallest / ch > static_cast<float>(kMaxSpanCells)) {
    ch = tallest / static_cast<float>(kMaxSpanCells);
    DebugLog::LogWarning("Navigation: the level is " + std::to_string(tallest) +
                         " units tall; cell height raised to " + std::to_string(ch));
  }
  FillConfig(s, cs, ch, geoMin, geoMax, cfg);
  // The grid size is rounded to the nearest cell, so geometry narrower than half a cell also ends
  // up here.
  if (cfg.width <= 0 || cfg.height <= 0) return "geometry has no horizontal extent";
  // Multiplied as doubles because the product of two large ints could overflow.
  const double cells = static_cast<double>(cfg.width) * static_cast<double>(cfg.height);
  if (cells > static_cast<double>(s.maxGridCells)) {
    // The cell count falls with the square of the cell size, hence the root. With four times too
    // many cells, a size of 0.2 becomes 0.2 * 2 * 1.01 = 0.404; the extra percent absorbs the
    // rounding of width and height.
    cs *= static_cast<float>(std::sqrt(cells / static_cast<double>(s.maxGridCells))) * 1.01f;
    DebugLog::LogWarning("Navigation: the level needs " + std::to_string(cfg.width) + " x " +
                         std::to_string(cfg.height) + " cells; cell size raised to " +
                         std::to_string(cs));
    FillConfig(s, cs, ch, geoMin, geoMax, cfg);
  }
  return {};
}

std::string RecastError(const LoggingContext& ctx, const char* stage) {
  std::string e = std::string("Recast failed at ") + stage;
  if (!ctx.lastError.empty()) e += ": " + ctx.lastError;
  return e;
}

// Walkable triangles keep their area where the slope allows; everything else blocks.
std::vector<unsigned char> TriangleAreas(const NavGeometry& geo, float maxSlope) {
  const int nt = geo.triangleCount();
  // Triangles start out blocked but are still rasterised, so walls and steep slopes stand in the
  // grid as obstacles.
  std::vector<unsigned char> areas(static_cast<size_t>(nt), RC_NULL_AREA);
  // The y of a unit normal is the cosine of the slope, so a limit of 45 degrees requires more than
  // about 0.707.
  const float walkableThr = std::cos(maxSlope * math::kDeg2Rad);
  for (int t = 0; t < nt; ++t) {
    const int area = geo.triangleAreas[static_cast<size_t>(t)];
    // An area outside the valid range, such as a negative one, marks the triangle as an obstacle.
    if (area < 0 || area > nav_area::kMaxArea) continue;
    const float* v0 = &geo.vertices[static_cast<size_t>(geo.indices[t * 3]) * 3];
    const float* v1 = &geo.vertices[static_cast<size_t>(geo.indices[t * 3 + 1]) * 3];
    const float* v2 = &geo.vertices[static_cast<size_t>(geo.indices[t * 3 + 2]) * 3];
    const Vector3 a(v0[0], v0[1], v0[2]), b(v1[0], v1[1], v1[2]), c(v2[0], v2[1], v2[2]);
    // The winding decides which side is up: a floor with reversed corners gets a negative y and
    // blocks. A degenerate triangle has length 0 and is skipped before the division.
    const Vector3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len > 0.0f && n.y / len > walkableThr) areas[static_cast<size_t>(t)] = ToRecastArea(area);
  }
  return areas;
}

// Triangles into spans, solids carved out, spans the agent cannot stand on filtered, and
// the result compacted and eroded by the agent's radius.
std::string Rasterise(LoggingContext& ctx, const NavGeometry& geo, const NavMeshBuildSettings& s,
                      const rcConfig& cfg, std::unique_ptr<rcCompactHeightfield, CompactDel>& out) {
  std::unique_ptr<rcHeightfield, HeightfieldDel> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch)) {
    return RecastError(ctx, "heightfield");
  }
  const std::vector<unsigned char> areas = TriangleAreas(geo, s.agentMaxSlope);
  // The climb doubles as the merge threshold: where spans merge with tops within that height of
  // each other, the higher area id wins.
  if (!rcRasterizeTriangles(&ctx, geo.vertices.data(), geo.vertexCount(), geo.indices.data(),
                            areas.data(), geo.triangleCount(), *solid, cfg.walkableClimb)) {
    return RecastError(ctx, "rasterisation");
  }
  // Triangles give only surfaces, so ground inside a tall hollow box would otherwise count as
  // walkable. Carving needs the full spans and therefore comes before compacting.
  CarveSolids(geo, cfg, s.agentMaxClimb, *solid);
  // This filter can make blocked spans walkable again, such as kerbs within the climb height. It
  // runs first so that the next two, which only remove spans, also judge those.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
  out.reset(rcAllocCompactHeightfield());
  if (!out ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *out)) {
    return RecastError(ctx, "compact heightfield");
  }
  // Shrinks the walkable area by the agent's radius, which lets queries treat the agent as a point
  // without cutting into walls.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *out)) return RecastError(ctx, "erosion");
  return {};
}

// The polygons and the finer triangles that follow the real surface height inside them; Pack needs
// both.
struct Polygons {
  std::unique_ptr<rcPolyMesh, PolyMeshDel> mesh;
  std::unique_ptr<rcPolyMeshDetail, DetailDel> detail;
};

// Regions, contours, polygons and their detail meshes; areas back to ours.
std::string BuildPolygons(LoggingContext& ctx, const rcConfig& cfg, rcCompactHeightfield& chf,
                          Polygons& out) {
  // Region growing reads the distances computed here, so this call has to come first.
  if (!rcBuildDistanceField(&ctx, chf)) return RecastError(ctx, "distance field");
  if (!rcBuildRegions(&ctx, chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return RecastError(ctx, "regions");
  }
  std::unique_ptr<rcContourSet, ContourDel> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
    return RecastError(ctx, "contours");
  }
  out.mesh.reset(rcAllocPolyMesh());
  if (!out.mesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *out.mesh)) {
    return RecastError(ctx, "polygons");
  }
  out.detail.reset(rcAllocPolyMeshDetail());
  if (!out.detail || !rcBuildPolyMeshDetail(&ctx, *out.mesh, chf, cfg.detailSampleDist,
                                            cfg.detailSampleMaxError, *out.detail)) {
    return RecastError(ctx, "detail mesh");
  }
  rcPolyMesh& pmesh = *out.mesh;
  if (pmesh.npolys == 0) return "no walkable surface left after erosion";
  // Polygons store vertex indices in 16 bits with 0xffff reserved as empty, so this limit is
  // reported here with a clear message.
  if (pmesh.nverts >= 0xffff) return "too many navmesh vertices for one tile";
  for (int i = 0; i < pmesh.npolys; ++i) {
    // Undoes ToRecastArea. Blocked cells belong to no region and yield no polygon, so the stored
    // area is at least 1 and cannot wrap below 0.
    pmesh.areas[i] = static_cast<unsigned char>(pmesh.areas[i] - 1);
    pmesh.flags[i] = kWalkFlag;
  }
  return {};
}

// Polygons and links packed into Detour's tile data and loaded as a navmesh.
NavBuildResult Pack(const rcPolyMesh& pmesh, const rcPolyMeshDetail& dmesh,
                    const std::vector<NavLinkInput>& links, const NavMeshBuildSettings& s,
                    const rcConfig& cfg) {
  std::vector<float> conVerts;
  std::vector<float> conRad;
  std::vector<unsigned char> conArea;
  std::vector<unsigned short> conFlags;
  std::vector<unsigned char> conDir;
  std::vector<unsigned int> conId;
  // The arrays run in parallel, one entry per link and six floats in conVerts. An out-of-range
  // link area is clamped, unlike a triangle's, which blocks.
  for (const NavLinkInput& l : links) {
    conVerts.insert(conVerts.end(), {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z});
    conRad.push_back(l.radius);
    conArea.push_back(static_cast<unsigned char>(std::clamp(l.area, 0, nav_area::kMaxArea)));
    conFlags.push_back(kWalkFlag);
    conDir.push_back(l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
    // Stored with the connection in the navmesh, so a connection met on a path can be matched to
    // its link.
    conId.push_back(l.userId);
  }

  dtNavMeshCreateParams params{};
  params.verts = pmesh.verts;
  params.vertCount = pmesh.nverts;
  params.polys = pmesh.polys;
  params.polyAreas = pmesh.areas;
  params.polyFlags = pmesh.flags;
  params.polyCount = pmesh.npolys;
  params.nvp = pmesh.nvp;
  params.detailMeshes = dmesh.meshes;
  params.detailVerts = dmesh.verts;
  params.detailVertsCount = dmesh.nverts;
  params.detailTris = dmesh.tris;
  params.detailTriCount = dmesh.ntris;
  // The vectors only need to live until dtCreateNavMeshData returns, since it copies the input
  // into its own block. Without links the count is 0 and the pointers are not read.
  params.offMeshConVerts = conVerts.data();
  params.offMeshConRad = conRad.data();
  params.offMeshConFlags = conFlags.data();
  params.offMeshConAreas = conArea.data();
  params.offMeshConDir = conDir.data();
  params.offMeshConUserID = conId.data();
  params.offMeshConCount = static_cast<int>(links.size());
  // Detour wants these in world units, unlike the cell counts of the same names in rcConfig.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pmesh.bmin);
  rcVcopy(params.bmax, pmesh.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize))
    return Fail("Detour could not pack the mesh");
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh) {
    dtFree(data);
    return Fail("out of memory");
  }
  // With DT_TILE_FREE_DATA the navmesh owns the block once init succeeds and frees it with the
  // tile. Until then it belongs to this function, so both failure paths free it by hand.
  if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return Fail("Detour could not load the mesh");
  }
  NavBuildResult result;
  result.mesh = std::move(mesh);
  result.polygonCount = pmesh.npolys;
  result.gridWidth = cfg.width;
  result.gridHeight = cfg.height;
  return result;
}

}  // namespace

// Returns the index of the new vertex, to be passed to AddTriangle.
int NavGeometry::AddVertex(const Vector3& v) {
  vertices.push_back(v.x);
  vertices.push_back(v.y);
  vertices.push_back(v.z);
  return vertexCount() - 1;
}

// Corners must be wound so that the normal points up for the triangle to be walkable. Indices are
// not checked here; a bad one makes the build fail in Validate.
void NavGeometry::AddTriangle(int a, int b, int c, int area) {
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
  triangleAreas.push_back(area);
}

void NavGeometry::Clear() {
  // The arrays are emptied together because triangle areas match index triples by position and the
  // indices refer to the vertices.
  solids.clear();
  vertices.clear();
  indices.clear();
  triangleAreas.clear();
}

void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
  dtFreeNavMesh(mesh);
}

// Works field by field, so one bad value does not discard the others. The lower limits above 0 for
// the cell sizes matter because later stages divide by them.
NavMeshBuildSettings NavMeshBuilder::Sanitize(const NavMeshBuildSettings& s) {
  const NavMeshBuildSettings d;
  NavMeshBuildSettings out;
  out.agentRadius = Fallback(s.agentRadius, 0.0f, 50.0f, d.agentRadius, "agentRadius");
  out.agentHeight = Fallback(s.agentHeight, 0.01f, 100.0f, d.agentHeight, "agentHeight");
  out.agentMaxClimb = Fallback(s.agentMaxClimb, 0.0f, 100.0f, d.agentMaxClimb, "agentMaxClimb");
  out.agentMaxSlope = Fallback(s.agentMaxSlope, 0.0f, 89.9f, d.agentMaxSlope, "agentMaxSlope");
  out.cellSize = Fallback(s.cellSize, 0.01f, 10.0f, d.cellSize, "cellSize");
  out.cellHeight = Fallback(s.cellHeight, 0.01f, 10.0f, d.cellHeight, "cellHeight");
  out.minRegionArea = Fallback(s.minRegionArea, 0.0f, 1e6f, d.minRegionArea, "minRegionArea");
  out.mergeRegionArea =
      Fallback(s.mergeRegionArea, 0.0f, 1e6f, d.mergeRegionArea, "mergeRegionArea");
  out.maxEdgeLength = Fallback(s.maxEdgeLength, 0.0f, 1e4f, d.maxEdgeLength, "maxEdgeLength");
  out.maxEdgeError = Fallback(s.maxEdgeError, 0.1f, 100.0f, d.maxEdgeError, "maxEdgeError");
  out.detailSampleDistance =
      Fallback(s.detailSampleDistance, 0.0f, 1e4f, d.detailSampleDistance, "detailSampleDistance");
  // Configure divides by this number, so 0 or a negative count must not get through.
  if (s.maxGridCells >= 1024) {
    out.maxGridCells = s.maxGridCells;
  } else {
    DebugLog::LogWarning("Navigation settings: maxGridCells = " + std::to_string(s.maxGridCells) +
                         " is too small, using " + std::to_string(d.maxGridCells));
  }
  out.detailSampleMaxError =
      Fallback(s.detailSampleMaxError, 0.0f, 1e4f, d.detailSampleMaxError, "detailSampleMaxError");
  return out;
}

NavBuildResult NavMeshBuilder::Build(const NavGeometry& geo, const std::vector<NavLinkInput>& links,
                                     const NavMeshBuildSettings& raw) {
  const NavMeshBuildSettings s = Sanitize(raw);
  if (std::string error = Validate(geo); !error.empty()) return Fail(std::move(error));
  rcConfig cfg{};
  if (std::string error = Configure(geo, s, cfg); !error.empty()) return Fail(std::move(error));
  LoggingContext ctx;
  std::unique_ptr<rcCompactHeightfield, CompactDel> chf;
  if (std::string error = Rasterise(ctx, geo, s, cfg, chf); !error.empty())
    return Fail(std::move(error));
  Polygons polys;
  if (std::string error = BuildPolygons(ctx, cfg, *chf, polys); !error.empty())
    return Fail(std::move(error));
  // The compact heightfield has served its last use, the detail mesh, so its memory is released
  // before Detour allocates the packed data.
  chf.reset();
  return Pack(*polys.mesh, *polys.detail, links, s, cfg);
}

}  // namespace platform
