/*
 * Builds the three chapter maps of the panel road and the plain exercise scene, and registers them
 * by name. A map starts from its path behaviour and a layout table; one shared builder lays out
 * the canvas from the table and fills the behaviour's references as the parts come into being. The
 * exercise scene has a single builder for all codes and learns from its scene's name which
 * exercise it shows. Chapters are matched by their place in the lists throughout, so the table,
 * the colours and the behaviour's chapter list must keep the same order. Canvas children are
 * created from back to front: rows, hint, dialogs, loading screen.
 */
#include "scenes/LessonMapScenes.h"

#include "content/LessonLanguageManager.h"
#include "panel_menu/CarouselView2.h"
#include "panel_menu/LessonPathBehaviour.h"
#include "panel_menu/LoadPanelBehaviour.h"
#include "panel_menu/PanelLessonCompletion.h"
#include "panel_menu/PanelSceneNames.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "scenes/PanelPictures.h"
#include "scenes/UiBuilder.h"

using namespace UiBuilder;
using engine::Color;
using engine::Object;
using engine::Ref;
using engine::Vector2;

namespace {

// One chapter row of a map: the names of its buttons and lock label, as the maps' layout names them.
struct ChapterLayout
{
    // The button's number, from 1, is appended ("FamilyExercice1"), and the row panel takes the
    // same prefix ("FamilyExerciceRow").
    const char* buttonPrefix;
    const char* titleId;
    // Null for a chapter that has no star lock: its row then gets no lock panel and lockedName is
    // not read.
    const char* lockLabel;
    const char* lockedName;
    const char* colourButton;
};

struct MapLayout
{
    const char* sceneName;
    const char* titleId;
    // Counts from 0 and picks the theme's icons, whereas the themes in the exercise codes count
    // from 1.
    int themeIndex;
    Color ground;
    // At most four entries, since a row's colour and colour name are looked up by its place in the
    // two tables below, which hold four each.
    std::vector<ChapterLayout> chapters;
};

// Read in step with kColourNames: place 0 is blue in both, 1 red, 2 green, 3 orange. Reordering
// one alone would give the locked dialog's squares names that contradict their colours.
const Color kChapterColours[] = { Color::Rgba8(60, 130, 230), Color::Rgba8(230, 70, 70),
                                  Color::Rgba8(60, 170, 90), Color::Rgba8(245, 150, 40) };
const char* const kColourNames[] = { "BlueButton", "RedButton", "GreenButton", "OrangeButton" };

// A map button: a coloured disc with its number, its lock, and its star gauge below it.
MapButtonBehaviour& MapButton(Object& row, const std::string& name, int number, float x, Color colour)
{
    Object& object = row.CreateChild(name);
    object.AddComponent<engine::RectTransform>().Place({ 0, 0.5f }, { x, 0 }, { 112, 124 });
    auto& button = object.AddComponent<MapButtonBehaviour>();
    button.number = number;
    engine::Image& disc = MakePanel(object, "Disc", kCentre, { 0, 16 }, { 90, 90 }, colour);
    // The button sits on the disc, not on the outer object, so the star gauge below the disc is
    // not part of the tap area.
    button.MainButton = RefTo(disc.GetObject().AddComponent<engine::Button>());
    engine::Label& label = Text(disc.GetObject(), name + "NumberEmptyAtLaunch", kCentre, {}, { 90, 90 }, 48,
                                Color::White(), true);
    label.SetText(std::to_string(number));
    button.NumberObject = label.GetObject().SelfRef();
    engine::Image& lock = Picture(disc.GetObject(), "Lock", PanelPictures::Lock(), kCentre, {}, { 62, 62 });
    // The lock covers the middle of the disc; it lets touches through so that a tap on a locked
    // exercise still reaches the button.
    lock.SetRaycastTarget(false);
    button.LockObject = lock.GetObject().SelfRef();
    engine::Image& empty =
        Picture(object, "Star", PanelPictures::EmptyStar(), kBottom, { 0, 16 }, { 34, 34 });
    empty.SetRaycastTarget(false);
    button.Star = empty.GetObject().SelfRef();
    engine::Image& fill =
        Picture(empty.GetObject(), "StarFilling", PanelPictures::Star(), kCentre, {}, { 34, 34 });
    // The gauge is a full star lying exactly over the empty one and uncovered from the left: an
    // amount of 0.5 shows its left half in colour. It starts at 0, so the empty star alone is seen
    // until the amount is raised.
    fill.SetType(engine::ImageType::Filled);
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    fill.SetFillOrigin(engine::FillOrigin::Left);
    fill.SetFillAmount(0);
    fill.SetRaycastTarget(false);
    button.StarFilling = RefTo(fill);
    return button;
}

void BuildTutorial(Object& canvas, LessonPathBehaviour& map, int themeIndex)
{
    Object& card = Dialog(canvas, "Tutorials", { 900, 600 });
    // Dialog returns the card inside; the reference goes to the card's parent, so that showing or
    // hiding it takes everything around the card along.
    map.Tutorials = card.Parent()->SelfRef();
    // An empty rectangle that serves as the carousel's view window. It has the same place and size
    // as the strip and its pages; a change to one of these sizes belongs in all of them.
    Object& window = card.CreateChild("TutorialWindow");
    window.AddComponent<engine::RectTransform>().Place(kCentre, { 0, 40 }, { 800, 420 });
    Object& strip = card.CreateChild("TutorialPages");
    strip.AddComponent<engine::RectTransform>().Place(kCentre, { 0, 40 }, { 800, 420 });
    // The pages beside the one shown wait outside the window, unseen: without the mask they would
    // hang out of the dialog over the map.
    strip.AddComponent<engine::RectMask>();
    // One picture for each of the three pages of the loop below; a further page needs an entry
    // here and its own "MapTutorialText" entry.
    const engine::Sprite pictures[] = { PanelPictures::ThemeIcons(themeIndex)[0], PanelPictures::Star(),
                                        PanelPictures::Lock() };
    for (int page = 0; page < 3; ++page)
    {
        Object& pageObject = MakePanel(strip, "TutorialPage" + std::to_string(page + 1), kCentre, {},
                                       { 800, 420 }, Colors::kSand)
                                 .GetObject();
        Picture(pageObject, "Picture", pictures[page], kTop, { 0, -130 }, { 200, 200 });
        Text(pageObject, "MapTutorialText" + std::to_string(page + 1), kBottom, { 0, 90 }, { 740, 130 }, 30);
    }
    auto& carousel = strip.AddComponent<CarouselView2>();
    carousel.view_window = RefTo(*window.GetComponent<engine::RectTransform>());
    Object& dots = card.CreateChild("TutorialDots");
    dots.AddComponent<engine::RectTransform>().Place(kBottom, { 0, 70 }, { 20, 20 });
    carousel.paginationContainer = RefTo(*dots.GetComponent<engine::RectTransform>());
    carousel.paginationTemplate = [](Object& parent) -> Object& {
        // The child count is read before the new dot is added, so the dots land at x 10, 160 and
        // 310. This holds as long as the container has no children but dots.
        const float x = 150 * static_cast<float>(parent.ChildCount()) + 10;
        engine::Image& dot = MakePanel(parent, "Dot", { 0, 0.5f }, { x, 0 }, { 20, 20 }, Colors::kSoft);
        // The gold mark is as large as the dot and hides it while active; with the mark switched
        // off, the soft colour below shows.
        MakePanel(dot.GetObject(), "Current", kCentre, {}, { 20, 20 }, Colors::kGold);
        return dot.GetObject();
    };
    carousel.LeftButton = RefTo(
        IconButton(card, "LeftButton", PanelPictures::ArrowLeft(), { 0, 0 }, { 80, 70 }, 84, Colors::kSea));
    carousel.RightButton = RefTo(IconButton(card, "RightButton", PanelPictures::ArrowRight(), { 1, 0 },
                                            { -80, 70 }, 84, Colors::kSea));
    engine::Button& play =
        Button(card, "PlayButton", "MapTutorialPlay", { 1, 0 }, { -140, 70 }, { 240, 84 }, Colors::kPlay, 34);
    // The carousel and the map share this one button, so whatever either does to it affects the
    // other.
    carousel.PLayButton = RefTo(play);
    map.PlayButton = RefTo(play);
}

void BuildMap(engine::Scene& scene, const MapLayout& layout, LessonPathBehaviour& map)
{
    Object& canvas = MakeCanvas(scene, "Canvas");
    MakeBackground(canvas, "Background", layout.ground);
    Text(canvas, layout.titleId, kTop, { 0, -50 }, { 800, 70 }, 48, Colors::kInk, true);
    Picture(canvas, "ThemePicture", PanelPictures::ThemeIcons(layout.themeIndex)[0], kTopRight, { -80, -60 },
            { 110, 110 });
    Ref<LessonPathBehaviour> self = RefTo(map);
    OnClick(IconButton(canvas, "ReturnButton", PanelPictures::ArrowLeft(), kTopLeft, { 70, -60 }, 84,
                       Colors::kSea),
            self, &LessonPathBehaviour::OnReturnClick);

    // Four rows of 140 have their centres at 180, 40, -100 and -240, three rows of 170 at 180, 10
    // and -160. The panels are 14 lower than the pitch, which leaves a gap between rows; at 140
    // that makes 126, just enough for the 124 of a map button.
    const float rowHeight = layout.chapters.size() > 3 ? 140.0f : 170.0f;
    float y = 200;
    for (size_t c = 0; c < layout.chapters.size(); ++c)
    {
        const ChapterLayout& chapter = layout.chapters[c];
        Object& row = MakePanel(canvas, std::string(chapter.buttonPrefix) + "Row", kCentre, { 0, y - 20 },
                                { 1100, rowHeight - 14 }, Color { 1, 1, 1, 0.55f })
                          .GetObject();
        Text(row, chapter.titleId, { 0, 0.5f }, { 130, 0 }, { 230, 60 }, 30, kChapterColours[c], true);
        LessonPathBehaviour::Chapter slots;
        for (int k = 0; k < LessonPathBehaviour::kExercicesPerChapter; ++k)
        {
            // The buttons stand 130 apart (310, 440, 570 and so on), which leaves 18 units between
            // neighbours 112 wide. Names and shown numbers count from 1, the slots from 0.
            slots.buttons[static_cast<size_t>(k)] =
                RefTo(MapButton(row, chapter.buttonPrefix + std::to_string(k + 1), k + 1,
                                310 + 130 * static_cast<float>(k), kChapterColours[c]));
        }
        // The lock label and its name are set together or not at all, so a chapter without a lock
        // keeps the defaults of its slots.
        if (chapter.lockLabel != nullptr)
        {
            Object& lockPanel = MakePanel(row, std::string(chapter.lockLabel) + "Panel", { 1, 0.5f },
                                          { -110, 0 }, { 190, 70 }, Color::White())
                                    .GetObject();
            Picture(lockPanel, "Star", PanelPictures::Star(), { 0, 0.5f }, { 36, 0 }, { 50, 50 });
            engine::Label& label =
                Text(lockPanel, chapter.lockLabel, { 0, 0.5f }, { 120, 0 }, { 120, 60 }, 30);
            slots.lockLabel = RefTo(label);
            slots.lockedName = chapter.lockedName;
        }
        // The locked dialog below addresses map.chapters by the layout's index, so the list must
        // be empty when BuildMap is called and must gain one entry per row, in order.
        map.chapters.push_back(std::move(slots));
        y -= rowHeight;
    }

    // Over the rows at the foot of the map: which exercise opens the one tapped.
    engine::Image& bubble = MakePanel(canvas, "LockedExerciseHintPanel", kBottom, { 0, 70 }, { 760, 96 },
                                      Color::Rgba8(255, 236, 179));
    bubble.SetRaycastTarget(false);
    engine::Label& hint = Text(bubble.GetObject(), "LockedExerciseHintEmptyAtLaunch", kCentre, {},
                               { 730, 90 }, 34, Colors::kInk, true);
    // A second pass over the buttons, because the bubble has to be created after the rows to lie
    // over them, and its label does not exist while they are built.
    for (const auto& chapter : map.chapters)
    {
        for (const auto& button : chapter.buttons)
        {
            if (MapButtonBehaviour* b = button.Get())
            {
                b->LockedHint = RefTo(hint);
            }
        }
    }
    // The buttons hold the label, but the bubble around it is what is switched off: the hint stays
    // unseen until the bubble is made active.
    bubble.GetObject().SetActive(false);

    Object& locked = Dialog(canvas, "bigInfoPanel", { 760, 440 });
    // As with the tutorial, the reference goes to the dialog's outer object; the close button
    // below hides that one, not just the card.
    map.bigInfoPanel = locked.Parent()->SelfRef();
    map.TitlePanelText =
        RefTo(Text(locked, "TitlePanelText", kTop, { 0, -64 }, { 700, 60 }, 38, Colors::kInk, true));
    Text(locked, "LockedChapterText", kTop, { 0, -140 }, { 700, 70 }, 28, Colors::kSoft);
    Picture(locked, "Star", PanelPictures::Star(), kCentre, { -80, -30 }, { 80, 80 });
    map.StarCountText =
        RefTo(Text(locked, "StarCountText", kCentre, { 50, -30 }, { 200, 70 }, 44, Colors::kInk, true));
    // The squares all lie on the same spot, one per chapter, so while several are active the last
    // one covers the others.
    for (size_t c = 0; c < layout.chapters.size(); ++c)
    {
        engine::Image& colour =
            MakePanel(locked, kColourNames[c], kTopLeft, { 70, -70 }, { 70, 70 }, kChapterColours[c]);
        Picture(colour.GetObject(), "Lock", PanelPictures::Lock(), kCentre, {}, { 50, 50 });
        map.colourButtons.push_back(colour.GetObject().SelfRef());
        // The first chapter gets no colour square of its own, in keeping with the layouts, whose
        // first chapter has no lock. Its square still goes into colourButtons, so that list keeps
        // one entry per chapter.
        if (c > 0)
        {
            map.chapters[c].colourButton = colour.GetObject().SelfRef();
        }
    }
    ShowOnClick(
        Button(locked, "CloseButton", "LockedChapterClose", kBottom, { 0, 60 }, { 280, 84 }, Colors::kSea),
        map.bigInfoPanel, false);

    BuildTutorial(canvas, map, layout.themeIndex);

    // Created last so that it covers the map and both dialogs.
    Object& loading = Screen(canvas, "LoadingPanel", Colors::kDim);
    map.LoadingPanel = loading.SelfRef();
    engine::Image& spinner =
        Picture(loading, "Spinner", PanelPictures::Spinner(), kCentre, { 0, 40 }, { 140, 140 });
    loading.AddComponent<LoadPanelBehaviour>().RotatingPart = spinner.GetObject().SelfRef();
    Text(loading, "LoadingText", kCentre, { 0, -90 }, { 600, 60 }, 36, Color::White(), true);
}

} // namespace

void BuildPirateMap(engine::Scene& scene)
{
    // The behaviour is created before the canvas because BuildMap writes the references to the
    // parts into it as it goes.
    auto& map = scene.CreateObject("PiratePath").AddComponent<PiratePathBehaviour>();
    BuildMap(scene,
             { "PirateMap",
               "PirateMapTitle",
               0,
               Color::Rgba8(160, 215, 245),
               { { "FamilyExercice", "PirateChapterFamily", nullptr, "", "" },
                 { "CrewExercice", "PirateChapterCrew", "LockCrewText", "Crew", "RedButton" },
                 { "JobsExercice", "PirateChapterJobs", "LockJobsText", "Jobs", "GreenButton" },
                 { "EnvironmentExercice", "PirateChapterEnvironment", "LockEnvironmentText", "Environment",
                   "OrangeButton" } } },
             map);
}

void BuildKingdomMap(engine::Scene& scene)
{
    auto& map = scene.CreateObject("KingdomPath").AddComponent<KingdomPathBehaviour>();
    BuildMap(scene,
             { "KingdomMap",
               "KingdomMapTitle",
               1,
               Color::Rgba8(215, 200, 245),
               { { "FamilyExercice", "KingdomChapterFamily", nullptr, "", "" },
                 { "StaffExercice", "KingdomChapterStaff", "LockStaffText", "Satff", "RedButton" },
                 { "JobsExercice", "KingdomChapterJobs", "LockJobsText", "Job", "GreenButton" },
                 { "MusicExercice", "KingdomChapterMusic", "LockMusicText", "Music", "OrangeButton" } } },
             map);
}

// With three chapters this map gets the taller rows, and the fourth colour stays unused.
void BuildAnimalMap(engine::Scene& scene)
{
    auto& map = scene.CreateObject("AnimalPath").AddComponent<AnimalPathBehaviour>();
    BuildMap(
        scene,
        { "AnimalMap",
          "AnimalMapTitle",
          2,
          Color::Rgba8(190, 230, 170),
          { { "EmotionExercice", "AnimalChapterEmotions", nullptr, "", "" },
            { "ActionExercice", "AnimalChapterActions", "LockActionText", "Action", "RedButton" },
            { "PiratesExercice", "AnimalChapterPirates", "LockPiratesText", "Pirates", "GreenButton" } } },
        map);
}

void BuildPanelExerciseScene(engine::Scene& scene)
{
    auto& completion = scene.CreateObject("PanelLessonCompletion").AddComponent<PanelLessonCompletion>();
    completion.fillLabelsFromTable = true;
    Object& canvas = MakeCanvas(scene, "Canvas");
    MakeBackground(canvas, "Background", Colors::kSand);
    PanelSceneNames::ExerciseCode code;
    const bool valid = PanelSceneNames::ParseExerciseCode(scene.Name(), code);
    // Codes count themes from 1 and the icons from 0. A scene name that does not parse takes the
    // first theme's icon instead of indexing with an unset theme.
    const int theme = valid ? code.theme - 1 : 0;
    engine::Label& title =
        Text(canvas, "ExerciseTitleEmptyAtLaunch", kTop, { 0, -56 }, { 900, 70 }, 48, Colors::kInk, true);
    // Exercises count from 0 in the code and from 1 in the title: in scene "213" the title ends in
    // "1 - 4".
    title.SetText(std::string(PanelSceneNames::ThemeKeyOf(code.theme)) + "  " + std::to_string(code.chapter) +
                  " - " + std::to_string(code.exercise + 1));
    // The exercise's first page as the content loader holds it, else the theme's picture.
    const auto& pages = LessonLanguageManager::INSTANCE().TextLesson();
    engine::Image& page =
        Picture(canvas, "PagePicture", !pages.empty() ? pages.front() : PanelPictures::ThemeIcons(theme)[0],
                kCentre, { 0, 40 }, { 560, 360 });
    page.SetRaycastTarget(false);
    Text(canvas, "ExerciseHint", kCentre, { 0, -180 }, { 900, 50 }, 28, Colors::kSoft);
    Ref<PanelLessonCompletion> self = RefTo(completion);
    engine::Button& done = Button(canvas, "DoneButton", "ExerciseDoneButton", kBottom, { 0, 80 },
                                  { 420, 100 }, Colors::kPlay, 38);
    Picture(done.GetObject(), "Star", PanelPictures::Star(), { 0, 0.5f }, { 56, 0 }, { 70, 70 })
        .SetRaycastTarget(false);
    Object& cheer = MakePanel(canvas, "WellDone", kCentre, {}, { 700, 200 }, Colors::kGold).GetObject();
    Text(cheer, "ExerciseWellDone", kCentre, {}, { 680, 180 }, 56, Color::White(), true);
    // Hidden until the done button shows it. Having been created after the page picture and the
    // done button, it lies over them.
    cheer.SetActive(false);
    // The done button carries two handlers: this one completes the lesson and the next one shows
    // the cheer.
    OnClick(done, self, &PanelLessonCompletion::LessonCompleted);
    ShowOnClick(done, cheer.SelfRef(), true);
    OnClick(
        IconButton(canvas, "BackButton", PanelPictures::ArrowLeft(), kTopLeft, { 70, -60 }, 84, Colors::kSea),
        self, &PanelLessonCompletion::ReturnToMap);
}

void RegisterLessonMapScenes(engine::SceneLoader& scenes)
{
    scenes.Register(std::string(PanelSceneNames::kPirateMap), BuildPirateMap);
    scenes.Register(std::string(PanelSceneNames::kKingdomMap), BuildKingdomMap);
    scenes.Register(std::string(PanelSceneNames::kAnimalMap), BuildAnimalMap);
    // Chapters per theme; the numbers must match the rows of the three maps above, four for
    // pirates, four for kingdom and three for animals.
    const int chapters[] = { 4, 4, 3 };
    for (int theme = 1; theme <= 3; ++theme)
    {
        for (int chapter = 1; chapter <= chapters[theme - 1]; ++chapter)
        {
            for (int exercise = 0; exercise < LessonPathBehaviour::kExercicesPerChapter; ++exercise)
            {
                // Each part must stay a single digit for the code to keep its three characters:
                // theme 2, chapter 1, exercise 3 gives "213".
                const std::string code =
                    std::to_string(theme) + std::to_string(chapter) + std::to_string(exercise);
                // A scene of that name registered before (an AR lesson) keeps its place.
                if (scenes.BuildIndexOf(code) < 0)
                {
                    scenes.Register(code, BuildPanelExerciseScene);
                }
            }
        }
    }
}
