#pragma once

#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/scene3d/SpriteRenderer.h"

#include <memory>
#include <vector>

// The page-audio player of an AR lesson scene. When created it takes what the lesson content
// loader holds: play-list index 0 is the success sound, 1 the fail sound, p + 2 the audio of page
// p (0-based), and titles[p] shows page p's text picture. Detectors and quizzes then play entries
// by index through `instance`; everything plays as one-shots on the audio source of its object
// (one is added in Awake when the scene gave none).
//
//   scene: object.AddComponent<engine::AudioSource>(); auto& player = object.AddComponent<AudioManager>();
//          player.titles = { page0Title, page1Title, ... };
//   found page 4: AudioManager::instance->PlayAudio(6);
//
// Fewer pictures than pages, or fewer titles than pages: the pictures go on the first titles as
// far as both lists reach, the other titles keep what the scene gave them, and one warning says so.
// An index outside the play list logs an error and plays nothing.
class AudioManager : public engine::Component
{
public:
    // Plays a page's audio only the first time until ResetAudio (index 2 and up); an answer sound
    // (0 success, 1 fail) only while the page started last is not yet answered, and the success
    // sound marks it answered.
    void PlayAudio(int index);
    // Plays the entry unless the audio source is playing anything; the lists are not touched.
    void PlaySelectedAudio(int index);
    // Forgets that the page was played and answered.
    void ResetAudio(int index);
    // Plays the success (0) or fail (1) sound at once, over any other audio; other values do nothing.
    void AnswerSound(int index);

    // The player of the current scene; empty once it is destroyed, so the next scene's takes over.
    static inline engine::Ref<AudioManager> instance;

    // The play list, built once when the player is created.
    std::vector<std::shared_ptr<const engine::AudioClip>> AudioList;
    // Scene data: one display per page, in page order.
    std::vector<engine::Ref<engine::SpriteRenderer>> titles;
    // The play-list index of the page audio that PlayAudio started last; -1 for none.
    int OldIndex { -1 };
    // Play-list indexes of pages whose audio PlayAudio started.
    std::vector<int> PreparePageList;
    // Play-list indexes of pages answered with the success sound through PlayAudio.
    std::vector<int> CompletedPageList;

protected:
    void Awake() override;
    void Start() override;

private:
    // True when `index` names an entry; otherwise logs the caller's error.
    bool IsEntry(int index) const;
    void PlayOneShot(int index);
    void ShowTitles();

    engine::Ref<engine::AudioSource> m_source;
};
