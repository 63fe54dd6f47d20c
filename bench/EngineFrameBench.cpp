// One frame of the engine with many components and routines, and the allocations it makes.
#include "AllocationCounter.h"
#include "platform/testing/TestWorld.h"

#include <benchmark/benchmark.h>

namespace {

class EmptyUpdate : public engine::Component
{
protected:
    void Update() override {}
};

engine::Routine WaitForever(double seconds)
{
    while (true)
    {
        co_await engine::WaitForSeconds(seconds);
    }
}

// Frames short enough that the fixed step and its callbacks do not enter the figure.
constexpr float kFrame = 0.0001f;

// Plays the measured frames and reports the allocations they made.
void PlayMeasuredFrames(benchmark::State& state, engine::testing::TestWorld& world)
{
    size_t allocationsBefore = g_allocations.load();
    for (auto _ : state)
    {
        world.GetRuntime().Frame(kFrame);
    }
    double allocations = static_cast<double>(g_allocations.load() - allocationsBefore);
    state.counters["allocs_per_frame"] = allocations / static_cast<double>(state.iterations());
}

void BM_ComponentUpdates(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    engine::testing::TestWorld world;
    world.Scenes().Register("S", [&](engine::Scene& scene) {
        for (int i = 0; i < count; ++i)
        {
            scene.CreateObject("o").AddComponent<EmptyUpdate>();
        }
    });
    world.Load("S");
    world.Play(2, kFrame);
    PlayMeasuredFrames(state, world);
    // Each frame walks the list three times (fixed step, update, late update) at most; the
    // figure is the whole frame divided by the components.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComponentUpdates)->Arg(10000);

void BM_RoutineResumes(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    engine::testing::TestWorld world;
    engine::Component* host = nullptr;
    world.Scenes().Register(
        "S", [&](engine::Scene& scene) { host = &scene.CreateObject("h").AddComponent<EmptyUpdate>(); });
    world.Load("S");
    for (int i = 0; i < count; ++i)
    {
        // Due every frame: each frame resumes every routine once and it waits again.
        host->StartRoutine(WaitForever(0));
    }
    world.Play(2, kFrame);
    PlayMeasuredFrames(state, world);
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResumes)->Arg(1000);

// The mix: 10,000 components updating and 1,000 routines waiting on seconds that are
// not due (the common case: a wait of several seconds checked every frame).
void BM_FrameWithComponentsAndWaitingRoutines(benchmark::State& state)
{
    engine::testing::TestWorld world;
    engine::Component* host = nullptr;
    world.Scenes().Register("S", [&](engine::Scene& scene) {
        for (int i = 0; i < 10000; ++i)
        {
            auto& component = scene.CreateObject("o").AddComponent<EmptyUpdate>();
            host = &component;
        }
    });
    world.Load("S");
    for (int i = 0; i < 1000; ++i)
    {
        host->StartRoutine(WaitForever(3.0 + i * 0.001));
    }
    world.Play(2, kFrame);
    PlayMeasuredFrames(state, world);
}
BENCHMARK(BM_FrameWithComponentsAndWaitingRoutines);

} // namespace

BENCHMARK_MAIN();
