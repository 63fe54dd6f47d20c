#pragma once

// JPEG files written by the codec library itself, with what the engine's own encoder never
// writes (progressive scans, grey pictures of any size), for the decoders' and cameras' tests.

#include <cstddef>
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

// The same picture with its first scan (the DC one) repeated `copies` times more: every copy is
// a legal refinement as far as the codec's checks go, and each costs a pass over the picture.
inline std::vector<uint8_t> WithScanRepeated(const std::vector<uint8_t>& jpeg, int copies)
{
    size_t sos = 0;
    for (size_t i = 2; i + 1 < jpeg.size(); ++i)
    {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA)
        {
            sos = i;
            break;
        }
    }
    if (sos == 0)
    {
        return jpeg; // no scan: nothing to repeat, and the caller's checks say so
    }
    // The scan's coded data runs to the next marker (0xFF not followed by a stuffed 0 or a restart).
    size_t end = sos + 2 + (size_t(jpeg[sos + 2]) << 8 | jpeg[sos + 3]);
    while (end + 1 < jpeg.size() &&
           !(jpeg[end] == 0xFF && jpeg[end + 1] != 0 && (jpeg[end + 1] < 0xD0 || jpeg[end + 1] > 0xD7)))
    {
        ++end;
    }
    std::vector<uint8_t> crafted(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(end));
    for (int i = 0; i < copies; ++i)
    {
        crafted.insert(crafted.end(), jpeg.begin() + std::ptrdiff_t(sos), jpeg.begin() + std::ptrdiff_t(end));
    }
    crafted.insert(crafted.end(), jpeg.begin() + std::ptrdiff_t(end), jpeg.end());
    return crafted;
}

} // namespace engine::testing
