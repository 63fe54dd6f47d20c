#pragma once

#include "platform/media/Sprite.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

#include <string>
#include <vector>

class CarouselView;
class PanelAccountFlows;

// The theme panel: a swipe carousel of the Pirate, Kingdom and Animal cards, each with the
// current profile's stars in it; a tap on a card opens the theme's information panel, whose
// continue button opens the theme's lesson map (and the menu reopens this panel on return).
class ThemeSelectionBehaviour : public engine::Component
{
public:
    void OpenAnimalInformationPanel();
    void OpenKingdomInformationPanel();
    void OpenPirateInformationPanel();
    // The learning language through the controller, then the cards again.
    void ChangeLearningLanguage(int newLang);
    // Stars ("12 / 60") and sliders of the three cards, and the profile's picture, from the current
    // profile in the current learning language.
    void RefreshUI();
    // Signs out and returns to the login panel, behind the parental gate when it is on.
    void Disconnect();

    // --- Laid out by the scene
    std::vector<engine::Ref<engine::Object>> ProfilImage;
    engine::Ref<engine::Slider> AnimalProgression, PirateProgression, KingdomProgression;
    engine::Ref<engine::Label> AnimalStar, PirateStar, KingdomStar;
    engine::Ref<engine::Button> AnimalButton, PirateButton, KingdomButton;
    std::vector<engine::Sprite> AnimalIcons, PirateIcons, KingdomIcons;
    std::string AnimalSceneName, PirateSceneName, KingdomSceneName;
    engine::Ref<engine::Object> InformationPanel;
    engine::Ref<engine::Label> ThemeSelection_ThemeInformationPanel_PlainText;
    engine::Ref<engine::Label> ThemeSelection_ThemeInformationPanel_TitleText;
    engine::Ref<engine::Button> ContinueButton;
    engine::Ref<engine::Image> ImageOne, ImageTwo, ImageThree;
    engine::Ref<PanelAccountFlows> accountFlows;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OpenInformationPanel(const std::vector<engine::Sprite>& icons, const std::string& suffix,
                              const std::string& sceneName);
    CarouselView* Carousel() const;

    engine::Ref<engine::Object> _lastPanel;
    std::vector<engine::Subscription> m_cardClicks;
    // The continue button's one action, replaced for each theme.
    engine::Subscription m_continueClick;
};
