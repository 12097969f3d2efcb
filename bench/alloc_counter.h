#pragma once
// Counts heap allocations made by the whole program (the benchmark binary replaces the
// global operator new) so benchmarks can report allocations per iteration.

#include <cstddef>

namespace bench {
size_t AllocationCount();
}  // namespace bench
