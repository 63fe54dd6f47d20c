/*
 * Picks one of three sprites owned by the caller according to the language and sets it on an
 * image.
 */
#include "localisation/FlagFor.h"

#include <stdexcept>

void ShowFlag(const engine::Ref<engine::Image>& icon, LanguageType language, const engine::Sprite& english,
              const engine::Sprite& espanol, const engine::Sprite& french)
{
    const engine::Sprite* flag = nullptr;
    switch (language)
    {
    case LanguageType::English:
        flag = &english;
        break;
    case LanguageType::Espanol:
        flag = &espanol;
        break;
    case LanguageType::French:
        flag = &french;
        break;
    }
    // Tested before the icon, so an unknown language returns quietly even when the icon is
    // missing.
    if (flag == nullptr)
    {
        return;
    }
    engine::Image* image = icon.Get();
    if (image == nullptr)
    {
        throw std::runtime_error("The flag icon is not set");
    }
    image->SetSprite(*flag);
}
