// The frame loop under load: 1,000 active components and 1,000 live routines waiting on frames,
// scaled seconds, real seconds, conditions and polled objects. Reports time and heap allocations
// per frame; the steady state must allocate nothing.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/Routine.h"
#include "engine/World.h"

namespace {

struct Spinner : engine::ComponentOf<Spinner> {
    float angle = 0;
    void Update() override {
        angle += engine::Time::DeltaTime() * 90.0f;
        if (angle > 360.0f) angle -= 360.0f;
    }
};

struct Countdown {
    int left = 3;
    bool KeepWaiting() {
        if (--left > 0) return true;
        left = 3;
        return false;
    }
};

struct Waiter : engine::ComponentOf<Waiter> {
    int kind = 0;
    int counter = 0;
    Countdown countdown;
    engine::Routine Loop() {
        for (;;) {
            switch (kind % 5) {
                case 0:
                    co_await engine::NextFrame();
                    break;
                case 1:
                    co_await engine::WaitSeconds(0.05);
                    break;
                case 2:
                    co_await engine::WaitSecondsRealtime(0.1);
                    break;
                case 3:
                    co_await engine::WaitUntil([this] { return (++counter & 7) == 0; });
                    break;
                default:
                    co_await engine::Poll(countdown);
                    break;
            }
        }
    }
    void Start() override { StartRoutine(Loop()); }
};

void BM_FrameLoop(benchmark::State& state) {
    engine::World world;
    world.Clock().SetFixedStep(1.0 / 60.0);
    world.BeginBuild();
    for (int i = 0; i < 1000; ++i) {
        engine::Node* n = world.CreateNode("spinner");
        n->AddComponent<Spinner>();
        auto* w = n->AddComponent<Waiter>();
        w->kind = i;
    }
    world.EndBuild();
    world.StepFrames(120);  // warm up: starts, routine frames, free lists
    gp_bench::MeasureFrames(state, [&](long long) { world.Step(); });
    state.counters["routines"] = world.Routines().Count();
    state.counters["components"] = world.ComponentCount();
}
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
