/*
 * Runs the text lookup, the label fill, the language-change broadcast and the converter's lifetime
 * inside a simulated engine world. Lookups go through GB::GetContentFromId, which reads the
 * resource of the language in GB::G_Lang; that variable is global, so tests that switch it reset
 * GB before they start and after they end. Broadcast tests attach binders that note their names in
 * a journal, call LanguageCtrl::GoLangSelect.Invoke() and compare the journal's order. Scenes are
 * registered as build functions and built when loaded by name, so pointers set in a build function
 * are usable only after Load.
 */
#include "core/GB.h"
#include "localisation/LabelFill.h"
#include "localisation/LangConverter.h"
#include "localisation/LanguageCtrl.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Label.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>

namespace {

using ::testing::ElementsAre;

// Starts without a world: a test writes its language files into the temp folder first, then calls
// Start, which points the content path at that folder.
struct TextsFixture : ::testing::Test
{
    engine::testing::TempFolder content { "texts" };
    std::unique_ptr<engine::testing::TestWorld> world;

    void Write(const std::string& language, const std::string& json)
    {
        std::filesystem::create_directories(content / "Languages");
        std::ofstream(content / "Languages" / (language + ".json"), std::ios::binary) << json;
    }
    void Start()
    {
        engine::testing::TestWorldOptions options;
        options.contentPath = content.Path().string();
        world = std::make_unique<engine::testing::TestWorld>(options);
        GB::ResetForNewRun();
    }
    void TearDown() override
    {
        // The world goes first, while the global state it ran with is still in place; the reset
        // then puts the language back to English for the next test.
        world.reset();
        GB::ResetForNewRun();
    }
};

TEST_F(TextsFixture, ALookupFollowsTheCurrentLanguageAtOnce)
{
    // No French resource is written, so the switch to French shows the lookup failing. The bare
    // JSON number 3 comes back as the text "3".
    Write("English", R"({"WarningTitle": "Grown-ups first", "count": 3})");
    Write("Espanol", R"({"WarningTitle": "Primero los mayores"})");
    Start();
    EXPECT_EQ(GB::GetContentFromId("WarningTitle"), "Grown-ups first");
    EXPECT_EQ(GB::GetContentFromId("count"), "3");
    GB::G_Lang = LanguageType::Espanol;
    EXPECT_EQ(GB::GetContentFromId("WarningTitle"), "Primero los mayores");
    EXPECT_EQ(LangConverter::Instance().GetContentFromId("WarningTitle"), "Primero los mayores");
    GB::G_Lang = LanguageType::French;
    EXPECT_THAT([] { GB::GetContentFromId("WarningTitle"); },
                ::testing::ThrowsMessage<std::runtime_error>(
                    ::testing::StrEq("The text resource Languages/French could not be loaded")));
}

// Two kinds of bad resource differ: a document that is just null answers a lookup with an empty
// text, while one that does not parse throws. In a good resource a missing id and a null value
// each throw with their own message.
TEST_F(TextsFixture, FailuresThrowWithAClearTextAndANullResourceGivesEmptyTexts)
{
    Write("English", R"({"a": null, "b": "B"})");
    Write("Espanol", "null");
    Write("French", "{ not json");
    Start();
    EXPECT_THAT([] { GB::GetContentFromId("missing"); },
                ::testing::ThrowsMessage<std::runtime_error>(
                    ::testing::StrEq("The text id 'missing' is missing from Languages/English")));
    EXPECT_THAT([] { GB::GetContentFromId("a"); },
                ::testing::ThrowsMessage<std::runtime_error>(
                    ::testing::StrEq("The text id 'a' is null in Languages/English")));
    EXPECT_EQ(GB::GetContentFromId("b"), "B") << "a failure is not remembered as the resource's state";
    GB::G_Lang = LanguageType::Espanol;
    EXPECT_EQ(GB::GetContentFromId("anything"), "");
    GB::G_Lang = LanguageType::French;
    EXPECT_THAT([] { GB::GetContentFromId("b"); },
                ::testing::ThrowsMessage<std::runtime_error>(::testing::HasSubstr("not a JSON document")));
}

// One number beyond a double once made the whole resource unreadable, and every label of every
// screen with it.
TEST_F(TextsFixture, AnOutOfRangeNumberBlanksOnlyItsOwnText)
{
    Write("English", R"({"lang_title": 1e400, "lang_description": "Pick one", "loading": -2e999})");
    Start();
    engine::Object& object = world->GetRuntime().CreateObject("labels");
    auto title = object.AddComponent<engine::Label>().SelfRef<engine::Label>();
    auto description = object.AddComponent<engine::Label>().SelfRef<engine::Label>();
    // A text set beforehand shows that the fill really writes the empty string rather than leaving
    // the label alone.
    title->SetText("layout text");
    FillLabels({ { title, "lang_title" }, { description, "lang_description" } });
    EXPECT_EQ(title->Text(), "");
    EXPECT_EQ(description->Text(), "Pick one");
    EXPECT_EQ(GB::GetContentFromId("loading"), "");
    EXPECT_EQ(GB::GetContentFromId("lang_title"), "");
    // Positions count from 1: in the JSON above, {"lang_title": takes bytes 1 to 14 and a space
    // byte 15, so 1e400 starts at 16; -2e999 starts at 66.
    const std::string line = "The text resource Languages/English has a number out of range at byte ";
    // Once per resource, not once per lookup.
    EXPECT_EQ(world->Log().Count(line + "16; that text shows empty"), 1u);
    EXPECT_EQ(world->Log().Count(line + "66; that text shows empty"), 1u);
}

TEST(ShippedTextsTest, TheAuthoredResourcesAnswerInTheirLanguage)
{
    engine::testing::TestWorldOptions options;
    options.contentPath = std::string(SG_SOURCE_DIR) + "/content/resources";
    engine::testing::TestWorld world(options);
    GB::ResetForNewRun();
    std::set<std::string> titles;
    for (LanguageType language : { LanguageType::English, LanguageType::Espanol, LanguageType::French })
    {
        GB::G_Lang = language;
        // A set drops equal strings, so three entries remain only if no two languages share a
        // title.
        titles.insert(GB::GetContentFromId("lang_title"));
        EXPECT_FALSE(GB::GetContentFromId("Pirate Crew 2").empty());
    }
    EXPECT_EQ(titles.size(), 3u) << "each language has its own text";
    GB::ResetForNewRun();
}

// Notes each refill; throws when told to.
class NoteBinder : public LanguageCtrl
{
public:
    NoteBinder(std::vector<std::string>* journal, std::string name, bool fail = false)
        : m_journal(journal), m_name(std::move(name)), m_fail(fail)
    {}
    void LangSelect() override
    {
        // The name goes in before the throw, so a failing binder still shows in the journal and
        // marks where the broadcast stopped.
        m_journal->push_back(m_name);
        if (m_fail)
        {
            throw std::runtime_error(m_name + " failed");
        }
    }

private:
    std::vector<std::string>* m_journal;
    std::string m_name;
    bool m_fail;
};

TEST(LanguageBroadcastTest, ReachesLiveBindersInCreationOrderAndStopsAtAFailure)
{
    engine::testing::TestWorld world;
    std::vector<std::string> journal;
    engine::Object* second = nullptr;
    world.Scenes().Register("S", [&](engine::Scene& scene) {
        scene.CreateObject("first").AddComponent<NoteBinder>(&journal, "first");
        second = &scene.CreateObject("second");
        second->AddComponent<NoteBinder>(&journal, "second");
        scene.CreateObject("third").AddComponent<NoteBinder>(&journal, "third");
    });
    world.Scenes().Register("Empty", [](engine::Scene&) {});
    world.Load("S");
    EXPECT_EQ(LanguageCtrl::GoLangSelect.Count(), 3u);
    LanguageCtrl::GoLangSelect.Invoke();
    EXPECT_THAT(journal, ElementsAre("first", "second", "third"));

    journal.clear();
    world.GetRuntime().Destroy(*second);
    world.Play(1);
    // This binder joins behind the survivors and throws, so "after", which joins behind it, gets
    // no call; Invoke passes the exception to its caller.
    world.GetRuntime().CreateObject("late").AddComponent<NoteBinder>(&journal, "late", true);
    world.GetRuntime().CreateObject("after").AddComponent<NoteBinder>(&journal, "after");
    EXPECT_THROW(LanguageCtrl::GoLangSelect.Invoke(), std::runtime_error);
    EXPECT_THAT(journal, ElementsAre("first", "third", "late")) << "the failure stops the rest";

    // The count drops to zero, so binders made through the runtime leave with the scene just as
    // those built by it do.
    world.Load("Empty");
    EXPECT_EQ(LanguageCtrl::GoLangSelect.Count(), 0u);
}

// A binder on a panel that starts hidden once joined only when first shown, so it missed the
// language changes before and ran out of creation order after.
TEST(LanguageBroadcastTest, ABinderOnAHiddenPanelJoinsAtCreationInItsPlace)
{
    engine::testing::TestWorld world;
    std::vector<std::string> journal;
    engine::Object* panel = nullptr;
    world.Scenes().Register("S", [&](engine::Scene& scene) {
        scene.CreateObject("first").AddComponent<NoteBinder>(&journal, "first");
        panel = &scene.CreateObject("hidden panel");
        // Hidden before the binder is added; adding it first would let it join on an active object
        // and the test would prove nothing.
        panel->SetActive(false);
        panel->AddComponent<NoteBinder>(&journal, "hidden");
        scene.CreateObject("third").AddComponent<NoteBinder>(&journal, "third");
    });
    world.Load("S");
    EXPECT_EQ(LanguageCtrl::GoLangSelect.Count(), 3u);
    LanguageCtrl::GoLangSelect.Invoke();
    EXPECT_THAT(journal, ElementsAre("first", "hidden", "third"));

    journal.clear();
    panel->SetActive(true);
    LanguageCtrl::GoLangSelect.Invoke();
    EXPECT_THAT(journal, ElementsAre("first", "hidden", "third")) << "showing it changes nothing";
}

TEST(LangConverterTest, OneConverterLivesAndSurvivesSceneLoads)
{
    engine::testing::TestWorld world;
    world.Scenes().Register(
        "A", [](engine::Scene& scene) { scene.CreateObject("c1").AddComponent<LangConverter>(); });
    world.Scenes().Register(
        "B", [](engine::Scene& scene) { scene.CreateObject("c2").AddComponent<LangConverter>(); });
    // The converter of A outlives its scene, and the one B brings gives way: after a frame a
    // single instance remains, at the same address.
    world.Load("A");
    LangConverter* first = LangConverter::_instance.Get();
    ASSERT_NE(first, nullptr);
    world.Load("B");
    world.Play(1);
    EXPECT_EQ(LangConverter::_instance.Get(), first);
    EXPECT_EQ(world.GetRuntime().FindObjectsOfType<LangConverter>().size(), 1u);
    EXPECT_EQ(&LangConverter::Instance(), first);
}

TEST(LangConverterTest, InstanceMakesOneWhenNoneIsRegistered)
{
    engine::testing::TestWorld world;
    // With no scene loaded, Instance() itself creates the component and stores it in _instance
    // before returning.
    LangConverter& made = LangConverter::Instance();
    EXPECT_EQ(&made, LangConverter::_instance.Get());
    EXPECT_EQ(made.GetObject().GetScene().BuildIndex(), -1) << "kept across scene loads";
}

} // namespace
