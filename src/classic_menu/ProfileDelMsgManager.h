#pragma once

#include "platform/media/Sprite.h"
#include "platform/runtime/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <string>
#include <vector>

// The box that asks before a profile is deleted, with its picture and name. Fills its labels
// once, when it first starts.
class ProfileDelMsgManager : public engine::Component
{
public:
    void ShowDelMsg(const std::string& profilename, int idx);

    std::vector<engine::Sprite> _characters;
    engine::Ref<engine::Image> _profileImg;
    engine::Ref<engine::Label> profile_name;
    engine::Ref<engine::Label> _profile_add_title_txt;
    engine::Ref<engine::Label> _profile_add_description_txt;
    engine::Ref<engine::Label> _profile_add_YesBtn;
    engine::Ref<engine::Label> _profile_add_NoBtn;

protected:
    void Start() override;
};
