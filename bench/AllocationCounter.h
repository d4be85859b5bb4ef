// AllocationCounter: counts heap allocations by replacing the global operator new — on every thread,
// and on the threads that mark themselves as the frame loop's (a software GL driver allocates on its
// own threads). An optional hook sees each frame-loop allocation. Include it in exactly one source
// file of a benchmark program.
#pragma once

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace gp_bench {
inline std::atomic<long long> allocations{0};
inline std::atomic<long long> mainAllocations{0};
inline thread_local bool isMainThread = false;  // set by the thread that runs the frame loop
inline std::atomic<void (*)()> onMainAllocation{nullptr};
// Bytes held through operator new now and at most (the program's own heap; C libraries such as a GL
// driver allocate with malloc and are not counted).
inline std::atomic<long long> liveBytes{0};
inline std::atomic<long long> peakBytes{0};
inline long long Allocations() { return allocations.load(std::memory_order_relaxed); }
inline long long PeakBytes() { return peakBytes.load(std::memory_order_relaxed); }
inline long long MainAllocations() { return mainAllocations.load(std::memory_order_relaxed); }

// Runs frame(n) once per benchmark iteration (n counts from 0) and reports "allocs_per_frame".
template <class Frame>
void MeasureFrames(benchmark::State& state, Frame&& frame) {
    const long long before = Allocations();
    long long frames = 0;
    for (auto _ : state) frame(frames++);
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(Allocations() - before) / frames : 0.0;
}
}  // namespace gp_bench

void* operator new(std::size_t size) {
    gp_bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (gp_bench::isMainThread) {
        gp_bench::mainAllocations.fetch_add(1, std::memory_order_relaxed);
        if (auto hook = gp_bench::onMainAllocation.load(std::memory_order_relaxed)) hook();
    }
    if (void* p = std::malloc(size ? size : 1)) {
        const auto bytes = static_cast<long long>(malloc_usable_size(p));
        const long long live = gp_bench::liveBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
        long long peak = gp_bench::peakBytes.load(std::memory_order_relaxed);
        while (live > peak && !gp_bench::peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
        }
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept {
    if (p) gp_bench::liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
