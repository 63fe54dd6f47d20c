/*
 * Draws a runtime's frames into an offscreen device and lets tests look at the result. Attaching
 * makes the screen size match the device and installs the object as the runtime's renderer. Each
 * render marks the cached picture stale, and the first look at pixels afterwards reads it back
 * from the device. Pictures can also be loaded from PNG files and compared within a tolerance.
 */
#include "platform/testing/Screenshot.h"

#include "platform/media/PngDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace engine::testing {

// The tolerance is inclusive and applies to each channel separately: with 2, a red of 100 is near
// 102 but not 103.
bool Pixel::Near(const Pixel& other, int tolerance) const
{
    return std::abs(r - other.r) <= tolerance && std::abs(g - other.g) <= tolerance &&
           std::abs(b - other.b) <= tolerance && std::abs(a - other.a) <= tolerance;
}

std::string ToString(const Pixel& pixel)
{
    // Appended piece by piece: GCC 12 at -O3 sees overlapping copies in a chain of operator+.
    std::string text = "(";
    for (int channel : { pixel.r, pixel.g, pixel.b, pixel.a })
    {
        // Anything longer than the opening bracket means a channel was already written, so a comma
        // goes first.
        if (text.size() > 1)
        {
            text += ", ";
        }
        text += std::to_string(channel);
    }
    text += ')';
    return text;
}

Result<std::shared_ptr<Screenshot>> Screenshot::Attach(Runtime& runtime, int width, int height)
{
    auto device = RenderDevice::CreateOffscreen(width, height);
    if (!device)
    {
        return device.Propagate();
    }
    std::shared_ptr<Screenshot> shot(new Screenshot(std::move(device).Value()));
    runtime.GetScreen().SetSize(width, height);
    runtime.SetRenderer(shot);
    return Result<std::shared_ptr<Screenshot>>::Ok(std::move(shot));
}

void Screenshot::Render(Runtime& runtime)
{
    m_device->BeginFrame(m_clear);
    m_drawer.Draw(runtime, *m_device);
    // Only marks the cache stale; frames that nobody inspects cost no read-back.
    m_frameRead = false;
    m_device->EndFrame();
}

// The reference is to one cached picture that is overwritten by the first read after another
// Render, so copy it to compare two frames.
const Texture& Screenshot::Frame() const
{
    // The device keeps the frame's pixels until the next one begins.
    if (!m_frameRead)
    {
        if (auto frame = m_device->ReadPixels())
        {
            m_frame = std::move(frame).Value();
        }
        m_frameRead = true;
    }
    return m_frame;
}

Pixel Screenshot::At(int x, int y) const
{
    const Texture& frame = Frame();
    // y counts up from the bottom while rows are stored top first: in a frame 100 high, y = 0 is
    // row 99 and y = 99 is row 0.
    int row = frame.height - 1 - y;
    if (x < 0 || x >= frame.width || row < 0 || row >= frame.height)
    {
        return {};
    }
    size_t at = (static_cast<size_t>(row) * static_cast<size_t>(frame.width) + static_cast<size_t>(x)) * 4;
    return { frame.pixels[at], frame.pixels[at + 1], frame.pixels[at + 2], frame.pixels[at + 3] };
}

Status Screenshot::SavePng(const std::string& path) const
{
    return m_device->SavePng(path);
}

std::string Screenshot::OutputPath(const std::string& buildFolder, const std::string& name)
{
    std::filesystem::path folder = std::filesystem::path(buildFolder) / "screenshots";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return (folder / (name + ".png")).string();
}

Result<Texture> Screenshot::LoadPng(const std::string& path)
{
    return DecodePngFile(path);
}

// A pixel counts once, by its largest channel difference, and only above the tolerance: 10 against
// 13 differs at tolerance 2 but not at 3. The largest delta also covers pixels within the
// tolerance. Check sameSize first, since pictures of different size return before any pixel is
// compared.
ImageDifference Screenshot::Compare(const Texture& a, const Texture& b, int tolerance)
{
    ImageDifference difference;
    difference.sameSize = a.width == b.width && a.height == b.height && a.pixels.size() == b.pixels.size();
    if (!difference.sameSize)
    {
        return difference;
    }
    for (size_t i = 0; i < a.pixels.size(); i += 4)
    {
        int largest = 0;
        for (size_t c = 0; c < 4; ++c)
        {
            largest = std::max(
                largest, std::abs(static_cast<int>(a.pixels[i + c]) - static_cast<int>(b.pixels[i + c])));
        }
        difference.largestChannelDelta = std::max(difference.largestChannelDelta, largest);
        difference.differingPixels += largest > tolerance ? 1 : 0;
    }
    return difference;
}

} // namespace engine::testing
