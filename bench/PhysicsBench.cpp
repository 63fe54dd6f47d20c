// Ray casts against the colliders of a VR lesson: a gaze ray each frame against 500 colliders.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/testing/TestWorld.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// 500 colliders, half boxes and half spheres, each under a turned parent (as characters and
// buttons stand in a scene), on a 25 x 20 grid facing the viewer 10 units away; one layer in
// five is outside the mask.
void BuildGrid(engine::Scene& scene)
{
    for (int i = 0; i < 500; ++i)
    {
        engine::Object& group = scene.CreateObject("Group" + std::to_string(i));
        group.SetLocalPosition({ static_cast<float>(i % 25) - 12, static_cast<float>(i / 25) - 10, 10 });
        group.SetLocalRotation(engine::Quaternion::Euler(0, 15, 0));
        engine::Object& item = group.CreateChild("Item");
        item.SetLayer(i % 5 == 0 ? 9 : 0);
        if (i % 2 == 0)
        {
            item.AddComponent<engine::BoxCollider>().SetSize({ 0.6f, 0.6f, 0.2f });
        }
        else
        {
            item.AddComponent<engine::SphereCollider>().SetRadius(0.3f);
        }
    }
}

void CastAgainstGrid(benchmark::State& state, engine::Ray ray)
{
    engine::testing::TestWorld world;
    world.Scenes().Register("Grid", BuildGrid);
    world.Load("Grid");
    engine::Runtime& runtime = world.GetRuntime();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(engine::Physics::Raycast(runtime, ray));
    }
    state.counters["colliders"] = static_cast<double>(engine::Physics::ColliderCount(runtime));
}

// The gaze rests on a collider in the middle of the grid.
void BM_Raycast500CollidersHitInTheMiddle(benchmark::State& state)
{
    CastAgainstGrid(state, { { 0.1f, 0.1f, 0 }, { 0, 0, 1 } });
}
BENCHMARK(BM_Raycast500CollidersHitInTheMiddle);

// The gaze passes between them all: every collider is tested to the end.
void BM_Raycast500CollidersMissingAll(benchmark::State& state)
{
    CastAgainstGrid(state, { { 0, 0, 0 }, { 0, 1, 0 } });
}
BENCHMARK(BM_Raycast500CollidersMissingAll);

} // namespace

BENCHMARK_MAIN();
