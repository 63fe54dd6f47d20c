/*
 * Runs the language screen: each click goes through Choose, which sets the shared language, moves
 * the mark, broadcasts the refill and finally writes the choice to the preferences. The broadcast
 * reaches this screen's own labels too, since it is a binder itself. Start fills the labels and
 * marks the current language without storing anything.
 */
#include "localisation/LangaugeSelectManager.h"

#include "core/GB.h"
#include "localisation/LabelFill.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Object.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Image.h"

namespace {

void SetMark(const engine::Ref<engine::Button>& button, float alpha)
{
    engine::Button* target = button.Get();
    // A missing button or one without children is skipped, whereas a missing label throws. The
    // count is tested first because Child(0) needs a child.
    if (target == nullptr || target->GetObject().ChildCount() == 0)
    {
        return;
    }
    if (auto* mark = target->GetObject().Child(0).GetComponent<engine::Image>())
    {
        // The mark is hidden by alpha alone: 0 makes it transparent, 1 shows it again.
        mark->SetColor(LangaugeSelectManager::kMarkColor.WithAlpha(alpha));
    }
}

} // namespace

void LangaugeSelectManager::Start()
{
    LangSelect();
    SelectingBtn(GB::G_Lang);
}

void LangaugeSelectManager::LangSelect()
{
    FillLabels({ { _lang_title, "lang_title" },
                 { _lang_description, "lang_description" },
                 { _lang_continuebtn, "lang_continuebtn" },
                 { _lang_English, "lang_English" },
                 { _lang_Espanol, "lang_Espanol" },
                 { _lang_French, "lang_French" } });
}

void LangaugeSelectManager::SelectingBtn(LanguageType langType)
{
    // Without this test an unknown value would match no button and clear all three marks.
    if (langType != LanguageType::English && langType != LanguageType::Espanol &&
        langType != LanguageType::French)
    {
        return;
    }
    SetMark(_EnglishBtn, langType == LanguageType::English ? 1.0f : 0.0f);
    SetMark(_EspanolBtn, langType == LanguageType::Espanol ? 1.0f : 0.0f);
    SetMark(_FrenchBtn, langType == LanguageType::French ? 1.0f : 0.0f);
}

void LangaugeSelectManager::Choose(LanguageType language)
{
    // Must come before the broadcast, because binders read the current language while they refill.
    GB::G_Lang = language;
    SelectingBtn(language);
    if (language == LanguageType::Espanol)
    {
        engine::Log::Info(std::string(NameOf(language)));
    }
    if (GoLangSelect.Count() > 0)
    {
        GoLangSelect.Invoke();
    }
    // A failed write is only logged; the new language stays in force for this run.
    if (engine::Status stored = GB::Prefs().SetText(GB::Language, NameOf(language)); !stored)
    {
        engine::Log::Error(stored.Error());
    }
}

void LangaugeSelectManager::OnClick_English()
{
    Choose(LanguageType::English);
}

void LangaugeSelectManager::OnClick_Espanol()
{
    Choose(LanguageType::Espanol);
}

void LangaugeSelectManager::OnClick_French()
{
    Choose(LanguageType::French);
}
