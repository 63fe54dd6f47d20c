#include "platform/host/MainLoop.h"

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/testing/TestWorld.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Notes the clock each frame, and asks the app to quit on the frame it is told.
class ClockWatch : public engine::Component
{
public:
    std::vector<float>* deltas { nullptr };
    size_t quitAfter { 0 };

protected:
    void Update() override
    {
        deltas->push_back(GetRuntime().GetTime().UnscaledDeltaTime());
        if (deltas->size() == quitAfter)
        {
            GetRuntime().GetApplication().Quit();
        }
    }
};

TEST(MainLoop, AFixedStepAdvancesEveryFrameByExactlyThatMuchUntilTheAppQuits)
{
    engine::testing::TestWorld world;
    std::vector<float> deltas;
    world.Scenes().Register("Watch", [&deltas](engine::Scene& scene) {
        auto& watch = scene.CreateObject("Watch").AddComponent<ClockWatch>();
        watch.deltas = &deltas;
        watch.quitAfter = 40;
    });
    world.Load("Watch");
    deltas.clear();
    const double before = world.GetRuntime().GetTime().UnscaledTimeSeconds();
    // A step longer than the real clock's longest frame: the real clock could not give it.
    const uint64_t frames =
        engine::RunMainLoop(world.GetRuntime(), { .maxFrames = 1000, .fixedDeltaSeconds = 0.25f });
    EXPECT_EQ(frames, 40u) << "the loop ends on the frame that asked to quit";
    ASSERT_EQ(deltas.size(), 40u);
    for (float delta : deltas)
    {
        EXPECT_FLOAT_EQ(delta, 0.25f);
    }
    EXPECT_NEAR(world.GetRuntime().GetTime().UnscaledTimeSeconds() - before, 10.0, 1e-4);
}

} // namespace
