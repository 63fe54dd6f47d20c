#pragma once

#include "platform/media/Sprite.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <string>
#include <vector>

// Shows the character picture `idx` of `characters` on `picture` (nothing for an index outside
// the list: a server may send any number) and `name` on `label`.
inline void ShowProfilePicture(const std::vector<engine::Sprite>& characters,
                               const engine::Ref<engine::Image>& picture,
                               const engine::Ref<engine::Label>& label, int idx, const std::string& name)
{
    if (engine::Image* image = picture.Get();
        image != nullptr && idx >= 0 && static_cast<size_t>(idx) < characters.size())
    {
        image->SetSprite(characters[static_cast<size_t>(idx)]);
    }
    if (engine::Label* text = label.Get())
    {
        text->SetText(name);
    }
}

// Shows child 0 (the selection frame) of `chosen` and hides that of each of its siblings.
inline void FrameOnlyAmongSiblings(engine::Object& chosen)
{
    engine::Object* parent = chosen.Parent();
    if (parent == nullptr)
    {
        return;
    }
    for (const auto& sibling : parent->Children())
    {
        if (sibling->ChildCount() > 0)
        {
            sibling->Child(0).SetActive(sibling.get() == &chosen);
        }
    }
}
