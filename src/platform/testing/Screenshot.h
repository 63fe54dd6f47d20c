#pragma once

#include "platform/host/FrameDrawer.h"
#include "platform/render/RenderDevice.h"
#include "platform/runtime/Result.h"
#include "platform/runtime/Runtime.h"

#include <memory>
#include <string>

namespace engine::testing {

// One pixel, 0..255 per channel.
struct Pixel
{
    int r { 0 };
    int g { 0 };
    int b { 0 };
    int a { 0 };
    bool operator==(const Pixel&) const = default;
    // Every channel within `tolerance` of the other's.
    bool Near(const Pixel& other, int tolerance) const;
    static Pixel Of(Color color) { return { color.R8(), color.G8(), color.B8(), color.A8() }; }
};

std::string ToString(const Pixel& pixel);

// How two images differ.
struct ImageDifference
{
    bool sameSize { false };
    // Pixels with a channel further apart than the tolerance.
    int differingPixels { 0 };
    int largestChannelDelta { 0 };
};

// Draws a runtime's frames offscreen at a fixed size, for tests to look at:
//
//   engine::testing::TestWorld world;
//   auto shot = engine::testing::Screenshot::Attach(world.GetRuntime(), 320, 240).Value();
//   world.Load("Menu");                      // the frame is drawn at the end of each frame
//   EXPECT_TRUE(shot->At(10, 10).Near({ 255, 0, 0, 255 }, 8));
//   shot->SavePng(engine::testing::Screenshot::OutputPath(SG_BUILD_DIR, "menu"));
//
// Attaching sets the screen model to the size and makes this the runtime's renderer.
class Screenshot : public FrameRenderer
{
public:
    [[nodiscard]] static Result<std::shared_ptr<Screenshot>> Attach(Runtime& runtime, int width, int height);

    void Render(Runtime& runtime) override;
    // The last drawn frame: RGBA8, rows top to bottom (read from the device when first asked for,
    // so that frames nobody looks at cost no read-back).
    const Texture& Frame() const;
    // A pixel of the last frame in screen coordinates (origin bottom left).
    Pixel At(int x, int y) const;
    Status SavePng(const std::string& path) const;
    // `name`.png in the "screenshots" folder under `buildFolder` (made when missing).
    static std::string OutputPath(const std::string& buildFolder, const std::string& name);
    RenderDevice& Device() { return *m_device; }
    const FrameStats& Stats() const { return m_drawer.LastStats(); }
    // The clear colour behind everything (black unless set).
    void SetClearColor(Color color) { m_clear = color; }

    [[nodiscard]] static Result<Texture> LoadPng(const std::string& path);
    static ImageDifference Compare(const Texture& a, const Texture& b, int tolerance);

private:
    explicit Screenshot(std::unique_ptr<RenderDevice> device) : m_device(std::move(device)) {}

    std::unique_ptr<RenderDevice> m_device;
    FrameDrawer m_drawer;
    mutable Texture m_frame;
    mutable bool m_frameRead { true };
    Color m_clear { Color::Black() };
};

} // namespace engine::testing
