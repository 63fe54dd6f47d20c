/*
 * Sets up one avatar button from the creation panel's lists: its click action, background colour
 * and picture, each skipped if its component is absent.
 */
#include "panel_menu/AvatarTemplateBehaviour.h"

#include "panel_menu/ProfilCreationBehaviour.h"

void AvatarTemplateBehaviour::PrepareButton(int imageIndex, ProfilCreationBehaviour& action)
{
    // A negative index turns into a huge unsigned value, so the two size checks below reject it as
    // well.
    const auto index = static_cast<size_t>(imageIndex);
    if (engine::Button* button = ActionButton.Get())
    {
        engine::Ref<ProfilCreationBehaviour> target = action.SelfRef<ProfilCreationBehaviour>();
        m_click = button->OnClick().Add([target, imageIndex] {
            if (ProfilCreationBehaviour* panel = target.Get())
            {
                // Stored first, so that the call after it runs with the new choice in place.
                panel->SelectedIcon = imageIndex;
                panel->SelectDefaultIcon();
            }
        });
    }
    if (engine::Image* background = BackgroundColour.Get();
        background && index < action.ProfileBackgroundList.size())
    {
        background->SetColor(action.ProfileBackgroundList[index]);
    }
    if (engine::Image* image = ImageProfil.Get(); image && index < action.ProfilePictureList.size())
    {
        image->SetSprite(action.ProfilePictureList[index]);
    }
}
