/*
 * Copies a profile's values into whichever card widgets are set, with the star label and slider
 * fed from the same two numbers.
 */
#include "panel_menu/ProfilCardBehaviour.h"

#include "panel_menu/Profil.h"

void ProfilCardBehaviour::Fill(Profil& profil, const engine::Sprite& picture, engine::Color background)
{
    // StarCount recomputes the totals, so it must run before MaxStar and TrophiesCount, which
    // could otherwise return another language's cached sums.
    const int stars = profil.StarCount();
    const int maxStars = profil.MaxStar();
    if (engine::Image* image = ProfilImage.Get())
    {
        image->SetSprite(picture);
    }
    if (engine::Image* image = ProfilImageBackground.Get())
    {
        image->SetColor(background);
    }
    if (engine::Label* name = ProfilName.Get())
    {
        name->SetText(profil.Name().value_or(""));
    }
    if (engine::Label* label = ProfilStarCount.Get())
    {
        label->SetText(std::to_string(stars) + " / " + std::to_string(maxStars));
    }
    if (engine::Label* label = ProfilSuccesCount.Get())
    {
        label->SetText(std::to_string(profil.TrophiesCount()));
    }
    if (engine::Slider* slider = ProfilProgression.Get())
    {
        // A maximum of 0 becomes 1, so the range is never empty.
        slider->SetRange(0, static_cast<float>(maxStars > 0 ? maxStars : 1));
        slider->SetValueWithoutNotify(static_cast<float>(stars));
    }
}
