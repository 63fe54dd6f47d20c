#pragma once

#include "content/AudioManager.h"
#include "platform/runtime/Event.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Object;
class Runtime;
} // namespace engine

// What the six page detectors share: the reset countdown, the reading of a target's name as a
// page number, showing a page's content and reaching the lesson's completion object.
namespace DetectorSupport {

// Seconds from a page's first find until, once it is away, it may be played again.
inline constexpr float kResetSeconds = 20.0f;

// One frame of the countdown of a found page: runs while `detected`, and when it has run out and
// the page is away (`out`), clears `detected`, refills `timer` and returns true (reset now).
bool CountDown(bool& detected, bool out, float& timer, float deltaSeconds);

// The 0-based page index a target is named by ("0" to "11"); empty, with an error line naming
// the target, for a name that is not a decimal number, so that a stray target plays nothing.
std::optional<int> PageIndex(const std::string& targetName);

// Shows or hides every direct child of `object`.
void SetChildrenActive(engine::Object& object, bool active);

// Ends the lesson from `page`: records it for the scene's theme and opens the menu, through the
// page's own UnlockLesson, else the scene's first; an error line when there is none.
void EndLesson(engine::Object& page);

// Subscribes to the found and lost events of the image target on `object` (and empty handlers to
// its load and unload events); no subscriptions when the object has no image target.
std::vector<engine::Subscription> SubscribeToTarget(engine::Object& object, std::function<void()> found,
                                                    std::function<void()> lost);

template <class Quiz> void ResetQuiz(Quiz* quiz)
{
    if (quiz == nullptr)
    {
        return;
    }
    if (AudioManager* player = AudioManager::instance.Get())
    {
        player->ResetAudio(quiz->m_index);
    }
    quiz->Reset();
}

} // namespace DetectorSupport
