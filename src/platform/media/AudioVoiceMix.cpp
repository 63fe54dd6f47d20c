/*
 * Resamples and sums a changing set of voices into one interleaved float buffer. Add puts a voice
 * in m_voices, Mix advances it and moves it to m_retired at its clip's end, and TakeRetired
 * empties that list. One mutex guards both lists, and the methods that drop clips carry them out
 * of the locked scope first, so memory is freed without holding up Mix.
 */
#include "platform/media/AudioVoiceMix.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Voices alive at once in a lesson: a page, an answer sound, a few overlaps. Reserving keeps Add
// from allocating while the device thread waits on the lock.
constexpr std::size_t kReservedVoices = 32;

} // namespace

AudioVoiceMix::AudioVoiceMix(int outputRateHz, int outputChannels)
    : m_rateHz(std::max(1, outputRateHz)), m_channels(std::max(1, outputChannels))
{
    m_voices.reserve(kReservedVoices);
    m_retired.reserve(kReservedVoices);
}

void AudioVoiceMix::Add(VoiceId id, std::shared_ptr<const AudioClip> clip)
{
    if (!clip || clip->SampleCount() == 0 || clip->sampleRateHz <= 0 || clip->channels <= 0)
    {
        return;
    }
    Voice voice { id, std::move(clip), 0.0, 0.0 };
    // Clip frames per output frame: a 24000 Hz clip on a 48000 Hz output steps by 0.5, so each
    // clip frame spans two output frames.
    voice.step = static_cast<double>(voice.clip->sampleRateHz) / static_cast<double>(m_rateHz);
    std::lock_guard lock(m_mutex);
    m_voices.push_back(std::move(voice));
}

void AudioVoiceMix::Remove(VoiceId id)
{
    // Declared outside the locked scope so that a last reference is released after the mutex is.
    std::shared_ptr<const AudioClip> dropped;
    {
        std::lock_guard lock(m_mutex);
        auto found =
            std::find_if(m_voices.begin(), m_voices.end(), [id](const Voice& v) { return v.id == id; });
        if (found == m_voices.end())
        {
            return;
        }
        dropped = std::move(found->clip);
        m_voices.erase(found);
    }
}

void AudioVoiceMix::Clear()
{
    std::vector<Voice> dropped;
    {
        std::lock_guard lock(m_mutex);
        dropped.swap(m_voices);
        // The swap took the reserved capacity away with the voices.
        m_voices.reserve(kReservedVoices);
    }
    // Must stay outside the scope above: it locks the same mutex, which is not recursive.
    TakeRetired();
}

void AudioVoiceMix::Mix(float* out, std::size_t frames)
{
    std::fill(out, out + frames * static_cast<std::size_t>(m_channels), 0.0f);
    std::lock_guard lock(m_mutex);
    for (std::size_t i = 0; i < m_voices.size();)
    {
        if (MixVoice(m_voices[i], out, frames))
        {
            ++i;
            continue;
        }
        // Moving a shared_ptr frees nothing; the vector has room unless many voices end at once.
        m_retired.push_back(std::move(m_voices[i]));
        // The next voice slides into slot i, so i is not advanced.
        m_voices.erase(m_voices.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (std::size_t s = 0; s < frames * static_cast<std::size_t>(m_channels); ++s)
    {
        // Clamping waits for the full sum, so voices of 0.8, 0.7 and -0.6 give 0.9, not a value
        // cut at 1 midway.
        out[s] = std::clamp(out[s], -1.0f, 1.0f);
    }
}

bool AudioVoiceMix::MixVoice(Voice& voice, float* out, std::size_t frames) const
{
    const AudioClip& clip = *voice.clip;
    const std::size_t clipFrames = clip.SampleCount();
    const std::size_t clipChannels = static_cast<std::size_t>(clip.channels);
    const std::size_t outChannels = static_cast<std::size_t>(m_channels);
    for (std::size_t frame = 0; frame < frames; ++frame)
    {
        const std::size_t index = static_cast<std::size_t>(voice.position);
        if (index >= clipFrames)
        {
            // Ended inside the buffer; the remaining frames keep what other voices add.
            return false;
        }
        // Linear interpolation towards the next frame; the last frame holds its value.
        const float fraction = static_cast<float>(voice.position - static_cast<double>(index));
        const std::size_t next = index + 1 < clipFrames ? index + 1 : index;
        auto sample = [&](std::size_t channel) {
            float a = clip.samples[index * clipChannels + channel];
            float b = clip.samples[next * clipChannels + channel];
            // At position 2.25, frames of 0.4 and 0.8 give 0.4 + 0.4 * 0.25 = 0.5.
            return a + (b - a) * fraction;
        };
        float* target = out + frame * outChannels;
        if (outChannels == 1)
        {
            float sum = 0;
            for (std::size_t c = 0; c < clipChannels; ++c)
            {
                sum += sample(c);
            }
            // Averaging keeps a mono downmix within the clip's own range.
            target[0] += sum / static_cast<float>(clipChannels);
        }
        else
        {
            for (std::size_t c = 0; c < outChannels; ++c)
            {
                // A mono clip feeds every output; otherwise surplus outputs repeat the clip's last
                // channel (stereo on four: 0, 1, 1, 1) and surplus clip channels are dropped.
                target[c] += sample(clipChannels == 1 ? 0 : std::min(c, clipChannels - 1));
            }
        }
        voice.position += voice.step;
    }
    // Catches a voice that ends exactly with the buffer, so it retires now rather than in the next
    // call.
    return static_cast<std::size_t>(voice.position) < clipFrames;
}

void AudioVoiceMix::TakeRetired()
{
    std::vector<Voice> retired;
    {
        std::lock_guard lock(m_mutex);
        if (m_retired.empty())
        {
            return;
        }
        retired.swap(m_retired);
        m_retired.reserve(kReservedVoices);
    }
}

std::size_t AudioVoiceMix::VoiceCount() const
{
    std::lock_guard lock(m_mutex);
    return m_voices.size();
}

} // namespace engine
