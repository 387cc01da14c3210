#pragma once

namespace engine::testing {

// Heap allocations made by this process so far, counted at malloc (and its calloc, realloc
// and aligned kin), so that C++ `new` and the libraries' own allocators all count. A program
// linking engine_allocation_counter has its malloc replaced by the counting one: benchmarks
// use it to show that warm paths allocate nothing. Not for sanitizer builds, which bring their
// own malloc.
long long AllocationCount();

}  // namespace engine::testing
