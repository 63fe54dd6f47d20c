#include "content/EndindLessonFormat.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

// Every list holds one line whose page names the list, so a wrong mapping shows.
constexpr const char* kTable = R"({
  "Animals": {"Actions": [{"Lesson": "0", "Page": "AnimalsActions"}],
              "Emotions": [{"Lesson": "1", "Page": "AnimalsEmotions"}],
              "PirateAnimals": [{"Lesson": "2", "Page": "AnimalsPirateAnimals"}]},
  "Pirate": {"Family": [{"Lesson": "0", "Page": "PirateFamily"}], "Crew": [{"Lesson": "1", "Page": "PirateCrew"}],
             "Jobs": [{"Lesson": "2", "Page": "PirateJobs"}],
             "Environment": [{"Lesson": "3", "Page": "PirateEnvironment", "Note": "ignored"}]},
  "Kingdom": {"Family": [{"Lesson": "0", "Page": "KingdomFamily"}], "Staff": [{"Lesson": "1", "Page": "KingdomStaff"}],
              "Jobs": [{"Lesson": "2", "Page": "KingdomJobs"}], "Music": [{"Lesson": "3", "Page": "KingdomMusic"}]}
})";

struct Pair
{
    const char* theme;
    const char* lesson;
    // Empty: no list.
    const char* page;
};

void PrintTo(const Pair& c, std::ostream* out)
{
    *out << c.theme << "/" << c.lesson;
}

class ShortcutListTest : public ::testing::TestWithParam<Pair>
{};

TEST_P(ShortcutListTest, AThemeAndLessonPairSelectsItsListExactly)
{
    auto table = EndindLessonFormat::FromJson(kTable);
    ASSERT_TRUE(table) << table.Error();
    const std::vector<dataLine>* list = table.Value().ListFor(GetParam().theme, GetParam().lesson);
    // An empty page marks a pair that must give a null pointer, which is not the same as an empty
    // list. The pair "Pirate" and "crew" ends here.
    if (std::string(GetParam().page).empty())
    {
        EXPECT_EQ(list, nullptr);
        return;
    }
    // This check and the next are fatal because the lines after them dereference the pointer and
    // take the first element.
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front().Page, GetParam().page);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, ShortcutListTest,
    ::testing::Values(
        Pair { "Animals", "Actions", "AnimalsActions" }, Pair { "Animals", "Emotions", "AnimalsEmotions" },
        Pair { "Animals", "Pirate Animals", "AnimalsPirateAnimals" },
        Pair { "Pirate", "Family", "PirateFamily" }, Pair { "Pirate", "Crew", "PirateCrew" },
        Pair { "Pirate", "Jobs", "PirateJobs" }, Pair { "Pirate", "Environment", "PirateEnvironment" },
        Pair { "Kingdom", "Family", "KingdomFamily" }, Pair { "Kingdom", "Staff", "KingdomStaff" },
        Pair { "Kingdom", "Jobs", "KingdomJobs" }, Pair { "Kingdom", "Music", "KingdomMusic" },
        // The classic theme name, the key spelling, another case, another theme's lesson.
        Pair { "Animal", "Actions", "" }, Pair { "Animals", "PirateAnimals", "" },
        Pair { "Pirate", "crew", "" }, Pair { "Kingdom", "Crew", "" }, Pair { "", "", "" }),
    [](const ::testing::TestParamInfo<Pair>& info) {
        // GoogleTest wants unique names made of letters, digits and underscores. The index keeps
        // "Pirate Animals" and "PirateAnimals" apart once the space is erased: they become
        // Animals_PirateAnimals_2 and Animals_PirateAnimals_12.
        std::string name =
            std::string(info.param.theme) + "_" + info.param.lesson + "_" + std::to_string(info.index);
        std::erase(name, ' ');
        return name;
    });

struct BadTable
{
    const char* text;
    const char* error;
};

void PrintTo(const BadTable& c, std::ostream* out)
{
    *out << '"' << c.text << "\" (" << c.error << ")";
}

class BadTableTest : public ::testing::TestWithParam<BadTable>
{};

TEST_P(BadTableTest, ATableThatIsNotWhole)
{
    auto table = EndindLessonFormat::FromJson(GetParam().text);
    ASSERT_FALSE(table);
    EXPECT_EQ(table.Error(), GetParam().error);
}

// Byte positions count from one: in "{ not json" byte 4 is the "o" after the "n". Array positions
// in a member path count from zero. The last two tables also lack "Pirate" and "Kingdom", yet the
// error names the fault inside "Animals", so the reader reports what it meets first.
INSTANTIATE_TEST_SUITE_P(
    Tables, BadTableTest,
    ::testing::Values(
        BadTable { "{ not json", "not a JSON document (syntax error at byte 4)" },
        BadTable { "[]", "the document is not an object holding member \"Animals\"" },
        BadTable { R"({"Animals": {"Actions": {}, "Emotions": [], "PirateAnimals": []}})",
                   "\"Animals.Actions\" is not an array" },
        BadTable { R"({"Animals": {"Actions": [{"Lesson": "0"}], "Emotions": [], "PirateAnimals": []}})",
                   "missing member \"Animals.Actions[0].Page\"" }));

} // namespace
