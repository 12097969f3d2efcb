#pragma once
// Storage for the engine's many small objects (components, routine frames): size classes
// of 64 bytes carved from 64 KiB blocks, so objects made one after another sit side by side
// in memory (the per-frame loops walk them with few cache misses) and, once warm, making
// and freeing them costs no heap call. Freed cells are reused last-in first-out. Larger
// objects go to the heap. Single threaded, like the rest of the scene. Sanitizer builds use
// the plain heap so that every object keeps its own guarded allocation.

#include <cstddef>

namespace platform {

class SmallObjectPool {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* p, std::size_t size) noexcept;
};

}  // namespace platform
