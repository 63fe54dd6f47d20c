#pragma once

#include "platform/media/AudioClip.h"
#include "platform/media/AudioVoiceMix.h"
#include "platform/runtime/AsyncOperation.h"
#include "platform/runtime/Time.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// Whether the mixer opens an output device.
enum class AudioOutput
{
    Device,
    Silent,
};

struct AudioMixerSettings
{
    AudioOutput output { AudioOutput::Device };
    // Asked of the device; it may answer with another rate or channel count, which the mix follows.
    int deviceRateHz { 48000 };
    int deviceChannels { 2 };
    // Device buffer in frames: about 21 ms at 48 kHz.
    int deviceBufferFrames { 1024 };
};

// How a voice was started, as the play records say.
enum class PlayKind
{
    Clip,    // the source's own clip; a new one replaces it
    OneShot, // overlaps whatever the source plays
};

// One sound started on the mixer, for tests and diagnostics.
struct AudioPlay
{
    VoiceId voice { 0 };
    std::string clipName;
    // Unscaled engine seconds (Time::UnscaledTimeSeconds) of the frame that started it.
    double startSeconds { 0 };
    double lengthSeconds { 0 };
    PlayKind kind { PlayKind::OneShot };
    // "AudioSource on 'object'".
    std::string source;
    // Set when the voice was stopped before its end.
    std::optional<double> stopSeconds;
};

// Sends the voices of every AudioSource to the audio output device, and keeps a record of what was
// played when. Voices are timed on the engine's unscaled clock, not on the device: a voice of a clip
// of L seconds started in a frame at time t is playing in every frame before t + L, so game logic
// ("the page audio has stopped") is exact under a manual clock and does not pause with a time scale
// of 0, as sound does not freeze when a game pauses. The device only renders: mixing runs on its
// thread, resampled from each clip's rate to the device's.
//
// Without a device (none present, or AudioOutput::Silent) the mixer runs silent: voices are still
// timed and recorded, nothing is heard. A device that cannot be opened logs the warning
// "No audio output device (<reason>); sounds are timed and recorded but not heard".
//
//   auto mixer = std::make_shared<engine::AudioMixer>(runtime.GetTime(), engine::AudioMixerSettings {});
//   runtime.AddPoller(mixer);
//   runtime.SetFacility<engine::AudioMixer>(mixer);
//   ... components play through engine::AudioSource, which finds the mixer as a facility.
//
// Main thread only, apart from the device's own thread inside.
class AudioMixer final : public Poller
{
public:
    // Opens the device now unless the settings say Silent; `clock` must outlive the mixer.
    AudioMixer(const Time& clock, AudioMixerSettings settings = {});
    // Closes the device; the device thread has stopped when this returns.
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Starts the clip now and records it; 0 (nothing started, nothing recorded) for a null clip or
    // one without samples.
    VoiceId Start(const std::shared_ptr<const AudioClip>& clip, PlayKind kind, std::string source);
    // Ends a voice before its time and notes when in its record; harmless for 0 or a voice that is over.
    void Stop(VoiceId voice);
    // The time voices are timed on: the current frame's unscaled seconds.
    double Now() const { return m_clock.UnscaledTimeSeconds(); }

    // The most recent plays, oldest first; the oldest go once there are more than kKeptPlays.
    const std::deque<AudioPlay>& Plays() const { return m_plays; }
    void ClearPlays() { m_plays.clear(); }
    static constexpr std::size_t kKeptPlays = 1024;

    // True while an output device is open.
    bool IsHeard() const { return m_device != 0; }
    // The output's rate and channel count (the asked-for ones when silent).
    int OutputRateHz() const { return m_mix->OutputRateHz(); }
    int OutputChannels() const { return m_mix->OutputChannels(); }
    // Voices the device is still mixing (0 when silent).
    std::size_t DeviceVoiceCount() const { return m_mix->VoiceCount(); }

    // Gives back the clips of voices that played out on the device.
    void Poll() override;

private:
    void OpenDevice(const AudioMixerSettings& settings);
    // The device thread's callback; reads only m_mix.
    static void FillFromMixer(void* mixer, std::uint8_t* stream, int lengthBytes);
    AudioPlay* FindPlay(VoiceId voice);

    const Time& m_clock;
    std::unique_ptr<AudioVoiceMix> m_mix;
    std::deque<AudioPlay> m_plays;
    VoiceId m_nextVoice { 1 };
    // SDL's device id; 0 when silent.
    std::uint32_t m_device { 0 };
    bool m_audioSubsystem { false };
};

} // namespace engine
