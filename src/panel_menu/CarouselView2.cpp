/*
 * Pages through cards by button clicks. Both click handlers end in GoToIndexSmooth, which sets the
 * slide's target and the buttons together; Update then runs the slide and places the cards. The
 * inherited GoToIndex moves the strip without touching the buttons.
 */
#include "panel_menu/CarouselView2.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"

namespace {

float FixedDotRowWidth(float, float cards)
{
    // Three cards give 75 * 5 = 375, whatever the row's height.
    return CarouselView2::kDotPitch * (2 * cards - 1);
}

void Show(const engine::Ref<engine::Button>& button, bool shown)
{
    if (engine::Button* b = button.Get())
    {
        b->GetObject().SetActive(shown);
    }
}

} // namespace

void CarouselView2::Start()
{
    // Comes first because CardCount below reads the list it fills.
    StartStrip(FixedDotRowWidth);
    engine::Ref<CarouselView2> self = SelfRef<CarouselView2>();
    if (engine::Button* left = LeftButton.Get())
    {
        left->GetObject().SetActive(false);
        m_leftClick = left->OnClick().Add([self] {
            if (CarouselView2* carousel = self.Get())
            {
                carousel->GoToPreviousSmooth();
            }
        });
    }
    if (engine::Button* right = RightButton.Get())
    {
        right->GetObject().SetActive(CardCount() > 1);
        m_rightClick = right->OnClick().Add([self] {
            if (CarouselView2* carousel = self.Get())
            {
                carousel->GoToNextSmooth();
            }
        });
    }
    Show(PLayButton, CardCount() < 2);
}

void CarouselView2::Update()
{
    Slide(GetRuntime().GetTime().DeltaTime());
    PlaceAll();
}

void CarouselView2::GoToIndexSmooth(int value)
{
    current_index = value;
    SlideTo(value);
    Show(LeftButton, value > 0);
    Show(RightButton, value < CardCount() - 1);
    // The dots give way to the play button only where there is one; without it they stay visible
    // on the last card.
    if (PLayButton.Get() != nullptr)
    {
        const bool last = value == CardCount() - 1;
        Show(PLayButton, last);
        if (engine::RectTransform* dots = paginationContainer.Get())
        {
            dots->GetObject().SetActive(!last);
        }
    }
}

void CarouselView2::GoToNextSmooth()
{
    // With 3 cards, index 2 fails this test and the click changes nothing.
    if (current_index + 1 < CardCount())
    {
        GoToIndexSmooth(current_index + 1);
    }
}

void CarouselView2::GoToPreviousSmooth()
{
    if (current_index - 1 >= 0)
    {
        GoToIndexSmooth(current_index - 1);
    }
}
