/*
 * Checks how the text language is chosen, loaded and read, and how the CSV tables behind it are
 * parsed. The selector tests write a small language file into a temporary folder, start a world on
 * it and run the change as a routine of a component in the scene. Results are read through the
 * selector's single instance, the preference store and the log. That instance and the GB state
 * outlive a world, so the fixture resets both before and after use. The CSVReader tests work
 * without the selector.
 */
#include "localisation/LanguageSelector.h"

#include "core/GB.h"
#include "platform/media/ShippedFiles.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestWorld.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

// Carries no behaviour of its own; the fixture needs a component in the scene on which to start
// the language routine.
class Host : public engine::Component
{};

struct SelectorWorld
{
    // With writeTable false the shipped folder stays without a language file, which is how the
    // missing-file case is made; an empty table alone would still write an empty file.
    explicit SelectorWorld(const std::string& table, int systemLanguage = engine::SystemLanguage::kEnglish,
                           bool writeTable = true)
        : world(MakeOptions(systemLanguage))
    {
        if (writeTable)
        {
            std::ofstream(shipped / "languageFile.csv", std::ios::binary) << table;
        }
        GB::ResetForNewRun();
        LanguageSelector::ResetForTesting();
        world.Scenes().Register(
            "S", [this](engine::Scene& scene) { host = &scene.CreateObject("h").AddComponent<Host>(); });
        world.Load("S");
    }
    ~SelectorWorld()
    {
        // Runs before the members are destroyed, so the world still exists while the static state
        // is cleared.
        LanguageSelector::ResetForTesting();
        GB::ResetForNewRun();
    }

    engine::testing::TestWorldOptions MakeOptions(int systemLanguage)
    {
        engine::testing::TestWorldOptions options;
        options.systemLanguage = systemLanguage;
        options.shippedFilesPath = shipped.Path().string();
        return options;
    }
    // Runs the language change to its end.
    void Change(LanguageCode language)
    {
        // A language the selector refuses yields no routine. ASSERT_TRUE then leaves only this
        // helper, and the calling test goes on with its own checks.
        auto routine = LanguageSelector::Instance().ChangeLanguage(language);
        ASSERT_TRUE(routine.has_value());
        host->StartRoutine(std::move(*routine));
        // The file work must be over before the frame is played; then a single frame is enough for
        // the routine to finish.
        world.GetRuntime().GetFacility<engine::ShippedFiles>()->WaitForWorkersForTesting();
        world.Play(1);
    }
    engine::PreferenceStore& Prefs() { return *world.GetRuntime().GetFacility<engine::PreferenceStore>(); }

    // Must stay above world: members are constructed in this order, and MakeOptions reads the
    // folder's path while world is being built.
    engine::testing::TempFolder shipped { "shipped" };
    engine::testing::TestWorld world;
    Host* host { nullptr };
};

// Holds a blank line to be skipped, cells with a backslash followed by n, and a last row ending in
// a carriage return and a line feed, so the stray carriage return belongs to the Spanish cell
// alone.
const std::string kTable = "Key;English;French;Spanish\n"
                           "hello;Hi;Salut;Hola\n"
                           "\n"
                           "two;one\\ntwo;un\\ndeux;uno\\ndos\n"
                           "last;end;fin;fin\r\n";

TEST(LanguageSelectorTest, TheColumnOfTheChosenLanguageByHeaderName)
{
    SelectorWorld w(kTable);
    int loaded = 0;
    auto link = LanguageSelector::OnTextloaded.Add([&] { ++loaded; });
    w.Change(LanguageCode::French);
    EXPECT_EQ(LanguageSelector::Instance().GetText("hello"), "Salut");
    EXPECT_EQ(LanguageSelector::Instance().GetText("two"), "un\ndeux");
    EXPECT_EQ(LanguageSelector::Instance().GetText("last"), "fin");
    EXPECT_EQ(w.Prefs().GetInt("Language", 0), 14);
    w.Change(LanguageCode::English);
    EXPECT_EQ(LanguageSelector::Instance().GetText("hello"), "Hi");
    w.Change(LanguageCode::Spanish);
    EXPECT_EQ(LanguageSelector::Instance().GetText("last"), "fin\r")
        << "a carriage return stays in the last cell";
    EXPECT_EQ(loaded, 3);
}

TEST(LanguageSelectorTest, AMissingIdComesBackAsItselfWithAWarning)
{
    SelectorWorld w(kTable);
    EXPECT_EQ(LanguageSelector::Instance().GetText("hello"), "hello") << "nothing loaded yet";
    w.Change(LanguageCode::Spanish);
    EXPECT_EQ(LanguageSelector::Instance().GetText("nowhere"), "nowhere");
    EXPECT_EQ(w.world.Log().Count("NO TEXT FOUND FOR : nowhere"), 1u);
    // The id hello is in the loaded table, so this warning can only come from the lookup made
    // before the change.
    EXPECT_TRUE(w.world.Log().Contains(engine::Severity::Warning, "NO TEXT FOUND FOR : hello"));
}

TEST(LanguageSelectorTest, ColumnOrderIsFreeAndARepeatedLanguageTakesTheLaterColumn)
{
    // French heads the third and the fifth column: Salut is read first, then Bonjour replaces it.
    // The first header cell is Id here and Key elsewhere, so its wording does not matter.
    SelectorWorld w("Id;Spanish;French;Other;French\nhello;Hola;Salut;x;Bonjour\n");
    w.Change(LanguageCode::French);
    EXPECT_EQ(LanguageSelector::Instance().GetText("hello"), "Bonjour");
    w.Change(LanguageCode::Spanish);
    EXPECT_EQ(LanguageSelector::Instance().GetText("hello"), "Hola");
    w.Change(LanguageCode::English);
    EXPECT_TRUE(LanguageSelector::Instance().actualLanguageData.empty()) << "no English column";
}

TEST(LanguageSelectorTest, AMissingFileGivesAnEmptyTableTheErrorLineAndStillAnnounces)
{
    SelectorWorld w("", engine::SystemLanguage::kEnglish, false);
    int loaded = 0;
    auto link = LanguageSelector::OnTextloaded.Add([&] { ++loaded; });
    w.Change(LanguageCode::French);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(LanguageSelector::Instance().actualLanguageData.empty());
    EXPECT_TRUE(w.world.Log().Contains(engine::Severity::Error,
                                       "languageFile.csv: Error: Cannot connect to destination host"));
}

struct StartCase
{
    const char* name;
    int systemLanguage;
    std::optional<int> storedInt;
    std::optional<std::string> storedText;
    int expected;
};

TEST(LanguageSelectorTest, TheStartingLanguage)
{
    const std::vector<StartCase> cases {
        { "german device, nothing stored: French", engine::SystemLanguage::kGerman, {}, {}, 14 },
        { "spanish device, nothing stored", engine::SystemLanguage::kSpanish, {}, {}, 34 },
        { "stored 10 wins over the device", engine::SystemLanguage::kSpanish, 10, {}, 10 },
        { "stored unsupported code kept as is", engine::SystemLanguage::kEnglish, 15, {}, 15 },
        { "classic menu's text reads as the first supported",
          engine::SystemLanguage::kEnglish,
          {},
          "Espanol",
          14 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SelectorWorld w(kTable, c.systemLanguage);
        // The preference has to be in place before the first Instance() call of the case, which is
        // where the starting language gets settled.
        if (c.storedInt)
        {
            ASSERT_TRUE(w.Prefs().SetInt("Language", *c.storedInt));
        }
        if (c.storedText)
        {
            ASSERT_TRUE(w.Prefs().SetText("Language", *c.storedText));
        }
        EXPECT_EQ(LanguageSelector::Instance()._actualLanguage, c.expected);
        // The choice is written back as a number, also where nothing or a text was stored; the
        // default of -1 would give away a missing one.
        EXPECT_EQ(w.Prefs().GetInt("Language", -1), c.expected);
    }
}

TEST(LanguageSelectorTest, AnUnsupportedLanguageGivesNoRoutineAndChangesNothing)
{
    SelectorWorld w(kTable);
    ASSERT_TRUE(w.Prefs().SetInt("Language", 34));
    // 15 is kept when it is found in the store at the start, as the cases above show, but refused
    // when asked for as a change.
    EXPECT_FALSE(LanguageSelector::Instance().ChangeLanguage(static_cast<LanguageCode>(15)).has_value());
    EXPECT_EQ(w.Prefs().GetInt("Language", -1), 34);
    EXPECT_EQ(LanguageSelector::Instance()._actualLanguage, 34);
}

TEST(CSVReaderTest, AllLanguagesOfABuiltInTable)
{
    engine::testing::TempFolder content("content");
    std::filesystem::create_directories(content / "Tables");
    std::ofstream(content / "Tables/menu.csv", std::ios::binary)
        << "Key;English;French\nhi;Hi;Salut\n\nbye;Bye;Salut\n";
    engine::testing::TestWorldOptions options;
    options.contentPath = content.Path().string();
    engine::testing::TestWorld world(options);
    auto table = CSVReader::Instance().GetLanguagesDatas("Tables/menu");
    // The size is asserted first, because indexing with a missing id would insert an empty row
    // instead of failing.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table["hi"].langToValue,
              (std::map<std::string, std::string> { { "English", "Hi" }, { "French", "Salut" } }));
    EXPECT_TRUE(CSVReader::Instance().GetLanguagesDatas("Tables/none").empty());

    std::ofstream(content / "Tables/blank.csv", std::ios::binary) << "\n\n";
    EXPECT_TRUE(CSVReader::Instance().GetLanguagesDatas("Tables/blank").empty())
        << "line breaks only: no header, no rows";
}

TEST(CSVReaderTest, TheColumnOfALanguageName)
{
    struct Case
    {
        const char* what;
        std::string text;
        std::string_view language;
        std::map<std::string, std::string> expected;
    };
    const std::vector<Case> cases {
        { "by header name", "Key;English;French\nhi;Hi;Salut\n", "French", { { "hi", "Salut" } } },
        { "no such column", "Key;English\nhi;Hi\n", "Spanish", {} },
        { "line breaks only", "\n\n", "English", {} },
        { "a code without a name matches no empty header cell", "Key;English;\nhi;Hi;x\n", "", {} },
    };
    for (const auto& c : cases)
    {
        std::map<std::string, std::string> got;
        for (const auto& [id, form] : CSVReader::ParseColumn(c.text, c.language))
        {
            EXPECT_EQ(form.id, id) << c.what;
            got[id] = form.value;
        }
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

} // namespace
