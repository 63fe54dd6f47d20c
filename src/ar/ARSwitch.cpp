#include "ar/ARSwitch.h"

#include "ar/TabletTest.h"
#include "content/LessonLanguageManager.h"
#include "core/GB.h"
#include "core/LessonCatalogue.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Runtime.h"
#include "platform/ui/Image.h"

bool ARSwitch::IsTablet()
{
    return IsTabletScreen(engine::Runtime::Current(), [](float dpi) {
        engine::Log::Info("Dpi = " + std::to_string(static_cast<int>(std::lround(dpi))));
    });
}

void ARSwitch::Awake()
{
    GetRuntime().GetScreen().SetOrientation(engine::ScreenOrientation::LandscapeLeft);
}

void ARSwitch::Start()
{
    engine::Log::Info(std::string("isTable = ") + (IsTablet() ? "True" : "False"));
    ShowOnButton(_stereo);
    if (engine::Button* button = _switchButton.Get())
    {
        button->GetObject().SetActive(false);
    }
    _state = GB::isVRMode ? state::STEREO : state::FULL;
    Switch();
}

void ARSwitch::Switch()
{
    engine::Log::Info(_state == state::STEREO ? "STEREO" : "FULL");
    ShowOnButton(_state == state::STEREO ? _stereo : _full);
}

void ARSwitch::FullScreen()
{
    ShowOnButton(_stereo);
    _state = state::FULL;
}

void ARSwitch::Exit()
{
    GB::isThemeSelect = true;
    GetRuntime().Scenes().LoadScene(std::string(SceneNames::kMain));
    LessonLanguageManager::INSTANCE().UnloadAll();
}

void ARSwitch::ShowOnButton(const engine::Sprite& picture)
{
    if (engine::Button* button = _switchButton.Get())
    {
        if (auto* image = button->GetObject().GetComponent<engine::Image>())
        {
            image->SetSprite(picture);
        }
    }
}
