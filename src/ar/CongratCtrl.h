#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Label.h"

// The congratulation texts and pictures of a lesson end, hidden when the scene starts until the
// scene shows them.
class CongratCtrl : public engine::Component
{
public:
    engine::Ref<engine::Label> _welldone_txt;
    engine::Ref<engine::Label> _getstar_txt;
    engine::Ref<engine::Object> _star_obj;
    engine::Ref<engine::Object> _mask_obj;

protected:
    void Start() override;
};
