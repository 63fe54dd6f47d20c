/*
 * Gives the page detectors their common steps as free functions. The countdown state stays with
 * the caller and is passed by reference, while the claim on touches lives in the one
 * TouchController, which the quiz pages share. A quiz detector subscribes first, then opens and
 * closes its quiz from the two tracking handlers and calls the countdown once per frame.
 */
#include "ar/DetectorSupport.h"

#include "ar/QuizQuestion.h"
#include "ar/TouchController.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Object.h"
#include "platform/tracking/ImageTarget.h"

#include <charconv>

namespace DetectorSupport {

// The timer goes on falling below zero while the page is in view. Lost after 5 s, a page resets
// about 15 s later; held for 25 s, it stands near -5 and resets on the first call after the loss.
bool CountDown(bool& detected, bool out, float& timer, float deltaSeconds)
{
    if (!detected)
    {
        return false;
    }
    timer -= deltaSeconds;
    if (timer <= 0.0f && out)
    {
        detected = false;
        timer = kResetSeconds;
        return true;
    }
    return false;
}

std::optional<int> PageIndex(const std::string& targetName)
{
    int index = 0;
    const char* end = targetName.data() + targetName.size();
    auto [stop, error] = std::from_chars(targetName.data(), end, index);
    // A partial match such as "3a" stops before the end and is refused; "-1" parses, so the sign
    // needs its own test.
    if (targetName.empty() || error != std::errc() || stop != end || index < 0)
    {
        engine::Log::Error("Target \"" + targetName + "\" is not a page number; its page is not played");
        return std::nullopt;
    }
    return index;
}

void SetChildrenActive(engine::Object& object, bool active)
{
    for (const auto& child : object.Children())
    {
        child->SetActive(active);
    }
}

std::vector<engine::Subscription> SubscribeToTarget(engine::Object& object, std::function<void()> found,
                                                    std::function<void()> lost)
{
    std::vector<engine::Subscription> subscriptions;
    auto* target = object.GetComponent<engine::ImageTarget>();
    if (target == nullptr)
    {
        return subscriptions;
    }
    subscriptions.push_back(target->OnTargetFound().Add(std::move(found)));
    subscriptions.push_back(target->OnTargetLost().Add(std::move(lost)));
    subscriptions.push_back(target->OnTargetLoaded().Add([](engine::ImageTarget&, bool) {}));
    subscriptions.push_back(target->OnTargetUnloaded().Add([](engine::ImageTarget&, bool) {}));
    return subscriptions;
}

void ClaimTouches(engine::Object& page)
{
    TouchController::Instance()->activePage = page.SelfRef();
}

void ReleaseTouches(engine::Object& page)
{
    TouchController* touches = TouchController::Instance();
    // When page B is found while A is still in view, B holds the touches, and the later loss of A
    // must not take them away.
    if (touches->activePage.Get() == &page)
    {
        touches->activePage.Reset();
    }
}

void OpenQuiz(engine::Object& page, QuizQuestion* quiz)
{
    if (quiz != nullptr)
    {
        quiz->ShowQuestion();
    }
    ClaimTouches(page);
}

void CloseQuiz(engine::Object& page, QuizQuestion* quiz)
{
    if (quiz != nullptr)
    {
        quiz->HideQuestion();
    }
    ReleaseTouches(page);
}

} // namespace DetectorSupport
