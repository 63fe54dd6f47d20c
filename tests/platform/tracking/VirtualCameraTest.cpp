/*
 * Renders book pages through the virtual camera and judges the frames by comparing them with one
 * of the bare table. The first test shows one page flat, the same page tilted, then two pages, and
 * saves each frame as a picture. The second checks that a page that cannot be shown is refused and
 * also clears what was shown before.
 */
#include "platform/tracking/VirtualCamera.h"

#include "platform/testing/Screenshot.h"
#include "platform/tracking/FramePictures.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

const std::filesystem::path kBook = std::filesystem::path(SG_BUILD_DIR) / "content/resources/Book";

// Mean absolute difference of two RGBA frames, per channel.
double MeanDifference(const engine::Texture& a, const engine::Texture& b)
{
    // Both frames must have the same size, because b is read up to a's length, and a must not be
    // empty, or the result is 0 / 0.
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
    {
        sum += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    }
    return sum / double(a.pixels.size());
}

TEST(VirtualCameraTest, DrawsTheChosenPagesUnderTheChosenView)
{
    ASSERT_TRUE(std::filesystem::exists(kBook / "Pirate/Family/0/3.png"))
        << "run scripts/generate-content.sh";
    engine::VirtualCamera camera(kBook);
    // Without noise, two renders differ only by page and view, which the exact pixel comparison at
    // the end relies on.
    camera.SetCameraNoise(false);
    // Rendered before a page is chosen, this is the bare table the later frames are measured
    // against.
    engine::Texture table = camera.Render(0);
    ASSERT_EQ(table.width, 640);
    ASSERT_EQ(table.height, 480);

    ASSERT_TRUE(camera.ShowPage("Pirate/Family/0/3"));
    EXPECT_EQ(camera.Pages(), std::vector<std::string> { "Pirate/Family/0/3" });
    engine::Texture flat = camera.Render(0);
    camera.SetView({ .tiltDegrees = 45, .turnDegrees = 0, .distance = 1 });
    engine::Texture tilted = camera.Render(0);
    ASSERT_TRUE(camera.ShowPages({ "Pirate/Family/0/3", "Pirate/Family/0/4" }, { .tiltDegrees = 20 }));
    engine::Texture pair = camera.Render(0);
    for (auto [name, frame] :
         { std::pair { "virtual-camera-0deg", &flat }, std::pair { "virtual-camera-45deg", &tilted },
           std::pair { "virtual-camera-pair", &pair } })
    {
        EXPECT_TRUE(WriteFramePicture(*frame, engine::testing::Screenshot::OutputPath(SG_BUILD_DIR, name)));
        EXPECT_GT(MeanDifference(*frame, table), 20) << name << ": a page covers much of the table";
    }
    EXPECT_GT(MeanDifference(flat, tilted), 20) << "the tilt changes the picture";

    // The top rows of a page tilted away shrink: at 45 degrees the page's top edge is narrower
    // than its bottom edge, so the frame's top corners show the table.
    auto at = [](const engine::Texture& t, int x, int y) { return &t.pixels[(size_t(y) * t.width + x) * 4]; };
    // Three bytes compare the colour and leave alpha out.
    EXPECT_EQ(std::memcmp(at(tilted, 5, 5), at(table, 5, 5), 3), 0);
}

TEST(VirtualCameraTest, RefusesPagesItCannotShow)
{
    engine::VirtualCamera camera(kBook);
    // A page is shown first, so the empty list after the first refusal proves that refusing clears
    // it.
    ASSERT_TRUE(camera.ShowPage("Pirate/Family/0/3"));
    for (const char* page : { "Pirate/Family/0/99", "../Book/Pirate/Family/0/3", "/etc/passwd", "" })
    {
        EXPECT_FALSE(camera.ShowPage(page)) << page;
        EXPECT_TRUE(camera.Pages().empty()) << page << ": a refused page leaves the bare table";
    }
    EXPECT_FALSE(camera.ShowPages({ "Pirate/Family/0/1", "Pirate/Family/0/2", "Pirate/Family/0/3",
                                    "Pirate/Family/0/4", "Pirate/Family/0/5" }));
}

} // namespace
