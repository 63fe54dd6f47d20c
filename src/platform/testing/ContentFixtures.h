#pragma once

#include "platform/runtime/Result.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace engine::testing {

// Writers of small real content files for tests and benchmarks: sound files through the same
// audio library that decodes them, PNGs of every layout through the PNG library. Parent folders
// are created as needed.

enum class AudioFileFormat
{
    Wav,       // 16-bit PCM
    Flac,      // 16-bit
    OggVorbis, // lossy: decoded samples are close to the sine, not equal
};

struct SineSpec
{
    float seconds { 1.0f };
    int sampleRateHz { 22050 };
    int channels { 1 };
    float frequencyHz { 440.0f };
    float amplitude { 0.5f };
};

// Writes a sine, the same on every channel.
Status WriteSineAudio(const std::filesystem::path& file, AudioFileFormat format, const SineSpec& sine = {});

// The sample of the sine written above at `frame`, as a perfect decoder would return it.
float SineSample(const SineSpec& sine, std::size_t frame);

// How the samples of a PNG are laid out in the file.
enum class PngLayout
{
    Grey,
    GreyAlpha,
    Rgb,
    Rgba,
    Palette,
};

// A PNG exactly as stored: rows top first, each row packed as the file keeps it (several pixels
// per byte below 8 bits, big-endian samples at 16 bits).
struct PngPicture
{
    int width { 1 };
    int height { 1 };
    PngLayout layout { PngLayout::Rgba };
    int bitDepth { 8 };
    std::vector<std::vector<std::uint8_t>> rows;
    // Palette layout only: RGB entries, and the alpha of the first entries (tRNS) if any.
    std::vector<std::array<std::uint8_t, 3>> palette;
    std::vector<std::uint8_t> paletteAlpha;
    // Grey or RGB layouts: one colour made fully transparent (tRNS), in sample units.
    bool hasTransparentColour { false };
    std::array<std::uint16_t, 3> transparentColour {};
    bool interlaced { false };
};

Status WritePng(const std::filesystem::path& file, const PngPicture& png);

// An 8-bit RGBA PNG from width * height * 4 bytes, rows top first.
Status WriteRgbaPng(const std::filesystem::path& file, int width, int height,
                    const std::vector<std::uint8_t>& rgba);

// width * height * 4 bytes that look like a picture of a page's text: a light background with
// dark word-shaped bars, so that it compresses like the real pictures.
std::vector<std::uint8_t> PageTextPixels(int width, int height);

// "01" to "12": the file name of page audio and pictures for page number 1 to 12.
std::string PageFileName(int page);

// One exercise as the lesson content lies: `folder`/Audio/01..NN (1 s sines at 22050 Hz mono, a
// pitch of their own each, in `format`) and `folder`/Image/01..NN.png (page-text pictures of the
// given size).
Status WriteExercise(const std::filesystem::path& folder, int pages, AudioFileFormat format, int pictureWidth,
                     int pictureHeight);

// Writes `bytes` as they are.
Status WriteBytes(const std::filesystem::path& file, std::string_view bytes);

} // namespace engine::testing
