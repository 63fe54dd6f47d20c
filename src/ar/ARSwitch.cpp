#include "ar/ARSwitch.h"

#include "ar/TabletTest.h"
#include "content/LessonLanguageManager.h"
#include "core/GB.h"
#include "core/LessonCatalogue.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Image.h"

#include <charconv>

namespace {

// The density as it is, fractions included ("403.411"): phone densities are seldom whole numbers.
std::string DensityText(float dpi)
{
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof(text), dpi);
    return error == std::errc() ? std::string(text, end) : std::to_string(dpi);
}

} // namespace

bool ARSwitch::IsTablet()
{
    return IsTabletScreen(engine::Runtime::Current(),
                          [](float dpi) { engine::Log::Info("Dpi = " + DensityText(dpi)); });
}

void ARSwitch::Awake()
{
    GetRuntime().GetScreen().SetOrientation(engine::ScreenOrientation::LandscapeLeft);
}

void ARSwitch::Start()
{
    // A fixed log line: spelled as the log has always had it, which its readers match.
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
    engine::Button* button = _switchButton.Get();
    if (button == nullptr)
    {
        return;
    }
    // The button's image is the one it tints, which a layout may put on another object.
    auto* image = dynamic_cast<engine::Image*>(button->TargetGraphic());
    if (image == nullptr)
    {
        image = button->GetObject().GetComponent<engine::Image>();
    }
    if (image != nullptr)
    {
        image->SetSprite(picture);
    }
}
