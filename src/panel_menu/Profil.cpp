/*
 * Builds a profile from given maps, generic value trees or JSON text, derives star and trophy
 * totals for one language at a time, and writes the JSON back. The three totals are one cache:
 * SetIndirectDatas fills them together, and -1 marks them as never computed. Constructors that
 * read a stored profile compute them at once; the one taking value trees leaves them to the first
 * getter. An absent Spanish or French map is filled on demand, by SetIndirectDatas for that
 * language or by ToJson.
 */
#include "panel_menu/Profil.h"

#include "content/LessonLanguageManager.h"
#include "panel_menu/JsonText.h"
#include "panel_menu/ProfilText.h"
#include "platform/net/Json.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

// The whole text must be the number: from_chars stops at the first foreign character, so "12a"
// ends early and throws, as do an empty text, a leading space or plus sign, and a value beyond 32
// bits such as "3000000000".
int32_t ReadDecimal(const engine::Json& value)
{
    const std::string text = value.Text();
    int32_t result = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, result);
    if (text.empty() || error != std::errc() || stop != end)
    {
        throw engine::JsonError(value.Path() + " is not a decimal integer");
    }
    return result;
}

bool ReadBoolText(const engine::Json& value)
{
    std::string text = value.Text();
    // The unsigned char parameter matters for non-ASCII bytes, because tolower is undefined for
    // negative char values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (text == "true")
    {
        return true;
    }
    if (text == "false")
    {
        return false;
    }
    throw engine::JsonError(value.Path() + " is not a boolean");
}

std::shared_ptr<ThemeMap> ReadThemeObjects(const engine::Json& themes)
{
    auto map = std::make_shared<ThemeMap>();
    for (const engine::JsonMember& member : themes.Members())
    {
        map->Add(member.name, std::make_shared<ThemeData>(member.name, member.value));
    }
    return map;
}

// Builds from the inside out: each exercise list is complete before it moves into its lesson, and
// each lesson list before it moves into its theme. A bad value throws out of the whole read, so no
// partial map is returned.
std::shared_ptr<ThemeMap> ReadThemeTree(const engine::Json& themes)
{
    auto map = std::make_shared<ThemeMap>();
    for (const engine::JsonMember& theme : themes.Members())
    {
        auto lessons = std::make_shared<LessonList>();
        for (const engine::Json& lesson : theme.value.Member("Lessons").Elements())
        {
            auto exercices = std::make_shared<ExerciceList>();
            for (const engine::Json& exercice : lesson.Member("Exercices").Elements())
            {
                exercices->push_back(std::make_shared<Exercice>(ReadDecimal(exercice.Member("Count")),
                                                                ReadDecimal(exercice.Member("Star")),
                                                                ReadBoolText(exercice.Member("Finished"))));
            }
            lessons->push_back(std::make_shared<Lesson>(lesson.Member("Name").Text(), std::move(exercices)));
        }
        map->Add(theme.name, std::make_shared<ThemeData>(theme.name, std::move(lessons)));
    }
    return map;
}

void AppendThemes(std::string& out, const std::shared_ptr<ThemeMap>& themes)
{
    if (!themes)
    {
        return;
    }
    // Commas go before each entry but the first, so a single theme gets none and an empty map
    // writes nothing between the caller's braces.
    bool first = true;
    for (const auto& [key, theme] : themes->Entries())
    {
        if (!first)
        {
            out += ',';
        }
        first = false;
        JsonText::AppendString(out, key);
        out += " : ";
        theme->AppendJson(out);
    }
}

} // namespace

Profil::Profil() : ThemeDatas(std::make_shared<ThemeMap>()) {}

Profil::Profil(std::optional<std::string> name, int32_t profilePictureIndex,
               std::shared_ptr<ThemeMap> themeDdatas)
    : ThemeDatas(std::move(themeDdatas)), _name(std::move(name)), _imageProfil(profilePictureIndex)
{}

Profil::Profil(std::optional<std::string> name, std::string id, int32_t profilePictureIndex,
               const engine::Json& themeDatas, const engine::Json& esThemes, const engine::Json& frThemes)
    : _name(std::move(name)), _imageProfil(profilePictureIndex)
{
    SetID(std::move(id));
    ThemeDatas = ReadThemeTree(themeDatas);
    ThemeDatasES = ReadThemeTree(esThemes);
    ThemeDatasFR = ReadThemeTree(frThemes);
}

Profil::Profil(std::string id, std::string_view jsonData) : Profil(std::move(id), ReadProfilText(jsonData)) {}

// The parts are already parsed and are only moved in; the totals come last because they read the
// maps.
Profil::Profil(std::string id, ProfilTextParts parts)
    : ThemeDatas(std::move(parts.themeDatas)), ThemeDatasES(std::move(parts.themeDatasES)),
      ThemeDatasFR(std::move(parts.themeDatasFR)), _name(std::move(parts.name)),
      _imageProfil(parts.imageProfil), _id(std::move(id))
{
    SetIndirectDatas(CurrentLearningLanguage());
}

Profil::Profil(std::string id, const engine::Json& profilDatas)
    : _name(profilDatas.Member("Name").Text()), _imageProfil(profilDatas.Member("imageProfil").Int()),
      _id(std::move(id))
{
    // Read outside the try blocks, so a bad English block ends the construction.
    ThemeDatas = ReadThemeObjects(profilDatas.Member("ThemeDatas"));
    // A damaged later language costs only that language's progress, never the profile.
    try
    {
        ThemeDatasES = ReadThemeObjects(profilDatas.Member("ThemeDatasES"));
    }
    catch (const engine::JsonError&)
    {
        ThemeDatasES = nullptr;
    }
    try
    {
        ThemeDatasFR = ReadThemeObjects(profilDatas.Member("ThemeDatasFR"));
    }
    catch (const engine::JsonError&)
    {
        ThemeDatasFR = nullptr;
    }
    // If the current language's map was just left null, this puts a base set in its place before
    // summing.
    SetIndirectDatas(CurrentLearningLanguage());
}

std::shared_ptr<Profil> Profil::GetEmptyProfilWith3Themes(int32_t imageIndex)
{
    auto profil = std::make_shared<Profil>();
    profil->ThemeDatas = ThemeData::GetTripleBaseThemes();
    profil->ThemeDatasES = ThemeData::GetTripleBaseThemes();
    profil->ThemeDatasFR = ThemeData::GetTripleBaseThemes();
    profil->_imageProfil = imageIndex;
    profil->SetIndirectDatas(CurrentLearningLanguage());
    return profil;
}

void Profil::SetIndirectDatas(LanguageCode actualLanguage)
{
    // A reference to the member itself, so that a base set assigned below stays in the profile.
    std::shared_ptr<ThemeMap>& themes = ThemeDatasFor(actualLanguage);
    if (!themes)
    {
        themes = ThemeData::GetTripleBaseThemes();
    }
    // Cleared from -1 or from another language's sums before adding up.
    _starCount = 0;
    _MaxStar = 0;
    _trophiesCount = 0;
    for (const auto& [key, theme] : themes->Entries())
    {
        _MaxStar += theme->MaxStar;
        _starCount += theme->StarCount();
        _trophiesCount += theme->IsFinished() ? 1 : 0;
    }
}

void Profil::FillEmptyLanguagesDatas()
{
    if (!ThemeDatasES)
    {
        ThemeDatasES = ThemeData::GetTripleBaseThemes();
    }
    if (!ThemeDatasFR)
    {
        ThemeDatasFR = ThemeData::GetTripleBaseThemes();
    }
}

int32_t Profil::StarCount()
{
    // Recomputed on each call, so newly earned stars and a language switch both show; the other
    // two getters then return totals of the same language.
    SetIndirectDatas(CurrentLearningLanguage());
    return _starCount;
}

int32_t Profil::MaxStar()
{
    if (_MaxStar < 0)
    {
        SetIndirectDatas(CurrentLearningLanguage());
    }
    return _MaxStar;
}

int32_t Profil::TrophiesCount()
{
    if (_trophiesCount < 0)
    {
        SetIndirectDatas(CurrentLearningLanguage());
    }
    return _trophiesCount;
}

void Profil::SetID(std::string id)
{
    if (!_id || _id->empty())
    {
        _id = std::move(id);
    }
}

const std::shared_ptr<ThemeMap>& Profil::ThemeDatasFor(LanguageCode language) const
{
    switch (language)
    {
    case LanguageCode::Spanish:
        return ThemeDatasES;
    case LanguageCode::French:
        return ThemeDatasFR;
    case LanguageCode::English:
        break;
    }
    // Outside the switch, so that a value matching no case also lands here.
    return ThemeDatas;
}

std::shared_ptr<ThemeMap>& Profil::ThemeDatasFor(LanguageCode language)
{
    // Reuses the const overload's choice; casting const away is defined because this object is not
    // const here.
    return const_cast<std::shared_ptr<ThemeMap>&>(std::as_const(*this).ThemeDatasFor(language));
}

std::string Profil::ToJson()
{
    std::string out;
    // A full profile is about 12 kB; one allocation instead of a dozen regrowths.
    out.reserve(13000);
    out += "{\"Name\" : ";
    JsonText::AppendOptionalString(out, _name);
    out += ",\"ThemeDatas\" : {";
    AppendThemes(out, ThemeDatas);
    // This has to come before the Spanish block: a null map would be written as an empty object,
    // which reads back as an empty map and not as an absent one.
    if (!ThemeDatasES || !ThemeDatasFR)
    {
        FillEmptyLanguagesDatas();
    }
    out += "},\"ThemeDatasES\" : {";
    AppendThemes(out, ThemeDatasES);
    out += "},\"ThemeDatasFR\" : {";
    AppendThemes(out, ThemeDatasFR);
    out += "}, \"imageProfil\" : ";
    JsonText::AppendInt(out, _imageProfil);
    out += '}';
    return out;
}

LanguageCode Profil::CurrentLearningLanguage()
{
    if (!engine::Runtime::HasCurrent())
    {
        return LanguageCode::English;
    }
    return LessonLanguageManager::INSTANCE().ActualLanguage();
}
