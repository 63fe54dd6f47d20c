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

// The profile editing screen: a new name and picture for the selected profile, sent to the server
// at once (its answer only logged). Like the creation screen it sits on an object that stays
// active; _ProfileEditorObj is the screen itself.
class Profile_Editor_Manager : public engine::Component
{
public:
    // A character button: the preview shows picture `idx`.
    void SelectProfile(int idx);
    // The selected profile's picture and name into the preview and the field.
    void LoadSelectedProfileData();
    // Empty name or a name already listed (the profile's own included): a notice; otherwise the
    // confirmation box.
    void OnClick_Continue();
    // Play in the confirmation box: the selected profile (and its list entry) take the picture and
    // the name, the profile is sent, the screen closes and the selection list is rebuilt.
    void ProfileEditorMsgPlayBtn();
    engine::Routine<> ProfileUpdate(Profile profile);
    void DeleteMsg();

    engine::Ref<engine::Object> _ProfileEditorObj;
    engine::Ref<engine::Image> _selected_Char_Img;
    std::vector<engine::Sprite> _characters;
    engine::Ref<engine::InputField> _input_char_name;
    engine::Ref<engine::Label> _msg_text;
    engine::Ref<engine::Object> _ProfileEditorMsg;
    engine::Ref<engine::Label> _profile_Edit_title;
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
