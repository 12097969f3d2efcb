#pragma once
// Counts heap allocations made through operator new in the benchmark program, so a
// benchmark can report allocations per operation.

#include <cstdint>

namespace bench {

// Allocations made so far by this process.
uint64_t AllocationCount();

}  // namespace bench
