#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

class ProfilCreationBehaviour;

// One avatar button of the creation panel.
class AvatarTemplateBehaviour : public engine::Component
{
public:
    // Shows picture `imageIndex` on its colour; a tap chooses that picture in `action`.
    void PrepareButton(int imageIndex, ProfilCreationBehaviour& action);

    engine::Ref<engine::Object> SelectionBorder;
    engine::Ref<engine::Image> ImageProfil;
    engine::Ref<engine::Image> BackgroundColour;
    engine::Ref<engine::Button> ActionButton;

private:
    // The one click action; a new PrepareButton replaces it.
    engine::Subscription m_click;
};
