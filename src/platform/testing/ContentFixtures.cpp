/*
 * Makes real sound, PNG and raw files on disk for tests, through libsndfile, libpng and a plain
 * stream. The public writers create the parent folder first and return a failed Status naming what
 * went wrong instead of throwing it. Pictures flow from PageTextPixels through WriteRgbaPng, which
 * cuts them into rows, to WritePng and its libpng helper, while sound takes its samples from
 * SineSample, which a test can call to get the expected values. WriteExercise combines both paths
 * into one folder of numbered pages. Nothing is shared between calls, and the same arguments give
 * the same samples and pixels.
 */
#include "platform/testing/ContentFixtures.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <png.h>
#include <sndfile.h>
#include <string>
#include <system_error>

namespace engine::testing {
namespace {

// Uses the error_code form, so a failure becomes a Status, and a folder that already exists is no
// error. A bare file name has no parent, which leaves the error clear and gives Ok.
Status MakeParent(const std::filesystem::path& file)
{
    std::error_code error;
    if (file.has_parent_path())
    {
        std::filesystem::create_directories(file.parent_path(), error);
    }
    return error ? Status::Fail("cannot create the folder of " + file.string() + ": " + error.message())
                 : Status::Ok();
}

int SndfileFormat(AudioFileFormat format)
{
    switch (format)
    {
    case AudioFileFormat::Wav:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case AudioFileFormat::Flac:
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case AudioFileFormat::OggVorbis:
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    }
    // Reached only by a value outside the enum, which is written as 16-bit WAV.
    return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
}

int PngColourType(PngLayout layout)
{
    switch (layout)
    {
    case PngLayout::Grey:
        return PNG_COLOR_TYPE_GRAY;
    case PngLayout::GreyAlpha:
        return PNG_COLOR_TYPE_GRAY_ALPHA;
    case PngLayout::Rgb:
        return PNG_COLOR_TYPE_RGB;
    case PngLayout::Rgba:
        return PNG_COLOR_TYPE_RGB_ALPHA;
    case PngLayout::Palette:
        return PNG_COLOR_TYPE_PALETTE;
    }
    // A value outside the enum counts as RGBA.
    return PNG_COLOR_TYPE_RGB_ALPHA;
}

// libpng requires that an error handler does not return, so this one leaves by a jump to the
// setjmp in WritePngStream. The message goes first into the string that was registered as the
// error pointer.
void OnPngError(png_structp png, png_const_charp message)
{
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    *text = message;
    std::longjmp(png_jmpbuf(png), 1);
}

// Nothing with a destructor is created between the setjmp and the end, so the jump skips none.
bool WritePngStream(std::FILE* out, const PngPicture& picture, std::vector<png_bytep>& rowPointers,
                    std::vector<png_color>& palette, std::vector<png_byte>& paletteAlpha, std::string& error)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, nullptr);
    if (png == nullptr)
    {
        error = "cannot start a PNG writer";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 when first called and 1 when OnPngError jumps back, so a failure in any later
    // libpng call lands in this branch too. The block frees both structures in either case; libpng
    // accepts a null info here.
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0)
    {
        png_destroy_write_struct(&png, &info);
        // Empty when the info structure could not be made, since no handler ran; after a jump it
        // already holds libpng's message.
        if (error.empty())
        {
            error = "cannot start a PNG writer";
        }
        return false;
    }
    png_init_io(png, out);
    // The header comes before the palette and transparency because libpng checks those against the
    // colour type and bit depth set here.
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
                 picture.bitDepth, PngColourType(picture.layout),
                 picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty())
    {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    if (!paletteAlpha.empty())
    {
        png_set_tRNS(png, info, paletteAlpha.data(), static_cast<int>(paletteAlpha.size()), nullptr);
    }
    if (picture.hasTransparentColour)
    {
        // Grey pictures use only the gray member and RGB ones only the other three, so filling all
        // four avoids a branch on the layout. The first element serves as both grey and red.
        png_color_16 colour {};
        colour.gray = picture.transparentColour[0];
        colour.red = picture.transparentColour[0];
        colour.green = picture.transparentColour[1];
        colour.blue = picture.transparentColour[2];
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    // libpng keeps these pointers without copying the rows, so the pixel data must stay alive
    // until png_write_png is done. The identity transform writes the bytes as packed by the
    // caller; for an interlaced picture libpng picks each pass out of the same full rows.
    png_set_rows(png, info, rowPointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    // Means only that libpng met no error. Bytes may still sit in the stdio buffer, which is why
    // WritePng also checks fclose.
    return true;
}

} // namespace

Status WriteSineAudio(const std::filesystem::path& file, AudioFileFormat format, const SineSpec& sine)
{
    if (Status made = MakeParent(file); !made)
    {
        return made;
    }
    SF_INFO info {};
    info.samplerate = sine.sampleRateHz;
    info.channels = sine.channels;
    info.format = SndfileFormat(format);
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    if (out == nullptr)
    {
        // There is no handle to ask after a failed open, and a null one makes libsndfile give the
        // error of that open.
        return Status::Fail("cannot write " + file.string() + ": " + sf_strerror(nullptr));
    }
    // Rounds to the nearest whole frame: 1 s at 22050 Hz is 22050 frames. A frame is one sample
    // for each channel.
    const auto frames =
        static_cast<std::size_t>(std::lround(sine.seconds * static_cast<float>(sine.sampleRateHz)));
    const auto channels = static_cast<std::size_t>(sine.channels);
    std::vector<float> samples(frames * channels);
    for (std::size_t frame = 0; frame < frames; ++frame)
    {
        const float value = SineSample(sine, frame);
        for (std::size_t channel = 0; channel < channels; ++channel)
        {
            // Samples are interleaved: with two channels, frame 3 fills elements 6 and 7.
            samples[frame * channels + channel] = value;
        }
    }
    // Counts frames, not single samples, so the result is compared with frames below. The file is
    // closed before that check, so a short write does not leak the handle.
    const sf_count_t written = sf_writef_float(out, samples.data(), static_cast<sf_count_t>(frames));
    const int closed = sf_close(out);
    if (written != static_cast<sf_count_t>(frames) || closed != 0)
    {
        return Status::Fail("cannot write all of " + file.string());
    }
    return Status::Ok();
}

// The phase is computed in double from the frame number, not accumulated, so rounding does not
// build up over a long sound and any frame can be asked for alone. Frame 0 is always 0, and frame
// 11025 at 22050 Hz lies at t = 0.5 s.
float SineSample(const SineSpec& sine, std::size_t frame)
{
    const double t = static_cast<double>(frame) / sine.sampleRateHz;
    return static_cast<float>(sine.amplitude * std::sin(2.0 * std::numbers::pi * sine.frequencyHz * t));
}

Status WritePng(const std::filesystem::path& file, const PngPicture& png)
{
    // libpng reads as many row pointers as the header's height, so fewer rows would send it past
    // the end of the array. Row lengths are up to the caller: 10 pixels at 1 bit need 2 bytes.
    if (static_cast<int>(png.rows.size()) != png.height)
    {
        return Status::Fail("a PNG fixture needs one row per line of its height");
    }
    if (Status made = MakeParent(file); !made)
    {
        return made;
    }
    // The vectors and the error text live in this frame, outside the jump, so they are destroyed
    // normally after a libpng failure.
    std::vector<png_bytep> rowPointers;
    for (const auto& row : png.rows)
    {
        // libpng's row type is not const, though writing only reads the rows. The pointers refer
        // to the caller's picture, with no copy made.
        rowPointers.push_back(const_cast<png_bytep>(row.data()));
    }
    std::vector<png_color> palette;
    for (const auto& entry : png.palette)
    {
        palette.push_back(png_color { entry[0], entry[1], entry[2] });
    }
    std::vector<png_byte> paletteAlpha(png.paletteAlpha.begin(), png.paletteAlpha.end());
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr)
    {
        return Status::Fail("cannot open " + file.string() + " for writing");
    }
    std::string error;
    const bool written = WritePngStream(out, png, rowPointers, palette, paletteAlpha, error);
    // Closed whether or not the writing worked. A full disk may show up only here, when the last
    // buffered bytes are flushed.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed)
    {
        return Status::Fail("cannot write " + file.string() + ": " + (written ? "close failed" : error));
    }
    return Status::Ok();
}

std::string PageFileName(int page)
{
    return (page < 10 ? "0" : "") + std::to_string(page);
}

Status WriteExercise(const std::filesystem::path& folder, int pages, AudioFileFormat format, int pictureWidth,
                     int pictureHeight)
{
    const char* extension = format == AudioFileFormat::Wav    ? ".wav"
                            : format == AudioFileFormat::Flac ? ".flac"
                                                              : ".ogg";
    // Drawn once and written for each page, so all pictures are identical and only the sounds
    // differ.
    const std::vector<std::uint8_t> pixels = PageTextPixels(pictureWidth, pictureHeight);
    // Pages count from 1, and zero or fewer pages write nothing and succeed. The first failure
    // ends the loop, leaving the files already written in place.
    for (int page = 1; page <= pages; ++page)
    {
        const std::string name = PageFileName(page);
        // Page 1 sounds at 240 Hz and page 3 at 280 Hz, so a test can tell pages apart by pitch.
        Status sound = WriteSineAudio(folder / "Audio" / (name + extension), format,
                                      { 1.0f, 22050, 1, 220.0f + 20.0f * static_cast<float>(page), 0.5f });
        if (!sound)
        {
            return sound;
        }
        Status picture =
            WriteRgbaPng(folder / "Image" / (name + ".png"), pictureWidth, pictureHeight, pixels);
        if (!picture)
        {
            return picture;
        }
    }
    return Status::Ok();
}

Status WriteRgbaPng(const std::filesystem::path& file, int width, int height,
                    const std::vector<std::uint8_t>& rgba)
{
    // Widened before multiplying, so large sizes do not overflow int. A 2 by 3 picture needs 24
    // bytes; an exact match also keeps the row slices below inside the buffer.
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    {
        return Status::Fail("an RGBA PNG fixture needs width * height * 4 bytes");
    }
    PngPicture picture;
    picture.width = width;
    picture.height = height;
    picture.layout = PngLayout::Rgba;
    picture.bitDepth = 8;
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
    {
        const auto start = rgba.begin() + static_cast<std::ptrdiff_t>(y * stride);
        picture.rows.emplace_back(start, start + static_cast<std::ptrdiff_t>(stride));
    }
    return WritePng(file, picture);
}

// Draws ink coverage first and turns it into colour in a second pass. The picture depends on the
// order of the calls to next, so adding, removing or reordering one changes everything drawn after
// it.
std::vector<std::uint8_t> PageTextPixels(int width, int height)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // A quarter of the height, but at least 8 so that the divisions below still leave strokes to
    // draw. A height of 64 gives lines of 16 starting at rows 4, 20, 36 and 52.
    const int lineHeight = std::max(height / 4, 8);
    const int margin = width / 16;
    // Word and letter widths from a fixed pseudo-random sequence, so every run draws the same page.
    std::uint32_t seed = 12345;
    auto next = [&seed](int range) {
        // The unsigned arithmetic wraps by definition. The result comes from the upper bits
        // because the low bits of such a generator repeat after short periods.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(range));
    };
    // Ink coverage 0..255 per pixel: letters are vertical strokes with soft, anti-aliased edges.
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    // The condition keeps a line's lowest row inside the picture. The first line starts a quarter
    // line down and an ascent reaches up a sixth at most, so no row index is negative.
    for (int top = lineHeight / 4; top + lineHeight / 2 < height; top += lineHeight)
    {
        int x = margin;
        while (x < width - margin)
        {
            const int letters = 2 + next(7);
            for (int letter = 0; letter < letters && x < width - margin; ++letter)
            {
                const int letterWidth = 6 + next(8);
                const int ascent = next(3) == 0 ? lineHeight / 6 : 0;
                for (int y = top - ascent; y < top + lineHeight / 2; ++y)
                {
                    // A letter that starts before the right margin may run into it, but the second
                    // condition stops it at the picture's edge.
                    for (int dx = 0; dx < letterWidth && x + dx < width; ++dx)
                    {
                        // Two strokes per letter and a bar, with a one-pixel grey fringe.
                        const int stroke = dx % (letterWidth / 2 + 1);
                        const bool bar = (y - top) == lineHeight / 4 || (y - top) == lineHeight / 4 + 1;
                        // For a letter 9 wide the pattern repeats every 5 columns: 0 and 1 are
                        // full ink, 2 is grey at 96, 3 and 4 are blank, then 5 starts again. On
                        // the bar's two rows every column is full.
                        int ink = stroke < 2 || bar ? 255 : stroke == 2 ? 96 : 0;
                        if (y == top - ascent || y == top + lineHeight / 2 - 1)
                        {
                            // Softens the top and bottom rows of a letter: 255 becomes 85 and 96
                            // becomes 32.
                            ink /= 3;
                        }
                        auto& cell = coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                              static_cast<std::size_t>(x + dx)];
                        cell = static_cast<std::uint8_t>(std::max<int>(cell, ink));
                    }
                }
                // Leaves one or two blank columns between letters; the step after the word adds 8
                // to 13 more.
                x += letterWidth + 1 + next(2);
            }
            x += 8 + next(6);
        }
    }
    for (std::size_t i = 0; i < coverage.size(); ++i)
    {
        const int ink = coverage[i];
        // Dark blue ink on a warm paper colour.
        pixels[i * 4 + 0] = static_cast<std::uint8_t>(250 - (250 - 30) * ink / 255);
        // Blends linearly from paper at 0 to ink at 255, in int so that the product fits. For red,
        // coverage 96 takes off 82 and gives 168.
        pixels[i * 4 + 1] = static_cast<std::uint8_t>(246 - (246 - 34) * ink / 255);
        pixels[i * 4 + 2] = static_cast<std::uint8_t>(235 - (235 - 70) * ink / 255);
        pixels[i * 4 + 3] = 255;
    }
    return pixels;
}

Status WriteBytes(const std::filesystem::path& file, std::string_view bytes)
{
    if (Status made = MakeParent(file); !made)
    {
        return made;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check, because the final flush can fail too. A failed open or write also
    // leaves the stream in a failed state, so the one test covers all three.
    out.close();
    return out ? Status::Ok() : Status::Fail("cannot write " + file.string());
}

} // namespace engine::testing
