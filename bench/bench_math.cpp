// Benchmarks of the per-frame math: smooth damping, curve evaluation, spherical interpolation, Euler
// conversions, look rotations and random draws. The allocs counter shows that evaluating a curve
// never touches the heap.
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/Curve.h"
#include "engine/Quat.h"
#include "engine/RandomSource.h"
#include "engine/Scalar.h"
#include "engine/Vector.h"

namespace {
// Bumped by the operator new below for allocations from any thread; BM_CurveEvaluate takes the
// difference between two readings.
std::atomic<long> allocations{0};
}  // namespace

// Counting replacements of the global allocation functions. Kept out of line so the compiler does not
// pair an inlined free with a new-expression and warn about a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    // Relaxed order is enough, because the counter is a plain tally and no other data is published
    // through it.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhaustion here, so a request for 0 bytes
    // asks for 1.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// The memory came from malloc in the operator new above, so both forms of delete must hand it to
// free; replacing one side alone would mix two allocators.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

void BM_SmoothDampFloat(benchmark::State& state) {
    float value = 0.0f, velocity = 0.0f, target = 1.0f;
    for (auto _ : state) {
        value = Scalar::SmoothDamp(value, target, velocity, 1.0f, Scalar::Infinity, 1.0f / 60.0f);
        if (value > 0.999f) target = -target;
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_SmoothDampFloat);

void BM_SmoothDampVec3(benchmark::State& state) {
    glm::vec3 value(0.0f), velocity(0.0f), target(1.0f, 2.0f, 3.0f);
    for (auto _ : state) {
        value = Scalar::SmoothDamp(value, target, velocity, 0.3f, Scalar::Infinity, 1.0f / 60.0f);
        if (value.x > 0.999f) target = -target;
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_SmoothDampVec3);

// The keys sit at times 0, 1, 2 and so on with values cycling 0, 1, 2; the argument sets how many
// there are.
void BM_CurveEvaluate(benchmark::State& state) {
    std::vector<Curve::Key> keys;
    for (int i = 0; i < state.range(0); ++i)
        keys.emplace_back(static_cast<float>(i), static_cast<float>(i % 3), 0.5f, -0.5f);
    const Curve curve(std::move(keys));
    const float end = curve.EndTime();
    float t = 0.0f;
    // Read after the key vector and the curve are built, so their own allocations stay out of the
    // count.
    const long before = allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.Evaluate(t));
        t += 0.37f;
        // The step of 0.37 lands at varying points between keys. With an end of 1, t runs 0, 0.37,
        // 0.74, and then 1.11 wraps to 0.11.
        if (t > end) t -= end;
    }
    // The total over the whole loop, not a figure per iteration, so a single allocation anywhere
    // shows up.
    state.counters["allocs"] = static_cast<double>(allocations.load() - before);
}
BENCHMARK(BM_CurveEvaluate)->Arg(2)->Arg(8)->Arg(64);

void BM_VectorSlerp(benchmark::State& state) {
    const glm::vec3 a(3.0f, 1.0f, -2.0f), b(-1.0f, 4.0f, 0.5f);
    float t = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Vector::Slerp(a, b, t));
        // t goes back to 0 only after a call with t above 1, so the sweep also covers a value
        // slightly past the end.
        t = t > 1.0f ? 0.0f : t + 0.01f;
    }
}
BENCHMARK(BM_VectorSlerp);

void BM_EulerRoundTrip(benchmark::State& state) {
    glm::vec3 angles(10.0f, 20.0f, 30.0f);
    for (auto _ : state) {
        // The result feeds the next iteration, so the conversions form a chain that can't be
        // folded into a constant or run side by side.
        angles = Quat::EulerAngles(Quat::Euler(angles + glm::vec3(0.0f, 0.5f, 0.0f)));
        benchmark::DoNotOptimize(angles);
    }
}
BENCHMARK(BM_EulerRoundTrip);

void BM_LookRotation(benchmark::State& state) {
    glm::vec3 forward(0.3f, 0.9f, 0.1f);
    for (auto _ : state) {
        const glm::quat q = Quat::LookRotation(forward);
        benchmark::DoNotOptimize(q);
        forward.x += 1e-4f;
    }
}
BENCHMARK(BM_LookRotation);

void BM_RandomRange(benchmark::State& state) {
    // The fixed seed starts the generator from the same state on each run.
    RandomSource random(1u);
    for (auto _ : state) benchmark::DoNotOptimize(random.Range(-2.5f, 2.5f));
}
BENCHMARK(BM_RandomRange);

}  // namespace

BENCHMARK_MAIN();
