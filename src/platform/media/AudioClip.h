#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Decoded sound, ready for a mixer: every sample as a float in -1..1, channels interleaved
// (frame 0 of every channel, then frame 1, ...). Shared through std::shared_ptr; once loaded it is
// never changed, so a mixer may read it from its own thread.
struct AudioClip
{
    // The file name without folder or extension ("01", "success").
    std::string name;
    std::vector<float> samples;
    int channels { 1 };
    int sampleRateHz { 0 };

    // Frames per channel: the length a player counts in, whatever the channel count.
    std::size_t SampleCount() const
    {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    // 0 for a clip without samples or without a rate.
    float LengthSeconds() const
    {
        return sampleRateHz > 0 ? static_cast<float>(SampleCount()) / static_cast<float>(sampleRateHz) : 0.0f;
    }
};

} // namespace engine
