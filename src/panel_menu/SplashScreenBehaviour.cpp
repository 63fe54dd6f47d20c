#include "panel_menu/SplashScreenBehaviour.h"

#include "localisation/LanguageSelector.h"
#include "panel_menu/MainMenuBehaviour.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"

namespace {

void Reveal(const engine::Ref<engine::CanvasGroup>& group)
{
    if (engine::CanvasGroup* g = group.Get())
    {
        g->SetAlpha(1);
        g->GetObject().SetActive(true);
    }
}

void FillFromTable(const engine::Ref<engine::Label>& label)
{
    if (engine::Label* l = label.Get())
    {
        l->SetText(LanguageSelector::Instance().GetText(l->GetObject().Name()));
    }
}

} // namespace

void SplashScreenBehaviour::Start()
{
    if (auto* menu = GetRuntime().FindFirstObjectOfType<MainMenuBehaviour>(engine::FindInactive::Include))
    {
        timerBeforeFading = menu->FreezingTime;
        timerFading = menu->transistionTime;
        ReadingTime = menu->readingTime;
    }
    Reveal(SplashScreen);
    Reveal(SpoilerScreen);
}

void SplashScreenBehaviour::Update()
{
    if (faded)
    {
        return;
    }
    const float dt = GetRuntime().GetTime().DeltaTime();
    if (timerBeforeFading > 0)
    {
        timerBeforeFading -= dt;
        return;
    }
    timerFading -= dt;
    if (timerFading > 0)
    {
        if (engine::CanvasGroup* group = (splashFaded ? SpoilerScreen : SplashScreen).Get())
        {
            group->SetAlpha(timerFading * 0.5f);
        }
        return;
    }
    if (splashFaded)
    {
        faded = true;
        GetObject().SetActive(false);
        if (auto* menu = GetObject().GetComponentInParent<MainMenuBehaviour>())
        {
            // A splash that has ended cannot be gone back to: nothing would move on from it.
            menu->ReturnToLoginWithoutHistory();
        }
        return;
    }
    // A frame longer than the fade would leave the first screen opaque over the second; whatever
    // the frames, the first screen is gone once its fade time is over.
    if (engine::CanvasGroup* first = SplashScreen.Get())
    {
        first->SetAlpha(0);
    }
    FillFromTable(TitleText);
    FillFromTable(MainText);
    splashFaded = true;
    timerBeforeFading = ReadingTime;
    timerFading = 0;
}
