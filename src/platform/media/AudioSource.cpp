#include "platform/media/AudioSource.h"

#include "platform/runtime/Runtime.h"

#include <algorithm>

namespace engine {
namespace {

// The tolerance of WaitForSeconds, so that a routine that waits a clip's length after playing it
// finds it over, although frame lengths are summed in float.
constexpr double kClockTolerance = 1e-6;

} // namespace

void AudioSource::Play()
{
    for (Voice& voice : m_voices)
    {
        if (voice.kind == PlayKind::Clip)
        {
            if (AudioMixer* mixer = Mixer())
            {
                mixer->Stop(voice.id);
            }
            voice.endSeconds = 0;
        }
    }
    ForgetEnded();
    StartVoice(m_clip, PlayKind::Clip);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip)
{
    ForgetEnded();
    StartVoice(clip, PlayKind::OneShot);
}

void AudioSource::StartVoice(const std::shared_ptr<const AudioClip>& clip, PlayKind kind)
{
    if (!clip || clip->SampleCount() == 0 || clip->sampleRateHz <= 0)
    {
        return;
    }
    VoiceId id = 0;
    if (AudioMixer* mixer = Mixer())
    {
        id = mixer->Start(clip, kind, Describe());
    }
    m_voices.push_back(Voice { id, Now() + clip->LengthSeconds(), kind });
}

void AudioSource::Stop()
{
    if (AudioMixer* mixer = Mixer())
    {
        for (const Voice& voice : m_voices)
        {
            mixer->Stop(voice.id);
        }
    }
    m_voices.clear();
}

bool AudioSource::IsPlaying() const
{
    const double now = Now();
    return std::any_of(m_voices.begin(), m_voices.end(),
                       [now](const Voice& voice) { return now < voice.endSeconds - kClockTolerance; });
}

void AudioSource::OnDisable()
{
    Stop();
}

void AudioSource::OnDestroy()
{
    Stop();
}

double AudioSource::Now() const
{
    // The mixer's clock too, so that its records and this source agree.
    return GetRuntime().GetTime().UnscaledTimeSeconds();
}

AudioMixer* AudioSource::Mixer() const
{
    return GetRuntime().GetFacility<AudioMixer>();
}

void AudioSource::ForgetEnded()
{
    const double now = Now();
    std::erase_if(m_voices, [now](const Voice& voice) { return now >= voice.endSeconds - kClockTolerance; });
}

} // namespace engine
