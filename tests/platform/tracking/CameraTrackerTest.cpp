#include "platform/tracking/CameraTracker.h"

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestWorld.h"
#include "platform/tracking/ImageTarget.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::ImageTarget;
using engine::testing::TestWorld;

const std::filesystem::path kBook = std::filesystem::path(SG_BUILD_DIR) / "content/resources/Book";

// Notes the frame number of each event its target hears, and of each update, in one journal.
class Journal : public engine::Component
{
public:
    Journal(std::vector<std::string>& lines, const int& frame) : m_lines(lines), m_frame(frame) {}

protected:
    void Awake() override
    {
        auto* target = GetComponent<ImageTarget>();
        std::string name = target->name();
        m_links.push_back(target->OnTargetFound().Add(
            [this, name] { m_lines.push_back("frame " + std::to_string(m_frame) + ": found " + name); }));
        m_links.push_back(target->OnTargetLost().Add(
            [this, name] { m_lines.push_back("frame " + std::to_string(m_frame) + ": lost " + name); }));
    }

private:
    std::vector<std::string>& m_lines;
    const int& m_frame;
    std::vector<engine::Subscription> m_links;
};

// Frames drawn by the virtual camera, for a scripted camera to hand out one per read.
class Frames
{
public:
    Frames() : m_camera(kBook) {}
    // `count` frames of these pages (none: the bare table).
    Frames& Add(int count, std::vector<std::string> pages, engine::VirtualView view = { .tiltDegrees = 15 })
    {
        if (pages.empty())
        {
            m_camera.ShowNothing();
        }
        else
        {
            EXPECT_TRUE(m_camera.ShowPages(pages, view));
        }
        for (int i = 0; i < count; ++i)
        {
            m_frames.push_back(std::make_shared<engine::Texture>(m_camera.Render(0)));
        }
        return *this;
    }
    std::vector<std::shared_ptr<const engine::Texture>> Take() { return std::move(m_frames); }

private:
    engine::VirtualCamera m_camera;
    std::vector<std::shared_ptr<const engine::Texture>> m_frames;
};

class CameraTrackerTest : public ::testing::Test
{
protected:
    void SetUpScene(std::shared_ptr<engine::CameraSource> camera,
                    std::shared_ptr<engine::CameraSource> fallback = {})
    {
        ASSERT_TRUE(std::filesystem::exists(kBook / "Pirate/Family/0/3.png"))
            << "run scripts/generate-content.sh";
        engine::CameraTrackerSettings settings;
        settings.delivery = engine::FrameDelivery::Lockstep;
        settings.cacheFolder = cache.Path();
        world.Tracker().SetBackend(
            std::make_shared<engine::CameraTracker>(std::move(camera), std::move(fallback), settings));
        world.Tracker().UseTargets(kBook / "Pirate/Family/0");
        world.Scenes().Register("AR", [this](engine::Scene&) {
            for (const char* name : { "3", "4" })
            {
                auto& page = world.GetRuntime().CreateObject(std::string("page ") + name);
                page.AddComponent<ImageTarget>(name);
                page.AddComponent<Journal>(lines, frame);
            }
        });
        world.Load("AR");
    }
    void Play(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            ++frame;
            // 30 ms frames, so that no loss falls exactly on the half second.
            world.Play(1, 0.03f);
        }
    }

    engine::testing::TempFolder cache { "target-cache" };
    std::vector<std::string> lines;
    int frame { 0 };
    TestWorld world;
};

TEST_F(CameraTrackerTest, PagesAreFoundWhenConfirmedAndLostOnlyAfterHalfASecondAway)
{
    // Frame k's picture is judged at frame k + 1 (the worker's frame of delay): page 3 shows
    // from frame 1, vanishes for one frame (a hand passing), then for good from frame 20; page 4
    // joins at frame 10.
    auto frames = Frames()
                      .Add(8, { "Pirate/Family/0/3" })
                      .Add(1, {})
                      .Add(1, { "Pirate/Family/0/3" })
                      .Add(10, { "Pirate/Family/0/3", "Pirate/Family/0/4" })
                      .Add(45, { "Pirate/Family/0/4" })
                      .Take();
    SetUpScene(std::make_shared<engine::FrameSequence>(frames));
    Play(65);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "frame 2: found 3") << "recognised in frames 0 and 1, confirmed at the second";
    EXPECT_EQ(lines[1], "frame 12: found 4");
    // Missing from picture 20 on, last seen in picture 19: the first picture more than 0.5 s
    // later is picture 36 (17 frames of 30 ms), judged at frame 37.
    EXPECT_EQ(lines[2], "frame 37: lost 3");
    EXPECT_EQ(lines.size(), 3u) << "no flicker: the one missing frame lost nothing";
    EXPECT_TRUE(world.Tracker().IsTracked("4"));
    auto* four = world.GetRuntime().FindObject("page 4")->GetComponent<ImageTarget>();
    EXPECT_TRUE(four->IsTracked());
    EXPECT_GT(four->Pose().corners[1].x, four->Pose().corners[0].x) << "a pose came with the page";
}

TEST_F(CameraTrackerTest, ACameraThatFailsMidRunHandsOverToTheVirtualCamera)
{
    auto frames = Frames().Add(3, {}).Take();
    auto virtualCamera = std::make_shared<engine::VirtualCamera>(kBook);
    ASSERT_TRUE(virtualCamera->ShowPage("Pirate/Family/0/4", { .tiltDegrees = 25, .turnDegrees = 40 }));
    std::vector<std::string> notices;
    auto link = world.Tracker().OnNotice().Add([&](const std::string& text) { notices.push_back(text); });
    SetUpScene(std::make_shared<engine::FrameSequence>(frames, "unplugged"), virtualCamera);
    Play(10);
    EXPECT_EQ(notices, std::vector<std::string> { "The camera stopped. Showing the practice book instead." });
    size_t errors = 0;
    for (const std::string& text : world.Log().Texts())
    {
        errors +=
            text == "Camera 'the frame sequence' stopped: unplugged; the virtual camera takes over" ? 1 : 0;
    }
    EXPECT_EQ(errors, 1u);
    EXPECT_EQ(lines, std::vector<std::string> { "frame 6: found 4" })
        << "the virtual camera's page, recognised";
    EXPECT_EQ(world.Tracker().BackendAs<engine::CameraTracker>()->CameraName(), "the virtual camera");
    EXPECT_NE(world.Tracker().CameraImage(), nullptr);
}

// The app makes its camera tracker at start: until a lesson names its pages, no frame is read
// (a webcam stays off, the virtual camera draws nothing), and the start does not wait for one.
TEST(CameraTrackerIdleTest, NoFrameIsReadBeforeTargetsAreInUse)
{
    ASSERT_TRUE(std::filesystem::exists(kBook / "Pirate/Family/0/3.png"))
        << "run scripts/generate-content.sh";
    TestWorld world;
    engine::testing::TempFolder cache("target-cache");
    engine::CameraTrackerSettings settings;
    settings.delivery = engine::FrameDelivery::Lockstep;
    settings.cacheFolder = cache.Path();
    auto frames = Frames().Add(1, {}).Take();
    auto camera = std::make_shared<engine::FrameSequence>(frames);
    world.Tracker().SetBackend(std::make_shared<engine::CameraTracker>(camera, nullptr, settings));
    world.Play(5);
    EXPECT_EQ(camera->ReadCount(), 0u);
    EXPECT_EQ(world.Tracker().CameraImageRevision(), 0u);
    world.Tracker().UseTargets(kBook / "Pirate/Family/0");
    world.Play(5);
    EXPECT_GE(camera->ReadCount(), 4u) << "one frame asked for on each frame, answered on the next";
    EXPECT_GE(world.Tracker().CameraImageRevision(), 4u);
}

} // namespace
