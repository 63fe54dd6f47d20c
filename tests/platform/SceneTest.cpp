/*
 * Drives scene loading through a test world and checks which scene is active, which builders ran
 * and what was logged. The fixture registers four scenes whose builders note their name in a
 * shared list, so a test can compare the order of real builds with the order of requests. A load
 * is only requested by the call and takes effect as frames are played, so most checks follow a
 * call that advances the world.
 */
#include "platform/testing/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

struct SceneFixture : ::testing::Test
{
    engine::testing::TestWorld world;
    std::vector<std::string> built;

    void SetUp() override
    {
        // Registration order sets the build index, 0 to 3 here, and the index checks below rely on
        // it. The builders run later, so they copy the pointer to the literal, which stays valid.
        for (const char* name : { "00-Start", "01-Warning", "02-Login", "03-Main" })
        {
            world.Scenes().Register(name, [this, name](engine::Scene& scene) {
                built.push_back(name);
                scene.CreateObject(std::string("root of ") + name);
            });
        }
    }
    engine::SceneLoader& Scenes() { return world.Scenes(); }
};

TEST_F(SceneFixture, LoadByNameAndByIndexReplacesTheSceneAtTheNextFrame)
{
    EXPECT_EQ(Scenes().ActiveSceneBuildIndex(), -1);
    Scenes().LoadScene("02-Login");
    EXPECT_EQ(Scenes().ActiveSceneName(), "") << "applied at the start of the next frame";
    world.Play(1);
    EXPECT_EQ(Scenes().ActiveSceneName(), "02-Login");
    EXPECT_EQ(Scenes().ActiveSceneBuildIndex(), 2);
    EXPECT_NE(world.GetRuntime().FindObject("root of 02-Login"), nullptr);

    // Index 2 + 1 gives 3, which is "03-Main".
    Scenes().LoadScene(Scenes().ActiveSceneBuildIndex() + 1);
    world.Play(1);
    EXPECT_EQ(Scenes().ActiveSceneName(), "03-Main");
    EXPECT_EQ(world.GetRuntime().FindObject("root of 02-Login"), nullptr);
    EXPECT_THAT(built, ElementsAre("02-Login", "03-Main"));
}

TEST_F(SceneFixture, AnUnknownSceneLogsAnErrorAndChangesNothing)
{
    world.Load("01-Warning");
    Scenes().LoadScene("99-Nowhere");
    // With four scenes registered the valid indices are 0 to 3, so 17 is refused.
    Scenes().LoadScene(17);
    EXPECT_EQ(Scenes().LoadSceneAsync("99-Nowhere"), nullptr);
    world.Play(3);
    EXPECT_EQ(Scenes().ActiveSceneName(), "01-Warning");
    EXPECT_THAT(built, ElementsAre("01-Warning"));
    EXPECT_TRUE(world.Log().Contains(
        engine::Severity::Error,
        "Scene '99-Nowhere' couldn't be loaded because it has not been registered in the build order"));
    EXPECT_TRUE(world.Log().Contains(
        engine::Severity::Error,
        "Scene with build index 17 couldn't be loaded because the build order holds 4 scenes"));
}

TEST_F(SceneFixture, BackgroundLoadClimbsHoldsAtNineTenthsAndActivatesWhenAllowed)
{
    world.Load("00-Start");
    auto load = Scenes().LoadSceneAsync("03-Main");
    ASSERT_NE(load, nullptr);
    // Set before any frame is played, so the load cannot activate during the loop below.
    load->SetAllowSceneActivation(false);
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i)
    {
        world.Play(1);
        progress.push_back(load->Progress());
        EXPECT_FALSE(load->IsDone());
    }
    EXPECT_LT(progress.front(), 0.9f);
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    // Equal neighbours count as sorted, so the stretch at 0.9 passes while a step back would fail.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(Scenes().ActiveSceneName(), "00-Start") << "held back";

    // A later load waits behind the held one.
    Scenes().LoadScene("02-Login");
    world.Play(2);
    EXPECT_EQ(Scenes().ActiveSceneName(), "00-Start");

    load->SetAllowSceneActivation(true);
    // One frame is enough for both: the held scene activates, then the queued one replaces it.
    world.Play(1);
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_THAT(built, ElementsAre("00-Start", "03-Main", "02-Login"));
    EXPECT_EQ(Scenes().ActiveSceneName(), "02-Login");
}

class Launcher : public engine::Component
{
public:
    std::vector<std::string>* journal { nullptr };

    engine::Routine<> Launch()
    {
        auto load = GetRuntime().Scenes().LoadSceneAsync("03-Main");
        load->SetAllowSceneActivation(false);
        // Progress stops at 0.9 while activation is held, so waiting for 1 here would never end.
        while (load->Progress() < 0.9f)
        {
            co_await engine::NextFrame();
        }
        journal->push_back("ready");
        load->SetAllowSceneActivation(true);
        // Activation destroys the scene that owns this component, and the routine ends with it.
        co_await engine::WaitFor(load);
        journal->push_back("must not resume: the scene that ran this is gone");
    }
};

TEST_F(SceneFixture, ARoutineWaitingOnTheLoadOfTheNextSceneEndsWithItsScene)
{
    std::vector<std::string> journal;
    world.Scenes().Register("Launch", [&](engine::Scene& scene) {
        auto& launcher = scene.CreateObject("launcher").AddComponent<Launcher>();
        launcher.journal = &journal;
    });
    world.Load("Launch");
    auto* launcher = world.GetRuntime().FindFirstObjectOfType<Launcher>();
    launcher->StartRoutine(launcher->Launch());
    world.Play(10);
    EXPECT_THAT(journal, ElementsAre("ready"));
    EXPECT_EQ(Scenes().ActiveSceneName(), "03-Main");
}

TEST_F(SceneFixture, SurvivingObjectsStayAndAreFoundAcrossLoads)
{
    world.Load("00-Start");
    engine::Object& keeper = world.GetRuntime().CreateObject("keeper");
    engine::Object& child = keeper.CreateChild("child");
    // The child is not a root, so its whole tree is kept, with a warning naming both objects.
    world.GetRuntime().DontDestroyOnLoad(child);
    EXPECT_TRUE(world.Log().Contains(
        engine::Severity::Warning,
        "DontDestroyOnLoad only works for root objects; keeping 'keeper' instead of 'child'"));
    world.Load("02-Login");
    world.Load("03-Main");
    EXPECT_NE(world.GetRuntime().FindObject("keeper/child"), nullptr);
    // A kept object belongs to no numbered scene any more.
    EXPECT_EQ(world.GetRuntime().FindObject("keeper")->GetScene().BuildIndex(), -1);
}

} // namespace
