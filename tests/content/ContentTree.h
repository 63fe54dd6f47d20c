#pragma once

#include "platform/media/ResourceStore.h"
#include "platform/runtime/Component.h"
#include "platform/testing/ContentFixtures.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestWorld.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>

namespace content_test {

// A small content tree of real files: page audio of `seconds` at 8 kHz and 8x4 page pictures.
class ContentTree
{
public:
    const std::filesystem::path& Path() const { return m_folder.Path(); }

    void Sound(const std::string& resource, float seconds = 0.25f)
    {
        engine::testing::SineSpec sine;
        sine.seconds = seconds;
        sine.sampleRateHz = 8000;
        ASSERT_TRUE(engine::testing::WriteSineAudio(m_folder / (resource + ".wav"),
                                                    engine::testing::AudioFileFormat::Wav, sine)
                        .IsOk());
    }
    void Picture(const std::string& resource)
    {
        ASSERT_TRUE(engine::testing::WriteRgbaPng(m_folder / (resource + ".png"), 8, 4,
                                                  engine::testing::PageTextPixels(8, 4))
                        .IsOk());
    }
    void Text(const std::string& resource, std::string_view text)
    {
        ASSERT_TRUE(engine::testing::WriteBytes(m_folder / (resource + ".json"), text).IsOk());
    }
    // The success and fail sounds of one language folder, with lengths that tell folders apart.
    void Commons(const std::string& language, float successSeconds = 0.5f, float failSeconds = 0.75f)
    {
        Sound("Learning/" + language + "/Commons/success", successSeconds);
        Sound("Learning/" + language + "/Commons/fail", failSeconds);
    }
    // Page audio and pictures of one exercise folder; the pages named in the sets, 1 to 12.
    void Exercise(const std::string& folder, const std::set<int>& audioPages,
                  const std::set<int>& picturePages)
    {
        for (int page : audioPages)
        {
            Sound(folder + "/Audio/" + Page(page));
        }
        for (int page : picturePages)
        {
            Picture(folder + "/Image/" + Page(page));
        }
    }
    void Exercise(const std::string& folder) { Exercise(folder, AllPages(), AllPages()); }

    static std::string Page(int page)
    {
        std::string name = std::to_string(page);
        return name.size() < 2 ? "0" + name : name;
    }
    static std::set<int> Pages(int first, int last)
    {
        std::set<int> pages;
        for (int page = first; page <= last; ++page)
        {
            pages.insert(page);
        }
        return pages;
    }
    static std::set<int> AllPages() { return Pages(1, 12); }

private:
    engine::testing::TempFolder m_folder { "content" };
};

// Starts routines for the test: the loader's routines belong to the scene object that runs them.
class Runner : public engine::Component
{};

// A world on a content tree with one scene holding a Runner.
struct WorldOnTree
{
    explicit WorldOnTree(const ContentTree& tree)
        : world(engine::testing::TestWorldOptions { .contentPath = tree.Path().string() })
    {
        world.Scenes().Register("Menu", [this](engine::Scene& scene) {
            runner = &scene.CreateObject("runner").AddComponent<Runner>();
        });
        world.Load("Menu");
    }
    engine::ResourceStore& Store() { return *world.GetRuntime().GetFacility<engine::ResourceStore>(); }
    // Plays frames until the routine has ended, letting every asynchronous load finish before each
    // frame so that the frame count does not depend on the machine's speed; returns the frames.
    int RunToEnd(engine::Routine<> routine, int maxFrames = 400)
    {
        engine::RoutineId id = runner->StartRoutine(std::move(routine));
        int frames = 0;
        while (runner->IsRoutineRunning(id) && frames < maxFrames)
        {
            Store().WaitForWorkersForTesting();
            world.Play(1);
            ++frames;
        }
        EXPECT_FALSE(runner->IsRoutineRunning(id))
            << "the routine did not end within " << maxFrames << " frames";
        return frames;
    }

    engine::testing::TestWorld world;
    Runner* runner { nullptr };
};

} // namespace content_test
