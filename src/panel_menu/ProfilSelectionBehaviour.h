#pragma once

#include "panel_menu/ObjectTemplate.h"
#include "platform/media/Sprite.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Button.h"

#include <vector>

class MainMenuBehaviour;

// The profile-selection panel: one card per profile of the account, cloned from the card
// template each time the panel is shown. A card's button makes its profile current and opens the
// theme panel; its edit button opens the profile's information panel; the create button (hidden
// once there are six) opens the creation panel.
class ProfilSelectionBehaviour : public engine::Component
{
public:
    // Back to the panel before this one.
    void ReturnToLogin();
    // Removes the cards and builds them again from the account's profiles.
    void RebuildCards();

    engine::Ref<engine::Object> ProfilContainer;
    ObjectTemplate ProfilCardTemplate;
    engine::Ref<engine::Button> createNewProfilButton;
    engine::Ref<MainMenuBehaviour> mainPanel;
    // The avatar pictures and their colours, in picture order.
    std::vector<engine::Sprite> ProfilePictureList;
    std::vector<engine::Color> ProfileBackgroundList;

protected:
    void OnEnable() override;
};
