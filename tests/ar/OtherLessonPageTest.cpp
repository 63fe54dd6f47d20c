// A page of another lesson of the chapter laid under the virtual camera, with the real recogniser:
// the lesson says which lesson it belongs to and goes on undisturbed, and a page of its own takes over.
#include "LessonWorld.h"
#include "ar/OtherLessonHint.h"
#include "core/GB.h"
#include "core/InterfaceTexts.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/testing/Screenshot.h"
#include "platform/tracking/CameraSetup.h"
#include "platform/tracking/CameraTracker.h"
#include "platform/tracking/TargetTracker.h"
#include "platform/tracking/VirtualCamera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

namespace {

using Pages = std::vector<std::string>;

// Each test runs a lesson in a world of its own with a virtual camera as its page source. SetUp
// builds the world without opening a lesson, so a test can still change globals such as the
// language before it calls OpenLesson.
struct OtherLessonPageTest : ::testing::Test, ar_test::LessonWorld
{
    void SetUp() override
    {
        GB::ResetForNewRun();
        Make();
        ASSERT_TRUE(world);
        world->Camera()->SetCameraNoise(false);
        engine::CameraTrackerSettings settings;
        // Lockstep ties the camera's frames to the frames the test plays, so counts such as "seven
        // frames of 0.1 s" do not depend on how fast the machine is.
        settings.delivery = engine::FrameDelivery::Lockstep;
        // The book's own training cache, as the app reads it: nothing is trained here.
        engine::UseCamera(Runtime(), { .kind = engine::CameraChoice::Kind::Virtual }, settings);
    }
    void TearDown() override
    {
        // The world goes first, so that nothing in it is left to run on globals that have just
        // been reset.
        world.reset();
        GB::ResetForNewRun();
    }
    engine::Runtime& Runtime() { return world->GetRuntime(); }
    void OpenLesson()
    {
        // Lessons count from zero here: 0 is the chapter's first lesson, so the page path
        // "Pirate/Family/0/0" belongs to it and "Pirate/Family/2/5" is from Lesson 3.
        LoadExercise("Pirate", "Family", 0);
        world->Load("AR110");
        world->Play(2);
    }
    // Dereferences what it finds, so call it only once OpenLesson has loaded the scene. Inactive
    // objects are included because the hint must be readable while nothing shows.
    OtherLessonHint& Hint()
    {
        return *Runtime().FindFirstObjectOfType<OtherLessonHint>(engine::FindInactive::Include);
    }
    // A banner that is not found counts as not shown, so this can be asked at any time after the
    // scene is loaded.
    bool BannerShown()
    {
        engine::Object* banner = Runtime().FindObject("OtherLesson");
        return banner != nullptr && banner->IsActiveInHierarchy();
    }
    // Camera frames a tenth of a second apart, for `seconds`; true once the banner shows.
    bool BannerWithin(double seconds)
    {
        // Three seconds make about 30 frames. It stops at the first frame with the banner, so a
        // true result leaves the banner freshly shown, while a false one has used up the whole
        // time.
        for (double waited = 0; waited < seconds; waited += 0.1)
        {
            world->Play(1, 0.1f);
            if (BannerShown())
            {
                return true;
            }
        }
        return false;
    }
    // Has no null checks: assert that the banner is shown before reading its text.
    std::string BannerText()
    {
        return Runtime().FindObject("OtherLesson")->FindChild("Text")->GetComponent<engine::Label>()->Text();
    }
};

// Page 6 of Lesson 3 shares its number with a page of this lesson: it is neither taken for it
// nor left without an answer.
TEST_F(OtherLessonPageTest, APageOfAnotherLessonSaysWhichLessonItIsFromAndTheLessonsOwnPageTakesOver)
{
    OpenLesson();
    ASSERT_FALSE(BannerShown()) << "hidden while nothing is shown";
    ASSERT_TRUE(world->Camera()->ShowPage("Pirate/Family/2/5").IsOk());
    ASSERT_TRUE(BannerWithin(3)) << "a slow pass of the chapter finds the page within a few seconds";
    // Both numbers count from zero, so "2/5" is page 6 of Lesson 3, while the banner's text counts
    // from one.
    EXPECT_EQ(Hint().ShownPage(), "2/5");
    const std::string chapter = InterfaceTexts::Lookup(LanguageType::English, "Pirate Family");
    EXPECT_EQ(BannerText(), "This page is from " + chapter + " - Lesson 3!");
    const engine::Image* page =
        Runtime().FindObject("OtherLesson")->FindChild("Page")->GetComponent<engine::Image>();
    ASSERT_TRUE(page->GetSprite().texture);
    EXPECT_EQ(page->GetSprite().texture->name, "5") << "the page's own picture";
    // One more second with the page in view, so that a late mistake of the tracker for this
    // lesson's own page 5 would show too.
    world->Play(10, 0.1f);
    EXPECT_EQ(world->Tracker().TrackedNames(), Pages {}) << "no page of this lesson is taken as found";
    // This lesson may have an object "5" of its own. It passes if the object or its content is
    // absent, and fails only if the content has been switched on.
    EXPECT_FALSE(Runtime().FindObject("5") != nullptr &&
                 Runtime().FindObject("5")->FindChild("Content") != nullptr &&
                 Runtime().FindObject("5")->FindChild("Content")->IsActiveSelf());

    ASSERT_TRUE(world->Camera()->ShowPage("Pirate/Family/0/0").IsOk());
    world->Play(7, 0.1f);
    EXPECT_EQ(world->Tracker().TrackedNames(), Pages { "0" });
    EXPECT_FALSE(BannerShown()) << "the lesson's own page answers instead";
    EXPECT_EQ(Hint().ShownPage(), "");
}

TEST_F(OtherLessonPageTest,
       APageOfAnotherLessonBesideOneOfThisLessonShowsNothingAndAPageOfAnotherChapterNeither)
{
    OpenLesson();
    ASSERT_TRUE(world->Camera()->ShowPages({ "Pirate/Family/0/1", "Pirate/Family/3/2" }).IsOk());
    // Waits longer than the 3 s in which a banner is expected elsewhere, so that silence means the
    // page was ignored and not merely still being looked for.
    EXPECT_FALSE(BannerWithin(4)) << "the lesson's page is in view: the child is where the lesson is";
    EXPECT_EQ(world->Tracker().TrackedNames(), Pages { "1" });
    ASSERT_TRUE(world->Camera()->ShowPage("Pirate/Crew/1/4").IsOk());
    EXPECT_FALSE(BannerWithin(4)) << "only the chapter's other lessons are looked for";
    // The counterpart to the two silent cases: in the same run a lone page of this chapter still
    // brings the banner, so the search had not simply stopped.
    ASSERT_TRUE(world->Camera()->ShowPage("Pirate/Family/1/4").IsOk());
    EXPECT_TRUE(BannerWithin(3));
    EXPECT_EQ(Hint().ShownPage(), "1/4");
    world->Camera()->ShowNothing();
    // Half a second past the banner's own time, with no page in view to replace or renew it.
    world->PlaySeconds(OtherLessonHint::kSeconds + 0.5, 0.1f);
    EXPECT_FALSE(BannerShown()) << "it goes by itself";
}

// A scene that names only its targets (the practice scene) looks for no other page.
TEST_F(OtherLessonPageTest, TargetsNamedAgainWithoutNeighboursLookForNoOtherPage)
{
    OpenLesson();
    // The same folder is named again, this time with no neighbours, which leaves the lesson's own
    // targets as the only ones looked for.
    world->Tracker().UseTargets(world->Tracker().TargetFolder());
    ASSERT_TRUE(world->Camera()->ShowPage("Pirate/Family/2/5").IsOk());
    EXPECT_FALSE(BannerWithin(4));
    EXPECT_EQ(world->Tracker().TrackedNames(), Pages {});
}

struct LanguageCase
{
    LanguageType language;
    // Ends up in both the test's name and the screenshot's file name, so it must be unique and
    // made of letters, digits or underscores.
    const char* name;
};

class OtherLessonPageShotTest : public OtherLessonPageTest, public ::testing::WithParamInterface<LanguageCase>
{};

TEST_P(OtherLessonPageShotTest, TheBannerSpeaksTheChildsLanguage)
{
    // Must come after SetUp, which resets the globals, and before the lesson opens, so that the
    // scene starts in this language.
    GB::G_Lang = GetParam().language;
    OpenLesson();
    ASSERT_TRUE(world->Camera()->ShowPage("Pirate/Family/3/7").IsOk());
    ASSERT_TRUE(BannerWithin(3));
    std::string expected = InterfaceTexts::Lookup(GetParam().language, "lesson_other_page");
    // Lesson index 3 is shown as 4. The number is joined on directly, so any space before it has
    // to come from the "lesson" text of that language.
    const std::string name = InterfaceTexts::Lookup(GetParam().language, "Pirate Family") + " - " +
                             InterfaceTexts::Lookup(GetParam().language, "lesson") + "4";
    // 8 is the length of "{lesson}". A text without that placeholder makes replace throw, which
    // fails the test.
    expected.replace(expected.find("{lesson}"), 8, name);
    EXPECT_EQ(BannerText(), expected);
    EXPECT_NE(BannerText().find(name), std::string::npos);
    auto shot = engine::testing::Screenshot::Attach(Runtime(), 1280, 720).Value();
    // The screenshot was attached only now, so one more frame has to be drawn before there is a
    // picture to save.
    world->Play(1);
    ASSERT_TRUE(shot->SavePng(engine::testing::Screenshot::OutputPath(
                                  SG_BUILD_DIR, std::string("ar-other-lesson-") + GetParam().name))
                    .IsOk());
}

INSTANTIATE_TEST_SUITE_P(Languages, OtherLessonPageShotTest,
                         ::testing::Values(LanguageCase { LanguageType::English, "english" },
                                           LanguageCase { LanguageType::Espanol, "espanol" },
                                           LanguageCase { LanguageType::French, "french" }),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
