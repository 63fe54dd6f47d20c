// One frame of the engine with many components and routines, and the allocations it makes.
// Frames are 1/60 s long, as on a display, so the fixed step and its walk of the tree run in most
// of them as they do in the app.
#include "AllocationCounter.h"
#include "platform/testing/TestWorld.h"

#include <benchmark/benchmark.h>

namespace {

class EmptyUpdate : public engine::Component
{
protected:
    void Update() override {}
};

engine::Routine<> WaitForever(double seconds)
{
    while (true)
    {
        co_await engine::WaitForSeconds(seconds);
    }
}

constexpr float kFrame = 1.0f / 60.0f;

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

void BM_Frame60Hz_ComponentUpdates(benchmark::State& state)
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
BENCHMARK(BM_Frame60Hz_ComponentUpdates)->Arg(10000);

void BM_Frame60Hz_RoutineResumes(benchmark::State& state)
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
BENCHMARK(BM_Frame60Hz_RoutineResumes)->Arg(1000);

// 10,000 components updating and 1,000 routines waiting several seconds each, checked every frame;
// at 60 frames a second each routine comes due about once every 3 s of frames.
void BM_Frame60Hz_ComponentsAndWaitingRoutines(benchmark::State& state)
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
BENCHMARK(BM_Frame60Hz_ComponentsAndWaitingRoutines);

} // namespace

BENCHMARK_MAIN();
