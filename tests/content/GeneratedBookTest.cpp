#include "ContentTree.h"
#include "content/LessonLanguageManager.h"
#include "core/GB.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The sample book that scripts/generate-content.sh lays into the build before the tests run.
const std::filesystem::path kBook = std::filesystem::path(SG_BUILD_DIR) / "content/resources";

struct GeneratedBookTest : ::testing::Test
{
    std::optional<engine::testing::TestWorld> world;
    content_test::Runner* runner { nullptr };

    void SetUp() override
    {
        GB::ResetForNewRun();
        ASSERT_TRUE(std::filesystem::is_directory(kBook / "Learning"))
            << kBook << " holds no book: run scripts/generate-content.sh " << SG_BUILD_DIR;
        world.emplace(engine::testing::TestWorldOptions { .contentPath = kBook.string() });
        world->Scenes().Register("Menu", [this](engine::Scene& scene) {
            runner = &scene.CreateObject("runner").AddComponent<content_test::Runner>();
        });
        world->Load("Menu");
    }
    void TearDown() override
    {
        world.reset();
        GB::ResetForNewRun();
    }
    void Run(engine::Routine<> routine)
    {
        engine::RoutineId id = runner->StartRoutine(std::move(routine));
        auto* store = world->GetRuntime().GetFacility<engine::ResourceStore>();
        for (int frame = 0; frame < 200 && runner->IsRoutineRunning(id); ++frame)
        {
            store->WaitForWorkersForTesting();
            world->Play(1);
        }
        ASSERT_FALSE(runner->IsRoutineRunning(id));
    }
    static void ExpectAudible(const std::vector<std::shared_ptr<engine::AudioClip>>& clips)
    {
        for (std::size_t i = 0; i < clips.size(); ++i)
        {
            ASSERT_TRUE(clips[i]) << "page " << i + 1;
            EXPECT_GT(clips[i]->LengthSeconds(), 0.2f) << "page " << i + 1;
        }
    }
};

TEST_F(GeneratedBookTest, AGeneratedExerciseLoadsTwelveSpokenPagesAndTheirPictures)
{
    for (LanguageType language : { LanguageType::English, LanguageType::Espanol, LanguageType::French })
    {
        GB::G_Lang = language;
        LessonLanguageManager& loader = LessonLanguageManager::INSTANCE();
        // Loads append to the lists of the one shared loader. Without this call the second
        // language would find 24 clips, not 12.
        loader.UnloadAll();
        Run(loader.LoadExercices("Pirate", "Crew", 2));
        ASSERT_EQ(loader.AudioLesson().size(), 12u) << NameOf(language);
        ExpectAudible(loader.AudioLesson());
        EXPECT_EQ(loader.TextLesson().size(), 12u) << NameOf(language);
        loader.LoadCommonAudios();
        ASSERT_TRUE(loader.SuccessSound() && loader.FailSound()) << NameOf(language);
    }
    // The log is not cleared between languages, so this single pass covers all three rounds.
    for (const auto& line : world->Log().Lines())
    {
        EXPECT_NE(line.severity, engine::Severity::Error) << line.text;
    }
}

TEST_F(GeneratedBookTest, EveryFinalExerciseOfTheTableLoadsAllItsPagesInTheLearningLanguageFolders)
{
    LessonLanguageManager& loader = LessonLanguageManager::INSTANCE();
    struct Lesson
    {
        const char* theme;
        const char* lesson;
    };
    for (Lesson lesson : { Lesson { "Pirate", "Crew" }, Lesson { "Kingdom", "Music" },
                           Lesson { "Animals", "Pirate Animals" } })
    {
        const std::vector<dataLine>* list = loader.LastLessonDatas().ListFor(lesson.theme, lesson.lesson);
        ASSERT_NE(list, nullptr);
        // With an empty list the size checks below would pass although nothing was loaded.
        ASSERT_FALSE(list->empty()) << lesson.theme << " " << lesson.lesson;
        loader.UnloadAll();
        // The lesson text serves both as lookup name and as folder name, so "Pirate Animals" keeps
        // its space in the path.
        Run(loader.LoadFinalExercice(std::string("Learning/Spanish/") + lesson.theme + "/" + lesson.lesson,
                                     *list));
        EXPECT_EQ(loader.AudioLesson().size(), list->size());
        ExpectAudible(loader.AudioLesson());
        EXPECT_EQ(loader.TextLesson().size(), list->size());
    }
}

} // namespace
