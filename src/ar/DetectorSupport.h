#pragma once

#include "content/AudioManager.h"
#include "platform/runtime/Event.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QuizQuestion;

namespace engine {
class Object;
} // namespace engine

// What the six page detectors share: the reset countdown, the reading of a target's name as a
// page number, showing a page's content and the touches of quiz pages.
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

// The quiz page whose buttons the touches press: `page` from now (the later-found page wins)...
void ClaimTouches(engine::Object& page);
// ... and none once it is lost, unless another page has taken the touches since.
void ReleaseTouches(engine::Object& page);

// Subscribes to the found and lost events of the image target on `object` (and empty handlers to
// its load and unload events); no subscriptions when the object has no image target.
std::vector<engine::Subscription> SubscribeToTarget(engine::Object& object, std::function<void()> found,
                                                    std::function<void()> lost);

// A quiz page found: its question opens (shuffled, spoken) and its buttons take the touches.
void OpenQuiz(engine::Object& page, QuizQuestion* quiz);
// A quiz page lost: its question closes and the touches leave it.
void CloseQuiz(engine::Object& page, QuizQuestion* quiz);

// The reset after a countdown has run out: the page may be spoken and answered again.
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
