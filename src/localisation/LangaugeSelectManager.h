#pragma once

#include "core/Types.h"
#include "localisation/LanguageCtrl.h"
#include "platform/runtime/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

// The classic menu's language screen: three language buttons with a red selection mark (each
// button's first child image) and its own six labels.
class LangaugeSelectManager : public LanguageCtrl
{
public:
    // The mark's red: (243, 55, 76) on a 0..255 scale.
    static constexpr engine::Color kMarkColor { 0.9529412f, 0.21568628f, 0.29803923f, 1.0f };

    void LangSelect() override;
    // Bound to the three buttons: sets the language, moves the mark, refills every live binder
    // and stores the language's name under "Language". A refill that fails stops there, and the
    // choice is not stored.
    void OnClick_English();
    void OnClick_Espanol();
    void OnClick_French();
    // Shows the mark on the button of `langType` only; a value outside the three changes nothing.
    void SelectingBtn(LanguageType langType);

    engine::Ref<engine::Button> _EnglishBtn;
    engine::Ref<engine::Button> _EspanolBtn;
    engine::Ref<engine::Button> _FrenchBtn;
    engine::Ref<engine::Label> _lang_title;
    engine::Ref<engine::Label> _lang_description;
    engine::Ref<engine::Label> _lang_continuebtn;
    engine::Ref<engine::Label> _lang_English;
    engine::Ref<engine::Label> _lang_Espanol;
    engine::Ref<engine::Label> _lang_French;

protected:
    void Start() override;

private:
    void Choose(LanguageType language);
};
