#pragma once

#include "panel_menu/Trophies.h"
#include "platform/media/Sprite.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

#include <string>
#include <vector>

class MainMenuBehaviour;

// The current profile's information panel: its avatar, name (renamed in place), progress per
// theme and six trophies, each explained on a tap; and its removal after a question.
//
// Trophy orders (texts "TrophyInfoPanelTitle_N", pictures TrophyLogos[N]): 0 Pirate theme,
// 1 Kingdom theme, 2 Animal theme finished; 3 a first lesson, 4 ten lessons, 5 every lesson
// finished. All in the current learning language.
class ProfilInformationsBehaviours : public engine::Component
{
public:
    // Explains trophy `trophyOrder`: won (its picture and the "_acquired" text) or still to win
    // (the "_needed" text, without the removal button).
    void ShowTrophyPanel(int trophyOrder);
    // The name field becomes editable.
    void EditName();
    // The loading overlay while the new name is stored, then NameSetted.
    void SetNewName();
    void NameSetted(bool isChanged);
    // Asks whether to remove the profile.
    void RemoveProfil();
    // Removes the current profile and returns to the profile list.
    void ValidateRemoveProfil();
    void ReturnToProfilSelection();
    // Fills the panel from the current profile.
    void Refresh();

    const std::vector<bool>& AquiredTrophies() const { return _aquiredTrophyList; }

    // --- Laid out by the scene
    std::vector<engine::Ref<engine::Object>> AvatarList;
    engine::Ref<engine::InputField> ProfilName;
    engine::Ref<engine::Button> EditProfileName, ValidateProfileName;
    engine::Ref<engine::Slider> PirateProgression, KingdomProgression, AnimalProgression;
    engine::Ref<engine::Object> PirateUnlocked, AnimalUnlocked, KingdomUnlocked, FirstLessonUnlocked,
        TenthLessonUnlocked, AllLessonUnlocked;
    engine::Ref<engine::Object> TrophyInfoPanel;
    engine::Ref<engine::Label> TrophyInfoPanelTitle, TrophyInfoPanelText;
    engine::Ref<engine::Image> TrophyInfoLogo;
    engine::Ref<engine::Object> NeedInfoPanel;
    engine::Ref<engine::Label> NeedInfoPanelTitle, NeedInfoPanelText;
    engine::Ref<engine::Image> NeedeInfoLogo;
    std::vector<engine::Sprite> TrophyLogos;
    engine::Ref<engine::Button> ValidateSuppressionButton;
    engine::Ref<MainMenuBehaviour> mainPanel;

protected:
    void OnEnable() override;

private:
    MainMenuBehaviour* Menu() const;

    std::vector<bool> _aquiredTrophyList;
    std::string _oldName;
};
