/*
 * Null-tolerant helpers over audio sources and object handles, so step code can call them without
 * checking first: a missing target turns an action into nothing and the query into false.
 */
#include "vr/CharBase.h"

#include "platform/media/AudioSource.h"

void PlayClip(engine::AudioSource* source, std::shared_ptr<const engine::AudioClip> clip)
{
    if (source == nullptr)
    {
        return;
    }
    source->SetClip(std::move(clip));
    source->Play();
}

bool IsSounding(const engine::AudioSource* source)
{
    return source != nullptr && source->IsPlaying();
}

void SetShown(const engine::Ref<engine::Object>& object, bool shown)
{
    if (engine::Object* target = object.Get())
    {
        target->SetActive(shown);
    }
}

engine::Ref<engine::AudioSource> OwnAudioSource(engine::Component& component)
{
    auto* source = component.GetComponent<engine::AudioSource>();
    if (source == nullptr)
    {
        // Added only after a failed lookup, so repeated calls share one source.
        source = &component.GetObject().AddComponent<engine::AudioSource>();
    }
    return source->SelfRef<engine::AudioSource>();
}
