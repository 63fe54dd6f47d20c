#pragma once

#include "core/Profile.h"
#include "localisation/LanguageCtrl.h"
#include "platform/media/Sprite.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/ui/Label.h"

#include <functional>
#include <vector>

// The profile selection screen: one item per profile of GB::G_Profiles (in list order) and one
// page dot each; selecting, editing and deleting a profile. The list is rebuilt from
// GB::G_Profiles when the screen starts and after every creation, edit and deletion.
class ProfileSelectManager : public LanguageCtrl
{
public:
    // Makes one object under `parent`: a profile item, or a page dot.
    using Template = std::function<engine::Object&(engine::Object& parent)>;

    // Empties both containers, then AddProfileItem.
    void PlusProfileItem();
    void Refresh();
    // Hides this screen (the themes are below it).
    void GoTo_ThemeSelect();
    // The dot at `idx` white, every other grey.
    void PointerManager(int idx);
    // The box after a profile was chosen; `returning`: the child has played before ("Welcome
    // back!"), else a first greeting ("Welcome!").
    void ShowProfileSelectorMsg(int idx, const std::string& name, bool returning);
    void ShowProfileEditor();
    void ShowDeleteMsg(const Profile& profile);
    // Yes in the delete box: ProfileDel of the profile awaiting confirmation.
    void DelYesBtn();
    // Waits 0.1 s for the removed items to go, then makes one item and dot per profile.
    engine::Routine<> AddProfileItem();
    // "del_profile"; on a reply the profile leaves the list and the box closes 0.3 s later; on a
    // transport failure the box stays open.
    engine::Routine<> ProfileDel(Profile profile);
    void LangSelect() override;

    engine::Ref<engine::Object> _profile_Editor;
    std::vector<engine::Sprite> _characters;
    engine::Ref<engine::Object> _profile_item_parent;
    Template _profile_item;
    engine::Ref<engine::Object> _point_parent;
    Template _pointer_obj;
    engine::Ref<engine::Object> _profile_Select_Msg;
    engine::Ref<engine::Object> _profile_Del_Msg;
    engine::Ref<engine::Label> _newProfile_title;
    Profile tmp_del_profile;

    static constexpr double kRebuildDelaySeconds = 0.1;
    static constexpr double kDeleteCloseSeconds = 0.3;
    static constexpr engine::Color kDotOn { 1, 1, 1, 1 };
    static constexpr engine::Color kDotOff { 0.74509805f, 0.74509805f, 0.74509805f, 1 };

protected:
    void Start() override;
};
