/*
 * Rebuilds the profile cards whenever the component is enabled, and wires each card's two buttons
 * to the shared profile selection and the main menu. Both buttons first make the card's profile
 * current and then ask the menu for a panel, so the selection is already made when the panel
 * opens. The click handlers hold the profile weakly and look the menu up at click time, so they do
 * nothing for a profile that is gone.
 */
#include "panel_menu/ProfilSelectionBehaviour.h"

#include "panel_menu/MainMenuBehaviour.h"
#include "panel_menu/PanelProfiles.h"
#include "panel_menu/ProfilCardBehaviour.h"
#include "platform/runtime/Runtime.h"

void ProfilSelectionBehaviour::OnEnable()
{
    RebuildCards();
}

void ProfilSelectionBehaviour::RebuildCards()
{
    engine::Object* container = ProfilContainer.Get();
    if (container == nullptr)
    {
        return;
    }
    // Works from the last child down. Detaching is what shrinks ChildCount and ends the loop, so
    // it must not be left to Destroy.
    while (container->ChildCount() > 0)
    {
        engine::Object& old = container->Child(container->ChildCount() - 1);
        old.SetActive(false);
        old.SetParent(nullptr);
        GetRuntime().Destroy(old);
    }
    if (engine::Button* create = createNewProfilButton.Get())
    {
        // With the limit at six, five profiles still show the button and six hide it; it is also
        // hidden while PanelProfiles is not open.
        create->GetObject().SetActive(PanelProfiles::IsOpen() &&
                                      PanelProfiles::Profiles().size() < PanelProfiles::kMaxProfiles);
    }
    if (!ProfilCardTemplate)
    {
        return;
    }
    engine::Ref<MainMenuBehaviour> menu = mainPanel;
    for (const std::shared_ptr<Profil>& profil : PanelProfiles::Profiles())
    {
        engine::Object& card = ProfilCardTemplate(*container);
        auto* behaviour = card.GetComponentInChildren<ProfilCardBehaviour>(engine::FindInactive::Include);
        if (behaviour == nullptr)
        {
            continue;
        }
        // A negative order turns into a huge size_t, so the range checks below catch it too and
        // the card gets an empty sprite on white.
        const auto picture = static_cast<size_t>(profil->imageProfilOrder());
        behaviour->Fill(
            *profil, picture < ProfilePictureList.size() ? ProfilePictureList[picture] : engine::Sprite {},
            picture < ProfileBackgroundList.size() ? ProfileBackgroundList[picture] : engine::Color::White());
        std::weak_ptr<Profil> weak = profil;
        if (engine::Button* button = behaviour->ProfilButton.Get())
        {
            button->OnClick().AddPersistent([weak, menu] {
                if (auto chosen = weak.lock())
                {
                    PanelProfiles::Select(chosen);
                    if (MainMenuBehaviour* m = menu.Get())
                    {
                        m->SwitchToThemeSelectionPanel();
                    }
                }
            });
        }
        if (engine::Button* edit = behaviour->EditButton.Get())
        {
            edit->OnClick().AddPersistent([weak, menu] {
                if (auto chosen = weak.lock())
                {
                    PanelProfiles::Select(chosen);
                    if (MainMenuBehaviour* m = menu.Get())
                    {
                        m->SwitchToProfileReviewPanel();
                    }
                }
            });
        }
    }
}

void ProfilSelectionBehaviour::ReturnToLogin()
{
    if (auto* menu = GetObject().GetComponentInParent<MainMenuBehaviour>())
    {
        menu->ReturnToPreviousPanel();
    }
}
