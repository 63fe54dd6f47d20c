/*
 * Fixes how a three-digit lesson code splits into theme, chapter and lesson, which scene names it
 * yields and which numbers the catalogue refuses. The first test walks the whole catalogue and
 * compares the decoded parts with each other; the second uses chosen examples. The last one goes
 * through the global theme and a menu panel index, and checks what is written to the global names.
 */
#include "core/LessonCatalogue.h"

#include "classic_menu/MainManager.h"
#include "core/GB.h"
#include "platform/testing/TestWorld.h"

#include <gtest/gtest.h>
#include <set>

namespace {

TEST(LessonCatalogueTest, EveryOneOfThe55CodesDecodesToItsChapter)
{
    auto codes = LessonCatalogue::AllCodes();
    // Four chapters for Pirate, four for Kingdom and three for Animal, with five lessons each,
    // make 11 * 5 = 55.
    ASSERT_EQ(codes.size(), 55u);
    std::set<int> seen;
    for (const LessonCode& code : codes)
    {
        SCOPED_TRACE(code.Code());
        EXPECT_TRUE(seen.insert(code.Code()).second);
        ASSERT_TRUE(LessonCode::FromCatalogue(code.Code()).has_value());
        const ChapterInfo* chapter = code.Chapter();
        ASSERT_NE(chapter, nullptr);
        // The theme enum and the panel index count from zero, the digits in the code from one.
        EXPECT_EQ(static_cast<int>(chapter->theme) + 1, code.ThemeDigit());
        EXPECT_EQ(chapter->chapterDigit, code.ChapterDigit());
        EXPECT_EQ(chapter->panelIndex, code.ChapterDigit() - 1);
        EXPECT_GE(code.LessonDigit(), 0);
        EXPECT_LE(code.LessonDigit(), 4);
        EXPECT_EQ(code.ARSceneName(), "AR" + std::to_string(code.Code()));
        // In a name such as "AR231" the character at index 2 is the theme digit.
        EXPECT_EQ(LessonCatalogue::ThemeFromSceneDigit(code.ARSceneName()[2]), code.GetTheme());
    }
    EXPECT_EQ(codes.front().Code(), 110);
    EXPECT_EQ(codes.back().Code(), 334);
}

TEST(LessonCatalogueTest, DecodingExamplesAndCodesOutsideTheCatalogue)
{
    LessonCode code(231);
    EXPECT_EQ(code.GetTheme(), Theme::Kingdom);
    EXPECT_EQ(code.ChapterDigit(), 3);
    EXPECT_EQ(code.LessonDigit(), 1);
    EXPECT_EQ(code.Chapter()->contentFolder, "Jobs");
    EXPECT_EQ(code.ARSceneName(), "AR231");
    EXPECT_EQ(code.VRSceneName(), "VR231");
    EXPECT_EQ(code.PanelSceneName(), "231");
    EXPECT_EQ(LessonCode(144).Chapter()->fullNameId, "Environment");
    // 150 and 340 name a chapter past the last one of their theme, 115 a lesson above 4, 100
    // chapter zero and 410 a fourth theme. The rest are not positive three-digit numbers.
    for (int outside : { 150, 340, 115, 100, 410, 99, 1000, -110 })
    {
        EXPECT_FALSE(LessonCode::FromCatalogue(outside).has_value()) << outside;
    }
    EXPECT_EQ(LessonCatalogue::FindChapter(Theme::Kingdom, 1)->ValidateList(),
              "m_Kingdom_Personnal_Validate");
    // A digit that stands for no theme falls back to Pirate.
    EXPECT_EQ(LessonCatalogue::ThemeFromSceneDigit('7'), Theme::Pirate);
}

struct FullNameCase
{
    Theme theme;
    int panel;
    std::optional<std::string> fullName;
    std::optional<std::string> folder;
};

TEST(MainManagerTest, FullLessonNameSetsBothNamesOrLeavesThemAsTheyWere)
{
    engine::testing::TestWorld world;
    // Panels count from zero, so Animal ends at 2 and Kingdom at 3. In the rows with "before" the
    // panel lies outside the theme and both globals must keep the text set ahead of the call.
    const std::vector<FullNameCase> cases {
        { Theme::Pirate, 2, "Pirate Crew 2", "Jobs" },
        { Theme::Kingdom, 1, "Staff", "Staff" },
        { Theme::Animal, 2, "Pirate Animals", "Pirate Animals" },
        { Theme::Animal, 3, "before", "before" },
        { Theme::Pirate, -1, "before", "before" },
        { Theme::Kingdom, 4, "before", "before" },
    };
    for (const auto& c : cases)
    {
        GB::G_Theme = c.theme;
        GB::full_lesson_name = "before";
        GB::vr_strChapter = "before";
        world.Log().Clear();
        MainManager::FullLessonName(c.panel);
        EXPECT_EQ(GB::full_lesson_name, c.fullName) << c.panel;
        EXPECT_EQ(GB::vr_strChapter, c.folder) << c.panel;
        // The panel is logged even when it is out of range.
        EXPECT_TRUE(world.Log().Contains("Val : " + std::to_string(c.panel)));
    }
    GB::ResetForNewRun();
}

} // namespace
