#pragma once
// An agent's steps over the mesh surface: Detour's moveAlongSurface and the height of the
// polygon under where the step ends, giving Detour's own answers with less work.
//  - A step whose target lies inside its start polygon ends on the target, with the start
//    polygon as the only one visited. That is the search's own first test (the same
//    point-in-polygon on the same vertices), so the search itself is left out.
//  - The height under the last point asked is kept, with its polygon and the mesh: an agent
//    that stands still while something turns it is put back on the same spot every frame.

#include <DetourNavMesh.h>

#include <cstdint>

class dtNavMeshQuery;
class dtQueryFilter;

namespace platform {

class SurfaceStep {
 public:
  // moveAlongSurface from `from` on `start` towards `to`: true with the end in `result` and
  // the polygons walked in `visited`, false when Detour fails or visits nothing.
  static bool Move(const dtNavMeshQuery& query, const dtQueryFilter& filter, dtPolyRef start,
                   const float* from, const float* to, float* result, dtPolyRef* visited,
                   int& visitedCount, int maxVisited);
  // getPolyHeight of `ref` at `pos`: true with the height in `height`. `generation` tells
  // meshes built at the same address apart.
  bool Height(const dtNavMeshQuery& query, int generation, dtPolyRef ref, const float* pos,
              float& height);

 private:
  bool valid_ = false;
  const void* mesh_ = nullptr;
  int generation_ = -1;
  dtPolyRef ref_ = 0;
  uint32_t x_ = 0, z_ = 0;
  bool found_ = false;
  float height_ = 0.0f;
};

}  // namespace platform
