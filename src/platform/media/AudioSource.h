#pragma once

#include "platform/media/AudioClip.h"
#include "platform/media/AudioMixer.h"
#include "platform/runtime/Component.h"

#include <memory>
#include <vector>

namespace engine {

// Plays sounds from its object through the runtime's AudioMixer: one clip of its own, restarted by
// Play, and any number of one-shots laid over it. Timing is the mixer's (the unscaled engine
// clock), so IsPlaying turns false in the first frame at or after a voice's start plus its clip's
// length, exactly, under a manual clock.
//
//   auto& source = object.AddComponent<engine::AudioSource>();
//   source.PlayOneShot(clip);               // mixer.Plays().back(): clip name, start time
//   ... frames later: source.IsPlaying() is false once clip->LengthSeconds() have passed
//
// Without a mixer installed the source is still timed but nothing is heard or recorded. Disabling
// or destroying the source stops everything it plays.
class AudioSource : public Component
{
public:
    // The clip that Play starts; a new one takes effect at the next Play.
    void SetClip(std::shared_ptr<const AudioClip> clip) { m_clip = std::move(clip); }
    // Null when none was set.
    const std::shared_ptr<const AudioClip>& Clip() const { return m_clip; }

    // Starts the clip from its beginning, ending the clip's earlier voice (one-shots go on). A null
    // or empty clip plays nothing.
    void Play();
    // Plays the clip once over whatever is playing; the source's own clip is not changed. A null or
    // empty clip plays nothing.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip);
    // Ends every voice of this source, the clip and the one-shots.
    void Stop();
    // True while any voice of this source (clip or one-shot) has time left in the current frame.
    bool IsPlaying() const;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Voice
    {
        VoiceId id { 0 };
        double endSeconds { 0 };
        PlayKind kind { PlayKind::OneShot };
    };
    void StartVoice(const std::shared_ptr<const AudioClip>& clip, PlayKind kind);
    double Now() const;
    AudioMixer* Mixer() const;
    void ForgetEnded();

    std::shared_ptr<const AudioClip> m_clip;
    std::vector<Voice> m_voices;
};

} // namespace engine
