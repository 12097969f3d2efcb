/*
 * Holds one string-pulled path so that a repeated query need not pull again. The writable
 * accessors drop the kept answer and hand out buffers to fill, after which Keep stamps them with
 * their key; Copy does both from arrays. The results are usable only once Answers returns true.
 */
#include "platform/navigation/straight_path_memo.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Bit for bit: a pull from -0 is not taken for one from +0.
bool Same(const Vector3& a, const Vector3& b) {
  return std::memcmp(&a, &b, sizeof(Vector3)) == 0;
}

}  // namespace

void StraightPathMemo::Reserve(int room) {
  const auto n = static_cast<size_t>(std::max(room, 0));
  // The size of flags_ stands for all three vectors, which grow together and never shrink, so
  // asking for each buffer with the same room leaves the earlier pointers intact.
  if (flags_.size() >= n) return;
  verts_.resize(n * 3);
  flags_.resize(n);
  refs_.resize(n);
}

float* StraightPathMemo::verts(int room) {
  valid_ = false;
  Reserve(room);
  return verts_.data();
}

unsigned char* StraightPathMemo::flags(int room) {
  valid_ = false;
  Reserve(room);
  return flags_.data();
}

dtPolyRef* StraightPathMemo::refs(int room) {
  valid_ = false;
  Reserve(room);
  return refs_.data();
}

void StraightPathMemo::Keep(const Key& key, int room, int count) {
  key_ = key;
  room_ = room;
  count_ = std::clamp(count, 0, room);
  valid_ = room > 0 && static_cast<int>(flags_.size()) >= room;
}

void StraightPathMemo::Copy(const Key& key, int room, int count, const Vector3* corners,
                            const unsigned char* cornerFlags, const dtPolyRef* cornerRefs) {
  Reserve(count);
  for (int i = 0; i < count; ++i) {
    const auto k = static_cast<size_t>(i);
    verts_[k * 3] = corners[i].x;
    verts_[k * 3 + 1] = corners[i].y;
    verts_[k * 3 + 2] = corners[i].z;
    flags_[k] = cornerFlags[i];
    refs_[k] = cornerRefs[i];
  }
  key_ = key;
  room_ = room;
  count_ = count;
  valid_ = count >= 0 && count <= room;
}

bool StraightPathMemo::Answers(const Key& key, int room) const {
  if (!valid_ || key.corridor != key_.corridor || key.mesh != key_.mesh ||
      key.generation != key_.generation || !Same(key.from, key_.from) || !Same(key.to, key_.to))
    return false;
  // Kept with 3 corners in room 8, it answers room 4 but not room 3.
  return room == room_ || (count_ < room_ && count_ < room);
}

}  // namespace platform
