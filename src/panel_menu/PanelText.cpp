/*
 * Lets panels work with widget references that may be unset, which are skipped or read as empty
 * text, and looks label texts up in the language table by id.
 */
#include "panel_menu/PanelText.h"

#include "localisation/LanguageSelector.h"

namespace PanelText {

std::string Text(const std::string& id)
{
    return LanguageSelector::Instance().GetText(id);
}

void FillWithSuffix(const engine::Ref<engine::Label>& label, const std::string& suffix)
{
    if (engine::Label* l = label.Get())
    {
        std::string text = Text(l->GetObject().Name() + suffix);
        // An empty result keeps what the label already shows.
        if (!text.empty())
        {
            l->SetText(std::move(text));
        }
    }
}

void SetShown(const engine::Ref<engine::Object>& object, bool shown)
{
    if (engine::Object* o = object.Get())
    {
        o->SetActive(shown);
    }
}

std::string FieldText(const engine::Ref<engine::InputField>& field)
{
    const engine::InputField* f = field.Get();
    return f != nullptr ? f->Text() : std::string();
}

size_t Utf16Length(const std::string& utf8)
{
    size_t units = 0;
    for (size_t i = 0; i < utf8.size(); ++i)
    {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // Continuation bytes (10xxxxxx) add nothing, so a character counts once, at its first
        // byte: "Léa" is four bytes but 3 units.
        if ((byte & 0xC0) == 0x80)
        {
            continue;
        }
        // A four-byte sequence lies outside the basic plane: two UTF-16 units.
        units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

} // namespace PanelText
