#pragma once

#include "panel_menu/ThemeData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// What a profile's stored text holds (Profil::ToJson), read in one pass over the text without a
// parsed tree: a profile is read at every menu start and the text is several kilobytes.
//
// It reads what parsing the text with engine::Json and reading the parsed object reads, and fails
// where that fails: the whole text for a syntax error, nesting too deep or a number beyond a double
// (anywhere, unknown members included); the profile for a missing or malformed name, picture or
// English block. A Spanish or French block that cannot be read is left null. Where a member
// appears twice the last one counts, a theme keeping the place of its first appearance.
struct ProfilTextParts
{
    std::string name;
    int32_t imageProfil { 0 };
    std::shared_ptr<ThemeMap> themeDatas;
    std::shared_ptr<ThemeMap> themeDatasES;
    std::shared_ptr<ThemeMap> themeDatasFR;
};

// Throws engine::JsonError.
ProfilTextParts ReadProfilText(std::string_view text);
