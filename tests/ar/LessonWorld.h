#pragma once

// The world the AR lesson tests play in: the generated book, a 1280 x 720 screen, every AR
// lesson of the catalogue, a stand-in for the menu the lessons go back to, and a scene that loads
// an exercise's content as the menu does before it opens a lesson.
#include "../content/ContentTree.h"
#include "content/LessonLanguageManager.h"
#include "platform/media/ResourceStore.h"
#include "platform/testing/TestWorld.h"
#include "scenes/ARLessonScene.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace ar_test {

// The sample book that scripts/generate-content.sh lays into the build before the tests run.
inline const std::filesystem::path kBook = std::filesystem::path(SG_BUILD_DIR) / "content/resources";

struct LessonWorld
{
    std::optional<engine::testing::TestWorld> world;
    content_test::Runner* runner { nullptr };

    // Fails the test when the book was not generated.
    void Make()
    {
        ASSERT_TRUE(std::filesystem::is_directory(kBook / "Lessons"))
            << kBook << " holds no content: run scripts/generate-content.sh " << SG_BUILD_DIR;
        world.emplace(engine::testing::TestWorldOptions { .contentPath = kBook.string() });
        world->GetRuntime().GetScreen().SetSize(1280, 720);
        ARLessonScene::RegisterAll(world->Scenes());
        world->Scenes().Register("03-Main", [](engine::Scene& scene) { scene.CreateObject("Menu"); });
        world->Scenes().Register("Loader", [this](engine::Scene& scene) {
            runner = &scene.CreateObject("runner").AddComponent<content_test::Runner>();
        });
    }
    // What the menu does before it opens a lesson: the exercise's page audio and texts.
    void LoadExercise(const std::string& theme, const std::string& chapter, int exercise)
    {
        world->Load("Loader");
        engine::RoutineId id =
            runner->StartRoutine(LessonLanguageManager::INSTANCE().LoadExercices(theme, chapter, exercise));
        auto* store = world->GetRuntime().GetFacility<engine::ResourceStore>();
        for (int frame = 0; frame < 200 && runner->IsRoutineRunning(id); ++frame)
        {
            store->WaitForWorkersForTesting();
            world->Play(1);
        }
        ASSERT_FALSE(runner->IsRoutineRunning(id));
    }
};

} // namespace ar_test
