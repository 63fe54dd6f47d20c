#pragma once

#include "platform/media/Sprite.h"
#include "platform/runtime/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <string>
#include <vector>

// The box that confirms a new profile: its picture and name followed by "!", and the play button.
// Fills its labels once, when it first starts.
class ProfileAddMsgManager : public engine::Component
{
public:
    void SelectIconAndUserName(int idx, const std::string& username);

    std::vector<engine::Sprite> _characters;
    engine::Ref<engine::Image> _charImg;
    engine::Ref<engine::Label> _username;
    engine::Ref<engine::Label> _profile_add_Msg_title;
    engine::Ref<engine::Label> _profile_add_Msg_content;
    engine::Ref<engine::Label> _msg_continue_btn;

protected:
    void Start() override;
};
