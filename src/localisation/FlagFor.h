#pragma once

#include "core/Types.h"
#include "platform/media/Sprite.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Image.h"

// Shows the flag of `language` on `icon`; a value outside the three languages leaves it as it
// is. A missing icon is a layout fault and throws.
void ShowFlag(const engine::Ref<engine::Image>& icon, LanguageType language, const engine::Sprite& english,
              const engine::Sprite& espanol, const engine::Sprite& french);
