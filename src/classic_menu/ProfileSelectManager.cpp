/*
 * Turns GB::G_Profiles into items and page dots, and drives the boxes that open over the list. A
 * rebuild runs in two steps: PlusProfileItem empties both containers at once, and AddProfileItem
 * fills them again after a short wait. A deletion passes from ShowDeleteMsg, which stores the
 * profile in tmp_del_profile, through DelYesBtn to ProfileDel, which asks the server, updates the
 * shared state and ends in another rebuild. Items are tied to profiles by their position in the
 * list, so a change to the list has to be followed by a rebuild.
 */
#include "classic_menu/ProfileSelectManager.h"

#include "account/AccountClient.h"
#include "classic_menu/OnClickProfileItem.h"
#include "classic_menu/ProfileContentCtrl.h"
#include "classic_menu/ProfileDelMsgManager.h"
#include "classic_menu/ProfileSelectMsgManager.h"
#include "classic_menu/Profile_Editor_Manager.h"
#include "core/GB.h"
#include "core/PendingProgress.h"
#include "localisation/LabelFill.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace {

void DestroyChildren(const engine::Ref<engine::Object>& container)
{
    engine::Object* parent = container.Get();
    if (parent == nullptr)
    {
        return;
    }
    // The loop walks the parent's own child list, so it relies on Destroy leaving that list intact
    // until the walk is over.
    for (const auto& child : parent->Children())
    {
        parent->GetRuntime().Destroy(*child);
    }
}

} // namespace

void ProfileSelectManager::Start()
{
    PlusProfileItem();
    LangSelect();
    if (engine::Object* box = _profile_Del_Msg.Get())
    {
        box->SetActive(false);
    }
}

void ProfileSelectManager::LangSelect()
{
    engine::Log::Info("New Profle Lang");
    FillLabel(_newProfile_title, "newProfile_title");
}

void ProfileSelectManager::PlusProfileItem()
{
    DestroyChildren(_profile_item_parent);
    DestroyChildren(_point_parent);
    StartRoutine(AddProfileItem());
}

void ProfileSelectManager::Refresh()
{
    PlusProfileItem();
}

engine::Routine<> ProfileSelectManager::AddProfileItem()
{
    co_await engine::WaitForSeconds(kRebuildDelaySeconds);
    engine::Object* items = _profile_item_parent.Get();
    engine::Object* dots = _point_parent.Get();
    // Items are required, dots are not: without a dot container or dot template the items are
    // still made.
    if (items == nullptr || !_profile_item)
    {
        co_return;
    }
    // The list is read after the wait, so a profile added or removed in the meantime is already
    // accounted for.
    for (size_t i = 0; i < GB::G_Profiles.size(); ++i)
    {
        const Profile& profile = GB::G_Profiles[i];
        engine::Object& item = _profile_item(*items);
        // Child 1 holds the picture (its child 0) and the name (its child 1).
        if (item.ChildCount() > 1 && item.Child(1).ChildCount() > 1)
        {
            engine::Object& holder = item.Child(1);
            // A negative index turns into a huge unsigned number, so the single comparison with
            // the size below rejects it too: -1 fails just as an index past the end does, and the
            // item keeps its template's picture.
            const auto sprite = static_cast<size_t>(profile.spriteIdx);
            if (auto* picture = holder.Child(0).GetComponent<engine::Image>();
                picture != nullptr && sprite < _characters.size())
            {
                picture->SetSprite(_characters[sprite]);
            }
            if (auto* name = holder.Child(1).GetComponent<engine::Label>())
            {
                name->SetText(profile.profile_name);
            }
        }
        if (auto* click = item.GetComponent<OnClickProfileItem>())
        {
            // This is the position in GB::G_Profiles, not the profile's slot: the second item gets
            // 1 even if its profile_char is 4.
            click->profile_add_idx = static_cast<int32_t>(i);
        }
        if (dots != nullptr && _pointer_obj)
        {
            _pointer_obj(*dots);
        }
    }
    // The layout depends on the number of children, so it is chosen only after the last item is
    // in: two profiles are centred, three start at the top-left corner.
    if (auto* content = items->GetComponent<ProfileContentCtrl>())
    {
        content->CheckPivotVal();
    }
}

void ProfileSelectManager::GoTo_ThemeSelect()
{
    GetObject().SetActive(false);
}

void ProfileSelectManager::PointerManager(int idx)
{
    engine::Object* dots = _point_parent.Get();
    if (dots == nullptr)
    {
        return;
    }
    for (size_t i = 0; i < dots->ChildCount(); ++i)
    {
        if (auto* image = dots->Child(i).GetComponent<engine::Image>())
        {
            // An idx that matches no dot, such as -1, leaves them all grey.
            image->SetColor(static_cast<int>(i) == idx ? kDotOn : kDotOff);
        }
    }
}

void ProfileSelectManager::ShowProfileSelectorMsg(int idx, const std::string& name, bool returning)
{
    if (engine::Object* box = _profile_Select_Msg.Get())
    {
        box->SetActive(true);
        if (auto* message = box->GetComponent<ProfileSelectMsgManager>())
        {
            message->SelectIcon_name(idx, name);
            message->Greet(returning);
        }
    }
}

void ProfileSelectManager::ShowProfileEditor()
{
    if (engine::Object* editor = _profile_Editor.Get())
    {
        editor->SetActive(true);
    }
    // The editor reads GB::G_SelectedProfile, so the profile to edit must be selected before this
    // call.
    if (auto* manager =
            GetRuntime().FindFirstObjectOfType<Profile_Editor_Manager>(engine::FindInactive::Include))
    {
        manager->LoadSelectedProfileData();
    }
}

void ProfileSelectManager::ShowDeleteMsg(const Profile& profile)
{
    if (engine::Object* box = _profile_Del_Msg.Get())
    {
        box->SetActive(true);
        if (auto* message = box->GetComponent<ProfileDelMsgManager>())
        {
            message->ShowDelMsg(profile.profile_name, profile.spriteIdx);
        }
    }
    // A copy is kept, so the answer to the box does not depend on the caller's object still being
    // there.
    tmp_del_profile = profile;
}

void ProfileSelectManager::DelYesBtn()
{
    StartRoutine(ProfileDel(tmp_del_profile));
}

// The profile is taken by value because the routine outlives the call that starts it, and
// tmp_del_profile may be replaced while the reply is awaited.
engine::Routine<> ProfileSelectManager::ProfileDel(Profile profile)
{
    const ActionOutcome outcome = co_await AccountClient::DelProfile(profile.profile_char);
    // Only a missing reply stops here; a refusal goes on and removes the profile locally as well.
    if (outcome.judgement == ReplyJudgement::TransportFailure)
    {
        co_return;
    }
    // The reply was logged by the client.
    auto& profiles = GB::G_Profiles;
    profiles.erase(std::remove_if(profiles.begin(), profiles.end(),
                                  [&](const Profile& p) { return p.profile_char == profile.profile_char; }),
                   profiles.end());
    // A deleted child plays no more: nothing may be recorded or sent for its slot.
    if (GB::G_SelectedProfile.profile_char == profile.profile_char)
    {
        GB::G_SelectedProfile = Profile(Profile_Character::None, 0, "", false, 1, 1, 1, 1, 1, 1);
    }
    // The creation screen hands out the lowest free slot again, so progress left pending here
    // would be met by the next profile that takes this slot.
    PendingProgress::Clear(AccountClient::AccountEmail(), profile.profile_char);
    Refresh();
    // The rebuild begun by Refresh waits 0.1 s and this wait is 0.3 s, so the new list is normally
    // in place behind the box before it closes.
    co_await engine::WaitForSeconds(kDeleteCloseSeconds);
    if (engine::Object* box = _profile_Del_Msg.Get())
    {
        box->SetActive(false);
    }
}
