/*
 * Runs the lesson's audio player in a test world built on a temporary content tree, and checks
 * what it plays, logs and shows. Each test writes the exercise first, then OpenLesson loads it and
 * opens a scene whose player builds its play list and hands page pictures to the title displays.
 * Entries 0 and 1 are the success and fail sounds, and the pages follow from entry 2. Playback is
 * read from the world's record of plays, and timing is counted in frames.
 */
#include "content/AudioManager.h"

#include "ContentTree.h"
#include "content/LessonLanguageManager.h"
#include "core/GB.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace {

using content_test::ContentTree;
using content_test::WorldOnTree;
using ::testing::ElementsAre;

constexpr const char* kCrew2 = "Learning/English/Pirate/Crew/2";

// Page audio lasts 0.25 s: 15 frames of 1/60 s.
constexpr int kPageFrames = 15;
// The fail sound lasts 0.75 s.
constexpr int kFailFrames = 45;

// Holds the content tree, the world built on it and direct pointers into the lesson scene. The
// pointers are valid while that scene is loaded.
struct PlayerFixture : ::testing::Test
{
    ContentTree tree;
    // Optional because the world is built in OpenLesson, after the test has put its exercise into
    // the tree.
    std::optional<WorldOnTree> world;
    AudioManager* player { nullptr };
    std::vector<engine::SpriteRenderer*> displays;

    void SetUp() override
    {
        GB::ResetForNewRun();
        tree.Commons("English");
    }
    void TearDown() override
    {
        // The world goes first, so that nothing in it is still alive when the global state is
        // reset.
        world.reset();
        GB::ResetForNewRun();
    }
    // Loads the exercise in the menu scene as the lesson launch does, then opens a lesson scene
    // with `titleCount` title displays.
    void OpenLesson(std::size_t titleCount = 12)
    {
        world.emplace(tree);
        // The load has to finish before the lesson scene opens, because the player takes its
        // sounds and pictures from what the loader holds.
        world->RunToEnd(LessonLanguageManager::INSTANCE().LoadExercices("Pirate", "Crew", 2));
        World().Scenes().Register("AR110", [this, titleCount](engine::Scene& scene) {
            engine::Object& object = scene.CreateObject("AudioManager");
            object.AddComponent<engine::AudioSource>();
            player = &object.AddComponent<AudioManager>();
            displays.clear();
            for (std::size_t i = 0; i < titleCount; ++i)
            {
                auto& title =
                    scene.CreateObject("title" + std::to_string(i)).AddComponent<engine::SpriteRenderer>();
                displays.push_back(&title);
                // Titles are added after the component itself, so the tests rely on the pictures
                // being assigned once this builder is done.
                player->titles.push_back(title.SelfRef<engine::SpriteRenderer>());
            }
        });
        World().Load("AR110");
        // Forgets anything played during loading, so that Played() lists just what the test
        // causes.
        World().Audio().ClearPlays();
    }
    engine::testing::TestWorld& World() { return world->world; }
    std::vector<std::string> Played()
    {
        std::vector<std::string> names;
        for (const engine::AudioPlay& play : World().Audio().Plays())
        {
            names.push_back(play.clipName);
        }
        return names;
    }
    std::string Shown(std::size_t title) const
    {
        const engine::Sprite& sprite = displays[title]->GetSprite();
        // A dash stands for a display that got no picture.
        return sprite.texture ? sprite.texture->name : "-";
    }
};

TEST_F(PlayerFixture, TwelvePagesMakeAFourteenEntryPlayListAndFillTheTitles)
{
    tree.Exercise(kCrew2);
    OpenLesson();
    // Two answer sounds and twelve pages make 14 entries, so page n sits at index n + 1: entry 2
    // is "01" and entry 13 is "12".
    ASSERT_EQ(player->AudioList.size(), 14u);
    EXPECT_EQ(player->AudioList[0]->name, "success");
    EXPECT_EQ(player->AudioList[1]->name, "fail");
    EXPECT_EQ(player->AudioList[2]->name, "01");
    EXPECT_EQ(AudioManager::instance.Get(), player);
    EXPECT_EQ(Shown(0), "01");
    EXPECT_EQ(Shown(11), "12");
    EXPECT_TRUE(World().Log().Contains("Learning/English/Commons/success")) << "the sounds are reloaded";

    player->PlaySelectedAudio(13);
    EXPECT_THAT(Played(), ElementsAre("12"));
    EXPECT_EQ(World().Audio().Plays()[0].kind, engine::PlayKind::OneShot);
    EXPECT_EQ(World().Audio().Plays()[0].source, "AudioSource on 'AudioManager'");
    EXPECT_TRUE(player->PreparePageList.empty()) << "PlaySelectedAudio keeps no list";
}

TEST_F(PlayerFixture, APageAudioPlaysOnceUntilItIsReset)
{
    tree.Exercise(kCrew2);
    OpenLesson();
    player->PlayAudio(5);
    // The second call is silent because entry 5 is already marked as started, not because its
    // sound is still running. ResetAudio lifts that mark.
    player->PlayAudio(5);
    EXPECT_THAT(Played(), ElementsAre("04"));
    EXPECT_EQ(player->OldIndex, 5);
    player->ResetAudio(5);
    player->PlayAudio(5);
    EXPECT_THAT(Played(), ElementsAre("04", "04"));
}

TEST_F(PlayerFixture, TheSuccessSoundAnswersThePageStartedLastAndSilencesBothAnswersUntilAReset)
{
    tree.Exercise(kCrew2);
    OpenLesson();
    player->PlayAudio(5);
    player->PlayAudio(0);
    // Success completes the page started last, entry 5. From then on both answer sounds stay
    // silent for that page.
    EXPECT_THAT(player->CompletedPageList, ElementsAre(5));
    player->PlayAudio(0);
    player->PlayAudio(1);
    EXPECT_THAT(Played(), ElementsAre("04", "success"));

    // Starting another page makes the answers available again, even though page 5 has not been
    // reset.
    player->PlayAudio(7);
    player->PlayAudio(1);
    // A wrong answer may be given repeatedly: fail completes no page, so it does not block the
    // next answer.
    player->PlayAudio(1);
    EXPECT_THAT(Played(), ElementsAre("04", "success", "06", "fail", "fail"))
        << "the fail sound answers nothing";
    EXPECT_THAT(player->CompletedPageList, ElementsAre(5));

    player->ResetAudio(7);
    player->ResetAudio(5);
    EXPECT_TRUE(player->CompletedPageList.empty());
    EXPECT_TRUE(player->PreparePageList.empty());
}

TEST_F(PlayerFixture, PlaySelectedAudioYieldsToPlayingAudioAndAnswerSoundDoesNot)
{
    tree.Exercise(kCrew2);
    OpenLesson();
    player->PlayAudio(2);
    // Plays 14 of the 15 frames, so the page audio is still running when the next call is made.
    World().Play(kPageFrames - 1);
    player->PlaySelectedAudio(0);
    EXPECT_THAT(Played(), ElementsAre("01")) << "the page audio has a frame left";
    player->AnswerSound(1);
    // AnswerSound takes 0 or 1. Other values are ignored, even 2, which is a valid play-list
    // entry.
    player->AnswerSound(2);
    player->AnswerSound(-1);
    EXPECT_THAT(Played(), ElementsAre("01", "fail")) << "AnswerSound plays over it; 2 is not an answer";

    World().Play(1);
    player->PlaySelectedAudio(0);
    EXPECT_THAT(Played(), ElementsAre("01", "fail")) << "the fail sound (0.75 s) still plays";
    // The fail sound began one frame before the page audio ended, so 1 + 43 of its 45 frames have
    // now passed. The next single frame finishes it and success can play.
    World().Play(kFailFrames - 2);
    player->PlaySelectedAudio(0);
    EXPECT_THAT(Played(), ElementsAre("01", "fail")) << "one frame of the fail sound is left";
    World().Play(1);
    player->PlaySelectedAudio(0);
    EXPECT_THAT(Played(), ElementsAre("01", "fail", "success"));
}

TEST_F(PlayerFixture, AMissingPageAudioPlaysNothingAndABadIndexIsLogged)
{
    tree.Exercise(kCrew2, ContentTree::Pages(1, 11), ContentTree::AllPages());
    OpenLesson();
    ASSERT_EQ(player->AudioList.size(), 14u);
    // A missing sound leaves a null entry instead of shortening the list, so the other pages keep
    // their indices.
    EXPECT_EQ(player->AudioList[13], nullptr);
    player->PlayAudio(13);
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(player->OldIndex, 13) << "the page still counts as started";

    // Valid entries run from 0 to 13, so 14 and -1 are the nearest values outside. Both are logged
    // and leave OldIndex unchanged.
    player->PlayAudio(14);
    player->PlaySelectedAudio(-1);
    EXPECT_TRUE(World().Log().Contains(engine::Severity::Error,
                                       "AudioManager: no play-list entry 14 (the list holds 14)"));
    EXPECT_TRUE(World().Log().Contains(engine::Severity::Error,
                                       "AudioManager: no play-list entry -1 (the list holds 14)"));
    EXPECT_EQ(player->OldIndex, 13);
    EXPECT_TRUE(Played().empty());
}

// One mismatch between pages, pictures and displays. `shown` has one entry per display, with a
// dash for each that stays blank.
struct Shortfall
{
    const char* name;
    std::set<int> pictures;
    std::size_t titles;
    std::vector<std::string> shown;
    // Empty: no warning.
    std::string warning;
};

void PrintTo(const Shortfall& c, std::ostream* out)
{
    *out << c.name;
}

// Reuses the player fixture and takes the pictures and the number of displays from the case.
class TitleShortfallTest : public PlayerFixture, public ::testing::WithParamInterface<Shortfall>
{};

TEST_P(TitleShortfallTest, TheAssignmentStopsAtTheShorterListWithOneWarning)
{
    tree.Exercise(kCrew2, ContentTree::AllPages(), GetParam().pictures);
    OpenLesson(GetParam().titles);
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < displays.size(); ++i)
    {
        shown.push_back(Shown(i));
    }
    EXPECT_EQ(shown, GetParam().shown);
    std::size_t warnings = 0;
    for (const auto& line : World().Log().Lines())
    {
        // Counts warnings from the player itself, so other messages in the log do not disturb the
        // result.
        warnings +=
            line.severity == engine::Severity::Warning && line.text.starts_with("AudioManager:") ? 1 : 0;
    }
    EXPECT_EQ(warnings, GetParam().warning.empty() ? 0u : 1u);
    if (!GetParam().warning.empty())
    {
        EXPECT_TRUE(World().Log().Contains(engine::Severity::Warning, GetParam().warning));
    }
}

// Pictures stop at the shorter of the two lists, and a warning follows when that is fewer than the
// 12 pages: 10 pictures on 12 displays, or 12 on 8. With 13 displays all 12 pages are shown, so
// the spare display stays blank without a warning.
INSTANTIATE_TEST_SUITE_P(
    Scenes, TitleShortfallTest,
    ::testing::Values(
        Shortfall {
            "TenPictures",
            ContentTree::Pages(1, 10),
            12,
            { "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "-", "-" },
            "AudioManager: 12 pages, 10 page pictures and 12 title displays; pictures are shown on the "
            "first 10 titles only" },
        Shortfall {
            "EightDisplays",
            ContentTree::AllPages(),
            8,
            { "01", "02", "03", "04", "05", "06", "07", "08" },
            "AudioManager: 12 pages, 12 page pictures and 8 title displays; pictures are shown on the "
            "first 8 titles only" },
        Shortfall { "MoreDisplaysThanPages",
                    ContentTree::AllPages(),
                    13,
                    { "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "-" },
                    "" }),
    [](const ::testing::TestParamInfo<Shortfall>& info) { return std::string(info.param.name); });

TEST_F(PlayerFixture, OnePlayerPerSceneAndTheNextScenesPlayerTakesOver)
{
    tree.Exercise(kCrew2);
    OpenLesson();
    engine::Ref<AudioManager> first = player->SelfRef<AudioManager>();
    AudioManager* second = nullptr;
    World().Scenes().Register("Menu2", [&](engine::Scene& scene) {
        engine::Object& object = scene.CreateObject("player2");
        // Added without an AudioSource, unlike in OpenLesson, to show that the player adds one
        // itself.
        second = &object.AddComponent<AudioManager>();
    });
    World().Load("Menu2");
    // The reference empties itself when the player is destroyed with its scene, whereas the raw
    // `player` pointer must not be used after this load.
    EXPECT_TRUE(first.IsEmpty());
    EXPECT_EQ(AudioManager::instance.Get(), second) << "the lesson scene's player went with its scene";
    EXPECT_EQ(second->AudioList.size(), 14u) << "the loader still held the exercise";
    EXPECT_NE(second->GetObject().GetComponent<engine::AudioSource>(), nullptr) << "a source was added";

    engine::Object& extra = World().GetRuntime().CreateObject("duplicate");
    AudioManager& duplicate = extra.AddComponent<AudioManager>();
    EXPECT_EQ(duplicate.AudioList.size(), 14u) << "the steps still run on a duplicate";
    // Taken before the frame is played: `extra` and `duplicate` are gone after it, and this
    // reference can still be asked.
    engine::Ref<engine::Object> extraRef = extra.SelfRef();
    World().Play(1);
    EXPECT_TRUE(extraRef.IsEmpty()) << "destroyed at the end of the frame";
    // The duplicate's removal must not clear or replace the registered player.
    EXPECT_EQ(AudioManager::instance.Get(), second);
}

} // namespace
