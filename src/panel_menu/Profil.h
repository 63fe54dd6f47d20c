#pragma once

#include "core/Types.h"
#include "panel_menu/ThemeData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Json;
}

struct ProfilTextParts;

// A child's profile in the panel menu: for each learning language its themes, and the totals
// derived from them. The JSON text (ToJson) does not carry the identifier: whoever stores the
// text keeps the identifier beside it.
//
//   auto profil = Profil::GetEmptyProfilWith3Themes(2);
//   profil->Name() = "Lea";
//   profil->ThemeDatasFor(LanguageCode::French)->Find("Pirate")->Lessons()[0]->Exercices()[0]->AddOneRun();
//   store(profil->ID(), profil->ToJson());
//   ... Profil again(id, text);
//
// Totals are for the current learning language (the content loader's) unless a language is
// given. Main thread only.
class Profil
{
public:
    // No name, no identifier, an empty English map, no Spanish or French map, picture 0.
    Profil();
    // Keeps `themeDdatas` itself as the English map; no Spanish or French map.
    Profil(std::optional<std::string> name, int32_t profilePictureIndex,
           std::shared_ptr<ThemeMap> themeDdatas);
    // From three generic value trees (theme name -> {"Lessons": [{"Name", "Exercices": [{"Count",
    // "Star", "Finished"}]}]}) whose values are read in their text form: counts and stars as
    // decimal integers, "Finished" as "true" or "false" in any letter case. No totals are
    // computed. Throws engine::JsonError on a malformed value.
    Profil(std::optional<std::string> name, std::string id, int32_t profilePictureIndex,
           const engine::Json& themeDatas, const engine::Json& esThemes, const engine::Json& frThemes);
    // The identifier and the text that ToJson wrote, read as the profile object below would be
    // read from that text parsed, failures included, but in one pass over the text (ProfilText.h).
    Profil(std::string id, std::string_view jsonData);
    // A profile object as ToJson writes it. A missing or malformed "Name", "imageProfil" or
    // English block throws engine::JsonError; a Spanish or French block that cannot be read leaves
    // that map absent (a fresh set replaces it when the profile is next written).
    Profil(std::string id, const engine::Json& profilDatas);

    // A new profile with a fresh base theme set in each of the three languages, no name.
    static std::shared_ptr<Profil> GetEmptyProfilWith3Themes(int32_t imageIndex);

    // Recomputes the three totals for `actualLanguage` (an absent map of it is filled first).
    void SetIndirectDatas(LanguageCode actualLanguage);
    // An absent Spanish map, then an absent French one, becomes a fresh base theme set.
    void FillEmptyLanguagesDatas();

    // Refreshes all three totals for the current learning language, then answers.
    int32_t StarCount();
    // The total as last computed (possibly for another language); computed first if never.
    int32_t MaxStar();
    // Finished themes.
    int32_t TrophiesCount();
    int32_t imageProfilOrder() const { return _imageProfil; }

    // Write-once: ignored while the identifier is already non-empty.
    const std::optional<std::string>& ID() const { return _id; }
    void SetID(std::string id);

    std::optional<std::string>& Name() { return _name; }
    const std::optional<std::string>& Name() const { return _name; }
    // Null when absent.
    std::shared_ptr<ThemeMap> ThemeDatas;
    std::shared_ptr<ThemeMap> ThemeDatasES;
    std::shared_ptr<ThemeMap> ThemeDatasFR;

    // The map of a learning language: English (and any unknown code) ThemeDatas, Spanish
    // ThemeDatasES, French ThemeDatasFR. Null when absent.
    const std::shared_ptr<ThemeMap>& ThemeDatasFor(LanguageCode language) const;
    std::shared_ptr<ThemeMap>& ThemeDatasFor(LanguageCode language);

    // {"Name" : "..","ThemeDatas" : {..},"ThemeDatasES" : {..},"ThemeDatasFR" : {..}, "imageProfil" : 2}
    // Fills absent Spanish and French maps first, so all three blocks are written.
    std::string ToJson();

    // The content loader's learning language, English while there is no runtime.
    static LanguageCode CurrentLearningLanguage();

private:
    Profil(std::string id, ProfilTextParts parts);

    std::optional<std::string> _name;
    int32_t _starCount { -1 };
    int32_t _MaxStar { -1 };
    int32_t _trophiesCount { -1 };
    int32_t _imageProfil { 0 };
    std::optional<std::string> _id;
};
