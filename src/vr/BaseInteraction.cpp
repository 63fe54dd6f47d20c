/*
 * Turns a steady gaze into one click. OnEnter arms _timer, DwellStep runs it down by the frame
 * time and calls OnClick when it is used up, and OnLeave disarms it. Filling and tint follow only
 * while _isAnimatedButton is set.
 */
#include "vr/BaseInteraction.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/SpriteRenderer.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

bool IsTitleName(const std::string& name)
{
    // Lower-casing a copy makes the match ignore case; the unsigned char parameter matters because
    // std::tolower is undefined for negative values.
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.starts_with("title");
}

} // namespace

// Also false when root is not an ancestor of the object, since the walk then runs out of parents.
bool IsShownUnder(const engine::Object& object, const engine::Object& root)
{
    for (const engine::Object* at = &object; at != nullptr; at = at->Parent())
    {
        if (!at->IsActiveSelf())
        {
            return false;
        }
        if (at == &root)
        {
            return true;
        }
    }
    return false;
}

void BaseInteraction::Awake()
{
    if (textImage)
    {
        return;
    }
    const engine::Object& self = GetObject();
    // Inactive objects are included in the search and IsShownUnder filters them by their own
    // flags. The loop does not stop at a match, so the last fitting title wins.
    for (engine::SpriteRenderer* renderer :
         self.GetComponentsInChildren<engine::SpriteRenderer>(engine::FindInactive::Include))
    {
        const engine::Object& owner = renderer->GetObject();
        if (owner.Parent() == &self && IsShownUnder(owner, self) && renderer->IsEnabled() &&
            IsTitleName(owner.Name()))
        {
            textImage = renderer->SelfRef<engine::SpriteRenderer>();
        }
    }
}

void BaseInteraction::OnEnable()
{
    TimeBeforeClickWithAnimation = 1;
    if (_isAnimatedButton)
    {
        _filling = 0;
        ShowFilling(0);
        ChangeColour(kIdleColour);
    }
}

void BaseInteraction::OnEnter()
{
    if (_isAnimatedButton)
    {
        _timer = TimeBeforeClickWithAnimation;
        engine::Log::Info("Enter");
        ChangeColour(kFocusColour);
        _filling = 0;
    }
    else
    {
        _timer = PlainDwellSeconds();
    }
    _isFocused = true;
}

void BaseInteraction::OnLeave()
{
    _isFocused = false;
    _timer = -1;
    if (_isAnimatedButton)
    {
        ShowFilling(0);
        _filling = 0;
        engine::Log::Info("Leave");
        ChangeColour(kIdleColour);
    }
}

void BaseInteraction::ChangeColour(engine::Color newcolour)
{
    if (!_isAnimatedButton)
    {
        return;
    }
    for (const auto& image : ButtonImages)
    {
        if (engine::Image* shown = image.Get())
        {
            shown->SetColor(newcolour);
        }
    }
}

void BaseInteraction::DwellStep()
{
    // After a click _timer stays at or below zero, so a gaze that remains cannot click again until
    // OnEnter arms it anew.
    if (!_isFocused || _timer <= 0)
    {
        return;
    }
    _timer -= GetRuntime().GetTime().DeltaTime();
    if (_timer <= 0)
    {
        OnClick();
    }
    // With a dwell of 1 second and 0.25 left, the filling is 0.75.
    if (_isAnimatedButton)
    {
        // A frame longer than the time left gives more than 1: the image shows it full.
        _filling = (TimeBeforeClickWithAnimation - _timer) / TimeBeforeClickWithAnimation;
        ShowFilling(_filling);
    }
}

void BaseInteraction::ShowFilling(float amount)
{
    // The filling image is optional; without one the dwell still counts.
    if (engine::Image* filling = BackgroundFilling.Get())
    {
        filling->SetFillAmount(amount);
    }
}
