#pragma once

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "vr/BaseInteraction.h"

#include <memory>

namespace engine {
struct AudioClip;
class AudioSource;
} // namespace engine

// A lesson step's character (or question): shown by the level manager when its step becomes the
// current one.
class CharBase : public BaseInteraction
{
public:
    // The step has just become the current one.
    virtual void CharShow() = 0;
};

// Starts `clip` as the source's own clip (ending what it played before); nothing without a source.
// A null clip plays nothing, so the source reads as idle at once.
void PlayClip(engine::AudioSource* source, std::shared_ptr<const engine::AudioClip> clip);
// Whether the source is sounding; false without one.
bool IsSounding(const engine::AudioSource* source);
// Shows or hides an object held by a handle; nothing when it is gone.
void SetShown(const engine::Ref<engine::Object>& object, bool shown);
// The audio source on the component's own object (made when it has none), as a handle.
engine::Ref<engine::AudioSource> OwnAudioSource(engine::Component& component);
