/*
 * Takes a name and a picture through a set of checks, shows them for confirmation, and only then
 * creates the profile. OnClick_Continue changes no profile data; ProfileAddMsgPlayBtn reads the
 * name field and _selIdx afresh, picks a slot, extends GB::G_Profiles and starts the request. The
 * list is extended before the selection screen is rebuilt, because that screen draws from it.
 */
#include "classic_menu/Profile_Add_Manager.h"

#include "account/AccountClient.h"
#include "classic_menu/ProfileAddMsgManager.h"
#include "classic_menu/ProfileSelectManager.h"
#include "core/GB.h"
#include "localisation/LabelFill.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>

void Profile_Add_Manager::Start()
{
    // The picture's parent is the preview as a whole; it stays hidden until SelectProfile shows it
    // with a character in it.
    if (engine::Image* picture = _selected_Char_Img.Get();
        picture != nullptr && picture->GetObject().Parent() != nullptr)
    {
        picture->GetObject().Parent()->SetActive(false);
    }
    if (engine::Label* notice = _msg_text.Get())
    {
        notice->SetText("");
    }
    if (engine::Object* box = _ProfileAddMsg.Get())
    {
        box->SetActive(false);
    }
    FillLabels({ { _profile_Add_title, "profile_Add_title" },
                 { _input_title, "input_title" },
                 { _input_placeholder, "input_placeholder" },
                 { _select_char_title, "select_char_title" },
                 { _msg_continue_btn, "msg_continue_btn" } });
}

void Profile_Add_Manager::SelectProfile(int idx)
{
    if (engine::Image* picture = _selected_Char_Img.Get())
    {
        if (engine::Object* preview = picture->GetObject().Parent())
        {
            preview->SetActive(true);
        }
        if (idx >= 0 && static_cast<size_t>(idx) < _characters.size())
        {
            picture->SetSprite(_characters[static_cast<size_t>(idx)]);
        }
    }
    _selIdx = idx;
}

void Profile_Add_Manager::OnClick_Continue()
{
    const std::string name = _input_char_name.Get() != nullptr ? _input_char_name->Text() : "";
    if (name.empty())
    {
        Notice("signup_input_username");
        return;
    }
    // -1 is the starting value of _selIdx and means that no character has been picked yet.
    if (_selIdx == -1)
    {
        Notice("Profile_Sel_Idx");
        return;
    }
    if (static_cast<int32_t>(GB::G_Profiles.size()) >= GB::G_Profile_Count)
    {
        Notice("Profile_Count_Max");
        return;
    }
    if (GB::IsNameContainInProiles(name))
    {
        Notice("Profile_name_override");
        return;
    }
    if (engine::Object* box = _ProfileAddMsg.Get())
    {
        box->SetActive(true);
        if (auto* message = box->GetComponent<ProfileAddMsgManager>())
        {
            // The "!" is for display only: for "Leo" the box shows "Leo!", while the play button
            // reads the field again and stores "Leo".
            message->SelectIconAndUserName(_selIdx, name + "!");
        }
    }
}

void Profile_Add_Manager::ProfileAddMsgPlayBtn()
{
    // The slot is worked out now and not when the box opened, since the list may have changed in
    // between.
    const int32_t slot = ConfirmProfilechar();
    engine::Log::Info(std::to_string(slot));
    if (slot < 0)
    {
        // Filled since the box opened: a seventh profile has no slot to take.
        Notice("Profile_Count_Max");
        return;
    }
    const std::string name = _input_char_name.Get() != nullptr ? _input_char_name->Text() : "";
    // The six ones are chapter and lesson for pirate, royaute and animals in turn, so a new
    // profile begins each at chapter 1, lesson 1.
    Profile profile(static_cast<Profile_Character>(slot), _selIdx, name, true, 1, 1, 1, 1, 1, 1);
    GB::G_Profiles.push_back(profile);
    // The routine gets its own copy of the profile, so emptying the field and closing the screen
    // below do not touch what is sent.
    StartRoutine(ProfileAdd(profile));
    if (engine::InputField* field = _input_char_name.Get())
    {
        field->SetText("");
    }
    for (const auto& object : { _ProfileAddObj, _ProfileAddMsg })
    {
        if (engine::Object* target = object.Get())
        {
            target->SetActive(false);
        }
    }
    if (auto* screen =
            GetRuntime().FindFirstObjectOfType<ProfileSelectManager>(engine::FindInactive::Include))
    {
        screen->PlusProfileItem();
    }
}

int32_t Profile_Add_Manager::ConfirmProfilechar()
{
    if (static_cast<int32_t>(GB::G_Profiles.size()) >= GB::G_Profile_Count)
    {
        return -1;
    }
    // With fewer profiles than slots at least one slot is free, and a gap left by a deletion is
    // filled first: with slots 0, 1 and 3 used and a count of 6, the result is 2.
    for (int32_t slot = 0; slot < GB::G_Profile_Count; ++slot)
    {
        const bool used = std::any_of(GB::G_Profiles.begin(), GB::G_Profiles.end(), [slot](const Profile& p) {
            return static_cast<int32_t>(p.profile_char) == slot;
        });
        if (!used)
        {
            return slot;
        }
    }
    return -1;
}

engine::Routine<> Profile_Add_Manager::ProfileAdd(Profile profile)
{
    co_await AccountClient::AddProfile(std::move(profile));
}

void Profile_Add_Manager::Notice(std::string_view id)
{
    FillLabel(_msg_text, id);
    Invoke([this] { DeleteMsg(); }, kNoticeSeconds);
}

void Profile_Add_Manager::DeleteMsg()
{
    if (engine::Label* notice = _msg_text.Get())
    {
        notice->SetText("");
    }
}
