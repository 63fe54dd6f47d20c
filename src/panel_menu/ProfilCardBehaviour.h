#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

#include <vector>

class Profil;

// One card of the profile-selection panel.
class ProfilCardBehaviour : public engine::Component
{
public:
    // The profile's picture, name, stars ("12 / 165", and the slider) and trophies, in the current
    // learning language.
    void Fill(Profil& profil, const engine::Sprite& picture, engine::Color background);

    engine::Ref<engine::Image> ProfilImage;
    engine::Ref<engine::Image> ProfilImageBackground;
    engine::Ref<engine::Slider> ProfilProgression;
    engine::Ref<engine::Label> ProfilName;
    engine::Ref<engine::Label> ProfilStarCount;
    engine::Ref<engine::Label> ProfilSuccesCount;
    engine::Ref<engine::Button> ProfilButton;
    engine::Ref<engine::Button> EditButton;
    std::vector<engine::Ref<engine::Object>> images;
};
