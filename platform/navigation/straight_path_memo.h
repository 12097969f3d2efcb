#pragma once
// The last straight path (Detour's string pulling of a polygon corridor) an agent found, with
// what it was found for: the start and end points, the corridor as it stood and the mesh.
// Asked again for the same, it is read back instead of pulled again: an agent that stands
// still asks for its corners every frame, the remaining distance is asked right after the
// steering corner, and a path just computed from where the agent stands already holds its
// corners.
//
// A pull with room for N corners stops as soon as it has N. Its first corners are those of
// a pull with more room, but the last one's flags may differ (a later equal corner updates
// them). So a kept pull answers a query with the same room, or with any room when it ended
// by itself (fewer corners than its room) and the query has room for all of them.

#include <DetourNavMesh.h>

#include <cstdint>
#include <vector>

#include "platform/math/math.h"

namespace platform {

class StraightPathMemo {
 public:
  // What a pull depends on besides the mesh's polygons.
  struct Key {
    Vector3 from{0.0f};
    Vector3 to{0.0f};
    uint64_t corridor = 0;  // the agent's corridor version
    const void* mesh = nullptr;
    int generation = -1;
  };

  // Buffers for a pull with room for `room` corners (kept for the next Keep).
  float* verts(int room);
  unsigned char* flags(int room);
  dtPolyRef* refs(int room);
  // Records that the buffers hold `count` corners pulled for `key` with room for `room`.
  void Keep(const Key& key, int room, int count);
  // Copies a pull made elsewhere (positions, flags and polygons of `count` corners).
  void Copy(const Key& key, int room, int count, const Vector3* corners,
            const unsigned char* cornerFlags, const dtPolyRef* cornerRefs);
  void Forget() { valid_ = false; }

  // Whether the kept pull is what a pull for `key` with room for `room` would give.
  bool Answers(const Key& key, int room) const;
  int count() const { return count_; }
  const float* verts() const { return verts_.data(); }
  const unsigned char* flags() const { return flags_.data(); }
  const dtPolyRef* refs() const { return refs_.data(); }

 private:
  void Reserve(int room);

  bool valid_ = false;
  Key key_;
  int room_ = 0;
  int count_ = 0;
  std::vector<float> verts_;
  std::vector<unsigned char> flags_;
  std::vector<dtPolyRef> refs_;
};

}  // namespace platform
