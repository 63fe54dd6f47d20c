/*
 * Sets the sprite's pixels per unit to its region width divided by the wanted width: a region of
 * 512 pixels at width 2 gives 256.
 */
#include "ar/FitSpriteWidth.h"

#include "platform/runtime/Object.h"
#include "platform/scene3d/SpriteRenderer.h"

void FitSpriteWidth::LateUpdate()
{
    auto* renderer = GetObject().GetComponent<engine::SpriteRenderer>();
    if (renderer == nullptr || !renderer->GetSprite().HasTexture() || width <= 0.0f)
    {
        return;
    }
    engine::Sprite sprite = renderer->GetSprite();
    const float pixelsPerUnit = float(sprite.RegionWidth()) / width;
    // Once the value matches, the renderer's sprite is not set again.
    if (sprite.pixelsPerUnit != pixelsPerUnit)
    {
        sprite.pixelsPerUnit = pixelsPerUnit;
        renderer->SetSprite(std::move(sprite));
    }
}
