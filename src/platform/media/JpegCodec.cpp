/*
 * Encodes and decodes JPEG pictures in memory through libjpeg, turning the codec's fatal errors
 * into failed Results. EncodeJpeg and DecodeJpeg check their input and own the objects that must
 * outlive a jump, while Encode and Decode hold the setjmp and drive the codec. An ErrorJump passes
 * between the two layers: OnError and OnProgress write the reason into it and jump, and the outer
 * function reads that reason afterwards. Nothing is shared between calls.
 */
#include "platform/media/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <string>

namespace engine {
namespace {

struct ErrorJump
{
    // Must stay the first member: the callbacks get only codec->err, a pointer to this field, and
    // cast it back to the whole ErrorJump.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    // Outlives the jump, since the struct belongs to the caller. Zeroed at the start, so an empty
    // string means that no reason was written.
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit never returns, and its default one ends the process. The text
// is formatted before the jump because the codec it is read from is destroyed right after it.
void OnError(j_common_ptr codec)
{
    auto* error = reinterpret_cast<ErrorJump*>(codec->err);
    (*codec->err->format_message)(codec, error->message);
    std::longjmp(error->jump, 1);
}

// Warnings (a damaged marker the codec works round) do not stop a picture.
void OnMessage(j_common_ptr, int) {}

// A progressive picture may repeat its scans without end, each one a pass over every block: the
// count is checked as the codec reads them, before the next one costs anything.
void OnProgress(j_common_ptr codec)
{
    if (codec->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(codec)->input_scan_number > kMaxJpegScans)
    {
        auto* error = reinterpret_cast<ErrorJump*>(codec->err);
        std::snprintf(error->message, sizeof error->message, "more than %d scans", kMaxJpegScans);
        std::longjmp(error->jump, 1);
    }
}

// The JCS_EXT spaces belong to libjpeg-turbo and let the codec reorder channels itself. JPEG
// stores no alpha: encoding ignores it, and decoding to RGBA fills it with 255.
J_COLOR_SPACE SpaceOf(JpegLayout layout)
{
    return layout == JpegLayout::Rgba ? JCS_EXT_RGBA : JCS_EXT_BGR;
}

int BytesPerPixel(JpegLayout layout)
{
    return layout == JpegLayout::Rgba ? 4 : 3;
}

// As with PNG: every object with a destructor lives in the caller, made before the setjmp, so
// that a jump back from the codec skips none.
bool Encode(const std::uint8_t* pixels, int width, int height, std::size_t stride, JpegLayout layout,
            int quality, unsigned char*& out, unsigned long& outBytes, ErrorJump& error)
{
    // Zeroed, so that the destroy after a jump finds nothing to free even when the create call
    // itself fails.
    jpeg_compress_struct codec {};
    codec.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnError;
    error.manager.emit_message = OnMessage;
    // Armed before the first codec call that can fail. It gives 0 now, and 1 when OnError jumps
    // back here.
    if (setjmp(error.jump) != 0)
    {
        jpeg_destroy_compress(&codec);
        return false;
    }
    jpeg_create_compress(&codec);
    // With `out` null and `outBytes` 0 the codec allocates the buffer with malloc, and the caller
    // must free it.
    jpeg_mem_dest(&codec, &out, &outBytes);
    codec.image_width = static_cast<JDIMENSION>(width);
    codec.image_height = static_cast<JDIMENSION>(height);
    codec.input_components = BytesPerPixel(layout);
    codec.in_color_space = SpaceOf(layout);
    // Reads in_color_space, so that is set first. It also resets the quality, so jpeg_set_quality
    // has to follow.
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, quality, TRUE);
    jpeg_start_compress(&codec, TRUE);
    while (codec.next_scanline < codec.image_height)
    {
        // The codec's row type is not const, but compression only reads the row. Stepping by
        // `stride` skips any padding between rows.
        JSAMPROW row = const_cast<JSAMPROW>(pixels + stride * codec.next_scanline);
        jpeg_write_scanlines(&codec, &row, 1);
    }
    jpeg_finish_compress(&codec);
    jpeg_destroy_compress(&codec);
    return true;
}

bool Decode(std::span<const std::uint8_t> bytes, JpegLayout layout, JpegPicture& picture, ErrorJump& error,
            jpeg_progress_mgr& progress)
{
    jpeg_decompress_struct codec {};
    codec.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnError;
    error.manager.emit_message = OnMessage;
    if (setjmp(error.jump) != 0)
    {
        jpeg_destroy_decompress(&codec);
        return false;
    }
    jpeg_create_decompress(&codec);
    // After the create, which clears every field but the error handler.
    progress.progress_monitor = OnProgress;
    codec.progress = &progress;
    jpeg_mem_src(&codec, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&codec, TRUE);
    if (codec.image_width == 0 || codec.image_height == 0 ||
        static_cast<std::size_t>(codec.image_width) * codec.image_height > kMaxJpegPixels)
    {
        std::snprintf(error.message, sizeof error.message,
                      "the header claims %u x %u pixels, over the cap of %zu",
                      static_cast<unsigned>(codec.image_width), static_cast<unsigned>(codec.image_height),
                      kMaxJpegPixels);
        jpeg_destroy_decompress(&codec);
        return false;
    }
    // jpeg_read_header fills in default output settings, so these choices must come after it and
    // before jpeg_start_decompress.
    codec.out_color_space = SpaceOf(layout);
    codec.dct_method = JDCT_ISLOW;
    codec.do_fancy_upsampling = TRUE;
    jpeg_start_decompress(&codec);
    // Rows are packed without padding: 100 x 50 pixels as BGR give a stride of 300 and 15000
    // bytes.
    const std::size_t stride = static_cast<std::size_t>(codec.output_width) * BytesPerPixel(layout);
    picture.width = static_cast<int>(codec.output_width);
    picture.height = static_cast<int>(codec.output_height);
    picture.pixels.resize(stride * codec.output_height);
    while (codec.output_scanline < codec.output_height)
    {
        JSAMPROW row = picture.pixels.data() + stride * codec.output_scanline;
        jpeg_read_scanlines(&codec, &row, 1);
    }
    jpeg_finish_decompress(&codec);
    jpeg_destroy_decompress(&codec);
    return true;
}

} // namespace

Result<std::vector<std::uint8_t>> EncodeJpeg(const std::uint8_t* pixels, int width, int height,
                                             std::size_t stride, JpegLayout layout, int quality)
{
    using Encoded = Result<std::vector<std::uint8_t>>;
    // A stride may exceed the row but not fall short of it: 10 RGBA pixels need at least 40 bytes.
    if (pixels == nullptr || width <= 0 || height <= 0 ||
        stride < static_cast<std::size_t>(width) * static_cast<std::size_t>(BytesPerPixel(layout)))
    {
        return Encoded::Fail("not a picture");
    }
    unsigned char* out = nullptr;
    unsigned long outBytes = 0;
    ErrorJump error {};
    // Quality is clamped, not refused: 0 becomes 1 and 150 becomes 100.
    const bool encoded = Encode(pixels, width, height, stride, layout,
                                quality < 1 ? 1 : (quality > 100 ? 100 : quality), out, outBytes, error);
    std::vector<std::uint8_t> bytes;
    if (encoded && out != nullptr)
    {
        bytes.assign(out, out + outBytes);
    }
    // Runs after failure as well as success; free accepts a null pointer.
    std::free(out);
    if (!encoded)
    {
        return Encoded::Fail(error.message[0] != '\0' ? std::string(error.message)
                                                      : "cannot encode the picture");
    }
    return Encoded::Ok(std::move(bytes));
}

Result<JpegPicture> DecodeJpeg(std::span<const std::uint8_t> bytes, JpegLayout layout)
{
    if (bytes.empty())
    {
        return Result<JpegPicture>::Fail("not a readable JPEG");
    }
    JpegPicture picture;
    ErrorJump error {};
    jpeg_progress_mgr progress {};
    if (!Decode(bytes, layout, picture, error, progress))
    {
        return Result<JpegPicture>::Fail(error.message[0] != '\0' ? std::string(error.message)
                                                                  : "not a readable JPEG");
    }
    return Result<JpegPicture>::Ok(std::move(picture));
}

} // namespace engine
