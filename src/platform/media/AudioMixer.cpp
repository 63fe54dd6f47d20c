#include "platform/media/AudioMixer.h"

#include "platform/runtime/Log.h"

#include <SDL.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {
namespace {

// As in AudioSource: a voice whose end is within a microsecond of now is over.
constexpr double kClockTolerance = 1e-6;

void ReportNoDevice(const std::string& reason)
{
    Log::Warning("No audio output device (" + reason + "); sounds are timed and recorded but not heard");
}

bool HasEntryStartingWith(const char* folder, std::string_view prefix)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        if (entry.path().filename().string().starts_with(prefix))
        {
            return true;
        }
    }
    return false;
}

// sndio plays through its server's socket (named by AUDIODEVICE or under /tmp/sndio) or, with no
// server, straight to an ALSA device; without either it only parses ALSA's configuration and
// prints its complaints.
bool SndioCanPlay()
{
    std::error_code error;
    return SDL_getenv("AUDIODEVICE") != nullptr || std::filesystem::exists("/tmp/sndio", error) ||
           HasEntryStartingWith("/dev/snd", "pcm");
}

// The drivers worth trying, in SDL's own order, as SDL's driver hint reads them. ALSA and OSS need
// a device node; without one, SDL's ALSA driver still starts its hot-plug thread, and shutting it
// down waits up to 100 ms for that thread's sleep, which doubled half the starts of a machine
// without sound. SDL never picks the file and null drivers by itself, so neither does this.
std::string DriversWorthTrying()
{
    std::string drivers;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
    {
        const std::string_view name = SDL_GetAudioDriver(i);
        if (name == "disk" || name == "dummy" ||
            (name == "alsa" && !HasEntryStartingWith("/dev/snd", "pcm")) ||
            (name == "sndio" && !SndioCanPlay()) || (name == "dsp" && !std::filesystem::exists("/dev/dsp")))
        {
            continue;
        }
        drivers += (drivers.empty() ? "" : ",") + std::string(name);
    }
    return drivers;
}

} // namespace

AudioMixer::AudioMixer(const Time& clock, AudioMixerSettings settings) : m_clock(clock)
{
    if (settings.output == AudioOutput::Device)
    {
        OpenDevice(settings);
    }
    if (!m_mix)
    {
        m_mix = std::make_unique<AudioVoiceMix>(settings.deviceRateHz, settings.deviceChannels);
    }
}

void AudioMixer::OpenDevice(const AudioMixerSettings& settings)
{
    // A driver named in the environment is the user's choice and is left alone.
    if (SDL_getenv("SDL_AUDIODRIVER") == nullptr)
    {
        const std::string drivers = DriversWorthTrying();
        if (drivers.empty())
        {
            ReportNoDevice("no sound device found");
            return;
        }
        SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        ReportNoDevice(SDL_GetError());
        return;
    }
    m_audioSubsystem = true;
    SDL_AudioSpec wanted {};
    wanted.freq = settings.deviceRateHz;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = static_cast<Uint8>(std::clamp(settings.deviceChannels, 1, 8));
    wanted.samples = static_cast<Uint16>(std::clamp(settings.deviceBufferFrames, 64, 8192));
    wanted.callback = FillFromMixer;
    wanted.userdata = this;
    SDL_AudioSpec obtained {};
    // Rate and channels may differ from the wish, the sample format may not: SDL converts from
    // float where the hardware wants another.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0)
    {
        ReportNoDevice(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_audioSubsystem = false;
        return;
    }
    // A device opens paused and SDL calls no callback while paused, so the mix can be made for the
    // device's answer here; unpausing takes the device's lock, which publishes it to its thread.
    m_mix = std::make_unique<AudioVoiceMix>(obtained.freq, obtained.channels);
    m_device = device;
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info("Audio output: " + std::string(driver != nullptr ? driver : "unknown") + ", " +
              std::to_string(obtained.freq) + " Hz, " + std::to_string(obtained.channels) + " channels");
    SDL_PauseAudioDevice(m_device, 0);
}

void AudioMixer::FillFromMixer(void* mixer, std::uint8_t* stream, int lengthBytes)
{
    AudioVoiceMix& mix = *static_cast<AudioMixer*>(mixer)->m_mix;
    const std::size_t frameBytes = sizeof(float) * static_cast<std::size_t>(mix.OutputChannels());
    mix.Mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(lengthBytes) / frameBytes);
}

AudioMixer::~AudioMixer()
{
    if (m_device != 0)
    {
        // Waits for a callback in progress, so the mix is no longer read afterwards.
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
    }
    if (m_audioSubsystem)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

VoiceId AudioMixer::Start(const std::shared_ptr<const AudioClip>& clip, PlayKind kind, std::string source)
{
    if (!clip || clip->SampleCount() == 0 || clip->sampleRateHz <= 0)
    {
        return 0;
    }
    VoiceId voice = m_nextVoice++;
    m_plays.push_back(
        AudioPlay { voice, clip->name, Now(), clip->LengthSeconds(), kind, std::move(source), {} });
    if (m_plays.size() > kKeptPlays)
    {
        m_plays.pop_front();
    }
    if (m_device != 0)
    {
        m_mix->Add(voice, clip);
    }
    return voice;
}

void AudioMixer::Stop(VoiceId voice)
{
    if (voice == 0)
    {
        return;
    }
    if (AudioPlay* play = FindPlay(voice); play != nullptr && !play->stopSeconds &&
                                           Now() < play->startSeconds + play->lengthSeconds - kClockTolerance)
    {
        play->stopSeconds = Now();
    }
    if (m_device != 0)
    {
        m_mix->Remove(voice);
    }
}

AudioPlay* AudioMixer::FindPlay(VoiceId voice)
{
    // Voice ids rise with the records, and a stop concerns a recent voice.
    for (auto it = m_plays.rbegin(); it != m_plays.rend(); ++it)
    {
        if (it->voice == voice)
        {
            return &*it;
        }
        if (it->voice < voice)
        {
            break;
        }
    }
    return nullptr;
}

void AudioMixer::Poll()
{
    m_mix->TakeRetired();
}

} // namespace engine
