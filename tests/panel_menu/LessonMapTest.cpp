/*
 * Plays the lesson maps on a test profile and checks which exercises are open, what the stars and
 * locks show and what a tap does. Progress is mostly seeded straight into the profile's records
 * with Runs, while one test earns it by finishing an exercise scene. A MapWorld has to exist
 * before Runs is called, since it opens the profile that Runs writes to. Runs made before Enter
 * are there when the map lays itself out.
 */
#include "PanelWorld.h"
#include "core/GB.h"
#include "localisation/LanguageSelector.h"
#include "panel_menu/LessonPathBehaviour.h"
#include "panel_menu/MapButtonBehaviour.h"
#include "panel_menu/PanelProfiles.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace {

using paneltest::PanelWorld;

// Runs exercise `k` of lesson `lesson` of the current profile's `theme` `runs` times.
void Runs(const char* theme, size_t lesson, size_t k, int runs)
{
    // Follows the current profile without a null check, so a profile must be open. Lesson and
    // exercise are counted from 0, and `at` throws on an index out of range.
    const auto& lessons =
        PanelProfiles::Current()->ThemeDatasFor(Profil::CurrentLearningLanguage())->Find(theme)->Lessons();
    for (int i = 0; i < runs; ++i)
    {
        lessons.at(lesson)->Exercices().at(k)->AddOneRun();
    }
}

struct MapWorld
{
    // Must stay declared before `profil`, whose initializer calls into it.
    PanelWorld panel;
    std::shared_ptr<Profil> profil = panel.OpenAccountWithProfile();

    // The map lays out its buttons once the text table is in, which other scenes may be
    // loading at the same time; the first exercise of the first chapter is always open.
    void Enter(std::string_view scene)
    {
        panel.Enter(scene);
        WaitForLayout(scene);
    }

    void WaitForLayout(std::string_view scene)
    {
        // Reaching the limit fails the test but does not stop it, so later lookups in the same
        // test may then throw.
        EXPECT_TRUE(panel.World().PlayUntil(
            [&] {
                auto* map = panel.World().GetRuntime().FindFirstObjectOfType<LessonPathBehaviour>(
                    engine::FindInactive::Include);
                // The order of these checks matters: IsOpen goes through `at` and throws while the
                // chapters or their buttons are still missing.
                return map != nullptr && !map->chapters.empty() && !map->chapters[0].buttons.empty() &&
                       IsOpen(0, 0);
            },
            120))
            << scene << ": the map never laid out its buttons";
    }

    // Looks the map up again on each call, so a reference from before a scene change is not reused
    // by the helpers below.
    LessonPathBehaviour& Map()
    {
        return *panel.World().GetRuntime().FindFirstObjectOfType<LessonPathBehaviour>(
            engine::FindInactive::Include);
    }
    MapButtonBehaviour& Button(size_t chapter, size_t k)
    {
        return *Map().chapters.at(chapter).buttons.at(k).Get();
    }
    // Open means three things together: the button reacts, its number shows and its lock is
    // hidden. A false result doesn't tell which one failed, so a test that cares about the lock
    // checks it separately.
    bool IsOpen(size_t chapter, size_t k)
    {
        MapButtonBehaviour& button = Button(chapter, k);
        return button.MainButton->IsInteractable() && button.NumberObject->IsActiveSelf() &&
               !button.LockObject->IsActiveSelf();
    }
    float Fill(size_t chapter, size_t k) { return Button(chapter, k).StarFilling->FillAmount(); }
    std::string LockText(size_t chapter) { return Map().chapters.at(chapter).lockLabel->Text(); }
};

TEST(LessonMapTest, AFreshProfileOpensOnlyTheFirstExerciseOfEveryMap)
{
    for (const char* scene : { "PirateMap", "KingdomMap", "AnimalMap" })
    {
        MapWorld map;
        map.Enter(scene);
        ASSERT_EQ(map.panel.ActiveScene(), scene);
        const size_t chapters = std::string(scene) == "AnimalMap" ? 3 : 4;
        ASSERT_EQ(map.Map().chapters.size(), chapters);
        for (size_t c = 0; c < chapters; ++c)
        {
            for (size_t k = 0; k < 5; ++k)
            {
                // Of all chapters and their five exercises, just chapter 0, exercise 0 may be
                // open.
                EXPECT_EQ(map.IsOpen(c, k), c == 0 && k == 0) << scene << " " << c << "/" << k;
                EXPECT_EQ(map.Button(c, k).LockObject->IsActiveSelf(), c > 0 || k > 0);
            }
            // The first chapter has none before it, so it has no star count to check.
            if (c > 0)
            {
                EXPECT_EQ(map.LockText(c), "0 / 10") << scene << " chapter " << c + 1;
            }
        }
        EXPECT_FLOAT_EQ(map.Fill(0, 0), 0);
        EXPECT_TRUE(map.Button(0, 0).Star->IsActiveSelf());
        EXPECT_FALSE(map.panel.IsShown("Canvas/LoadingPanel"));
    }
}

TEST(LessonMapTest, AChapterOpensAtTenStarsOfTheOneBefore)
{
    struct Case
    {
        int stars;
        bool open;
    };
    for (const Case& c : { Case { 9, false }, Case { 10, true } })
    {
        MapWorld map;
        // 3 + 3 + 3 + stars - 9 on the first four exercises of Family.
        for (size_t k = 0; k < 3; ++k)
        {
            Runs("Pirate", 0, k, 3);
        }
        // For 9 stars this makes no run at all, for 10 it makes one: 3 + 3 + 3 + 1.
        Runs("Pirate", 0, 3, c.stars - 9);
        map.Enter("PirateMap");
        EXPECT_EQ(map.IsOpen(1, 0), c.open) << c.stars;
        EXPECT_FALSE(map.IsOpen(1, 1)) << "inside the chapter the next waits for the first";
        EXPECT_EQ(map.LockText(1), std::to_string(c.stars) + " / 10");
        EXPECT_EQ(map.panel.IsShown("Canvas/CrewExerciceRow/LockCrewTextPanel"), !c.open);
        EXPECT_TRUE(map.IsOpen(0, 3)) << "exercise 4 follows exercise 3";
        // The third chapter looks at the stars of the second, which has none here, so ten stars in
        // the first don't reach it.
        EXPECT_FALSE(map.IsOpen(2, 0));
    }
}

TEST(LessonMapTest, StarGaugesAndOpenExercisesFollowTheRuns)
{
    MapWorld map;
    Runs("Kingdom", 0, 0, 2);
    // Five runs are more than the three that fill a star gauge; the fill has to stop at 1 and not
    // reach 5/3.
    Runs("Kingdom", 0, 1, 5);
    Runs("Kingdom", 0, 3, 1);
    map.Enter("KingdomMap");
    EXPECT_NEAR(map.Fill(0, 0), 2.0f / 3, 1e-6);
    EXPECT_FLOAT_EQ(map.Fill(0, 1), 1);
    EXPECT_FLOAT_EQ(map.Fill(0, 2), 0);
    EXPECT_TRUE(map.IsOpen(0, 2)) << "exercise 2 is finished";
    EXPECT_FALSE(map.IsOpen(0, 3)) << "exercise 3 is not, whatever exercise 4 has";
    // Exercise 4 has a single run, and that is enough to open exercise 5, even though exercise 4
    // is itself closed.
    EXPECT_TRUE(map.IsOpen(0, 4));
}

TEST(LessonMapTest, ALockedChapterExplainsItselfAndLoadsNothing)
{
    MapWorld map;
    // Index 1 is the chapter before Jobs, the one whose stars Jobs waits for. With the two runs
    // added after the map has started, the count is 3 + 1 + 2 = 6.
    Runs("Kingdom", 1, 0, 3);
    Runs("Kingdom", 1, 2, 1);
    map.Enter("KingdomMap");
    EXPECT_FALSE(map.panel.IsShown("Canvas/bigInfoPanel"));
    // Stars earned after the map started count at the tap.
    Runs("Kingdom", 1, 4, 2);
    map.panel.Press("Canvas/JobsExerciceRow/JobsExercice4/Disc");
    EXPECT_TRUE(map.panel.IsShown("Canvas/bigInfoPanel"));
    EXPECT_EQ(map.Map().TitlePanelText->Text(), "Job - Lesson 4");
    EXPECT_EQ(map.Map().StarCountText->Text(), "6 / 10");
    for (const char* colour : { "BlueButton", "RedButton", "GreenButton", "OrangeButton" })
    {
        EXPECT_EQ(map.panel.IsShown(std::string("Canvas/bigInfoPanel/Card/") + colour),
                  std::string(colour) == "GreenButton")
            << colour;
    }
    // Gives a wrongly started scene load some frames to show up before the active scene is
    // checked.
    map.panel.World().Play(10);
    EXPECT_EQ(map.panel.ActiveScene(), "KingdomMap");
}

TEST(LessonMapTest, AClosedExerciseOfAnOpenChapterShakesAndNamesTheOneToFinishFirst)
{
    for (const auto& [code, said] :
         { std::pair { LanguageCode::English, "Finish exercise 1 first!" },
           std::pair { LanguageCode::French, "Termine d'abord l'exercice 1 !" },
           std::pair { LanguageCode::Spanish, "¡Primero termina el ejercicio 1!" } })
    {
        MapWorld map;
        // The preference is stored and the selector reset before the map is entered. The
        // selector's state outlives the world, so the language of the previous round would
        // otherwise carry over.
        ASSERT_TRUE(GB::Prefs().SetInt(GB::Language, static_cast<int>(code)));
        LanguageSelector::ResetForTesting();
        map.Enter("PirateMap");
        const std::string disc = "Canvas/FamilyExerciceRow/FamilyExercice2/Disc";
        auto* rect = map.panel.At(disc).GetComponent<engine::RectTransform>();
        // Taken before the tap, because the shake moves this same rectangle.
        const engine::Vector2 rest = rect->AnchoredPosition();
        map.panel.Press(disc);
        ASSERT_TRUE(map.panel.IsShown("Canvas/LockedExerciseHintPanel"));
        EXPECT_EQ(map.panel.LabelAt("Canvas/LockedExerciseHintPanel/LockedExerciseHintEmptyAtLaunch").Text(),
                  said);
        float furthest = 0;
        for (int frame = 0; frame < 15; ++frame)
        {
            map.panel.World().Play(1);
            // Keeps the largest distance over the frames, as a shaking disc may be back near its
            // rest position in any single one.
            furthest = std::max(furthest, std::abs(rect->AnchoredPosition().x - rest.x));
        }
        EXPECT_GT(furthest, 2.0f) << "it shakes";
        map.panel.World().PlaySeconds(MapButtonBehaviour::kHintSeconds);
        EXPECT_FALSE(map.panel.IsShown("Canvas/LockedExerciseHintPanel"));
        // Compared exactly: the shake has to end on the rest position itself, or repeated taps
        // would let the disc drift.
        EXPECT_EQ(rect->AnchoredPosition().x, rest.x);
        EXPECT_EQ(map.panel.ActiveScene(), "PirateMap") << "a closed exercise opens nothing";
        EXPECT_FALSE(map.IsOpen(0, 1));
    }
}

TEST(LessonMapTest, TheFirstExerciseShowsTheTutorialWhosePlayButtonLoadsItsScene)
{
    for (const auto& [scene, code] : { std::pair { "PirateMap", "110" }, std::pair { "KingdomMap", "210" },
                                       std::pair { "AnimalMap", "310" } })
    {
        MapWorld map;
        map.Enter(scene);
        // Names the first row of each map, so the path becomes, for example,
        // Canvas/FamilyExerciceRow/FamilyExercice1/Disc.
        const std::string first = std::string(scene) == "AnimalMap" ? "EmotionExercice" : "FamilyExercice";
        map.panel.Press("Canvas/" + first + "Row/" + first + "1/Disc");
        EXPECT_TRUE(map.panel.IsShown("Canvas/Tutorials"));
        map.panel.World().Play(10);
        EXPECT_EQ(map.panel.ActiveScene(), scene) << "the tutorial loads nothing";
        // The play button waits on the tutorial's last page.
        EXPECT_FALSE(map.panel.IsShown("Canvas/Tutorials/Card/PlayButton"));
        map.panel.Press("Canvas/Tutorials/Card/RightButton");
        // Two steps to the right reach the last page, where the play button appears.
        map.panel.Press("Canvas/Tutorials/Card/RightButton");
        map.panel.Press("Canvas/Tutorials/Card/PlayButton");
        EXPECT_TRUE(map.panel.IsShown("Canvas/LoadingPanel"));
        // A plain copy for the lambda below, since capturing a structured binding was not allowed
        // before C++20.
        const char* const loaded = code;
        EXPECT_TRUE(map.panel.PlayUntil([&] { return map.panel.ActiveScene() == loaded; })) << code;
    }
}

TEST(LessonMapTest, AnExerciseRunAddsAStarThatTheMapAndTheStoreKeep)
{
    MapWorld map;
    // Uses the panel's own Enter, because an exercise scene has no map whose layout could be
    // waited for.
    map.panel.Enter("110");
    map.panel.Press("Canvas/DoneButton");
    EXPECT_TRUE(map.panel.IsShown("Canvas/WellDone"));
    const Exercice& first = *map.profil->ThemeDatasFor(Profil::CurrentLearningLanguage())
                                 ->Find("Pirate")
                                 ->Lessons()[0]
                                 ->Exercices()[0];
    EXPECT_EQ(first.Star(), 1);
    map.panel.Press("Canvas/DoneButton");
    EXPECT_EQ(first.Count(), 1) << "one run per visit";
    // The two waits bracket the return to the map: still in the exercise after 2.9 seconds, back
    // on the map by 3.1.
    map.panel.World().PlaySeconds(2.9);
    EXPECT_EQ(map.panel.ActiveScene(), "110");
    map.panel.World().PlaySeconds(0.2);
    ASSERT_EQ(map.panel.ActiveScene(), "PirateMap");
    // The game loaded this map by itself, not through Enter, so the wait for its buttons has to be
    // made here.
    map.WaitForLayout("PirateMap");
    EXPECT_NEAR(map.Fill(0, 0), 1.0f / 3, 1e-6);
    EXPECT_TRUE(map.IsOpen(0, 1));
    // The exercise it opened: a tap shows the loading panel, then its scene.
    map.panel.Press("Canvas/FamilyExerciceRow/FamilyExercice2/Disc");
    EXPECT_TRUE(map.panel.IsShown("Canvas/LoadingPanel"));
    EXPECT_TRUE(map.panel.PlayUntil([&] { return map.panel.ActiveScene() == "111"; }));

    // The stored profile has the star too.
    PanelProfiles::Open(PanelProfiles::kDeviceAccount);
    ASSERT_EQ(PanelProfiles::Profiles().size(), 1u);
    ASSERT_NE(PanelProfiles::Current(), nullptr);
    // Read through Current() after the account is opened again. `map.profil` was obtained before
    // that and would not show what was stored.
    EXPECT_EQ(PanelProfiles::Current()->StarCount(), 1);
    EXPECT_EQ(PanelProfiles::Current()->Name(), "Lea");
}

} // namespace
