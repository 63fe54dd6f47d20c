#pragma once

#include <map>
#include <string>

// One text in one language.
struct CSVMonoLanguageForm
{
    std::string id;
    std::string value;
    bool operator==(const CSVMonoLanguageForm&) const = default;
};

// One text in every language of the table, by header language name.
struct CSVLanguageForm
{
    std::string id;
    std::map<std::string, std::string> langToValue;
    bool operator==(const CSVLanguageForm&) const = default;
};
