#include "../content/ContentTree.h"
#include "ar/EModelDetector.h"
#include "ar/UnlockLesson.h"
#include "content/AudioManager.h"
#include "content/LessonLanguageManager.h"
#include "core/GB.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/tracking/ImageTarget.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>

namespace {

using content_test::ContentTree;
using content_test::WorldOnTree;
using ::testing::ElementsAre;

constexpr float kFrame = 1.0f / 60;

// A lesson scene "AR110" of page targets over the Pirate Family words, with the page-audio
// player, the touch dispatcher and a completion object on the last page.
struct DetectorFixture : ::testing::Test
{
    ContentTree tree;
    std::optional<WorldOnTree> world;

    void SetUp() override
    {
        GB::ResetForNewRun();
        tree.Commons("English");
        tree.Exercise("Learning/English/Pirate/Family/0");
        world.emplace(tree);
        world->RunToEnd(LessonLanguageManager::INSTANCE().LoadExercices("Pirate", "Family", 0));
    }
    void TearDown() override
    {
        world.reset();
        GB::ResetForNewRun();
    }
    engine::testing::TestWorld& World() { return world->world; }

    // Opens the lesson scene; `build` adds the page objects.
    void Open(const std::function<void(engine::Scene&)>& build)
    {
        World().Scenes().Register("AR110", [build](engine::Scene& scene) {
            engine::Object& audio = scene.CreateObject("AudioManager");
            audio.AddComponent<engine::AudioSource>();
            audio.AddComponent<AudioManager>();
            build(scene);
        });
        World().Load("AR110");
        World().Audio().ClearPlays();
    }
    std::vector<std::string> Played()
    {
        std::vector<std::string> names;
        for (const engine::AudioPlay& play : World().Audio().Plays())
        {
            names.push_back(play.clipName);
        }
        return names;
    }
    void Find(const std::string& name)
    {
        World().ScriptedTargets()->Find(name);
        World().Play(1);
    }
    void Lose(const std::string& name)
    {
        World().ScriptedTargets()->Lose(name);
        World().Play(1);
    }
};

// A page target with its content: one child that stands on the page.
engine::Object& ModelPage(engine::Scene& scene, const std::string& name)
{
    engine::Object& page = scene.CreateObject(name);
    page.AddComponent<engine::ImageTarget>(name);
    page.CreateChild("Content").SetActive(false);
    return page;
}

TEST_F(DetectorFixture, AModelPageShowsItsContentSaysItsWordsAndLogsTheTarget)
{
    EModelDetector* detector = nullptr;
    Open([&](engine::Scene& scene) { detector = &ModelPage(scene, "3").AddComponent<EModelDetector>(); });
    Find("3");
    EXPECT_EQ(detector->index, 3);
    EXPECT_TRUE(detector->_detected);
    EXPECT_TRUE(detector->GetObject().FindChild("Content")->IsActiveSelf());
    EXPECT_THAT(Played(), ElementsAre("04"));
    const int id = World().Tracker().RuntimeIdOf("3");
    EXPECT_TRUE(World().Log().Contains("Found target {id = " + std::to_string(id) + ", name = 3}"));
    Lose("3");
    EXPECT_TRUE(detector->_out);
    EXPECT_FALSE(detector->GetObject().FindChild("Content")->IsActiveSelf());
    EXPECT_TRUE(World().Log().Contains("Lost target {id = " + std::to_string(id) + ", name = 3}"));
}

TEST_F(DetectorFixture, FindingPageElevenEndsTheLessonAndPageTenDoesNot)
{
    Open([&](engine::Scene& scene) {
        ModelPage(scene, "10").AddComponent<EModelDetector>();
        engine::Object& last = ModelPage(scene, "11");
        last.AddComponent<UnlockLesson>();
        last.AddComponent<EModelDetector>();
    });
    Find("10");
    EXPECT_FALSE(World().Log().Contains("completed"));
    Find("11");
    EXPECT_TRUE(World().Log().Contains("completed"));
}

TEST_F(DetectorFixture, ATargetWhoseNameIsNoNumberPlaysNothing)
{
    Open([&](engine::Scene& scene) { ModelPage(scene, "cover").AddComponent<EModelDetector>(); });
    Find("cover");
    EXPECT_TRUE(Played().empty());
    EXPECT_TRUE(World().Log().Contains(engine::Severity::Error,
                                       "Target \"cover\" is not a page number; its page is not played"));
}

} // namespace
