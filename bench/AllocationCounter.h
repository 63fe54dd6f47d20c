#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// The replacement operators pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts every allocation made through operator new in the benchmark process, so a benchmark
// can report allocations per iteration. Include in exactly one source file of a benchmark.
inline std::atomic<size_t> g_allocations { 0 };

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
    {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
