/*
 * Counts heap requests by defining the C allocation functions itself, bumping one counter in each
 * and passing the request to glibc's __libc_ entry points. Going through those names keeps the
 * wrappers from calling themselves. The blocks remain glibc's own, so its free, not replaced here,
 * still takes them.
 */
#include "engine/testing/AllocationCounter.h"

#include <cstddef>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace {
long long gAllocations = 0;
}

namespace engine::testing {
long long AllocationCount() { return gAllocations; }
}  // namespace engine::testing

// glibc's allocator under the counting names.
extern "C" {
void* malloc(size_t n) {
    ++gAllocations;
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t s) {
    ++gAllocations;
    return __libc_calloc(n, s);
}
void* realloc(void* p, size_t n) {
    // Counts even when the block shrinks or stays where it is.
    ++gAllocations;
    return __libc_realloc(p, n);
}
void* aligned_alloc(size_t a, size_t n) {
    ++gAllocations;
    return __libc_memalign(a, n);
}
void* memalign(size_t a, size_t n) {
    ++gAllocations;
    return __libc_memalign(a, n);
}
int posix_memalign(void** out, size_t a, size_t n) {
    ++gAllocations;
    *out = __libc_memalign(a, n);
    return *out ? 0 : 12;
}
}
