/*
 * Checks how a theme, lesson and exercise record are turned into the content folders that get
 * loaded. A test first writes its folders into the tree, then calls Start, then runs a
 * ProgressContent load to its end and looks at the lists in LessonLanguageManager. The exercise's
 * index in its lesson decides the folder or, for the last one, the shortcut table.
 */
#include "../content/ContentTree.h"
#include "content/LessonLanguageManager.h"
#include "core/GB.h"
#include "panel_menu/ProgressContent.h"
#include "platform/storage/PreferenceStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>

namespace {

using content_test::ContentTree;
using content_test::WorldOnTree;
using ::testing::ElementsAre;

// A null clip becomes "-", so a missing page shows up at its place in the comparison instead of
// crashing the test.
std::vector<std::string> AudioNames(const std::vector<std::shared_ptr<engine::AudioClip>>& clips)
{
    std::vector<std::string> names;
    for (const auto& clip : clips)
    {
        names.push_back(clip ? clip->name : "-");
    }
    return names;
}

// The panel menu's records: a base theme set's Pirate theme, read in Spanish.
struct ByRecordsTest : ::testing::Test
{
    ContentTree tree;
    // Built by Start and not with the fixture, so that a test can fill the tree beforehand.
    // Declared after the tree it refers to, it is also destroyed first.
    std::optional<WorldOnTree> world;
    std::shared_ptr<ThemeMap> themes = ThemeData::GetTripleBaseThemes();

    void SetUp() override
    {
        GB::ResetForNewRun();
        // Only Crew has shortcuts: page 07 from folder 0 and page 12 from folder 3.
        tree.Text("Learning/lessonsShortcutPath", R"({
            "Animals": {"Actions": [], "Emotions": [], "PirateAnimals": []},
            "Pirate": {"Family": [], "Crew": [{"Lesson": "0", "Page": "07"}, {"Lesson": "3", "Page": "12"}],
                       "Jobs": [], "Environment": []},
            "Kingdom": {"Family": [], "Staff": [], "Jobs": [], "Music": []}})");
    }
    void TearDown() override
    {
        // The world goes before the global state is reset, so nothing living in it meets the
        // cleared state.
        world.reset();
        GB::ResetForNewRun();
    }
    LessonLanguageManager& Start()
    {
        world.emplace(tree);
        // Stored before any load runs, which is why the tests expect paths under Learning/Spanish.
        EXPECT_TRUE(GB::Prefs().SetInt("LearningLanguage", static_cast<int>(LanguageCode::Spanish)));
        return LessonLanguageManager::INSTANCE();
    }
    std::shared_ptr<ThemeData> Pirate() const
    {
        for (const auto& [key, theme] : themes->Entries())
        {
            if (key == "Pirate")
            {
                return theme;
            }
        }
        return nullptr;
    }
    // Relies on Crew being the second lesson of Pirate, and on Pirate being found.
    std::shared_ptr<Lesson> Crew() const { return Pirate()->Lessons()[1]; }
};

TEST_F(ByRecordsTest, AnExerciseLoadsTheNumberedFolderOfTheLearningLanguage)
{
    tree.Exercise("Learning/Spanish/Pirate/Crew/2", ContentTree::Pages(1, 12), ContentTree::Pages(1, 10));
    // The interface language's folder must not be read.
    tree.Exercise("Learning/English/Pirate/Crew/2", ContentTree::Pages(1, 3), {});
    LessonLanguageManager& loader = Start();
    world->RunToEnd(ProgressContent::LoadExercices(Pirate(), Crew(), Crew()->Exercices()[2]));
    // Twelve clips against ten texts shows that the lists are filled independently; the English
    // folder would have given three clips.
    ASSERT_EQ(loader.AudioLesson().size(), 12u);
    EXPECT_EQ(loader.AudioLesson()[11]->name, "12");
    EXPECT_EQ(loader.TextLesson().size(), 10u);
    EXPECT_TRUE(loader.NextAudioLesson().empty());
}

TEST_F(ByRecordsTest, TheLastExerciseLoadsTheShortcutPagesAndNoNumberedFolder)
{
    tree.Exercise("Learning/Spanish/Pirate/Crew/0", { 7 }, { 7 });
    tree.Exercise("Learning/Spanish/Pirate/Crew/3", { 12 }, { 12 });
    // Folder 4 matches the exercise's index, yet the clips must come from the shortcuts in table
    // order.
    tree.Exercise("Learning/Spanish/Pirate/Crew/4");
    LessonLanguageManager& loader = Start();
    world->RunToEnd(ProgressContent::LoadExercices(Pirate(), Crew(), Crew()->Exercices()[4]));
    EXPECT_THAT(AudioNames(loader.AudioLesson()), ElementsAre("07", "12"));
    EXPECT_EQ(loader.TextLesson().size(), 2u);
}

TEST_F(ByRecordsTest, ThePreloadReadsTheNextNumberedFolderEvenBeforeTheLastExercise)
{
    tree.Exercise("Learning/Spanish/Pirate/Crew/4", ContentTree::Pages(1, 12), ContentTree::Pages(1, 12));
    LessonLanguageManager& loader = Start();
    // From index 3 the preload goes to folder 4, although loading exercise 4 directly would take
    // the shortcut pages.
    world->RunToEnd(ProgressContent::LoadNextExercices(Pirate(), Crew(), Crew()->Exercices()[3]));
    EXPECT_TRUE(loader.AudioLesson().empty());
    ASSERT_EQ(loader.NextAudioLesson().size(), 12u);
    EXPECT_EQ(loader.NextTextLesson().size(), 12u);
    EXPECT_TRUE(loader.IsNextLoaded);
    // Until this call the preloaded lesson stays apart and the current lists are empty.
    loader.SwitchToNextLesson();
    EXPECT_EQ(loader.AudioLesson().size(), 12u);
}

TEST_F(ByRecordsTest, AnExerciseOfAnotherLessonLoadsNothing)
{
    LessonLanguageManager& loader = Start();
    // Belongs to no lesson, so it has no index to build a folder from; the load ends with an error
    // in the log.
    auto stranger = std::make_shared<Exercice>();
    world->RunToEnd(ProgressContent::LoadExercices(Pirate(), Crew(), stranger));
    EXPECT_TRUE(loader.AudioLesson().empty());
    EXPECT_TRUE(world->world.Log().Contains(engine::Severity::Error,
                                            "LoadExercices: the exercise is not one of Pirate/Crew"));
}

} // namespace
