/*
 * Keeps the AR and VR buttons as two toggles of which at most one is selected. Each click updates
 * the button pictures, the continue button and the GB flags together, so the dialog and the stored
 * choice agree. Start puts everything into the unselected state before any click.
 */
#include "classic_menu/DialogCtrl.h"

#include "ar/ARSwitch.h"
#include "core/GB.h"
#include "localisation/LabelFill.h"

namespace {

void Paint(const engine::Ref<engine::Image>& image, const engine::Sprite& sprite)
{
    if (engine::Image* target = image.Get())
    {
        target->SetSprite(sprite);
    }
}

} // namespace

void DialogCtrl::Start()
{
    isAvailable = false;
    Paint(_ar_btn, _dialog_ar_inactive);
    Paint(_vr_btn, _dialog_vr_inactive);
    Paint(_continue_btn, _inactive_continuebtn);
    GB::isEnterMode = false;
    LangSelect();
    // On a tablet the VR button is hidden, which leaves AR as the only choice.
    if (IsTablet())
    {
        if (engine::Object* vr = _VR_btn_Obj.Get())
        {
            vr->SetActive(false);
        }
    }
}

void DialogCtrl::LangSelect()
{
    FillLabels({ { _dialog_description, "dialog_description" },
                 { _dialog_AR_btn, "dialog_AR_btn" },
                 { _dialog_VR_btn, "dialog_VR_btn" },
                 { _dialog_continue_btn, "dialog_continue_btn" } });
}

void DialogCtrl::onClickARBtn()
{
    // Read before the flip, because the old state decides whether this click selects or deselects.
    const bool wasSelected = isClickAR;
    isClickAR = !isClickAR;
    if (wasSelected)
    {
        isAvailable = false;
        // GB::isVRMode keeps its last value on deselection, so it means something only while
        // isEnterMode is true.
        GB::isEnterMode = false;
        Paint(_ar_btn, _dialog_ar_inactive);
        Paint(_continue_btn, _inactive_continuebtn);
        return;
    }
    isAvailable = true;
    Paint(_ar_btn, _dialog_ar_active);
    Paint(_continue_btn, _active_continuebtn);
    GB::isVRMode = false;
    GB::isEnterMode = true;
    Paint(_vr_btn, _dialog_vr_inactive);
    // Clears the other toggle, so that the next VR click selects instead of deselecting.
    isClickVR = false;
}

void DialogCtrl::onClickVRBtn()
{
    const bool wasSelected = isClickVR;
    isClickVR = !isClickVR;
    if (wasSelected)
    {
        isAvailable = false;
        GB::isEnterMode = false;
        Paint(_vr_btn, _dialog_vr_inactive);
        Paint(_continue_btn, _inactive_continuebtn);
        return;
    }
    // With AR selected, a VR click sets isVRMode and clears isClickAR; a second VR click clears
    // isEnterMode and greys the continue button.
    isAvailable = true;
    GB::isEnterMode = true;
    Paint(_vr_btn, _dialog_vr_active);
    Paint(_continue_btn, _active_continuebtn);
    GB::isVRMode = true;
    Paint(_ar_btn, _dialog_ar_inactive);
    isClickAR = false;
}

bool DialogCtrl::IsTablet()
{
    // One tablet test for the menu and the lesson, with the same log line.
    return ARSwitch::IsTablet();
}
