/*
 * Turns a sound file into an AudioClip of interleaved float samples through libsndfile. The header
 * is checked first; the samples are then read in one go when it gives a usable length, or block by
 * block when it does not. Both ways leave their count in framesRead, which sets the buffer's final
 * size, and both test the cap before the buffer grows.
 */
#include "platform/media/AudioFileDecoder.h"

#include <cstdint>
#include <memory>
#include <sndfile.h>
#include <string>

namespace engine {
namespace {

struct SndfileCloser
{
    void operator()(SNDFILE* file) const { sf_close(file); }
};

} // namespace

Result<AudioClip> DecodeAudioFile(const std::filesystem::path& file)
{
    SF_INFO info {};
    std::unique_ptr<SNDFILE, SndfileCloser> handle(sf_open(file.c_str(), SFM_READ, &info));
    // There is no handle to ask after a failed open, so the null argument fetches the library's
    // own last error.
    if (!handle)
    {
        return Result<AudioClip>::Fail(sf_strerror(nullptr));
    }
    if (info.channels <= 0 || info.samplerate <= 0)
    {
        return Result<AudioClip>::Fail("no channels or no sample rate");
    }
    const auto channels = static_cast<std::size_t>(info.channels);
    // Dividing the cap avoids multiplying an unchecked frame count, which could overflow: stereo
    // allows 2^25 / 2 = 16777216 frames.
    const std::size_t maxFrames = kMaxAudioSamples / channels;
    if (info.frames > 0 && info.frames<SF_COUNT_MAX&& static_cast<std::uint64_t>(info.frames)> maxFrames)
    {
        return Result<AudioClip>::Fail("the header claims " + std::to_string(info.frames) + " frames of " +
                                       std::to_string(channels) + " channels, over the cap of " +
                                       std::to_string(kMaxAudioSamples) + " samples");
    }
    // Integer formats are scaled to -1..1 by the library; floating-point files are left as stored.
    AudioClip clip;
    clip.channels = info.channels;
    clip.sampleRateHz = info.samplerate;
    std::size_t framesRead = 0;
    if (info.frames > 0 && info.frames < SF_COUNT_MAX)
    {
        // The header's length: one read, no regrowth. A truncated file just yields fewer frames.
        clip.samples.resize(static_cast<std::size_t>(info.frames) * channels);
        const sf_count_t got = sf_readf_float(handle.get(), clip.samples.data(), info.frames);
        framesRead = got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    else
    {
        // Some containers do not know their length up front: read in blocks until the end.
        constexpr sf_count_t blockFrames = 8192;
        while (true)
        {
            if (framesRead + static_cast<std::size_t>(blockFrames) > maxFrames)
            {
                return Result<AudioClip>::Fail("more than the cap of " + std::to_string(kMaxAudioSamples) +
                                               " samples");
            }
            clip.samples.resize((framesRead + static_cast<std::size_t>(blockFrames)) * channels);
            const sf_count_t got =
                sf_readf_float(handle.get(), clip.samples.data() + framesRead * channels, blockFrames);
            if (got <= 0)
            {
                break;
            }
            framesRead += static_cast<std::size_t>(got);
        }
    }
    // Drops the unread tail: a header claiming 1000 stereo frames with 600 readable shrinks 2000
    // floats to 1200.
    clip.samples.resize(framesRead * channels);
    // A short read alone is accepted, but an error recorded by the library fails the clip even
    // when some frames were decoded.
    if (sf_error(handle.get()) != SF_ERR_NO_ERROR)
    {
        return Result<AudioClip>::Fail(sf_strerror(handle.get()));
    }
    // A header giving zero frames passes as an empty clip.
    if (framesRead == 0 && info.frames > 0)
    {
        return Result<AudioClip>::Fail("no samples could be read");
    }
    return Result<AudioClip>::Ok(std::move(clip));
}

} // namespace engine
