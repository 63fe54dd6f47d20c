/*
 * Rebuilds the avatar buttons each time the panel is enabled, tracks the chosen picture in
 * SelectedIcon, and turns it and the typed name into a stored profile. Borders are indexed by
 * display position but previews by picture number, so showing a choice goes through the reordering
 * tables.
 */
#include "panel_menu/ProfilCreationBehaviour.h"

#include "panel_menu/AvatarTemplateBehaviour.h"
#include "panel_menu/MainMenuBehaviour.h"
#include "panel_menu/PanelProfiles.h"
#include "panel_menu/PanelText.h"
#include "platform/runtime/Runtime.h"

void ProfilCreationBehaviour::OnEnable()
{
    if (engine::InputField* name = ProfilName.Get())
    {
        name->SetText("");
    }
    SelectedButtons.clear();
    engine::Object* container = ScrollingAreaContainer.Get();
    if (container == nullptr || !AvatarTemplate)
    {
        return;
    }
    // The old buttons go at the end of the frame; detached now so that nothing finds them.
    while (container->ChildCount() > 0)
    {
        // Detaching the last child lowers ChildCount at once, which is what ends the loop; Destroy
        // alone would not.
        engine::Object& old = container->Child(container->ChildCount() - 1);
        old.SetActive(false);
        old.SetParent(nullptr);
        GetRuntime().Destroy(old);
    }
    for (size_t p = 0; p < ProfilePictureList.size() && p < _reorderingIcons.size(); ++p)
    {
        engine::Object& button = AvatarTemplate(*container);
        if (auto* avatar =
                button.GetComponentInChildren<AvatarTemplateBehaviour>(engine::FindInactive::Include))
        {
            avatar->PrepareButton(_reorderingIcons[p], *this);
            SelectedButtons.push_back(avatar->SelectionBorder);
        }
    }
    if (!SelectedButtons.empty())
    {
        SelectIcon(1);
    }
}

void ProfilCreationBehaviour::SelectIcon(int selectedIcon)
{
    // The result indexes a six-entry array, so both -1 and 6 become 1.
    SelectedIcon = selectedIcon < 0 || selectedIcon > 5 ? 1 : selectedIcon;
    SelectDefaultIcon();
}

void ProfilCreationBehaviour::SelectDefaultIcon()
{
    // Picture 1 sits at position 2: _reorderedIcons[1] is 2 and _reorderingIcons[2] is 1.
    // SelectedIcon must already be 0 to 5 here.
    const int position = _reorderedIcons[static_cast<size_t>(SelectedIcon)];
    for (size_t i = 0; i < SelectedButtons.size(); ++i)
    {
        PanelText::SetShown(SelectedButtons[i], static_cast<int>(i) == position);
    }
    for (size_t i = 0; i < SelectedIconPreview.size(); ++i)
    {
        PanelText::SetShown(SelectedIconPreview[i], static_cast<int>(i) == SelectedIcon);
    }
}

std::shared_ptr<Profil> ProfilCreationBehaviour::CreateNewProfil() const
{
    auto profil = Profil::GetEmptyProfilWith3Themes(SelectedIcon);
    profil->Name() = PanelText::FieldText(ProfilName);
    return profil;
}

void ProfilCreationBehaviour::CreateAndKeepProfil()
{
    // When Add refuses the profile, the creation panel stays open with the typed name.
    if (!PanelProfiles::Add(CreateNewProfil()))
    {
        return;
    }
    if (MainMenuBehaviour* menu = mainPanel.Get())
    {
        menu->SwitchToProfilSelectionPanelWithoutTrace();
    }
}
