// The completion objects of the lesson scenes: reading the lesson from the scene name, the
// recording rules, the return to the menu, and the progress kept on the device until the server
// has it.
#include "ar/Celebration.h"
#include "ar/UnlockLesson.h"
#include "ar/VRUnlockLesson.h"
#include "core/GB.h"
#include "core/PendingProgress.h"
#include "platform/net/FormRequests.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/TestWorld.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using engine::testing::LoopbackServer;

// Stored as the account's address in SetUp; together with the profile's character it is the key
// under which pending progress is looked up.
const std::string kEmail = "ana@example.org";

// A profile at the given pirate chapter and lesson, with kingdom fixed at chapter 1, lesson 4 and
// animals at chapter 2, lesson 2. The fixed values differ from one another, so a mix-up between
// themes shows.
Profile Pirate(int chapter, int lesson)
{
    return Profile(Profile_Character::Prate_Baby, 3, "Ana", true, chapter, lesson, 1, 4, 2, 2);
}

class LessonCompletionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GB::ResetForNewRun();
        server = LoopbackServer::StartHttp().Value();
        // This reply is 27 bytes long, and the celebration test waits for a log line with that
        // size, so the two must change together.
        server->SetReply("/Api/updateProfile", 200, R"({"errcode":0,"errmsg":"ok"})");
        // The base address ends in "/Api/", so that adding "updateProfile" gives the path the
        // reply above is set for.
        GB::G_BasicURL = server->BaseUrl() + "/Api/";
        world = std::make_unique<engine::testing::TestWorld>();
        // One builder serves these scenes: the completion object reads its lesson from the scene's
        // name, and "AR1" stands for a name too short to hold one.
        for (const char* name : { "AR123", "AR124", "AR211", "AR334", "AR1" })
        {
            world->Scenes().Register(name, [](engine::Scene& scene) {
                scene.CreateObject("Lesson").AddComponent<UnlockLesson>();
            });
        }
        // A lesson that celebrates its end, as the lesson scenes do.
        world->Scenes().Register("AR213", [](engine::Scene& scene) {
            scene.CreateObject("Lesson").AddComponent<UnlockLesson>();
            scene.CreateObject("Cheers").AddComponent<Celebration>();
        });
        world->Scenes().Register("VR123", [](engine::Scene& scene) {
            scene.CreateObject("Lesson").AddComponent<VRUnlockLesson>();
        });
        world->Scenes().Register("03-Main", [](engine::Scene& scene) { scene.CreateObject("Menu"); });
        ASSERT_TRUE(GB::Prefs().SetText("Email", kEmail));
    }

    void TearDown() override
    {
        world.reset();
        GB::ResetForNewRun();
    }

    // Selects `profile` (also as the account's only listed profile) and enters the lesson scene.
    template <class T = UnlockLesson> T& Enter(const std::string& scene, const Profile& profile)
    {
        // The profile is in place before the scene loads, because the completion object takes the
        // other themes' values from it. The frame played after loading lets that object start. The
        // returned reference belongs to the scene and ends with it.
        GB::G_SelectedProfile = profile;
        GB::G_Profiles = { profile };
        world->Load(scene);
        world->Play(1);
        return *world->GetRuntime().FindFirstObjectOfType<T>();
    }

    const std::string& ActiveScene() { return world->Scenes().ActiveSceneName(); }

    // Plays frames until `done` holds, for at most 2000 turns, and returns its final value, so
    // running out of turns gives false. Each turn first blocks on the network for a moment: the
    // reply comes over a real socket, and frames alone could run through before it arrives.
    bool PlayUntil(const std::function<bool()>& done)
    {
        auto* forms = world->GetRuntime().GetFacility<engine::FormRequests>();
        for (int turn = 0; turn < 2000 && !done(); ++turn)
        {
            forms->PollBlockingForTesting(5);
            world->Play(1);
        }
        return done();
    }

    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<engine::testing::TestWorld> world;
};

// In "AR123" the first digit is the theme, the second the chapter, and the third counts lessons
// from 0. The object holds the lesson that comes next, so 3 gives 5: the fourth lesson is done and
// the fifth opens. The profile's pirate values (1, 1) are replaced by 2 and 5, and the other two
// themes keep theirs.
TEST_F(LessonCompletionTest, TheSceneNameGivesThemeChapterAndNextLessonAndTheOtherThemesComeFromTheProfile)
{
    UnlockLesson& done = Enter("AR123", Pirate(1, 1));
    EXPECT_EQ(done.theme, "pirate");
    EXPECT_EQ(done.chapter, 2);
    EXPECT_EQ(done.lesson, 5);
    EXPECT_EQ(done.m_PirateChapter, 2);
    EXPECT_EQ(done.m_PirateLesson, 5);
    EXPECT_EQ(done.m_KindomChapter, 1);
    EXPECT_EQ(done.m_KingdomLesson, 4);
    EXPECT_EQ(done.m_AnimalsChapter, 2);
    EXPECT_EQ(done.m_AnimalsLesson, 2);
    EXPECT_TRUE(world->Log().Contains("Scene : + AR123"));
    EXPECT_TRUE(world->Log().Contains("Theme : pirate"));
    EXPECT_TRUE(world->Log().Contains("Chapter : 2"));
    EXPECT_TRUE(world->Log().Contains("Lesson : 5"));
}

struct RecordCase
{
    const char* scene;
    const char* theme;
    Profile profile;
    // The six values recorded, or nothing.
    std::optional<std::array<int, 6>> recorded;
};

class RecordingRules : public LessonCompletionTest, public ::testing::WithParamInterface<RecordCase>
{};

TEST_P(RecordingRules, RecordOnlyTheLessonThatMovesTheProfileOn)
{
    const RecordCase& c = GetParam();
    UnlockLesson& done = Enter(c.scene, c.profile);
    std::optional<Profile> recorded = done.Recorded(c.theme, c.profile);
    // Fatal on purpose: once both sides agree, `c.recorded` can be dereferenced below whenever
    // `recorded` holds a value.
    ASSERT_EQ(recorded.has_value(), c.recorded.has_value());
    if (recorded)
    {
        const std::array<int, 6> got { recorded->pirate_chapter,  recorded->pirate_lesson,
                                       recorded->kingdom_chapter, recorded->kingdom_lesson,
                                       recorded->animal_chapter,  recorded->animal_lesson };
        EXPECT_EQ(got, *c.recorded);
        EXPECT_EQ(recorded->profile_name, c.profile.profile_name);
        EXPECT_EQ(recorded->profile_char, c.profile.profile_char);
    }
}

// Test names carry the scene and theme rather than the bytes of the case.
void PrintTo(const RecordCase& c, std::ostream* out)
{
    *out << c.scene << "/" << c.theme;
}

// Pirate stands at chapter 5, kingdom at chapter 1, lesson 4. AR211 gives kingdom lesson 3, below
// 4, and the high pirate chapter must not change that.
const Profile kKingdom14 { Profile_Character::King, 0, "Léo", true, 5, 1, 1, 4, 1, 1 };
// Animals stand at chapter 3, lesson 5. AR334 gives lesson 6, which is past the chapter's end and
// becomes chapter 4, lesson 1.
const Profile kAnimals35 { Profile_Character::Moneky, 0, "Mia", true, 1, 1, 1, 1, 3, 5 };

// The lesson compared is the scene's last digit plus two. AR124 gives chapter 2, lesson 6: against
// a held 2, 5 it moves on and turns into 3, 1, while against 3, 1 the chapter is older and nothing
// is recorded. AR123 gives lesson 5, which is recorded against 5 but not against 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordingRules,
    ::testing::Values(
        // 5 is not above 5: recorded as it is.
        RecordCase { "AR123", "pirate", Pirate(2, 5), std::array { 2, 5, 1, 4, 2, 2 } },
        // The last lesson of a chapter opens the next chapter's first lesson.
        RecordCase { "AR124", "pirate", Pirate(2, 5), std::array { 3, 1, 1, 4, 2, 2 } },
        // An older chapter replayed.
        RecordCase { "AR124", "pirate", Pirate(3, 1), std::nullopt },
        // An older lesson of the same chapter, whatever the other themes hold.
        RecordCase { "AR211", "kingdom", kKingdom14, std::nullopt },
        RecordCase { "AR123", "pirate", Pirate(2, 6), std::nullopt },
        RecordCase { "AR334", "animals", kAnimals35, std::array { 1, 1, 1, 1, 4, 1 } },
        // Another theme's name records the held values as they are: no move to the next chapter.
        RecordCase { "AR124", "kingdom", Pirate(2, 5), std::array { 2, 6, 1, 4, 2, 2 } },
        // A name without a lesson code reads as chapter 0: never recorded.
        RecordCase { "AR1", "pirate", Pirate(1, 1), std::nullopt }));

// AR123 would move a profile at 2, 3 on to lesson 5, so an unchanged profile proves that Complete
// does not record. The checks at 2.9 s and 3.1 s close in on the three-second wait from both
// sides.
TEST_F(LessonCompletionTest, CompleteReturnsToTheMenuThreeSecondsLaterAndRecordsNothing)
{
    UnlockLesson& done = Enter("AR123", Pirate(2, 3));
    done.Complete();
    EXPECT_TRUE(world->Log().Contains("completed"));
    world->PlaySeconds(2.9);
    EXPECT_EQ(ActiveScene(), "AR123");
    EXPECT_FALSE(GB::isThemeSelect);
    world->PlaySeconds(0.2);
    EXPECT_EQ(ActiveScene(), "03-Main");
    EXPECT_TRUE(GB::isThemeSelect);
    EXPECT_EQ(GB::G_SelectedProfile, Pirate(2, 3));
    EXPECT_EQ(server->RequestCount(), 0u);
}

TEST_F(LessonCompletionTest, UpdateLessonDataSendsTheProfileAndTheReplyOpensTheMenuAtOnce)
{
    UnlockLesson& done = Enter("AR124", Pirate(2, 5));
    // Holds the reply back while the request still arrives, which opens a gap between "sent" and
    // "answered" for the checks below. It has to be closed before the request goes out.
    server->CloseGate("/Api/updateProfile");
    done.UpdateLessonData(done.theme);
    ASSERT_TRUE(PlayUntil([&] { return server->RequestCount() == 1; }));
    // Longer than the three seconds Complete would take, so a return on a timer would show here.
    world->PlaySeconds(4);
    EXPECT_EQ(ActiveScene(), "AR124") << "only the reply leaves the scene";
    EXPECT_TRUE(PendingProgress::Find(kEmail, Profile_Character::Prate_Baby))
        << "kept until the server has it";
    server->OpenGate("/Api/updateProfile");
    ASSERT_TRUE(PlayUntil([&] { return ActiveScene() == "03-Main"; }));
    EXPECT_TRUE(GB::isThemeSelect);
    // One request and no second one; being fatal, it also guards the index into Requests() on the
    // next line.
    ASSERT_EQ(server->RequestCount(), 1u);
    const engine::FormFields fields = server->Requests()[0].fields;
    auto field = [&](const std::string& name) {
        for (const auto& [key, value] : fields)
        {
            if (key == name)
            {
                return value;
            }
        }
        // A field that was not sent fails the comparison with a readable word.
        return std::string("(missing)");
    };
    // AR124 gives lesson 6, so the profile moves from 2, 5 to chapter 3, lesson 1.
    EXPECT_EQ(field("pirate_chapter"), "3");
    EXPECT_EQ(field("pirate_lesson"), "1");
    EXPECT_EQ(field("profile_num"), "1");
    EXPECT_EQ(GB::G_SelectedProfile.pirate_chapter, 3);
    EXPECT_EQ(GB::G_Profiles[0].pirate_chapter, 3) << "the listed profile is the selected one";
    EXPECT_FALSE(PendingProgress::Find(kEmail, Profile_Character::Prate_Baby)) << "the server has it";
}

// The end of a lesson as the last page calls it: recording and Complete together. The profile is
// recorded and sent at once, as without a celebration; the reply, however quick, waits for the
// celebration to end, and a tap ends it sooner.
TEST_F(LessonCompletionTest, TheCelebrationHoldsTheReturnForItsTimeUnlessATapEndsIt)
{
    for (const bool tap : { false, true })
    {
        SCOPED_TRACE(tap ? "a tap" : "no tap");
        // Loads the scene afresh in each round, so `done` and `party` must be fetched again: the
        // earlier ones went with the earlier scene.
        UnlockLesson& done = Enter("AR213", Pirate(1, 4));
        Celebration& party = *world->GetRuntime().FindFirstObjectOfType<Celebration>();
        // The server counts requests across both rounds, so a new one shows only as a rise over
        // this number.
        const size_t sentBefore = server->RequestCount();
        done.UpdateLessonData(done.theme);
        done.Complete();
        EXPECT_TRUE(party.IsRunning());
        // Kingdom chapter 1, lesson 3 done: the profile (at lesson 4) moves on to 5 at once.
        EXPECT_EQ(GB::G_SelectedProfile.kingdom_lesson, 5) << "recorded at once";
        // The request count alone is not enough, because the server sees the request before the
        // game has read the reply. The log line tells that the reply was handled.
        ASSERT_TRUE(PlayUntil([&] {
            return server->RequestCount() > sentBefore &&
                   world->Log().Contains("updateProfile reply: errcode 0, 27 bytes");
        }));
        world->Play(3);
        EXPECT_EQ(ActiveScene(), "AR213") << "the reply came, the celebration goes on";
        if (tap)
        {
            world->Input().Queue({ .kind = engine::InputEvent::Kind::TouchDown, .position = { 400, 300 } });
            world->Input().Queue(1, { .kind = engine::InputEvent::Kind::TouchUp, .position = { 400, 300 } });
            world->Play(3);
            EXPECT_EQ(ActiveScene(), "03-Main") << "a tap ends it";
            continue;
        }
        // The 0.3 s left over makes room for the frames already played while waiting for the
        // reply. The 0.4 s that follow then carry the clock past the celebration's end.
        world->PlaySeconds(Celebration::kSeconds - 0.3);
        EXPECT_EQ(ActiveScene(), "AR213");
        EXPECT_TRUE(party.IsRunning());
        world->PlaySeconds(0.4);
        EXPECT_EQ(ActiveScene(), "03-Main");
        EXPECT_TRUE(GB::isThemeSelect);
        // Without this the second round would find the first round's reply line and stop waiting
        // too early.
        world->Log().Clear();
    }
}

// With sign-in the same call would move the profile to 3, 1 and leave the scene. With the flag set
// it does neither, and the scene is still open 30 frames later.
TEST_F(LessonCompletionTest, WhileSignInWasSkippedNothingIsRecordedOrSent)
{
    UnlockLesson& done = Enter("AR124", Pirate(2, 5));
    GB::isSkipLogin = true;
    done.UpdateLessonData("pirate");
    world->Play(30);
    EXPECT_EQ(GB::G_SelectedProfile, Pirate(2, 5));
    EXPECT_EQ(server->RequestCount(), 0u);
    EXPECT_EQ(ActiveScene(), "AR124");
}

TEST_F(LessonCompletionTest, ALessonFinishedWithoutTheServerIsKeptOnTheDevice)
{
    // The base address still points at the stopped server, so the request fails instead of being
    // answered.
    server.reset();
    UnlockLesson& done = Enter("AR124", Pirate(2, 5));
    done.UpdateLessonData(done.theme);
    ASSERT_TRUE(PlayUntil([&] { return ActiveScene() == "03-Main"; })) << "the menu opens all the same";
    EXPECT_EQ(GB::G_SelectedProfile.pirate_chapter, 3);
    const std::optional<PendingProgress::Values> kept =
        PendingProgress::Find(kEmail, Profile_Character::Prate_Baby);
    ASSERT_TRUE(kept);
    // The moved pirate pair comes first, then the kingdom and animals values as the profile held
    // them.
    EXPECT_EQ(*kept, (PendingProgress::Values { 3, 1, 1, 4, 2, 2 }));
}

// Recording and leaving are separate here: the reply updates nothing on screen, and the scene ends
// only through Complete and its three seconds.
TEST_F(LessonCompletionTest, TheVRTwinStaysInItsSceneAfterTheReplyAndLeavesThroughComplete)
{
    VRUnlockLesson& done = Enter<VRUnlockLesson>("VR123", Pirate(2, 4));
    done.UpdateLessonData(done.theme);
    ASSERT_TRUE(PlayUntil([&] {
        // The log keeps the reply's errcode and size, not its text.
        return server->RequestCount() == 1 &&
               world->Log().Contains("updateProfile reply: errcode 0, " +
                                     std::to_string(std::string(R"({"errcode":0,"errmsg":"ok"})").size()) +
                                     " bytes");
    }));
    world->Play(5);
    EXPECT_EQ(ActiveScene(), "VR123");
    // The last digit 3 gives lesson 5, one above the 4 the profile held.
    EXPECT_EQ(GB::G_SelectedProfile.pirate_lesson, 5);
    EXPECT_TRUE(world->Log().Contains("pirate"));
    done.Complete();
    world->PlaySeconds(3.05);
    EXPECT_EQ(ActiveScene(), "03-Main");
}

} // namespace
