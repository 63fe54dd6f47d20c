#pragma once

#include "platform/media/Sprite.h"
#include "platform/runtime/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <string>
#include <vector>

// The box shown after a profile was selected: its picture and name, a greeting and a continue
// button. Fills its labels when it first starts; the greeting follows each Greet.
class ProfileSelectMsgManager : public engine::Component
{
public:
    void SelectIcon_name(int idx, const std::string& p_name);
    // "Welcome back!" to a child who has played before, "Welcome!" to a new one.
    void Greet(bool returning);
    // Applies the selected profile to the lesson maps again, moves on to the themes, hides the box.
    void OnClickContinue();

    std::vector<engine::Sprite> _characters;
    engine::Ref<engine::Image> characterImg;
    engine::Ref<engine::Label> profile_name;
    engine::Ref<engine::Label> _Select_Msg_Title;
    engine::Ref<engine::Label> _Select_Msg_Content;
    engine::Ref<engine::Label> _msg_continue_btn;

protected:
    void Start() override;

private:
    bool m_returning { true };
};
