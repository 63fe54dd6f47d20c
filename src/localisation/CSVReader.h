#pragma once

#include "core/Types.h"
#include "localisation/CSVLanguageForm.h"
#include "platform/runtime/Routine.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// Reads the panel menu's language table `languageFile.csv` from the shipped files: rows split at
// "\n" (empty rows skipped, a carriage return kept in the last cell), cells at ";", row 0 the
// header of language names.
class CSVReader
{
public:
    using LanguageData = std::map<std::string, CSVMonoLanguageForm>;

    // The process-wide reader, created on first use.
    static CSVReader& Instance();

    // A routine: requests the table, waits for it, and calls `callback` with the column of
    // `language` (empty on any failure, which is logged). `source` is not used.
    engine::Routine<> GetLanguageData(std::string source, LanguageCode language,
                                      std::function<void(LanguageData)> callback);
    // Every language of the built-in text resource at `source`, by id.
    std::map<std::string, CSVLanguageForm> GetLanguagesDatas(const std::string& source);

    // The table's column of `languageName` ("English", "French", "Spanish"); the last header
    // column of that name wins; empty when there is none.
    static LanguageData ParseColumn(const std::string& text, std::string_view languageName);
    // Non-empty pieces of `text` between separators (rows), or every piece (cells).
    static std::vector<std::string> SplitRows(const std::string& text, char separator);
    static std::vector<std::string> SplitCells(const std::string& row);
};
