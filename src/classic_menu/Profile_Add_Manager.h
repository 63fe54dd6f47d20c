#pragma once

#include "core/Profile.h"
#include "platform/media/Sprite.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The profile creation screen: a name and one of the six character pictures. The new profile
// takes the lowest free slot, joins GB::G_Profiles at once and is sent to the server, whose
// answer is only logged.
//
// It sits on an object that stays active while the screen (_ProfileAddObj) opens and closes, so
// that the request it sends outlives the screen.
class Profile_Add_Manager : public engine::Component
{
public:
    // A character button: shows the preview with picture `idx`.
    void SelectProfile(int idx);
    // The first failing check as a notice (empty name, no picture, list full, name taken);
    // otherwise the confirmation box with the picture and the name followed by "!".
    void OnClick_Continue();
    // Play in the confirmation box: the profile is made, listed and sent; the screen closes and
    // the selection list is rebuilt.
    void ProfileAddMsgPlayBtn();
    // The lowest slot no listed profile uses; -1 when the list is full.
    static int32_t ConfirmProfilechar();
    engine::Routine<> ProfileAdd(Profile profile);
    // Empties the notice.
    void DeleteMsg();

    engine::Ref<engine::Object> _ProfileAddObj;
    engine::Ref<engine::Image> _selected_Char_Img;
    std::vector<engine::Sprite> _characters;
    engine::Ref<engine::InputField> _input_char_name;
    engine::Ref<engine::Label> _msg_text;
    engine::Ref<engine::Object> _ProfileAddMsg;
    engine::Ref<engine::Label> _profile_Add_title;
    engine::Ref<engine::Label> _input_title;
    engine::Ref<engine::Label> _input_placeholder;
    engine::Ref<engine::Label> _select_char_title;
    engine::Ref<engine::Label> _msg_continue_btn;
    int32_t _selIdx { -1 };

    static constexpr double kNoticeSeconds = 3;

protected:
    void Start() override;

private:
    void Notice(std::string_view id);
};
