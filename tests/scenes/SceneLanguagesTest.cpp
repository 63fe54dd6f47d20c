// Every scene of both roads, built in each interface language: each label that carries a text,
// shown now or kept for later (a banner, a celebration), reads a text of that language's
// resources, not another language's and not a developer's English written into a builder.
#include "core/GB.h"
#include "core/LessonCatalogue.h"
#include "localisation/LanguageSelector.h"
#include "panel_menu/PanelSceneNames.h"
#include "platform/media/ResourceStore.h"
#include "platform/media/ShippedFiles.h"
#include "platform/net/Json.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/FileText.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Label.h"
#include "scenes/BuildOrder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

const std::filesystem::path kContent = std::filesystem::path(SG_BUILD_DIR) / "content";

struct Language
{
    LanguageType type;
    // The file of the classic texts, the column of the panel's table, the device's language.
    const char* file;
    const char* column;
    int system;
};
constexpr Language kLanguages[] = {
    { LanguageType::English, "English", "English", engine::SystemLanguage::kEnglish },
    { LanguageType::Espanol, "Espanol", "Spanish", engine::SystemLanguage::kSpanish },
    { LanguageType::French, "French", "French", engine::SystemLanguage::kFrench },
};

void PrintTo(const Language& language, std::ostream* os)
{
    *os << language.file;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every text the language's resources hold: the classic texts and the panel table's column, its
// backslash-n pairs as the table's reader turns them into line breaks.
std::set<std::string> TextsOf(const Language& language)
{
    std::set<std::string> texts;
    const engine::Json json = engine::Json::Parse(
        ReadFile(kContent / "resources/Languages" / (std::string(language.file) + ".json")));
    for (const engine::JsonMember& member : json.Members())
    {
        texts.insert(member.value.Text());
    }
    std::istringstream table(ReadFile(kContent / "shipped/languageFile.csv"));
    std::string line;
    std::getline(table, line);
    std::vector<std::string> header;
    for (std::istringstream cells(line); std::getline(cells, line, ';');)
    {
        header.push_back(line);
    }
    const auto column =
        static_cast<size_t>(std::find(header.begin(), header.end(), language.column) - header.begin());
    while (std::getline(table, line))
    {
        std::vector<std::string> cells;
        for (std::istringstream split(line); std::getline(split, line, ';');)
        {
            cells.push_back(line);
        }
        if (column < cells.size())
        {
            // Built front to back: GCC 12's -O2 range check trips on replace() here (a false
            // stringop-overflow).
            const std::string& cell = cells[column];
            std::string text;
            for (size_t at = 0; at < cell.size(); ++at)
            {
                const bool escaped = cell[at] == '\\' && at + 1 < cell.size() && cell[at + 1] == 'n';
                text += escaped ? '\n' : cell[at];
                at += escaped ? 1 : 0;
            }
            texts.insert(text);
        }
    }
    return texts;
}

// The panel road's own scenes: its menu, its three maps and its exercises (bare lesson codes).
bool IsPanelScene(const std::string& name)
{
    return name == PanelSceneNames::kMenu || name == PanelSceneNames::kPirateMap ||
           name == PanelSceneNames::kKingdomMap || name == PanelSceneNames::kAnimalMap ||
           (!name.empty() && std::all_of(name.begin(), name.end(),
                                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }));
}

bool HasLetters(const std::string& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

class SceneLanguagesTest : public ::testing::TestWithParam<Language>
{};

TEST_P(SceneLanguagesTest, EveryLabelOfEverySceneReadsThatLanguagesText)
{
    const Language& language = GetParam();
    ASSERT_TRUE(std::filesystem::is_directory(kContent / "resources/Lessons"))
        << kContent << " holds no content: run scripts/generate-content.sh " << SG_BUILD_DIR;
    std::set<std::string> allowed = TextsOf(language);
    // The app's name is the same in every language.
    allowed.insert("Storyglass");
    GB::ResetForNewRun();
    LanguageSelector::ResetForTesting();
    GB::G_Lang = language.type;
    engine::testing::TestWorld world(engine::testing::TestWorldOptions {
        .systemLanguage = language.system,
        .contentPath = (kContent / "resources").string(),
        .shippedFilesPath = (kContent / "shipped").string(),
    });
    // Chosen once, as a parent does on the first run: every later start reads it back. Each road
    // keeps the choice under the same key in its own form (a name, a language code); the walk
    // takes the classic road's scenes first, then the panel road's.
    ASSERT_TRUE(GB::Prefs().SetText(GB::Language, std::string(NameOf(language.type))));
    ASSERT_TRUE(GB::Prefs().SetInt("LangSelectCount", 1));
    RegisterAppScenes(world.Scenes());
    std::vector<std::string> scenes;
    for (int index = 0; index < world.Scenes().SceneCount(); ++index)
    {
        scenes.push_back(world.Scenes().NameAt(index));
    }
    std::stable_partition(scenes.begin(), scenes.end(),
                          [](const std::string& name) { return !IsPanelScene(name); });
    engine::Runtime& runtime = world.GetRuntime();
    std::vector<std::string> wrong;
    size_t checked = 0;
    std::set<std::string> lessonScenes;
    bool onPanelRoad = false;
    for (const std::string& scene : scenes)
    {
        if (IsPanelScene(scene) && !onPanelRoad)
        {
            onPanelRoad = true;
            world.Load("00-Start");
            ASSERT_TRUE(GB::Prefs().SetInt(GB::Language, static_cast<int>(language.system)));
            LanguageSelector::ResetForTesting();
            // The classic menu's language left elsewhere: a panel scene that read it would show.
            GB::G_Lang =
                language.type == LanguageType::English ? LanguageType::French : LanguageType::English;
        }
        world.Load(scene);
        // The panel's table loads on the file workers: a few frames let it arrive and fill.
        for (int frame = 0; frame < 4; ++frame)
        {
            runtime.GetFacility<engine::ShippedFiles>()->WaitForWorkersForTesting();
            runtime.GetFacility<engine::ResourceStore>()->WaitForWorkersForTesting();
            world.Play(1);
        }
        for (engine::Label* label : runtime.FindObjectsOfType<engine::Label>(engine::FindInactive::Include))
        {
            const std::string& text = label->Text();
            checked += HasLetters(text) ? 1 : 0;
            if (HasLetters(text) && (scene.starts_with("AR") || scene.starts_with("VR") ||
                                     std::isdigit(static_cast<unsigned char>(scene[0]))))
            {
                lessonScenes.insert(scene);
            }
            if (HasLetters(text) && !allowed.contains(text))
            {
                wrong.push_back(scene + ": " + label->GetObject().Name() + " \"" + text + "\"");
            }
        }
    }
    for (const std::string& line : wrong)
    {
        ADD_FAILURE() << line;
    }
    // The walk saw what it is about: the menus' labels, and texts in every AR lesson of both roads.
    EXPECT_GT(checked, 400u);
    EXPECT_GE(lessonScenes.size(), 2 * LessonCatalogue::AllCodes().size());
    GB::ResetForNewRun();
    LanguageSelector::ResetForTesting();
}

INSTANTIATE_TEST_SUITE_P(Languages, SceneLanguagesTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.file); });

} // namespace
