#include "platform/testing/Screenshot.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestWorld.h"
#include "platform/tracking/CameraSetup.h"
#include "platform/tracking/CameraTracker.h"
#include "platform/tracking/ImageTarget.h"
#include "platform/tracking/TargetTracker.h"
#include "platform/tracking/VirtualCamera.h"
#include "platform/ui/Label.h"
#include "scenes/BuildOrder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

const std::string kContent = std::string(SG_BUILD_DIR) + "/content/resources";

struct PreviewCase
{
    const char* shot;
    float tiltDegrees;
    float turnDegrees;
    float distance;
};

class ARPreviewSceneTest : public ::testing::TestWithParam<PreviewCase>
{};

// The AR road's stand-in: the virtual camera's frames go through the real recogniser, and the
// page found is framed in the picture behind the scene where the recogniser put it.
TEST_P(ARPreviewSceneTest, TheVirtualCamerasPageIsFoundAndFramedWhereItLies)
{
    ASSERT_TRUE(std::filesystem::exists(kContent + "/Book/Pirate/Family/0/3.png"))
        << "run scripts/generate-content.sh";
    engine::testing::TestWorldOptions options;
    options.contentPath = kContent;
    engine::testing::TestWorld world(options);
    engine::testing::TempFolder cache("target-cache");
    engine::CameraTrackerSettings settings;
    settings.delivery = engine::FrameDelivery::Lockstep;
    settings.cacheFolder = cache.Path();
    ASSERT_NE(world.Camera(), nullptr);
    world.Camera()->SetView({ .tiltDegrees = GetParam().tiltDegrees,
                              .turnDegrees = GetParam().turnDegrees,
                              .distance = GetParam().distance });
    engine::UseCamera(world.GetRuntime(), { .kind = engine::CameraChoice::Kind::Virtual }, settings);
    RegisterAppScenes(world.Scenes());
    auto shot = engine::testing::Screenshot::Attach(world.GetRuntime(), 640, 480).Value();
    world.Load("AR-Preview");
    world.Play(6);
    ASSERT_EQ(world.Tracker().TrackedNames(), std::vector<std::string> { "3" });
    auto* target = world.GetRuntime().FindObject("Page 3")->GetComponent<engine::ImageTarget>();
    EXPECT_TRUE(target->IsTracked());
    world.Play(1); // the frame drawn after the outline was put in the background
    ASSERT_TRUE(shot->SavePng(engine::testing::Screenshot::OutputPath(SG_BUILD_DIR, GetParam().shot)));
    // The outline's green dots sit on the four corners the recogniser reported; the screen is the
    // camera frame's size, so frame pixels are screen pixels (the screen's origin is bottom left).
    const engine::testing::Pixel green { 40, 230, 60, 255 };
    for (const engine::Vector2& corner : target->Pose().corners)
    {
        int x = int(corner.x);
        int y = 479 - int(corner.y);
        ASSERT_TRUE(x >= 0 && x < 640 && y >= 0 && y < 480) << "corner in view";
        EXPECT_TRUE(shot->At(x, y).Near(green, 60))
            << "at " << x << "," << y << ": " << ToString(shot->At(x, y));
    }
}

// A camera that goes away mid-lesson: the child is told, and the practice book takes its place.
TEST(ARPreviewSceneCameraTest, ACameraThatStopsIsToldInABannerAndTheVirtualCameraCarriesOn)
{
    ASSERT_TRUE(std::filesystem::exists(kContent + "/Book/Pirate/Family/0/3.png"))
        << "run scripts/generate-content.sh";
    engine::testing::TestWorldOptions options;
    options.contentPath = kContent;
    engine::testing::TestWorld world(options);
    engine::testing::TempFolder cache("target-cache");
    engine::CameraTrackerSettings settings;
    settings.delivery = engine::FrameDelivery::Lockstep;
    settings.cacheFolder = cache.Path();
    // Two frames of a bare table, then the camera is unplugged.
    engine::VirtualCamera table(kContent + "/Book");
    table.ShowNothing();
    auto frames = std::vector<std::shared_ptr<const engine::Texture>>(
        2, std::make_shared<engine::Texture>(table.Render(0)));
    world.Tracker().SetBackend(std::make_shared<engine::CameraTracker>(
        std::make_shared<engine::FrameSequence>(frames, "unplugged"),
        world.GetRuntime().GetFacilityShared<engine::VirtualCamera>(), settings));
    RegisterAppScenes(world.Scenes());
    auto shot = engine::testing::Screenshot::Attach(world.GetRuntime(), 640, 480).Value();
    world.Load("AR-Preview");
    auto* canvas = world.GetRuntime().FindObject("Canvas");
    ASSERT_NE(canvas, nullptr);
    auto* banner = canvas->FindChild("Notice");
    ASSERT_NE(banner, nullptr);
    world.Play(2);
    EXPECT_FALSE(banner->IsActiveSelf()) << "nothing to tell yet";
    world.Play(3);
    ASSERT_TRUE(banner->IsActiveSelf());
    EXPECT_EQ(banner->FindChild("Text")->GetComponent<engine::Label>()->Text(),
              "The camera stopped. Showing the practice book instead.");
    world.Play(4);
    EXPECT_EQ(world.Tracker().TrackedNames(), std::vector<std::string> { "3" }) << "the practice book's page";
    ASSERT_TRUE(
        shot->SavePng(engine::testing::Screenshot::OutputPath(SG_BUILD_DIR, "ar-preview-camera-stopped")));
    world.PlaySeconds(7, 0.5f); // long frames: only the banner's seconds matter here
    EXPECT_FALSE(banner->IsActiveSelf()) << "the banner goes after a few seconds";
    EXPECT_TRUE(world.Tracker().IsTracked("3"));
}

INSTANTIATE_TEST_SUITE_P(Tilts, ARPreviewSceneTest,
                         ::testing::Values(PreviewCase { "ar-preview-0-degrees", 0, 0, 1 },
                                           PreviewCase { "ar-preview-45-degrees", 45, 20, 1.4f }),
                         [](const auto& info) {
                             return std::string(info.param.tiltDegrees == 0 ? "Flat" : "Tilted45");
                         });

} // namespace
