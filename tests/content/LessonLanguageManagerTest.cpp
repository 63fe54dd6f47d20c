#include "content/LessonLanguageManager.h"

#include "ContentTree.h"
#include "core/GB.h"
#include "platform/storage/PreferenceStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace {

using content_test::ContentTree;
using content_test::WorldOnTree;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr const char* kCrew2 = "Learning/English/Pirate/Crew/2";

LessonLanguageManager& Loader()
{
    return LessonLanguageManager::INSTANCE();
}

// An empty clip becomes "-", so the result has one name for each entry and shows where a gap sits.
std::vector<std::string> AudioNames(const std::vector<std::shared_ptr<engine::AudioClip>>& clips)
{
    std::vector<std::string> names;
    for (const auto& clip : clips)
    {
        names.push_back(clip ? clip->name : "-");
    }
    return names;
}

std::vector<std::string> PictureNames(const std::vector<engine::Sprite>& sprites)
{
    std::vector<std::string> names;
    for (const auto& sprite : sprites)
    {
        // The texture is read without a check because a missing picture adds no sprite to the
        // list.
        names.push_back(sprite.texture->name);
    }
    return names;
}

// A std::set iterates in ascending order, so the names come out in page order whatever order the
// numbers were given in.
std::vector<std::string> Names(const std::set<int>& pages)
{
    std::vector<std::string> names;
    for (int page : pages)
    {
        names.push_back(ContentTree::Page(page));
    }
    return names;
}

// The world is optional so that a test can fill the tree before opening it. The tree is declared
// first and therefore outlives the world that was built on it.
struct LoaderTest : ::testing::Test
{
    ContentTree tree;
    std::optional<WorldOnTree> world;

    void SetUp() override { GB::ResetForNewRun(); }
    void TearDown() override
    {
        world.reset();
        GB::ResetForNewRun();
    }
    void Start() { world.emplace(tree); }
    engine::testing::TestWorld& World() { return world->world; }
};

// --- Creation ------------------------------------------------------------------------------------

struct StoredLanguage
{
    // Empty means the key is never written, which differs from a stored zero.
    std::optional<int> stored;
    LanguageCode expected;
};

void PrintTo(const StoredLanguage& c, std::ostream* out)
{
    *out << "stored " << (c.stored ? std::to_string(*c.stored) : std::string("nothing")) << " -> "
         << static_cast<int>(c.expected);
}

// LoaderTest already derives from ::testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class LearningLanguageTest : public LoaderTest, public ::testing::WithParamInterface<StoredLanguage>
{};

TEST_P(LearningLanguageTest, TheLearningLanguageComesFromTheStoreAndIsSpanishWithoutAKey)
{
    Start();
    if (GetParam().stored)
    {
        // The key is written after the world opens, since the store belongs to it, and before the
        // first Loader() call, since the loader takes its language at creation.
        ASSERT_TRUE(GB::Prefs().SetInt("LearningLanguage", *GetParam().stored).IsOk());
    }
    EXPECT_EQ(Loader().ActualLanguage(), GetParam().expected);
    EXPECT_FALSE(Loader().IsLoaded);
    EXPECT_FALSE(Loader().IsNextLoaded);
    EXPECT_TRUE(Loader().AudioLesson().empty());
    EXPECT_FALSE(Loader().SuccessSound()) << "the answer sounds wait for a load";
}

INSTANTIATE_TEST_SUITE_P(Keys, LearningLanguageTest,
                         ::testing::Values(StoredLanguage { std::nullopt, LanguageCode::Spanish },
                                           StoredLanguage { 10, LanguageCode::English },
                                           StoredLanguage { 14, LanguageCode::French },
                                           StoredLanguage { 34, LanguageCode::Spanish }));

TEST_F(LoaderTest, TheShortcutTableIsReadOnceAtCreation)
{
    tree.Text("Learning/lessonsShortcutPath", R"({
        "Animals": {"Actions": [], "Emotions": [], "PirateAnimals": [{"Lesson": "1", "Page": "04"}]},
        "Pirate": {"Family": [], "Crew": [{"Lesson": "0", "Page": "07"}, {"Lesson": "3", "Page": "12"}],
                   "Jobs": [], "Environment": []},
        "Kingdom": {"Family": [], "Staff": [], "Jobs": [], "Music": []}})");
    Start();
    const std::vector<dataLine>* crew = Loader().LastLessonDatas().ListFor("Pirate", "Crew");
    ASSERT_NE(crew, nullptr);
    // Fatal, because the next lines index the second element.
    ASSERT_EQ(crew->size(), 2u);
    EXPECT_EQ((*crew)[1].Lesson, "3");
    EXPECT_EQ((*crew)[1].Page, "12");
    // The table spells this key "PirateAnimals", while the lookup uses the lesson name with a
    // space.
    EXPECT_EQ(Loader().LastLessonDatas().ListFor("Animals", "Pirate Animals")->at(0).Page, "04");
    for (const auto& line : World().Log().Lines())
    {
        EXPECT_NE(line.severity, engine::Severity::Error) << line.text;
    }
}

TEST_F(LoaderTest, AMissingOrUnreadableTableIsAnErrorAndTheLoaderStillComesUp)
{
    Start();
    // The loader is asked for before the log is checked, because the table is read, and the error
    // logged, when the loader is created.
    EXPECT_EQ(Loader().ActualLanguage(), LanguageCode::Spanish);
    EXPECT_TRUE(World().Log().Contains(
        engine::Severity::Error,
        "The final-exercise table Learning/lessonsShortcutPath is missing; final exercises load no pages"));
    // A known pair still gives a list after a failed read, only an empty one, so the dereference
    // holds. A null pointer is the answer for an unknown pair.
    EXPECT_TRUE(Loader().LastLessonDatas().ListFor("Pirate", "Crew")->empty());

    // The old world is closed before the tree changes, so that the next Start leads to a new
    // loader that reads the new text.
    world.reset();
    tree.Text("Learning/lessonsShortcutPath", R"({"Animals": {"Actions": []}})");
    Start();
    EXPECT_EQ(Loader().ActualLanguage(), LanguageCode::Spanish);
    EXPECT_TRUE(World().Log().Contains(
        engine::Severity::Error, "The final-exercise table Learning/lessonsShortcutPath could not be read "
                                 "(missing member \"Animals.Emotions\"); final exercises load no pages"));
    EXPECT_TRUE(Loader().LastLessonDatas().ListFor("Animals", "Actions")->empty());

    // A number beyond a double once escaped the reader as the library's own exception, out of
    // the loader's creation.
    world.reset();
    // Counting from one, byte 37 of this text is the "1" of 1e400, so the position in the message
    // marks where the number begins.
    tree.Text("Learning/lessonsShortcutPath",
              R"({"Animals": {"Actions": [{"Lesson": 1e400, "Page": "01"}]}})");
    Start();
    EXPECT_EQ(Loader().ActualLanguage(), LanguageCode::Spanish);
    EXPECT_TRUE(World().Log().Contains(
        engine::Severity::Error, "The final-exercise table Learning/lessonsShortcutPath could not be read "
                                 "(not a JSON document (number out of range at byte 37)); final exercises "
                                 "load no pages"));
    EXPECT_TRUE(Loader().LastLessonDatas().ListFor("Animals", "Actions")->empty());
}

// --- The classic loader ----------------------------------------------------------------------------

TEST_F(LoaderTest, TheClassicLoaderWaitsAFrameThenLoadsTwelvePagesInOneFrameWithItsLogLines)
{
    tree.Exercise(kCrew2);
    Start();
    GB::G_Lang = LanguageType::English;
    // Started inside a frame, as a button's click handler starts it.
    engine::RoutineId id;
    // With a delay of zero the lambda runs during the first Play(1), and id is set only then. That
    // frame takes the routine to its first wait, and the second Play(1) carries it to the end.
    world->runner->Invoke(
        [&] { id = world->runner->StartRoutine(Loader().LoadExercices("Pirate", "Crew", 2)); }, 0);
    World().Play(1);
    EXPECT_TRUE(world->runner->IsRoutineRunning(id));
    EXPECT_TRUE(Loader().AudioLesson().empty()) << "it waits one frame first";
    World().Play(1);
    EXPECT_FALSE(world->runner->IsRoutineRunning(id)) << "all 24 files in the next frame";
    EXPECT_THAT(AudioNames(Loader().AudioLesson()), ElementsAreArray(Names(ContentTree::AllPages())));
    EXPECT_THAT(PictureNames(Loader().TextLesson()), ElementsAreArray(Names(ContentTree::AllPages())));
    const engine::Sprite& first = Loader().TextLesson()[0];
    EXPECT_EQ(first.x, 0);
    EXPECT_EQ(first.y, 0);
    EXPECT_EQ(first.RegionWidth(), 8);
    EXPECT_EQ(first.RegionHeight(), 4);

    // The load logs its heading, the folder, one line for each page and the number of clips: 2 +
    // 12 + 1 = 15 lines.
    std::vector<std::string> expected { "----LoadExercices------", kCrew2 };
    for (const std::string& page : Names(ContentTree::AllPages()))
    {
        expected.push_back(page);
    }
    expected.push_back("12");
    std::vector<std::string> texts = World().Log().Texts();
    // Lines logged earlier, such as the error about the missing table, are skipped by starting at
    // the heading. The comparison then runs to the end of the log, so one extra line fails it.
    // Without a heading the range is empty and fails too.
    auto start = std::find(texts.begin(), texts.end(), "----LoadExercices------");
    EXPECT_THAT(std::vector<std::string>(start, texts.end()), ElementsAreArray(expected));
}

struct MissingFiles
{
    const char* name;
    // These two sets hold the pages that are written to the tree, not the ones left out. The two
    // entry lists below hold the names expected after loading.
    std::set<int> audio;
    std::set<int> pictures;
    std::vector<std::string> audioEntries;
    std::vector<std::string> pictureEntries;
};

void PrintTo(const MissingFiles& c, std::ostream* out)
{
    *out << c.name;
}

class MissingFilesTest : public LoaderTest, public ::testing::WithParamInterface<MissingFiles>
{};

TEST_P(MissingFilesTest, AMissingAudioIsAnEmptyEntryAndAMissingPictureNoEntry)
{
    tree.Exercise(kCrew2, GetParam().audio, GetParam().pictures);
    Start();
    world->RunToEnd(Loader().LoadExercices("Pirate", "Crew", 2));
    EXPECT_THAT(AudioNames(Loader().AudioLesson()), ElementsAreArray(GetParam().audioEntries));
    EXPECT_THAT(PictureNames(Loader().TextLesson()), ElementsAreArray(GetParam().pictureEntries));
    // The logged number counts entries, not files found: it is 12 in all three cases, even where
    // each clip is empty.
    EXPECT_TRUE(World().Log().Contains(std::to_string(GetParam().audioEntries.size())));
}

// The gap case shows that the two lists can fall out of step. With page 5 absent, audio index 4 is
// an empty entry while picture index 4 already holds "06", so one index no longer means the same
// page in both.
INSTANTIATE_TEST_SUITE_P(
    Trees, MissingFilesTest,
    ::testing::Values(MissingFiles { "PagesOneToTen",
                                     ContentTree::Pages(1, 10),
                                     ContentTree::Pages(1, 10),
                                     { "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "-", "-" },
                                     { "01", "02", "03", "04", "05", "06", "07", "08", "09", "10" } },
                      MissingFiles {
                          "GapAtPageFive",
                          { 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12 },
                          { 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12 },
                          { "01", "02", "03", "04", "-", "06", "07", "08", "09", "10", "11", "12" },
                          { "01", "02", "03", "04", "06", "07", "08", "09", "10", "11", "12" } },
                      MissingFiles { "NoFolder", {}, {}, std::vector<std::string>(12, "-"), {} }),
    [](const ::testing::TestParamInfo<MissingFiles>& info) { return std::string(info.param.name); });

TEST_F(LoaderTest, TwoClassicLoadsWithoutUnloadAllAppendAndUnloadAllEmptiesOnlyTheCurrentLists)
{
    tree.Exercise(kCrew2);
    tree.Exercise("Learning/English/Pirate/Crew/3", ContentTree::Pages(1, 12), ContentTree::Pages(1, 6));
    tree.Commons("English");
    Start();
    Loader().LoadCommonAudios();
    // The flag true sends the clip to the next list. It is there to show below that UnloadAll
    // leaves that list alone.
    Loader().LoadAudioFileToList(true, std::string(kCrew2) + "/Audio/01");
    world->RunToEnd(Loader().LoadExercices("Pirate", "Crew", 2));
    world->RunToEnd(Loader().LoadExercices("Pirate", "Crew", 3));
    // The second load adds to the first: 12 + 12 clips, and 12 + 6 pictures because exercise 3 has
    // only six of them. The log line checked after this gives the total of the list, 24, not the
    // 12 of the last load.
    EXPECT_EQ(Loader().AudioLesson().size(), 24u);
    EXPECT_EQ(Loader().TextLesson().size(), 18u);
    EXPECT_TRUE(World().Log().Contains("24"));

    Loader().UnloadAll();
    EXPECT_TRUE(Loader().AudioLesson().empty());
    EXPECT_TRUE(Loader().TextLesson().empty());
    EXPECT_EQ(Loader().NextAudioLesson().size(), 1u) << "the next lists are untouched";
    EXPECT_TRUE(Loader().SuccessSound() && Loader().FailSound()) << "the answer sounds are untouched";
}

// --- Languages -----------------------------------------------------------------------------------

TEST_F(LoaderTest, AFrenchInterfaceReadsTheEnglishFoldersButLoadLanguageReadsTheFrenchCommons)
{
    tree.Exercise(kCrew2);
    // The four lengths differ, so the length of a loaded sound tells which language and which file
    // it came from.
    tree.Commons("English", 0.5f, 0.75f);
    tree.Commons("French", 0.25f, 1.0f);
    Start();
    GB::G_Lang = LanguageType::French;
    world->RunToEnd(Loader().LoadExercices("Pirate", "Crew", 2));
    EXPECT_TRUE(World().Log().Contains(kCrew2));
    EXPECT_EQ(Loader().AudioLesson().size(), 12u);
    EXPECT_EQ(Loader().TextLesson().size(), 12u);

    Loader().LoadCommonAudios();
    EXPECT_TRUE(World().Log().Contains("Learning/English/Commons/success"));
    EXPECT_TRUE(World().Log().Contains("Learning/English/Commons/fail"));
    EXPECT_FLOAT_EQ(Loader().SuccessSound()->LengthSeconds(), 0.5f);

    // Two languages are at work here. The argument is the learning language and is what gets
    // stored, while the folder of the answer sounds follows GB::G_Lang, which is still French.
    world->RunToEnd(Loader().loadLanguage(LanguageCode::Spanish));
    EXPECT_FLOAT_EQ(Loader().SuccessSound()->LengthSeconds(), 0.25f) << "Learning/French/Commons/success";
    EXPECT_FLOAT_EQ(Loader().FailSound()->LengthSeconds(), 1.0f) << "Learning/French/Commons/fail";
    EXPECT_EQ(Loader().ActualLanguage(), LanguageCode::Spanish);
    // The fallback of 0 cannot be mistaken for the stored code, so a key that was never written
    // fails here.
    EXPECT_EQ(GB::Prefs().GetInt("LearningLanguage", 0), 34);
    EXPECT_TRUE(Loader().AudioLesson().empty()) << "loadLanguage ends with UnloadAll";
    EXPECT_TRUE(Loader().TextLesson().empty());
}

TEST_F(LoaderTest, LoadLanguageWaitsForEachSoundAndLeavesAMissingOneEmpty)
{
    // Only the success sound exists. The routine must still get past the absent fail sound, or the
    // language checked at the end would not be set.
    tree.Sound("Learning/Espanol/Commons/success", 0.5f);
    Start();
    GB::G_Lang = LanguageType::Espanol;
    int frames = world->RunToEnd(Loader().loadLanguage(LanguageCode::English));
    EXPECT_GE(frames, 2) << "one file at a time, each done in a later frame";
    ASSERT_TRUE(Loader().SuccessSound());
    EXPECT_EQ(Loader().SuccessSound()->name, "success");
    EXPECT_FALSE(Loader().FailSound());
    EXPECT_EQ(Loader().ActualLanguage(), LanguageCode::English);
}

TEST_F(LoaderTest, GetLessonLoadsTheCommonsOnlyWhenOneIsMissing)
{
    tree.Exercise(kCrew2);
    tree.Commons("English");
    Start();
    world->RunToEnd(Loader().LoadExercices("Pirate", "Crew", 2));
    // No answer sound has been loaded at this point, so this call has to fetch them, and it
    // empties the page lists as well.
    world->RunToEnd(Loader().GetLesson(true));
    EXPECT_TRUE(Loader().AudioLesson().empty());
    EXPECT_TRUE(World().Log().Contains("Learning/English/Commons/success")) << "one was missing";
    // The pointer is kept to show later that the second call left the same clip in place and did
    // not load it again.
    auto success = Loader().SuccessSound();
    ASSERT_TRUE(success && Loader().FailSound());

    world->RunToEnd(Loader().LoadExercices("Pirate", "Crew", 2));
    // Clearing the log here means that a line found below can only come from the second GetLesson.
    World().Log().Clear();
    // StartRoutine runs a routine up to its first wait straight away. This one has nothing to wait
    // for, so it is over before a frame is played.
    engine::RoutineId id = world->runner->StartRoutine(Loader().GetLesson(false));
    EXPECT_FALSE(world->runner->IsRoutineRunning(id)) << "with both present it ends at once";
    EXPECT_TRUE(Loader().AudioLesson().empty());
    EXPECT_TRUE(Loader().TextLesson().empty());
    EXPECT_TRUE(World().Log().Lines().empty()) << "and loads nothing";
    EXPECT_EQ(Loader().SuccessSound(), success);
}

// --- The final exercise --------------------------------------------------------------------------

TEST_F(LoaderTest, AFinalExerciseLoadsTheListedPagesInListOrderOneFileInFlight)
{
    const std::string lesson = "Learning/Spanish/Kingdom/Music";
    tree.Exercise(lesson + "/0", { 7 }, { 7 });
    tree.Exercise(lesson + "/3", { 2, 12 }, { 12 });
    Start();
    // The order is deliberately unsorted. Page 12 of exercise 3 and page 07 of exercise 0 have
    // both files, page 02 has audio only, and exercise 9 has no folder. That gives four audio
    // entries with the last one empty, but only two pictures.
    std::vector<dataLine> list { { "3", "12" }, { "0", "07" }, { "3", "02" }, { "9", "01" } };
    world->RunToEnd(Loader().LoadFinalExercice(lesson, list));
    EXPECT_THAT(AudioNames(Loader().AudioLesson()), ElementsAre("12", "07", "02", "-"));
    EXPECT_THAT(PictureNames(Loader().TextLesson()), ElementsAre("12", "07"));
    // The loader logs one marker before it waits for an audio file and the other after it. Four
    // listed pages give eight markers, and two loads in flight together would put two of the first
    // kind side by side.
    std::vector<std::string> steps;
    for (const std::string& text : World().Log().Texts())
    {
        if (text == "1111111111" || text == "222222222")
        {
            steps.push_back(text);
        }
    }
    EXPECT_EQ(steps.size(), 8u);
    // Testing i + 1 keeps the pair inside the vector when the count is odd or zero, as the size
    // check above does not stop the test.
    for (std::size_t i = 0; i + 1 < steps.size(); i += 2)
    {
        EXPECT_EQ(steps[i], "1111111111");
        EXPECT_EQ(steps[i + 1], "222222222") << "each audio file ends before the next one starts";
    }
}

TEST_F(LoaderTest, AnAsynchronousStepWaitsForItsRequestAndTargetsTheListItIsGiven)
{
    tree.Sound("a/01");
    tree.Picture("a/01");
    Start();
    // The requests are made here, outside the loader. The routines receive them and only wait for
    // the result before adding it, which is why both are still running right after their start.
    auto audio = world->Store().LoadAudioClipAsync("a/01");
    auto picture = world->Store().LoadTextureAsync("a/01");
    engine::RoutineId audioStep = world->runner->StartRoutine(Loader().LoadAudioFileToList(true, audio));
    engine::RoutineId pictureStep = world->runner->StartRoutine(Loader().LoadImageFileToList(true, picture));
    EXPECT_TRUE(world->runner->IsRoutineRunning(audioStep));
    EXPECT_TRUE(world->runner->IsRoutineRunning(pictureStep));
    // Once the workers are done, the two frames played next are enough for both routines to notice
    // it and finish.
    world->Store().WaitForWorkersForTesting();
    World().Play(2);
    EXPECT_FALSE(world->runner->IsRoutineRunning(audioStep));
    EXPECT_FALSE(world->runner->IsRoutineRunning(pictureStep));
    EXPECT_THAT(AudioNames(Loader().NextAudioLesson()), ElementsAre("01"));
    EXPECT_THAT(PictureNames(Loader().NextTextLesson()), ElementsAre("01"));
    EXPECT_TRUE(Loader().AudioLesson().empty());
}

// --- Switching to the preloaded exercise ----------------------------------------------------------

TEST_F(LoaderTest, ASwitchWithoutAPreloadLogsTheErrorAndLeavesFreshEmptyNextLists)
{
    tree.Exercise(kCrew2);
    Start();
    world->RunToEnd(Loader().LoadExercices("Pirate", "Crew", 2));
    // Two files go into the next lists but IsNextLoaded stays false, so the switch has to treat
    // the preload as unfinished.
    Loader().LoadAudioFileToList(true, std::string(kCrew2) + "/Audio/03");
    Loader().LoadImageFileToList(true, std::string(kCrew2) + "/Image/03");
    // Holding this clip keeps its address in use. A clip decoded later cannot land on the same
    // address, so the unequal pointers at the end do prove a new decode.
    auto page1 = Loader().AudioLesson()[0];
    const auto* nextList = &Loader().NextAudioLesson();

    Loader().SwitchToNextLesson();
    EXPECT_TRUE(World().Log().Contains(engine::Severity::Error, "CAN'T LOAD NEW LESSON TEXT AND AUDIO"));
    EXPECT_FALSE(Loader().IsLoaded);
    EXPECT_FALSE(Loader().IsNextLoaded);
    EXPECT_TRUE(Loader().NextAudioLesson().empty()) << "the unfinished preload is dropped";
    EXPECT_TRUE(Loader().NextTextLesson().empty());
    EXPECT_EQ(&Loader().NextAudioLesson(), nextList) << "same member, new empty contents";
    EXPECT_EQ(Loader().AudioLesson().size(), 12u) << "the current lists keep what they held";
    EXPECT_NE(world->Store().LoadAudioClip(std::string(kCrew2) + "/Audio/01"), page1)
        << "their assets were released: the store decodes the file anew";
}

TEST_F(LoaderTest, ASwitchAfterACompletePreloadMakesTheNextExerciseCurrent)
{
    tree.Exercise(kCrew2);
    tree.Exercise("Learning/English/Pirate/Crew/3", ContentTree::AllPages(), ContentTree::Pages(1, 11));
    Start();
    world->RunToEnd(Loader().LoadExercices("Pirate", "Crew", 2));
    for (const std::string& page : Names(ContentTree::AllPages()))
    {
        // The preload is done by hand with the calls that load one file at once. Picture 12 is
        // absent from the tree, so the next lists end with 12 clips and 11 pictures, and the
        // switch must accept that.
        Loader().LoadAudioFileToList(true, "Learning/English/Pirate/Crew/3/Audio/" + page);
        Loader().LoadImageFileToList(true, "Learning/English/Pirate/Crew/3/Image/" + page);
    }
    // Copied before the switch, because the next list is empty afterwards.
    auto next1 = Loader().NextAudioLesson()[0];
    // The single-file calls do not raise this flag. Without it the switch would take the error
    // path of the test above, however many pages were loaded.
    Loader().IsNextLoaded = true;

    Loader().SwitchToNextLesson();
    EXPECT_TRUE(Loader().IsLoaded);
    EXPECT_FALSE(Loader().IsNextLoaded);
    EXPECT_FALSE(World().Log().Contains("CAN'T LOAD NEW LESSON TEXT AND AUDIO"));
    ASSERT_EQ(Loader().AudioLesson().size(), 12u);
    // The same pointer shows that the clip was handed over and not loaded a second time.
    EXPECT_EQ(Loader().AudioLesson()[0], next1);
    EXPECT_EQ(Loader().TextLesson().size(), 11u);
    EXPECT_TRUE(Loader().NextAudioLesson().empty());
    EXPECT_TRUE(Loader().NextTextLesson().empty());
    EXPECT_EQ(world->Store().LoadAudioClip("Learning/English/Pirate/Crew/3/Audio/01"), next1)
        << "the new current assets are still kept by the store";
}

} // namespace
