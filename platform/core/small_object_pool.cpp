/*
 * Allocation rounds the size up to a class and pops that class's free list; if the list is empty
 * it carves the next cell from the class's current block, starting a new block when that one runs
 * out. Freeing pushes the cell back, with the list link written into the dead object's own memory.
 * The class is worked out again from the size on freeing, so the caller must pass the size it
 * allocated with.
 */
#include "platform/core/small_object_pool.h"

#include <array>
#include <cstdlib>
#include <new>
#include <vector>

namespace platform {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 16;  // cells up to 1 KiB
constexpr std::size_t kBlockBytes = 64 * 1024;

struct FreeCell {
  FreeCell* next;
};

struct Pools {
  std::array<FreeCell*, kClasses> free{};
  std::array<char*, kClasses> bump{};
  std::array<char*, kClasses> bumpEnd{};
  // Blocks are kept for the whole run (components come and go with every scene).
  std::vector<void*> blocks;
};

// Never destroyed: a component freed during static destruction still finds its pool.
Pools& ThePools() {
  static Pools* pools = new Pools;
  return *pools;
}

// Rounds up, then counts from zero: 64 bytes gives class 0, 65 gives 1 and 1024 gives 15. A size
// of 0 would wrap around, which is why callers pass 1 instead.
std::size_t ClassOf(std::size_t size) {
  return (size + kGranule - 1) / kGranule - 1;
}

}  // namespace

void* SmallObjectPool::Allocate(std::size_t size) {
  const std::size_t c = ClassOf(size == 0 ? 1 : size);
  if (!kPooled || c >= kClasses) return ::operator new(size);
  Pools& pools = ThePools();
  if (FreeCell* cell = pools.free[c]) {
    pools.free[c] = cell->next;
    return cell;
  }
  const std::size_t cellBytes = (c + 1) * kGranule;
  // Null means the class has no block yet. A cell size that does not divide the block leaves a
  // tail unused: 341 cells of 192 bytes leave 64.
  if (pools.bump[c] == nullptr || pools.bump[c] + cellBytes > pools.bumpEnd[c]) {
    // Both the block's start and the cell sizes are multiples of 64, so every cell is 64-byte
    // aligned.
    void* block = std::aligned_alloc(kGranule, kBlockBytes);
    if (!block) throw std::bad_alloc();
    pools.blocks.push_back(block);
    pools.bump[c] = static_cast<char*>(block);
    pools.bumpEnd[c] = pools.bump[c] + kBlockBytes;
  }
  void* p = pools.bump[c];
  pools.bump[c] += cellBytes;
  return p;
}

void SmallObjectPool::Free(void* p, std::size_t size) noexcept {
  if (!p) return;
  const std::size_t c = ClassOf(size == 0 ? 1 : size);
  // Must be the same test as in Allocate, so that memory returns to where it came from.
  if (!kPooled || c >= kClasses) {
    ::operator delete(p);
    return;
  }
  Pools& pools = ThePools();
  auto* cell = static_cast<FreeCell*>(p);
  cell->next = pools.free[c];
  pools.free[c] = cell;
}

}  // namespace platform
