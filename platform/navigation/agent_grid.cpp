#include "platform/navigation/agent_grid.h"

#include <algorithm>
#include <cmath>

namespace platform {

void AgentGrid::Reset(size_t count, float cellSize) {
  cellSize_ = std::max(cellSize, 0.01f);
  for (uint32_t b : used_)
    buckets_[b].clear();
  used_.clear();
  // Twice as many buckets as agents (a power of two), so that few cells share one.
  size_t want = 64;
  while (want < count * 2)
    want *= 2;
  if (buckets_.size() < want) buckets_.resize(want);
  cellOf_.assign(count, kNowhere);
}

int AgentGrid::CellOf(float v) const {
  const float c = std::floor(v / cellSize_);
  // Far-off or broken positions share the outermost cells; the distance test sorts them.
  if (!(c > -1e9f)) return -1000000000;
  if (!(c < 1e9f)) return 1000000000;
  return static_cast<int>(c);
}

int64_t AgentGrid::CellKey(int cx, int cz) const {
  return (static_cast<int64_t>(cx) << 32) ^ static_cast<int64_t>(static_cast<uint32_t>(cz));
}

size_t AgentGrid::Bucket(int64_t key) const {
  uint64_t h = static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull;
  h ^= h >> 29;
  return static_cast<size_t>(h & (buckets_.size() - 1));
}

void AgentGrid::Place(uint32_t index, float x, float z) {
  if (index >= cellOf_.size()) return;
  const int64_t key = CellKey(CellOf(x), CellOf(z));
  int64_t& mine = cellOf_[index];
  if (mine == key) return;
  if (mine != kNowhere) {
    std::vector<uint32_t>& old = buckets_[Bucket(mine)];
    old.erase(std::find(old.begin(), old.end(), index));
  }
  mine = key;
  const size_t b = Bucket(key);
  if (buckets_[b].empty()) used_.push_back(static_cast<uint32_t>(b));
  buckets_[b].push_back(index);
}

int AgentGrid::NearBuckets(float x, float z, size_t (&out)[9]) const {
  if (buckets_.empty()) return 0;
  const int cx = CellOf(x);
  const int cz = CellOf(z);
  int count = 0;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dz = -1; dz <= 1; ++dz) {
      const size_t b = Bucket(CellKey(cx + dx, cz + dz));
      // Neighbouring cells may share a bucket; each bucket is read once.
      if (std::find(out, out + count, b) == out + count) out[count++] = b;
    }
  }
  return count;
}

void AgentGrid::Near(float x, float z, std::vector<uint32_t>& out) const {
  out.clear();
  ForEachNear(x, z, [&out](uint32_t i) { out.push_back(i); });
  std::sort(out.begin(), out.end());
}

}  // namespace platform
