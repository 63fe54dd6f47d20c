#include "platform/tracking/FramePictures.h"

#include "platform/media/PngDecoder.h"
#include "platform/tracking/ViewSynthesis.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace engine {
namespace {

struct SurfaceFree
{
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

std::string LowerExtension(const std::filesystem::path& file)
{
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool IsJpeg(const std::filesystem::path& file)
{
    const std::string extension = LowerExtension(file);
    return extension == ".jpg" || extension == ".jpeg";
}

// The image library sets its JPEG codec up on first use without a lock; frames are read and
// written on worker threads.
void PrepareJpegCodec()
{
    static std::once_flag prepared;
    std::call_once(prepared, [] { IMG_Init(IMG_INIT_JPG); });
}

// JPEG pictures (camera shots kept for tests and tools) through the image library the renderer
// already carries; PNG through the engine's own decoder, with its size caps.
Result<Texture> ReadJpeg(const std::filesystem::path& file)
{
    PrepareJpegCodec();
    Surface loaded(IMG_Load(file.c_str()));
    if (!loaded)
    {
        return Result<Texture>::Fail(IMG_GetError());
    }
    const int width = loaded->w;
    const int height = loaded->h;
    if (width <= 0 || height <= 0 || static_cast<size_t>(width) * static_cast<size_t>(height) > kMaxPngPixels)
    {
        return Result<Texture>::Fail("picture sides are out of range");
    }
    Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba)
    {
        return Result<Texture>::Fail(SDL_GetError());
    }
    Texture texture;
    texture.width = width;
    texture.height = height;
    const size_t stride = static_cast<size_t>(width) * 4;
    texture.pixels.resize(stride * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
    {
        std::memcpy(texture.pixels.data() + stride * static_cast<size_t>(y),
                    static_cast<const uint8_t*>(rgba->pixels) +
                        static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y),
                    stride);
    }
    return Result<Texture>::Ok(std::move(texture));
}

} // namespace

Status WriteFramePicture(const Texture& frame, const std::filesystem::path& file)
{
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.pixels.size() != size_t(frame.width) * frame.height * 4)
    {
        return Status::Fail("not a picture: " + file.string());
    }
    // The surface only views the pixels; the writers do not change them.
    Surface view(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(frame.pixels.data()), frame.width,
                                                    frame.height, 32, frame.width * 4,
                                                    SDL_PIXELFORMAT_RGBA32));
    if (!view)
    {
        return Status::Fail("cannot write " + file.string() + ": " + SDL_GetError());
    }
    PrepareJpegCodec();
    const int written =
        IsJpeg(file) ? IMG_SaveJPG(view.get(), file.c_str(), 95) : IMG_SavePNG(view.get(), file.c_str());
    if (written != 0)
    {
        return Status::Fail("cannot write " + file.string() + ": " + IMG_GetError());
    }
    return Status::Ok();
}

Result<Texture> ReadFramePicture(const std::filesystem::path& file)
{
    std::error_code error;
    Result<Texture> read = Result<Texture>::Fail("not a file");
    if (std::filesystem::is_regular_file(file, error))
    {
        read = IsJpeg(file) ? ReadJpeg(file) : DecodePngFile(file);
    }
    if (!read)
    {
        return Result<Texture>::Fail("cannot read the picture " + file.string());
    }
    Texture texture = std::move(read).Value();
    texture.name = file.stem().string();
    return Result<Texture>::Ok(std::move(texture));
}

namespace tracking {

cv::Mat ReadBgrPicture(const std::filesystem::path& file)
{
    Result<Texture> picture = ReadFramePicture(file);
    return picture ? FromRgba(picture.Value().pixels.data(), picture.Value().width, picture.Value().height)
                   : cv::Mat();
}

// Kept with the picture files: the frame goes through the same JPEG codec a file would.
void JpegLoss(cv::Mat& frame, int quality)
{
    if (frame.empty() || frame.type() != CV_8UC3)
    {
        return;
    }
    PrepareJpegCodec();
    // At the qualities a camera uses the JPEG is a fraction of the pixels; twice their size is
    // room for any. A frame the codec cannot take stays as it was.
    std::vector<uint8_t> bytes(frame.total() * frame.elemSize() * 2 + 65536);
    Surface view(SDL_CreateRGBSurfaceWithFormatFrom(frame.data, frame.cols, frame.rows, 24,
                                                    static_cast<int>(frame.step), SDL_PIXELFORMAT_BGR24));
    SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!view || out == nullptr)
    {
        if (out != nullptr)
        {
            SDL_RWclose(out);
        }
        return;
    }
    const bool saved = IMG_SaveJPG_RW(view.get(), out, 0, std::clamp(quality, 1, 100)) == 0;
    const Sint64 size = SDL_RWtell(out);
    SDL_RWclose(out);
    if (!saved || size <= 0)
    {
        return;
    }
    Surface decoded(IMG_LoadJPG_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(size))));
    Surface bgr(decoded ? SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_BGR24, 0) : nullptr);
    if (!bgr || bgr->w != frame.cols || bgr->h != frame.rows)
    {
        return;
    }
    for (int y = 0; y < frame.rows; ++y)
    {
        std::memcpy(frame.ptr(y),
                    static_cast<const uint8_t*>(bgr->pixels) +
                        static_cast<size_t>(bgr->pitch) * static_cast<size_t>(y),
                    static_cast<size_t>(frame.cols) * 3);
    }
}

} // namespace tracking

} // namespace engine
