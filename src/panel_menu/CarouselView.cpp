/*
 * Turns mouse or touch drags into one-card moves. Each frame Update first advances a running
 * slide, then lets a drag overwrite the strip's offset, and places the cards last so that they
 * show the result. Once a drag passes the threshold, SwipeCompleted picks the neighbouring card
 * and hands the motion to the inherited slide. The cards' buttons are switched off at that moment
 * and come back through a timer that the release starts.
 */
#include "panel_menu/CarouselView.h"

#include "platform/runtime/Input.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace {

float DotRowWidth(float height, float cards)
{
    // n dots and n - 1 gaps, each as wide as the row is high: height 20 with 3 cards gives 100.
    return height * (2 * cards - 1);
}

} // namespace

void CarouselView::Start()
{
    // The flag is static, so starting one carousel clears it for all of them.
    isSwiped = false;
    IsInteractable = true;
    StartStrip(DotRowWidth);
}

void CarouselView::Update()
{
    const float dt = GetRuntime().GetTime().DeltaTime();
    Slide(dt);
    if (IsInteractable)
    {
        if (PointerDown())
        {
            canSwipe = true;
            mousePositionStartX = PointerX();
        }
        if (PointerHeld() && canSwipe)
        {
            mousePositionEndX = PointerX();
            dragAmount = mousePositionEndX - mousePositionStartX;
            // The finger's pixels in the strip's canvas units, so the card stays under the finger.
            engine::Screen& screen = GetRuntime().GetScreen();
            const float scale = engine::ResolveUiSpace(GetObject(), { static_cast<float>(screen.Width()),
                                                                      static_cast<float>(screen.Height()) })
                                    .scale.x;
            // Measured from the press, not added up per frame: 60 pixels at scale 2 put the strip
            // 30 units from lastScreenPosition. The fallback of 1 avoids a division by zero.
            screenPosition = lastScreenPosition + dragAmount / (scale > 0 ? scale : 1);
        }
        if (canSwipe && std::abs(dragAmount) > static_cast<float>(swipeThrustHold))
        {
            SetCardButtonsEnabled(false);
            // Ends this drag's hold on the strip, so the slide can take over; the next press sets
            // it again.
            canSwipe = false;
            lastScreenPosition = screenPosition;
            SwipeCompleted();
        }
    }
    if (isSwiped && PointerUp())
    {
        // isSwiped stays set until a Start, so later releases restart this wait even without a new
        // swipe.
        reactivationTime = kReactivationSeconds;
    }
    if (reactivationTime > 0)
    {
        reactivationTime -= dt;
        if (reactivationTime < 0)
        {
            SetCardButtonsEnabled(true);
        }
    }
    PlaceAll();
}

void CarouselView::GoToIndexSmooth(int value)
{
    current_index = value;
    SlideTo(value);
}

void CarouselView::SwipeCompleted()
{
    isSwiped = true;
    lastScreenPosition = screenPosition;
    // Dragging right brings in the previous card. At either end the index stays, and SlideTo
    // brings the strip back.
    if (dragAmount > 0)
    {
        current_index = std::max(current_index - 1, 0);
    }
    else if (dragAmount < 0 && current_index + 1 < CardCount())
    {
        ++current_index;
    }
    SlideTo(current_index);
    dragAmount = 0;
}

void CarouselView::SetCardButtonsEnabled(bool enabled)
{
    for (const auto& image : images)
    {
        if (engine::RectTransform* card = image.Get())
        {
            // Inactive buttons are included, so one shown later has the same state as the rest.
            for (engine::Button* button :
                 card->GetObject().GetComponentsInChildren<engine::Button>(engine::FindInactive::Include))
            {
                button->SetEnabled(enabled);
            }
        }
    }
}

float CarouselView::PointerX() const
{
    const engine::Input& input = GetRuntime().GetInput();
    return input.TouchCount() > 0 ? input.GetTouch(0).position.x : input.MousePosition().x;
}

bool CarouselView::PointerDown() const
{
    const engine::Input& input = GetRuntime().GetInput();
    return input.GetMouseButtonDown() ||
           (input.TouchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Began);
}

bool CarouselView::PointerHeld() const
{
    const engine::Input& input = GetRuntime().GetInput();
    return input.GetMouseButton() || input.TouchCount() > 0;
}

bool CarouselView::PointerUp() const
{
    const engine::Input& input = GetRuntime().GetInput();
    if (input.GetMouseButtonUp())
    {
        return true;
    }
    // A release by any finger counts, whereas a press is read from the first touch only.
    for (const engine::Touch& touch : input.Touches())
    {
        if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)
        {
            return true;
        }
    }
    return false;
}
