/*
 * Keeps the current language code and the texts loaded for it. Construction only settles the code;
 * texts arrive when a caller runs the routine that ChangeLanguage returns, whose callback swaps
 * the table and then raises OnTextloaded. Until that happens GetText answers from the previous
 * table, or with the keys themselves when nothing was loaded.
 */
#include "localisation/LanguageSelector.h"

#include "core/GB.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/PreferenceStore.h"

#include <algorithm>

std::unique_ptr<LanguageSelector>& LanguageSelector::Slot()
{
    static std::unique_ptr<LanguageSelector> instance;
    return instance;
}

LanguageSelector& LanguageSelector::Instance()
{
    auto& slot = Slot();
    if (!slot)
    {
        // The constructor is private, so std::make_unique could not call it.
        slot.reset(new LanguageSelector());
    }
    return *slot;
}

void LanguageSelector::ResetForTesting()
{
    Slot().reset();
    // The event is static and outlives the instance, so its listeners have to be dropped
    // separately.
    OnTextloaded.RemoveAll();
}

bool LanguageSelector::IsSupported(int code) const
{
    return std::any_of(_supportedLanguage.begin(), _supportedLanguage.end(),
                       [&](LanguageCode supported) { return static_cast<int>(supported) == code; });
}

LanguageSelector::LanguageSelector()
{
    engine::PreferenceStore& prefs = GB::Prefs();
    if (prefs.HasKey(GB::Language))
    {
        // The classic menu may have stored a name here; the store reads a text that is no
        // number as the default, which is then the first supported language.
        _actualLanguage = prefs.GetInt(GB::Language, static_cast<int>(_supportedLanguage.front()));
    }
    else
    {
        int device = engine::Runtime::Current().GetApplication().SystemLanguageCode();
        // A device code of 34 is in the list and stays; 99 is not and becomes 14, the front entry.
        _actualLanguage = IsSupported(device) ? device : static_cast<int>(_supportedLanguage.front());
    }
    // A failed write is only logged: the code in memory still counts for this run.
    if (engine::Status stored = prefs.SetInt(GB::Language, _actualLanguage); !stored)
    {
        engine::Log::Error(stored.Error());
    }
}

std::optional<engine::Routine<>> LanguageSelector::ChangeLanguage(LanguageCode newLanguage)
{
    if (!IsSupported(static_cast<int>(newLanguage)))
    {
        return std::nullopt;
    }
    // Changed and stored before the table is requested, so a failed load does not undo the choice.
    _actualLanguage = static_cast<int>(newLanguage);
    if (engine::Status stored = GB::Prefs().SetInt(GB::Language, _actualLanguage); !stored)
    {
        engine::Log::Error(stored.Error());
    }
    return CSVReader::Instance().GetLanguageData("", newLanguage, [](CSVReader::LanguageData data) {
        // The selector may have been replaced while the table loaded; the newest one takes it.
        LanguageSelector& selector = Instance();
        // Replaces the whole table before the event, so that listeners calling GetText read the
        // new texts; after a failed load the table is empty.
        selector.actualLanguageData = std::move(data);
        if (OnTextloaded.Count() > 0)
        {
            OnTextloaded.Invoke();
        }
    });
}

std::string LanguageSelector::GetText(const std::string& textKey) const
{
    auto found = actualLanguageData.find(textKey);
    if (found == actualLanguageData.end())
    {
        engine::Log::Warning("NO TEXT FOUND FOR : " + textKey);
        return textKey;
    }
    const std::string& stored = found->second.value;
    std::string text;
    text.reserve(stored.size());
    for (size_t i = 0; i < stored.size(); ++i)
    {
        // The bound check lets a lone backslash at the end through as plain text.
        if (stored[i] == '\\' && i + 1 < stored.size() && stored[i + 1] == 'n')
        {
            text += '\n';
            ++i;
        }
        else
        {
            text += stored[i];
        }
    }
    return text;
}

LanguageType LanguageSelector::InterfaceLanguageType() const
{
    // The enumeration's underlying type is int, so casting an unlisted stored code is well defined
    // and lands in default.
    switch (static_cast<LanguageCode>(_actualLanguage))
    {
    case LanguageCode::French:
        return LanguageType::French;
    case LanguageCode::Spanish:
        return LanguageType::Espanol;
    default:
        return LanguageType::English;
    }
}
