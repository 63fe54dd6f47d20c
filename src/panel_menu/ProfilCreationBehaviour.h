#pragma once

#include "panel_menu/ObjectTemplate.h"
#include "panel_menu/Profil.h"
#include "platform/media/Sprite.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/InputField.h"

#include <array>
#include <memory>
#include <vector>

class MainMenuBehaviour;

// The profile-creation panel: six avatar buttons in a display order of their own, a name field,
// a large preview of the chosen picture, and the new profile built from both.
class ProfilCreationBehaviour : public engine::Component
{
public:
    // Chooses picture `selectedIcon` (0 to 5; any other value chooses 1) and shows the choice.
    void SelectIcon(int selectedIcon);
    // Shows the choice held in SelectedIcon: its button's border and its preview.
    void SelectDefaultIcon();
    // A new profile with a fresh theme set in each language, the chosen picture and the typed name.
    std::shared_ptr<Profil> CreateNewProfil() const;
    // The create button: the new profile is stored for the account, becomes current, and the
    // profile list is shown again (nothing when the account already has six).
    void CreateAndKeepProfil();

    int SelectedIcon { 1 };
    std::vector<engine::Ref<engine::Object>> SelectedButtons;

    // --- Laid out by the scene
    engine::Ref<engine::InputField> ProfilName;
    // One per picture, in picture order.
    std::vector<engine::Ref<engine::Object>> SelectedIconPreview;
    engine::Ref<engine::Object> ScrollingAreaContainer;
    ObjectTemplate AvatarTemplate;
    std::vector<engine::Sprite> ProfilePictureList;
    std::vector<engine::Color> ProfileBackgroundList;
    engine::Ref<MainMenuBehaviour> mainPanel;

    // Display position -> picture, and its inverse.
    static constexpr std::array<int, 6> _reorderingIcons { 5, 0, 1, 2, 4, 3 };
    static constexpr std::array<int, 6> _reorderedIcons { 1, 2, 3, 5, 4, 0 };

protected:
    void OnEnable() override;
};
