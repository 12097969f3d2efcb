#pragma once
// A uniform grid over the ground plane that finds the agents near a point without looking
// at every agent: each agent sits in the cell under it, and a search reads the cell and its
// eight neighbours. Cells are hashed into a fixed table, so the grid needs no bounds and
// allocates nothing once it has grown to the crowd.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class AgentGrid {
 public:
  // Empties the grid for `count` agents with cells `cellSize` wide (at least the farthest
  // distance a search must reach).
  void Reset(size_t count, float cellSize);
  // Puts agent `index` (below `count`) at (x, z), or moves it there.
  void Place(uint32_t index, float x, float z);
  // Calls visit(index) for every agent in the 3 x 3 cells around (x, z), each once, in no
  // particular order (a few from other cells that share a bucket may be among them).
  template <class Visit>
  void ForEachNear(float x, float z, Visit&& visit) const {
    size_t buckets[9];
    const int n = NearBuckets(x, z, buckets);
    for (int k = 0; k < n; ++k)
      for (const uint32_t i : buckets_[buckets[k]])
        visit(i);
  }
  // The same agents, in ascending index order.
  void Near(float x, float z, std::vector<uint32_t>& out) const;
  float cellSize() const { return cellSize_; }

 private:
  static constexpr int64_t kNowhere = INT64_MIN;
  int64_t CellKey(int cx, int cz) const;
  size_t Bucket(int64_t key) const;
  int CellOf(float v) const;
  // The distinct buckets of the 3 x 3 cells around (x, z); returns how many (none before
  // the first Reset).
  int NearBuckets(float x, float z, size_t (&out)[9]) const;

  float cellSize_ = 1.0f;
  std::vector<std::vector<uint32_t>> buckets_;
  std::vector<uint32_t> used_;   // buckets that are not empty
  std::vector<int64_t> cellOf_;  // per agent: the key of its cell
};

}  // namespace platform
