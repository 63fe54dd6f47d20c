#pragma once

#include "platform/media/AudioClip.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

// Names one voice of the mixer; 0 is never a voice.
using VoiceId = std::uint64_t;

// The voices an output device is playing, shared between the main thread (Add, Remove, TakeRetired)
// and the device's thread (Mix). Every call takes one short lock; Mix allocates nothing and frees
// no clip: a voice that has played out is parked until the main thread takes it back, so a clip's
// last reference never goes on the device's thread.
//
//   engine::AudioVoiceMix mix(48000, 2);
//   mix.Add(1, clip);                     // main thread
//   mix.Mix(buffer, 1024);                // device thread: 1024 frames of 2 floats
//   mix.TakeRetired();                    // main thread, now and then
class AudioVoiceMix
{
public:
    // Output rate and channel count are fixed for the mix's life; both at least 1.
    AudioVoiceMix(int outputRateHz, int outputChannels);
    AudioVoiceMix(const AudioVoiceMix&) = delete;
    AudioVoiceMix& operator=(const AudioVoiceMix&) = delete;

    // Starts the clip from its first frame, resampled from its own rate to the output rate. A clip
    // without samples or without a rate is not added.
    void Add(VoiceId id, std::shared_ptr<const AudioClip> clip);
    // Ends the voice at once; harmless for a voice that has already played out.
    void Remove(VoiceId id);
    void Clear();
    // Device thread: writes `frames` interleaved output frames, the sum of every voice clamped to
    // -1..1 (silence when there is none), and retires the voices that reach their clip's end.
    void Mix(float* out, std::size_t frames);
    // Main thread: drops the clips of the voices that played out since the last call.
    void TakeRetired();

    std::size_t VoiceCount() const;
    int OutputRateHz() const { return m_rateHz; }
    int OutputChannels() const { return m_channels; }

private:
    struct Voice
    {
        VoiceId id { 0 };
        std::shared_ptr<const AudioClip> clip;
        // In clip frames; advances by `step` per output frame.
        double position { 0 };
        double step { 1 };
    };
    // Adds one voice into `out`; false once it has played out.
    bool MixVoice(Voice& voice, float* out, std::size_t frames) const;

    int m_rateHz { 48000 };
    int m_channels { 2 };
    mutable std::mutex m_mutex;
    std::vector<Voice> m_voices;
    std::vector<Voice> m_retired;
};

} // namespace engine
