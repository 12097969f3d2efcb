#include "platform/navigation/surface_step.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>

#include <cstring>

#include "platform/core/cost_meter.h"

namespace platform {

namespace {

uint32_t Bits(float v) {
  uint32_t b = 0;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// moveAlongSurface's first test, made as it makes it: its arguments pass its checks and
// `to` lies inside the start polygon.
bool EndsInStart(const dtNavMesh& mesh, dtPolyRef start, const float* from, const float* to,
                 int maxVisited) {
  if (maxVisited <= 0 || !mesh.isValidPolyRef(start) || !dtVisfinite(from) || !dtVisfinite(to))
    return false;
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  mesh.getTileAndPolyByRefUnsafe(start, &tile, &poly);
  float verts[DT_VERTS_PER_POLYGON * 3];
  const int n = poly->vertCount;
  for (int i = 0; i < n; ++i)
    dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
  return dtPointInPolygon(to, verts, n);
}

}  // namespace

bool SurfaceStep::Move(const dtNavMeshQuery& query, const dtQueryFilter& filter, dtPolyRef start,
                       const float* from, const float* to, float* result, dtPolyRef* visited,
                       int& visitedCount, int maxVisited) {
  visitedCount = 0;
  const dtNavMesh* mesh = query.getAttachedNavMesh();
  if (mesh && visited && EndsInStart(*mesh, start, from, to, maxVisited)) {
    // The search would stop at once: the target itself, reached on the start polygon.
    dtVcopy(result, to);
    visited[0] = start;
    visitedCount = 1;
    return true;
  }
  const CostMeter::Scope detour(CostMeter::kDetour);
  return !dtStatusFailed(query.moveAlongSurface(start, from, to, &filter, result, visited,
                                                &visitedCount, maxVisited)) &&
         visitedCount > 0;
}

bool SurfaceStep::Height(const dtNavMeshQuery& query, int generation, dtPolyRef ref,
                         const float* pos, float& height) {
  // The height reads only the point's x and z.
  const void* mesh = query.getAttachedNavMesh();
  const uint32_t x = Bits(pos[0]), z = Bits(pos[2]);
  if (!(valid_ && mesh == mesh_ && generation == generation_ && ref == ref_ && x == x_ &&
        z == z_)) {
    float h = 0.0f;
    {
      const CostMeter::Scope detour(CostMeter::kDetour);
      found_ = dtStatusSucceed(query.getPolyHeight(ref, pos, &h));
    }
    height_ = h;
    valid_ = true;
    mesh_ = mesh;
    generation_ = generation;
    ref_ = ref;
    x_ = x;
    z_ = z;
  }
  if (found_) height = height_;
  return found_;
}

}  // namespace platform
