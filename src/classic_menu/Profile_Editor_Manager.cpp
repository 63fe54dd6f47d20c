/*
 * Edits the selected profile in two steps: LoadSelectedProfileData fills the preview and the
 * field, and ProfileEditorMsgPlayBtn writes the confirmed values back. The same profile lives in
 * GB::G_SelectedProfile and in GB::G_Profiles, and both have to change before the selection screen
 * is rebuilt. Until the play button is pressed, the new values exist only in the field and
 * _selIdx.
 */
#include "classic_menu/Profile_Editor_Manager.h"

#include "account/AccountClient.h"
#include "classic_menu/ProfileEditorMsg.h"
#include "classic_menu/ProfileSelectManager.h"
#include "core/GB.h"
#include "localisation/LabelFill.h"
#include "platform/runtime/Runtime.h"

void Profile_Editor_Manager::Start()
{
    FillLabels({ { _profile_Edit_title, "profile_edit_title" },
                 { _input_title, "input_title" },
                 { _input_placeholder, "input_placeholder" },
                 { _select_char_title, "select_char_title" },
                 { _msg_continue_btn, "msg_continue_btn" } });
}

void Profile_Editor_Manager::SelectProfile(int idx)
{
    if (engine::Image* picture = _selected_Char_Img.Get();
        picture != nullptr && idx >= 0 && static_cast<size_t>(idx) < _characters.size())
    {
        picture->SetSprite(_characters[static_cast<size_t>(idx)]);
    }
    // The index is remembered even when it has no picture in the list; the preview then keeps what
    // it showed before.
    _selIdx = idx;
}

void Profile_Editor_Manager::LoadSelectedProfileData()
{
    // Going through SelectProfile also sets _selIdx, so a user who changes only the name keeps the
    // present picture.
    SelectProfile(GB::G_SelectedProfile.spriteIdx);
    if (engine::InputField* field = _input_char_name.Get())
    {
        field->SetText(GB::G_SelectedProfile.profile_name);
    }
}

void Profile_Editor_Manager::OnClick_Continue()
{
    const std::string name = _input_char_name.Get() != nullptr ? _input_char_name->Text() : "";
    if (name.empty())
    {
        Notice("signup_input_username");
        return;
    }
    if (GB::IsNameContainInProiles(name))
    {
        Notice("Profile_name_override");
        return;
    }
    if (engine::Object* box = _ProfileEditorMsg.Get())
    {
        box->SetActive(true);
        if (auto* message = box->GetComponent<ProfileEditorMsg>())
        {
            message->SelectIconAndUserName(_selIdx, name + "!");
        }
    }
}

void Profile_Editor_Manager::ProfileEditorMsgPlayBtn()
{
    // This is a reference, so the assignments below change the shared selected profile itself.
    Profile& selected = GB::G_SelectedProfile;
    selected.spriteIdx = _selIdx;
    selected.profile_name = _input_char_name.Get() != nullptr ? _input_char_name->Text() : "";
    // The list holds its own copy of the profile: the screens show the list.
    for (Profile& listed : GB::G_Profiles)
    {
        // Entries are matched by slot, because the name has just changed and can no longer
        // identify the profile.
        if (listed.profile_char == selected.profile_char)
        {
            listed.spriteIdx = selected.spriteIdx;
            listed.profile_name = selected.profile_name;
        }
    }
    // ProfileUpdate takes its parameter by value, so a later change of GB::G_SelectedProfile does
    // not alter the request under way.
    StartRoutine(ProfileUpdate(selected));
    if (engine::InputField* field = _input_char_name.Get())
    {
        field->SetText("");
    }
    if (engine::Object* box = _ProfileEditorMsg.Get())
    {
        box->SetActive(false);
    }
    if (auto* screen =
            GetRuntime().FindFirstObjectOfType<ProfileSelectManager>(engine::FindInactive::Include))
    {
        // The rebuild reads GB::G_Profiles, so it has to come after the loop that updated the list
        // entry.
        screen->PlusProfileItem();
    }
    if (engine::Object* editor = _ProfileEditorObj.Get())
    {
        editor->SetActive(false);
    }
}

engine::Routine<> Profile_Editor_Manager::ProfileUpdate(Profile profile)
{
    co_await AccountClient::UpdateProfile(std::move(profile));
}

void Profile_Editor_Manager::Notice(std::string_view id)
{
    FillLabel(_msg_text, id);
    Invoke([this] { DeleteMsg(); }, kNoticeSeconds);
}

void Profile_Editor_Manager::DeleteMsg()
{
    if (engine::Label* notice = _msg_text.Get())
    {
        notice->SetText("");
    }
}
