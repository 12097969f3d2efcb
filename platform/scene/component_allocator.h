#pragma once
// Storage for components: size classes of 64 bytes carved from 64 KiB blocks, so the
// components made one after another sit side by side in memory and the per-frame loops
// walk them with few cache misses. Freed cells are reused last-in first-out. Single
// threaded, like the rest of the scene. Sanitizer builds use the plain heap so that
// every component keeps its own guarded allocation.

#include <cstddef>

namespace platform {

class ComponentAllocator {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* p, std::size_t size) noexcept;
};

}  // namespace platform
