/*
 * Checks the progress model without a menu or a world: exercises count runs and stars, lessons and
 * themes add them up, and a profile holds one set of themes for each of three languages. The first
 * tests cover how counts turn into stars, finished flags and trophies. The later ones write
 * profiles as JSON and read them back, whole, damaged or reordered. Text can be read directly or
 * through a parsed tree, and the two ways are held against each other by turning each result into
 * one comparable string.
 */
#include "panel_menu/Profil.h"
#include "panel_menu/Trophies.h"
#include "platform/net/Json.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Plays exercise `exercice` of lesson `lesson` of `theme` `runs` times.
void Play(Profil& profil, LanguageCode language, const char* theme, size_t lesson, size_t exercice,
          int runs = 1)
{
    ThemeData* data = profil.ThemeDatasFor(language)->Find(theme);
    // A fatal assertion leaves only this helper, not the test that called it. It keeps the null
    // pointer from being used below, and the test goes on with the failure recorded.
    ASSERT_NE(data, nullptr) << theme;
    for (int i = 0; i < runs; ++i)
    {
        data->Lessons().at(lesson)->Exercices().at(exercice)->AddOneRun();
    }
}

// Gives one run to each exercise, which is enough to finish it but earns a single star. Kingdom,
// with four lessons of five exercises, ends with 20 stars out of 60.
void FinishTheme(Profil& profil, LanguageCode language, const char* theme)
{
    for (const auto& lesson : profil.ThemeDatasFor(language)->Find(theme)->Lessons())
    {
        for (const auto& exercice : lesson->Exercices())
        {
            exercice->AddOneRun();
        }
    }
}

// Every count, star and finished flag of every language, for comparing two profiles.
std::string Progress(const Profil& profil)
{
    std::string out;
    for (LanguageCode language : { LanguageCode::English, LanguageCode::Spanish, LanguageCode::French })
    {
        const auto& themes = profil.ThemeDatasFor(language);
        // A language without a theme set reads "absent" and an empty set reads "[]", so the
        // comparison tells a missing block from one that holds nothing.
        out += themes ? "[" : "absent";
        if (!themes)
        {
            continue;
        }
        for (const auto& [key, theme] : themes->Entries())
        {
            out += key + "(" + theme->Name() + "):";
            for (const auto& lesson : theme->Lessons())
            {
                out += lesson->Name() + "=";
                for (const auto& e : lesson->Exercices())
                {
                    // An exercise run twice reads "2/2f": count, stars, then f for finished or o
                    // for open.
                    out += std::to_string(e->Count()) + "/" + std::to_string(e->Star()) +
                           (e->Finished() ? "f" : "o");
                }
            }
        }
        out += "]";
    }
    return out;
}

TEST(ExerciceTest, ConstructorsDeriveStarsAndFinishedFromTheCount)
{
    struct Case
    {
        Exercice exercice;
        int count, star;
        bool finished;
    };
    // With a count alone, stars are the count capped at three, so 5 gives 3, and any run means
    // finished. Stars passed in are kept even when they do not fit the count, as with 0 runs and 2
    // stars, and they do not finish an exercise. A finished flag passed in holds without a run.
    const Case cases[] = {
        { Exercice(), 0, 0, false },          { Exercice(5), 5, 3, true },     { Exercice(0), 0, 0, false },
        { Exercice(2), 2, 2, true },          { Exercice(0, 2), 0, 2, false }, { Exercice(4, 1), 4, 1, true },
        { Exercice(0, 0, true), 0, 0, true },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.exercice.Count(), c.count);
        EXPECT_EQ(c.exercice.Star(), c.star) << "count " << c.count;
        EXPECT_EQ(c.exercice.Finished(), c.finished) << "count " << c.count;
    }
}

TEST(ExerciceTest, RunsRaiseTheStarsToThreeAndKeepCounting)
{
    Exercice exercice;
    // The fourth run leaves the stars at three, while the count goes on to 4.
    const int stars[] = { 1, 2, 3, 3 };
    for (int expected : stars)
    {
        exercice.AddOneRun();
        EXPECT_EQ(exercice.Star(), expected);
    }
    EXPECT_EQ(exercice.Count(), 4);
    EXPECT_TRUE(exercice.Finished());
}

TEST(LessonTest, EmptyLessonIsFinishedWithoutStars)
{
    Lesson lesson("Nothing", std::make_shared<ExerciceList>());
    EXPECT_EQ(lesson.MaxStar, 0);
    EXPECT_EQ(lesson.StarCount(), 0);
    // With no exercise left to do, the lesson counts as finished, although it has no star to give.
    EXPECT_TRUE(lesson.IsFinished());
}

TEST(LessonTest, SharesItsListAndLatchesFinished)
{
    auto list = std::make_shared<ExerciceList>();
    list->push_back(std::make_shared<Exercice>(1));
    list->push_back(std::make_shared<Exercice>());
    Lesson lesson("Family", list);
    // Two exercises at three stars each. The first starts with one run and the second with none,
    // so the lesson is open until the run added through the caller's own list, which gives 1 + 1 =
    // 2 stars.
    EXPECT_EQ(lesson.MaxStar, 6);
    EXPECT_FALSE(lesson.IsFinished());
    (*list)[1]->AddOneRun();
    EXPECT_EQ(lesson.StarCount(), 2);
    EXPECT_TRUE(lesson.IsFinished());
    // Replacing the exercise by a fresh one cannot take the latched answer back.
    (*list)[1] = std::make_shared<Exercice>();
    // The fresh exercise has no run, so an answer worked out anew from the list would be false
    // here.
    EXPECT_TRUE(lesson.IsFinished());
}

TEST(ThemeDataTest, ThemeWhoseLessonsAreAllFinishedCountsOneTrophy)
{
    auto profil = Profil::GetEmptyProfilWith3Themes(0);
    FinishTheme(*profil, LanguageCode::English, "Kingdom");
    profil->SetIndirectDatas(LanguageCode::English);
    EXPECT_EQ(profil->TrophiesCount(), 1);
    // Four lessons of five exercises, one star each. The trophy above takes finished lessons only,
    // not full stars.
    EXPECT_EQ(profil->StarCount(), 20);
    auto won = Trophies::Acquired(*profil, LanguageCode::English);
    EXPECT_TRUE(won[Trophies::KingdomTheme]);
    EXPECT_FALSE(won[Trophies::PirateTheme]);
    EXPECT_TRUE(won[Trophies::FirstLesson]);
    EXPECT_FALSE(won[Trophies::TenthLesson]);
    // Another language has nothing.
    profil->SetIndirectDatas(LanguageCode::French);
    EXPECT_EQ(profil->TrophiesCount(), 0);
}

TEST(TrophiesTest, TenLessonsAndAllLessons)
{
    auto profil = Profil::GetEmptyProfilWith3Themes(0);
    FinishTheme(*profil, LanguageCode::Spanish, "Pirate");
    FinishTheme(*profil, LanguageCode::Spanish, "Kingdom");
    // Pirate and Kingdom have four lessons each.
    EXPECT_EQ(Trophies::FinishedLessons(*profil, LanguageCode::Spanish), 8);
    // One run in the first Animals lesson leaves it open, while the loop below finishes the second
    // lesson. That brings the count to 9 and shows that a lesson merely begun is not counted.
    Play(*profil, LanguageCode::Spanish, "Animals", 0, 0);
    for (size_t i = 0; i < 5; ++i)
    {
        Play(*profil, LanguageCode::Spanish, "Animals", 1, i);
    }
    EXPECT_EQ(Trophies::FinishedLessons(*profil, LanguageCode::Spanish), 9);
    EXPECT_FALSE(Trophies::Acquired(*profil, LanguageCode::Spanish)[Trophies::TenthLesson]);
    // The tenth lesson, exactly.
    for (const auto& exercice :
         profil->ThemeDatasFor(LanguageCode::Spanish)->Find("Animals")->Lessons().at(0)->Exercices())
    {
        exercice->AddOneRun();
    }
    ASSERT_EQ(Trophies::FinishedLessons(*profil, LanguageCode::Spanish), 10);
    EXPECT_TRUE(Trophies::Acquired(*profil, LanguageCode::Spanish)[Trophies::TenthLesson])
        << "at ten lessons";
    // Ten lessons are not the whole set: Animals still has an open lesson, which is finished next.
    EXPECT_FALSE(Trophies::Acquired(*profil, LanguageCode::Spanish)[Trophies::AllLessons]);
    FinishTheme(*profil, LanguageCode::Spanish, "Animals");
    auto won = Trophies::Acquired(*profil, LanguageCode::Spanish);
    for (int order = 0; order < Trophies::Count; ++order)
    {
        EXPECT_TRUE(won[static_cast<size_t>(order)]) << order;
    }
}

TEST(ProfilTest, EmptyProfileTotalsInEachLanguage)
{
    auto profil = Profil::GetEmptyProfilWith3Themes(3);
    for (LanguageCode language : { LanguageCode::English, LanguageCode::Spanish, LanguageCode::French })
    {
        profil->SetIndirectDatas(language);
        // 55 exercises at three stars each, the same in each language, as each starts from the
        // same three themes.
        EXPECT_EQ(profil->MaxStar(), 165);
        EXPECT_EQ(profil->TrophiesCount(), 0);
        EXPECT_EQ(profil->StarCount(), 0);
    }
    EXPECT_EQ(profil->imageProfilOrder(), 3);
    // No name has been given yet, which is kept apart from an empty name.
    EXPECT_FALSE(profil->Name().has_value());
}

TEST(ProfilTest, LanguageSetsShareNothing)
{
    auto profil = Profil::GetEmptyProfilWith3Themes(0);
    Play(*profil, LanguageCode::English, "Pirate", 0, 0, 2);
    profil->SetIndirectDatas(LanguageCode::English);
    EXPECT_EQ(profil->MaxStar(), 165);
    // StarCount always refreshes for the current learning language (English without a runtime).
    EXPECT_EQ(profil->StarCount(), 2);
    profil->SetIndirectDatas(LanguageCode::Spanish);
    EXPECT_EQ(profil->TrophiesCount(), 0);
    const std::string progress = Progress(*profil);
    // Must hold before the next line, where a text found nowhere would give `npos` on both sides
    // and pass. Equal first and last positions then mean that the two runs appear in exactly one
    // language.
    ASSERT_NE(progress.find("2/2f"), std::string::npos);
    EXPECT_EQ(progress.find("2/2f"), progress.rfind("2/2f"));
}

TEST(ProfilTest, IdentifierIsWrittenOnce)
{
    Profil profil;
    // An empty identifier does not use up the single write: "first" is still taken after it, and
    // "second" is then ignored.
    profil.SetID("");
    profil.SetID("first");
    profil.SetID("second");
    EXPECT_EQ(profil.ID(), "first");
}

TEST(ProgressJsonTest, ExactSpacing)
{
    EXPECT_EQ(Exercice().ToJson(), R"({"Count" : 0,"Finished" : false,"Star" : 0})");
    EXPECT_EQ(Exercice(4, 3, true).ToJson(), R"({"Count" : 4,"Finished" : true,"Star" : 3})");
    auto list = std::make_shared<ExerciceList>();
    list->push_back(std::make_shared<Exercice>(1));
    list->push_back(std::make_shared<Exercice>());
    auto lesson = std::make_shared<Lesson>("Crew", list);
    // The exercises are written before the lesson's name, and members are separated by a comma
    // without a space. The spacing is compared character by character, so a change of layout fails
    // here even if the JSON means the same.
    EXPECT_EQ(lesson->ToJson(), R"({"Exercices" : [{"Count" : 1,"Finished" : true,"Star" : 1},)"
                                R"({"Count" : 0,"Finished" : false,"Star" : 0}],"Name" : "Crew"})");
    // The second lesson is built without arguments and covers the empty case: an empty list and an
    // empty name, not missing members.
    auto lessons = std::make_shared<LessonList>(LessonList { lesson, std::make_shared<Lesson>() });
    // The theme's own name is not in its text. It stands only as the key in the surrounding map,
    // which is why a reader of a single theme has to be told the name.
    EXPECT_EQ(ThemeData("Pirate", lessons).ToJson(),
              R"({ "Lessons" : [ )" + lesson->ToJson() + R"(,{"Exercices" : [],"Name" : ""}]})");

    auto profil = Profil::GetEmptyProfilWith3Themes(4);
    const std::string text = profil->ToJson();
    // The profile has no name at this point, and the absent name is written as an empty text.
    const std::string start = R"({"Name" : "","ThemeDatas" : {"Pirate" : { "Lessons" : [ {"Exercices" : [)";
    const std::string end = R"(]}}, "imageProfil" : 4})";
    EXPECT_EQ(text.substr(0, start.size()), start);
    // Keeps the subtraction below from wrapping round when the text is shorter than the expected
    // end.
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
    // The blocks between start and end: Spanish and French follow English in this order, and both
    // begin with Pirate.
    for (const char* block : { R"(},"ThemeDatasES" : {"Pirate" : )", R"(},"ThemeDatasFR" : {"Pirate" : )",
                               R"(]},"Kingdom" : { "Lessons" : [ )", R"(],"Name" : "Pirate Animals"})" })
    {
        EXPECT_NE(text.find(block), std::string::npos) << block;
    }
}

TEST(ProgressJsonTest, EveryShapeReadsBackAsWritten)
{
    // Exercise, lesson and theme objects through their own readers.
    for (const Exercice& exercice : { Exercice(), Exercice(7), Exercice(0, 2, true) })
    {
        // The last of the three exercises has stars and a finished flag that do not follow from
        // its count of 0. It comes back the same only if the reader takes them from the text.
        Exercice back(engine::Json::Parse(exercice.ToJson()));
        EXPECT_EQ(back.ToJson(), exercice.ToJson());
    }
    auto base = ThemeData::GetTripleBaseThemes();
    const ThemeData& pirate = *base->Find("Pirate");
    // The theme is held by a const reference, but its exercises are shared pointers, so a run can
    // still be added.
    pirate.Lessons()[1]->Exercices()[3]->AddOneRun();
    Lesson lesson(engine::Json::Parse(pirate.Lessons()[1]->ToJson()));
    EXPECT_EQ(lesson.Name(), "Crew");
    // The highest possible star count is not written to the text. It is worked out again on
    // reading: five exercises give 15, and the whole theme gives 60.
    EXPECT_EQ(lesson.MaxStar, 15);
    EXPECT_EQ(lesson.ToJson(), pirate.Lessons()[1]->ToJson());
    ThemeData theme("Pirate", engine::Json::Parse(pirate.ToJson()));
    EXPECT_EQ(theme.MaxStar, 60);
    EXPECT_EQ(theme.StarCount(), 1);
    EXPECT_EQ(theme.ToJson(), pirate.ToJson());

    // A whole profile, with progress in all three languages and a name that needs escaping.
    auto profil = Profil::GetEmptyProfilWith3Themes(5);
    // Quotes, a backslash, a line break and a letter outside ASCII, so that writing and reading
    // have to agree on escapes and on encoding.
    profil->Name() = "Zoé \"Zed\" \\ o'Hara\nline";
    // The languages get different themes, positions and run counts, so a block read into the wrong
    // language would change the comparison below. The four runs also give a count that differs
    // from its three stars.
    Play(*profil, LanguageCode::English, "Pirate", 0, 0, 4);
    Play(*profil, LanguageCode::Spanish, "Kingdom", 3, 4, 2);
    Play(*profil, LanguageCode::French, "Animals", 2, 1, 1);
    const std::string text = profil->ToJson();
    // The identifier is handed in beside the text.
    Profil back("id-7", engine::Json::Parse(text));
    EXPECT_EQ(back.ID(), "id-7");
    EXPECT_EQ(back.Name(), profil->Name());
    EXPECT_EQ(back.imageProfilOrder(), 5);
    EXPECT_EQ(Progress(back), Progress(*profil));
    EXPECT_EQ(back.ToJson(), text);
    // The same text through the constructor that takes it unparsed.
    EXPECT_EQ(Progress(Profil("id-7", text)), Progress(*profil));
}

TEST(ProgressJsonTest, GenericTreeReadsValuesInTheirTextForm)
{
    // Numbers and flags may come as texts here: "2" is read as 2, and "TRUE" as true whatever its
    // capitals.
    const std::string english = R"({"Pirate": {"Lessons": [{"Name": "Family", "Exercices": [
        {"Count": "2", "Star": 2, "Finished": "TRUE"}, {"Count": 0, "Star": "0", "Finished": false}]}]}})";
    const std::string empty = "{}";
    Profil profil("Nina", "p1", 2, engine::Json::Parse(english), engine::Json::Parse(empty),
                  engine::Json::Parse(R"({"Kingdom": {"Lessons": []}})"));
    EXPECT_EQ(profil.ID(), "p1");
    const Lesson& family = *profil.ThemeDatas->Find("Pirate")->Lessons()[0];
    EXPECT_EQ(family.Exercices()[0]->Count(), 2);
    EXPECT_TRUE(family.Exercices()[0]->Finished());
    EXPECT_FALSE(family.Exercices()[1]->Finished());
    // An empty object gives an empty theme set, not a null one.
    EXPECT_EQ(profil.ThemeDatasES->Count(), 0u);
    EXPECT_EQ(profil.ThemeDatasFR->Find("Kingdom")->MaxStar, 0);

    // Leniency ends at values that do not convert: "two" is no count and "yes" is no flag. A
    // lesson without its list of exercises is refused too, not taken as empty.
    for (
        const char* bad :
        { R"({"T": {"Lessons": [{"Name": "L", "Exercices": [{"Count": "two", "Star": 0, "Finished": true}]}]}})",
          R"({"T": {"Lessons": [{"Name": "L", "Exercices": [{"Count": 1, "Star": 0, "Finished": "yes"}]}]}})",
          R"({"T": {"Lessons": [{"Name": "L"}]}})" })
    {
        EXPECT_THROW(Profil("N", "p", 0, engine::Json::Parse(bad), engine::Json::Parse(empty),
                            engine::Json::Parse(empty)),
                     engine::JsonError)
            << bad;
    }
}

TEST(ProgressJsonTest, DamagedLaterLanguageIsDroppedAndRefilled)
{
    auto profil = Profil::GetEmptyProfilWith3Themes(1);
    Play(*profil, LanguageCode::English, "Pirate", 0, 0);
    Play(*profil, LanguageCode::Spanish, "Pirate", 0, 1);
    std::string text = profil->ToJson();
    // Cut the French block out: no "ThemeDatasFR" key at all.
    const size_t french = text.find(R"(,"ThemeDatasFR")");
    // The cut starts at the comma before the French key and ends at the comma before the picture,
    // so the text stays well-formed and only the block is missing.
    const size_t picture = text.find(R"(, "imageProfil")");
    text = text.substr(0, french) + text.substr(picture);
    Profil back("x", engine::Json::Parse(text));
    // Has to be checked before `ToJson` is called below, because writing fills the missing
    // language.
    EXPECT_EQ(back.ThemeDatasFR, nullptr);
    EXPECT_EQ(back.ThemeDatas->Find("Pirate")->StarCount(), 1);
    EXPECT_EQ(back.ThemeDatasES->Find("Pirate")->StarCount(), 1);
    // Writing puts a fresh set of themes in the gap. The set is also kept in the profile, so the
    // pointer that was null is now set, without any stars.
    EXPECT_NE(back.ToJson().find(R"("ThemeDatasFR" : {"Pirate")"), std::string::npos);
    ASSERT_NE(back.ThemeDatasFR, nullptr);
    EXPECT_EQ(back.ThemeDatasFR->Find("Pirate")->StarCount(), 0);

    // A Spanish block with a malformed exercise goes the same way; the English one stays.
    std::string broken = profil->ToJson();
    // The English block has an exercise with one star too, so the search starts at the Spanish
    // key. The 10 characters replaced are exactly `"Star" : 1`.
    const size_t spanish = broken.find(R"("ThemeDatasES")");
    broken.replace(broken.find(R"("Star" : 1)", spanish), 10, R"("Star" : "x")");
    Profil partial("y", engine::Json::Parse(broken));
    EXPECT_EQ(partial.ThemeDatasES, nullptr);
    // The same damage in the English block would refuse the whole profile, but here only the
    // Spanish set is lost.
    EXPECT_EQ(partial.ThemeDatas->Find("Pirate")->StarCount(), 1);

    // Without a Spanish map, ToJson writes a fresh one and keeps it.
    Profil noSpanish(std::string("Al"), 0, ThemeData::GetTripleBaseThemes());
    EXPECT_NE(noSpanish.ToJson().find(
                  R"("ThemeDatasES" : {"Pirate" : { "Lessons" : [ {"Exercices" : [{"Count" : 0,)"),
              std::string::npos);
    EXPECT_NE(noSpanish.ThemeDatasES, nullptr);
}

TEST(ProgressJsonTest, BrokenNameOrEnglishBlockFailsTheWholeProfile)
{
    const std::string good = Profil::GetEmptyProfilWith3Themes(0)->ToJson();
    struct Case
    {
        const char* what;
        std::string from, to;
    };
    // Unlike the Spanish and French blocks, these parts have no fallback: name, picture and
    // English lessons must be readable, or construction throws.
    const Case cases[] = {
        { "no name", R"("Name" : "",)", "" },
        { "picture not a number", R"("imageProfil" : 0)", R"("imageProfil" : "zero")" },
        { "English lessons missing", R"("ThemeDatas" : {"Pirate" : { "Lessons")",
          R"("ThemeDatas" : {"Pirate" : { "Lesson")" },
    };
    for (const Case& c : cases)
    {
        std::string text = good;
        const size_t at = text.find(c.from);
        // The expected fragment has to be in the text, or the case would not test the damage it
        // names.
        ASSERT_NE(at, std::string::npos) << c.what;
        text.replace(at, c.from.size(), c.to);
        EXPECT_THROW(Profil("id", engine::Json::Parse(text)), engine::JsonError) << c.what;
    }
}

// What a reader made of a profile text: every value and total, or "refused".
template <class Read> std::string ReadOutcome(Read read)
{
    try
    {
        Profil profil = read();
        // An absent name gets its own mark, so it cannot be taken for an empty one.
        std::string out = (profil.Name() ? *profil.Name() : std::string("(absent)")) + "|" +
                          std::to_string(profil.imageProfilOrder()) + "|" + Progress(profil);
        for (LanguageCode language : { LanguageCode::English, LanguageCode::Spanish, LanguageCode::French })
        {
            // A language that was dropped has a null set and is passed over here; `Progress` has
            // already marked it as absent.
            if (const auto& themes = profil.ThemeDatasFor(language))
            {
                for (const auto& [key, theme] : themes->Entries())
                {
                    out += '|';
                    out += std::to_string(theme->MaxStar);
                    out += theme->IsFinished() ? "F" : "-";
                }
            }
        }
        return out + "|" + std::to_string(profil.StarCount()) + "/" + std::to_string(profil.MaxStar()) + "/" +
               std::to_string(profil.TrophiesCount());
    }
    catch (const engine::JsonError&)
    {
        return "refused";
    }
}

std::string FromText(const std::string& text)
{
    // The `string_view` selects the constructor that reads the text itself; its counterpart below
    // parses first and hands over the tree.
    return ReadOutcome([&] { return Profil("id", std::string_view(text)); });
}

std::string FromParsedText(const std::string& text)
{
    return ReadOutcome([&] { return Profil("id", engine::Json::Parse(text)); });
}

// A small profile with some progress in each language, and its text.
std::string SmallProfilText()
{
    Profil profil(std::string("Mia"), 3, std::make_shared<ThemeMap>());
    // Built with an English set only, the profile needs these two before the loop, which adds
    // themes through the pointer of each language.
    profil.ThemeDatasES = std::make_shared<ThemeMap>();
    profil.ThemeDatasFR = std::make_shared<ThemeMap>();
    int runs = 0;
    for (LanguageCode language : { LanguageCode::English, LanguageCode::Spanish, LanguageCode::French })
    {
        for (const char* theme : { "Pirate", "Kingdom" })
        {
            auto exercices = std::make_shared<ExerciceList>();
            for (int i = 0; i < 2; ++i)
            {
                // The counts run 1, 2 for Pirate and 3, 0 for Kingdom, and repeat in each
                // language. Changes made to this text elsewhere rely on it, for example on the
                // first `"Count" : 1` being the first English exercise.
                exercices->push_back(std::make_shared<Exercice>(++runs % 4));
            }
            auto lessons = std::make_shared<LessonList>(
                LessonList { std::make_shared<Lesson>("Family", exercices),
                             std::make_shared<Lesson>("Crew", std::make_shared<ExerciceList>()) });
            profil.ThemeDatasFor(language)->Add(theme, std::make_shared<ThemeData>(theme, lessons));
        }
    }
    return profil.ToJson();
}

// A profile played in each language, as the menu stores it.
std::string PlayedProfilText()
{
    auto profil = Profil::GetEmptyProfilWith3Themes(2);
    profil->Name() = "L\u00e9a";
    Play(*profil, LanguageCode::English, "Pirate", 0, 0, 4);
    Play(*profil, LanguageCode::Spanish, "Kingdom", 3, 4, 2);
    Play(*profil, LanguageCode::French, "Animals", 2, 1, 1);
    return profil->ToJson();
}

// The text is read in one pass rather than parsed first; whatever the text, that reads what the
// parsed object gives, and fails where it fails.
TEST(ProgressJsonTest, TextReadsAsItsParsedObject)
{
    const std::string good = SmallProfilText();
    const std::string full = PlayedProfilText();
    struct Case
    {
        const char* what;
        std::string anchor; // the change is made at the first `from` after it
        std::string from, to;
    };
    // The profile object around the unknown member adds one level: 64 brackets make 65 levels and
    // 63 make 64. The two cases thus stand one level apart.
    const std::string deep = std::string(64, '[') + std::string(64, ']');
    const std::string lessDeep = std::string(63, '[') + std::string(63, ']');
    // An entry only says how the text is changed, not what should come of it. The expected result
    // is whatever the parsed reader makes of the same text, including a refusal.
    const std::vector<Case> cases {
        { "as written", "", "", "" },
        { "a count as a decimal text", "", R"("Count" : 1)", R"("Count" : "1")" },
        { "a count with a fraction", "", R"("Count" : 1)", R"("Count" : 1.0)" },
        { "a count past 32 bits", "", R"("Count" : 1)", R"("Count" : 2147483648)" },
        { "a count that is no number", "", R"("Count" : 1)", R"("Count" : "one")" },
        { "finished as a text", "", R"("Finished" : true)", R"("Finished" : "true")" },
        { "finished in capitals", "", R"("Finished" : true)", R"("Finished" : "TRUE")" },
        { "finished as a number", "", R"("Finished" : true)", R"("Finished" : 1)" },
        { "finished missing", "", R"(,"Finished" : true)", "" },
        { "a name that is a number", "", R"("Name" : "Mia")", R"("Name" : 1.5)" },
        { "a name that is null", "", R"("Name" : "Mia")", R"("Name" : null)" },
        { "a name that is an object", "", R"("Name" : "Mia")", R"("Name" : {"first" : "Mia"})" },
        { "a name with escapes", "", R"("Name" : "Mia")", R"("Name" : "Mi\u00e9 \ud83d\ude00\n\"")" },
        { "the picture as a text", "", R"("imageProfil" : 3)", R"("imageProfil" : "4")" },
        { "the picture with a fraction", "", R"("imageProfil" : 3)", R"("imageProfil" : 3.0)" },
        { "no picture", "", R"(, "imageProfil" : 3)", "" },
        { "no English block", "", R"("ThemeDatas" : )", R"("Other" : )" },
        { "English lessons not a list", "", R"("Lessons" : [ )", R"("Lessons" : 7, "x" : [ )" },
        { "an English exercise that is a number", "", R"({"Count" : 1,"Finished" : true,"Star" : 1})", "5" },
        { "a Spanish star of the wrong kind", "ThemeDatasES", R"("Star" : )", R"("Star" : "x", "y" : )" },
        { "a Spanish block that is a number", "", R"("ThemeDatasES" : {)", R"("ThemeDatasES" : 5, "z" : {)" },
        { "a French exercise without its count", "ThemeDatasFR", R"("Count" : 2,)", "" },
        { "no French block", "", R"("ThemeDatasFR" : )", R"("Gone" : )" },
        { "a syntax error in the French block", "ThemeDatasFR", R"(,"Finished")", R"(,,"Finished")" },
        { "a number beyond a double in the Spanish block", "ThemeDatasES", R"("Count" : 2)",
          R"("Count" : 1e400)" },
        { "a number beyond a double in an unknown member", "", R"({"Name")", R"({"x" : [1e400],"Name")" },
        { "nesting too deep in an unknown member", "", R"({"Name")", R"({"x" : )" + deep + R"(,"Name")" },
        { "nesting just deep enough in an unknown member", "", R"({"Name")",
          R"({"x" : )" + lessDeep + R"(,"Name")" },
        { "unknown members everywhere", "", R"({"Count" : 1,)",
          R"({"Count" : 1,"note" : {"a" : [1, "two", null, {"b" : []}]},)" },
        { "members in another order", "", R"({"Count" : 1,"Finished" : true,"Star" : 1})",
          R"({"Star" : 1, "Finished" : true, "Count" : 1})" },
        { "the count twice, the last one counts", "", R"({"Count" : 1,)",
          R"({"Count" : "bad","Count" : 3,)" },
        { "the count twice, the last one bad", "", R"({"Count" : 1,)", R"({"Count" : 3,"Count" : "bad",)" },
        { "a theme twice", "", R"(,"Kingdom" : )", R"(,"Pirate" : { "Lessons" : [ ]},"Kingdom" : )" },
        { "the French block twice, first broken", "", R"("ThemeDatasFR" : )",
          R"("ThemeDatasFR" : [1], "ThemeDatasFR" : )" },
        { "the name twice", "", R"("Name" : "Mia")", R"("Name" : "Mia", "Name" : "Ava")" },
        { "white space and a byte order mark", "", R"({"Name" : )", "\xEF\xBB\xBF \n{ \"Name\"\t:\r\n" },
        { "something after the profile", "", R"(, "imageProfil" : 3})", R"(, "imageProfil" : 3} x)" },
        { "a name that is no UTF-8", "", R"("Name" : "Mia")", "\"Name\" : \"Mi\xC3\x28\"" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string text = good;
        if (!c.from.empty())
        {
            // An empty anchor is found at 0, so the search covers the whole text. An anchor that
            // is not there gives `npos` as the start, so nothing is found and the assertion below
            // reports it.
            const size_t at = text.find(c.from, text.find(c.anchor));
            ASSERT_NE(at, std::string::npos);
            text.replace(at, c.from.size(), c.to);
        }
        EXPECT_EQ(FromText(text), FromParsedText(text)) << text;
    }
    // Cut anywhere, the text is refused; the full profile of a played child reads the same.
    for (size_t length = 0; length < good.size(); length += 7)
    {
        // The lengths stay below the full size, so at least the closing brace is missing from each
        // cut text. The step of 7 lets the cuts fall inside keys, numbers and punctuation alike
        // without trying each length.
        EXPECT_EQ(FromText(good.substr(0, length)), "refused") << length;
    }
    EXPECT_EQ(FromText(full), FromParsedText(full));
    // Needed beside the comparison before it, which would also hold if both readers refused the
    // text.
    EXPECT_NE(FromText(full), "refused");
    EXPECT_EQ(FromText("[" + good + "]"), "refused") << "a list is no profile";
    EXPECT_EQ(FromParsedText("[" + good + "]"), "refused");
}

// The cases where a member comes twice, spelled out: the last one counts, a theme keeps the place
// of its first appearance.
TEST(ProgressJsonTest, TextWithAMemberTwiceKeepsTheLastOne)
{
    std::string text = SmallProfilText();
    // 13 is the length of the fragment replaced. The search starts at the Spanish key, so the
    // English exercise with the same count is left alone. The unreadable first value must do no
    // harm, since the second one takes its place.
    text.replace(text.find(R"({"Count" : 1,)", text.find("ThemeDatasES")), 13,
                 R"({"Count" : "bad","Count" : 3,)");
    // The first Kingdom key is the English one, so the second Pirate lands between the two English
    // themes. Positions are searched afresh for each change, as the one before has moved the text.
    text.replace(text.find(R"(,"Kingdom" : )"), 13, R"(,"Pirate" : { "Lessons" : [ ]},"Kingdom" : )");
    text.replace(text.find(R"("Name" : "Mia")"), 14, R"("Name" : "Mia","Name" : "Ava")");
    const Profil profil("p", std::string_view(text));
    EXPECT_EQ(profil.Name(), "Ava");
    // Three theme entries in the text give two themes. Pirate stays in first place but has the
    // content of its second appearance, an empty list of lessons.
    ASSERT_EQ(profil.ThemeDatas->Count(), 2u);
    EXPECT_EQ(profil.ThemeDatas->Entries()[0].first, "Pirate");
    EXPECT_TRUE(profil.ThemeDatas->Find("Pirate")->Lessons().empty());
    EXPECT_EQ(profil.ThemeDatas->Entries()[1].first, "Kingdom");
    const Exercice& spanish = *profil.ThemeDatasES->Find("Pirate")->Lessons()[0]->Exercices()[0];
    EXPECT_EQ(spanish.Count(), 3);
    // The count comes from the repeated member, but the star is still the 1 from the text: it is
    // not worked out again from the count of 3.
    EXPECT_EQ(spanish.Star(), 1);
}

} // namespace
