#pragma once

#include "core/Types.h"
#include "localisation/CSVReader.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Routine.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The panel menu's interface language and its loaded texts. A plain object, created on first
// use: it takes the stored "Language" (an int) as it is, else the device's language when it is
// supported, else French, and stores that int back.
class LanguageSelector
{
public:
    // No arguments, no result: raised each time a table has been loaded.
    using LanguageLoadedDelegate = std::function<void()>;

    static LanguageSelector& Instance();
    // Drops the instance so that the next use creates a new one (a new process, for tests).
    static void ResetForTesting();

    // Raised after every load, also an empty one.
    static inline engine::Event<> OnTextloaded { "OnTextloaded" };

    // A routine for the caller to run that loads the table of `newLanguage`; no routine (and no
    // change) when the language is not supported.
    std::optional<engine::Routine<>> ChangeLanguage(LanguageCode newLanguage);
    // The text of `textKey` with every backslash-n pair made a line break; the key itself, with
    // the warning "NO TEXT FOUND FOR : " + key, when the loaded table lacks it.
    std::string GetText(const std::string& textKey) const;
    // The interface language as the classic texts name it, for texts the panel menu shares with
    // the classic one (the parental gate, the lesson scenes); English for a code outside the list.
    LanguageType InterfaceLanguageType() const;

    std::vector<LanguageCode> _supportedLanguage { LanguageCode::French, LanguageCode::Spanish,
                                                   LanguageCode::English };
    // As stored: a stored code outside the list is kept as it is.
    int _actualLanguage { static_cast<int>(LanguageCode::French) };
    std::map<std::string, CSVMonoLanguageForm> actualLanguageData;

private:
    LanguageSelector();
    static std::unique_ptr<LanguageSelector>& Slot();
    bool IsSupported(int code) const;
};
