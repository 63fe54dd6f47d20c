/*
 * Copies the clips that the lesson loader holds at creation into one play list and starts them by
 * index. PlayAudio links two lists through OldIndex: starting a page records its index there, and
 * the success sound files that index as completed. ResetAudio takes a page out of both lists,
 * while PlaySelectedAudio and AnswerSound go past them. The lesson must be loaded before Awake
 * runs, because the play list is not rebuilt afterwards.
 */
#include "content/AudioManager.h"

#include "content/LessonLanguageManager.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <string>

namespace {

bool Holds(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

void RemoveFirst(std::vector<int>& list, int value)
{
    if (auto found = std::find(list.begin(), list.end(), value); found != list.end())
    {
        list.erase(found);
    }
}

} // namespace

void AudioManager::Awake()
{
    if (!instance)
    {
        instance = SelfRef<AudioManager>();
    }
    else if (instance.Get() != this)
    {
        GetRuntime().Destroy(GetObject());
    }
    auto* source = GetObject().GetComponent<engine::AudioSource>();
    if (source == nullptr)
    {
        source = &GetObject().AddComponent<engine::AudioSource>();
    }
    m_source = source->SelfRef<engine::AudioSource>();

    LessonLanguageManager& loader = LessonLanguageManager::INSTANCE();
    AudioList.clear();
    // Runs before the two sounds are read, since it replaces the loader's clips. Both are appended
    // even when null, so pages start at index 2: with twelve pages the last is at 13.
    loader.LoadCommonAudios();
    AudioList.push_back(loader.SuccessSound());
    AudioList.push_back(loader.FailSound());
    for (const auto& page : loader.AudioLesson())
    {
        AudioList.push_back(page);
    }
    ShowTitles();
}

void AudioManager::ShowTitles()
{
    const LessonLanguageManager& loader = LessonLanguageManager::INSTANCE();
    const std::size_t pages = loader.AudioLesson().size();
    const std::size_t pictures = loader.TextLesson().size();
    // Keeps the loop inside all three lists: 12 pages, 11 pictures and 12 titles give 11, and the
    // warning below follows. An empty title reference in that range is skipped but still counted.
    const std::size_t shown = std::min({ pages, pictures, titles.size() });
    for (std::size_t i = 0; i < shown; ++i)
    {
        if (engine::SpriteRenderer* title = titles[i].Get())
        {
            title->SetSprite(loader.TextLesson()[i]);
        }
    }
    if (pictures < pages || titles.size() < pages)
    {
        engine::Log::Warning(
            "AudioManager: " + std::to_string(pages) + " pages, " + std::to_string(pictures) +
            " page pictures and " + std::to_string(titles.size()) +
            " title displays; pictures are shown on the first " + std::to_string(shown) + " titles only");
    }
}

void AudioManager::Start()
{
    PreparePageList.clear();
    CompletedPageList.clear();
    OldIndex = -1;
}

void AudioManager::PlayAudio(int index)
{
    if (!IsEntry(index))
    {
        return;
    }
    if (index >= 2)
    {
        // Returning here leaves OldIndex alone, so answer sounds still belong to the page started
        // last.
        if (Holds(PreparePageList, index))
        {
            return;
        }
        PreparePageList.push_back(index);
        PlayOneShot(index);
        OldIndex = index;
        return;
    }
    // After PlayAudio(6), the fail sound can repeat; the success sound files 6, and then both stay
    // silent until another page starts or ResetAudio(6).
    if (Holds(CompletedPageList, OldIndex))
    {
        return;
    }
    if (index == 0)
    {
        CompletedPageList.push_back(OldIndex);
    }
    PlayOneShot(index);
}

void AudioManager::PlaySelectedAudio(int index)
{
    if (!IsEntry(index) || (m_source && m_source->IsPlaying()))
    {
        return;
    }
    PlayOneShot(index);
}

void AudioManager::ResetAudio(int index)
{
    // One removal per list is enough, because PlayAudio adds an index only when the list does not
    // hold it.
    RemoveFirst(PreparePageList, index);
    RemoveFirst(CompletedPageList, index);
}

void AudioManager::AnswerSound(int index)
{
    if (index == 0 || index == 1)
    {
        PlayOneShot(index);
    }
}

bool AudioManager::IsEntry(int index) const
{
    if (index >= 0 && static_cast<std::size_t>(index) < AudioList.size())
    {
        return true;
    }
    engine::Log::Error("AudioManager: no play-list entry " + std::to_string(index) + " (the list holds " +
                       std::to_string(AudioList.size()) + ")");
    return false;
}

void AudioManager::PlayOneShot(int index)
{
    // The index must already be in range, as operator[] does not check it.
    if (m_source)
    {
        m_source->PlayOneShot(AudioList[static_cast<std::size_t>(index)]);
    }
}
