#pragma once

#include "platform/media/Sprite.h"
#include "platform/runtime/Component.h"
#include "platform/ui/Button.h"

// The AR lesson's view mode: full screen (the child touches the screen) or stereo (the phone sits
// in a viewer). Taken from GB::isVRMode when the scene starts; the quizzes read it at every step.
class ARSwitch : public engine::Component
{
public:
    enum class state
    {
        FULL = 0,
        STEREO = 1,
    };

    // Logs the state and shows its picture on the mode button; the state stays.
    void Switch();
    // Leaves stereo: the stereo picture on the button, state FULL.
    void FullScreen();
    // Back to the menu's lesson panels, with the loaded lesson content emptied.
    void Exit();
    // The tablet test, logging "Dpi = " and the density on the way.
    static bool IsTablet();

    state _state { state::FULL };
    engine::Ref<engine::Button> _switchButton;
    engine::Sprite _full;
    engine::Sprite _stereo;

protected:
    // Landscape (left), as soon as the scene's objects exist.
    void Awake() override;
    void Start() override;

private:
    void ShowOnButton(const engine::Sprite& picture);
};
