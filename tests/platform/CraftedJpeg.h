#pragma once

// JPEG files written by the codec library itself, with what the engine's own encoder never
// writes (progressive scans, grey pictures of any size), for the decoders' and cameras' tests.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace engine::testing {

enum class JpegScans
{
    Sequential,
    // The codec's standard progression: ten scans for colour.
    Progressive,
};

struct CraftedPicture
{
    int width { 0 };
    int height { 0 };
    // RGBA rows; empty: a flat grey picture, written a row at a time, so of any size.
    const std::vector<uint8_t>* rgba { nullptr };
};

inline std::vector<uint8_t> CraftJpeg(const CraftedPicture& picture, JpegScans scans, int quality = 75)
{
    jpeg_compress_struct codec {};
    jpeg_error_mgr error {};
    codec.err = jpeg_std_error(&error);
    jpeg_create_compress(&codec);
    unsigned char* out = nullptr;
    unsigned long outBytes = 0;
    jpeg_mem_dest(&codec, &out, &outBytes);
    codec.image_width = JDIMENSION(picture.width);
    codec.image_height = JDIMENSION(picture.height);
    codec.input_components = picture.rgba != nullptr ? 4 : 1;
    codec.in_color_space = picture.rgba != nullptr ? JCS_EXT_RGBA : JCS_GRAYSCALE;
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, quality, TRUE);
    if (scans == JpegScans::Progressive)
    {
        jpeg_simple_progression(&codec);
    }
    jpeg_start_compress(&codec, TRUE);
    const std::vector<uint8_t> grey(size_t(picture.width), 128);
    while (codec.next_scanline < codec.image_height)
    {
        const uint8_t* row = picture.rgba != nullptr ? picture.rgba->data() + size_t(codec.next_scanline) *
                                                                                  size_t(picture.width) * 4
                                                     : grey.data();
        JSAMPROW rows[1] = { const_cast<JSAMPROW>(row) };
        jpeg_write_scanlines(&codec, rows, 1);
    }
    jpeg_finish_compress(&codec);
    jpeg_destroy_compress(&codec);
    std::vector<uint8_t> bytes(out, out + outBytes);
    std::free(out);
    return bytes;
}

} // namespace engine::testing
