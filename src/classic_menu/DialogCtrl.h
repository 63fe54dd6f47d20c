#pragma once

#include "localisation/LanguageCtrl.h"
#include "platform/media/Sprite.h"
#include "platform/runtime/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

// The AR / VR choice of the ready-lesson dialog. The choice (GB::isEnterMode, GB::isVRMode)
// outlives closing and reopening the dialog; it is reset only when the dialog first starts after
// the scene loads.
class DialogCtrl : public LanguageCtrl
{
public:
    // Selects AR (or deselects it when it was selected).
    void onClickARBtn();
    // Selects VR (or deselects it when it was selected).
    void onClickVRBtn();
    // A longer side of 800 pixels or more on a phone or tablet platform with a diagonal of at
    // least 6.5 inches; logs "Dpi = " and the density on the way.
    static bool IsTablet();
    void LangSelect() override;

    engine::Ref<engine::Object> _VR_btn_Obj;
    engine::Ref<engine::Image> _ar_btn;
    engine::Ref<engine::Image> _vr_btn;
    engine::Ref<engine::Image> _continue_btn;
    engine::Sprite _dialog_ar_active;
    engine::Sprite _dialog_ar_inactive;
    engine::Sprite _dialog_vr_active;
    engine::Sprite _dialog_vr_inactive;
    engine::Sprite _active_continuebtn;
    engine::Sprite _inactive_continuebtn;
    bool isAvailable { false };
    bool isClickAR { false };
    bool isClickVR { false };
    engine::Ref<engine::Label> _dialog_description;
    engine::Ref<engine::Label> _dialog_AR_btn;
    engine::Ref<engine::Label> _dialog_VR_btn;
    engine::Ref<engine::Label> _dialog_continue_btn;

protected:
    void Start() override;
};
