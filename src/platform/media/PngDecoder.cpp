#include "platform/media/PngDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <png.h>
#include <string>
#include <vector>

namespace engine {
namespace {

// A guard against a few header bytes that ask for gigabytes.
constexpr png_uint_32 MaxSidePixels = 16384;

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void OnError(png_structp png, png_const_charp message)
{
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    std::longjmp(png_jmpbuf(png), 1);
}

// Ancillary-chunk complaints (an odd colour profile, say) do not stop a picture from showing.
void OnWarning(png_structp, png_const_charp) {}

// Every object with a destructor lives in the caller, created before the setjmp, so that a jump
// back from the library skips none.
bool ReadRgba(std::FILE* file, Texture& texture, std::vector<png_bytep>& rows, std::string& error)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
    if (png == nullptr)
    {
        error = "cannot start a PNG reader";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "cannot start a PNG reader";
        return false;
    }
    if (setjmp(png_jmpbuf(png)) != 0)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    // About a tenth of the decode time; every chunk's CRC still catches a damaged file.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (width > MaxSidePixels || height > MaxSidePixels)
    {
        png_error(png, "picture sides are out of range");
    }
    if (static_cast<size_t>(width) * height > kMaxPngPixels)
    {
        // A plain buffer: nothing with a destructor may live in this frame (see above).
        char message[128];
        std::snprintf(message, sizeof message, "the header claims %u x %u pixels, over the cap of %zu",
                      static_cast<unsigned>(width), static_cast<unsigned>(height), kMaxPngPixels);
        png_error(png, message);
    }
    const int colourType = png_get_color_type(png, info);
    // Palette to RGB, grey below 8 bits to 8, a transparency chunk to an alpha channel.
    png_set_expand(png);
    // Rounded, not cut: 0x8080 becomes 0x80, 0x80FF becomes 0x81.
    png_set_scale_16(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0)
    {
        png_set_gray_to_rgb(png);
    }
    if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && png_get_valid(png, info, PNG_INFO_tRNS) == 0)
    {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t stride = static_cast<size_t>(width) * 4;
    if (png_get_rowbytes(png, info) != stride)
    {
        png_error(png, "unexpected row layout after conversion to RGBA");
    }
    texture.width = static_cast<int>(width);
    texture.height = static_cast<int>(height);
    texture.pixels.resize(stride * height);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
    {
        rows[y] = texture.pixels.data() + stride * y;
    }
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

Result<Texture> DecodeOpened(std::FILE* file)
{
    Texture texture;
    std::vector<png_bytep> rows;
    std::string error;
    if (!ReadRgba(file, texture, rows, error))
    {
        return Result<Texture>::Fail(error.empty() ? std::string("not a readable PNG") : error);
    }
    return Result<Texture>::Ok(std::move(texture));
}

} // namespace

Result<Texture> DecodePngFile(const std::filesystem::path& file)
{
    std::unique_ptr<std::FILE, FileCloser> handle(std::fopen(file.c_str(), "rb"));
    if (!handle)
    {
        return Result<Texture>::Fail("cannot open the file");
    }
    return DecodeOpened(handle.get());
}

Result<Texture> DecodePngBytes(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
    {
        return Result<Texture>::Fail("not a readable PNG");
    }
    // Read only: the stream never writes to the bytes it is given.
    std::unique_ptr<std::FILE, FileCloser> handle(
        ::fmemopen(const_cast<std::uint8_t*>(bytes.data()), bytes.size(), "rb"));
    if (!handle)
    {
        return Result<Texture>::Fail("cannot read the bytes");
    }
    return DecodeOpened(handle.get());
}

Status WritePngFile(const Texture& picture, const std::filesystem::path& file)
{
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4)
    {
        return Status::Fail("not a picture");
    }
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    const int written =
        png_image_write_to_file(&image, file.c_str(), 0, picture.pixels.data(), picture.width * 4, nullptr);
    const std::string problem = image.message;
    png_image_free(&image);
    if (written == 0)
    {
        return Status::Fail(problem.empty() ? std::string("cannot write the file") : problem);
    }
    return Status::Ok();
}

} // namespace engine
