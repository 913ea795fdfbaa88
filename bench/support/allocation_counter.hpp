#pragma once

#include <atomic>
#include <cstddef>

namespace hexfall::bench {

/// Heap allocations made by this process so far (every operator new counts). Include this header
/// in exactly one translation unit of a benchmark executable: it replaces the global operators.
inline std::atomic<std::size_t> g_allocations{0};

}  // namespace hexfall::bench

#include <cstdlib>
#include <new>

// GCC flags free() on memory from operator new as a mismatch; here both sides are ours and
// allocate with malloc, so the pairing is right.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    hexfall::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
