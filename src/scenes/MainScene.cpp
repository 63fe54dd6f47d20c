/*
 * Builds the main menu scene in code: theme cards, lesson maps, dialogs, tutorials, loading
 * screen, notice and parental gate, on one canvas. BuildMainScene first creates the managers and
 * text binders and notes them in a Layout, then calls one builder per screen. Each builder creates
 * its objects and stores references to them in the managers' fields, so the managers can later
 * fill, show and hide them. Clicks run through references to those managers. The order of the
 * builders matters, because what is created later on the canvas is drawn over what came before.
 */
#include "scenes/MainScene.h"

#include "classic_menu/DialogCtrl.h"
#include "classic_menu/LockedLessonHint.h"
#include "classic_menu/MainManager.h"
#include "classic_menu/MenuTexts.h"
#include "classic_menu/ParentalGate.h"
#include "classic_menu/TalvoraAd.h"
#include "classic_menu/UnlockManager.h"
#include "core/LessonCatalogue.h"
#include "localisation/LaodingCtrl.h"
#include "localisation/LessonTitleLangManager.h"
#include "localisation/ThemeMessagesManager.h"
#include "localisation/ThemeTitleManager.h"
#include "localisation/TutorialManager.h"
#include "platform/ui/RectTransform.h"
#include "scenes/MenuPictures.h"
#include "scenes/ProfileScreens.h"
#include "scenes/UiBuilder.h"

#include <array>
#include <string>

namespace {

using engine::Color;
using engine::Object;
using engine::Ref;
using engine::TextAnchor;
using engine::Vector2;

// A chapter panel is as wide as the widest canvas, so that its neighbours start off screen.
constexpr float kPanelWidth = 1280;

using namespace UiBuilder;

// Carries the managers from BuildMainScene to the builders. The pointers own nothing, and the
// struct is a local that is gone once the scene is built, so a click handler must take a Ref to a
// manager and never capture the Layout.
struct Layout
{
    MainManager* menu { nullptr };
    UnlockManager* locks { nullptr };
    MenuTexts* texts { nullptr };
    ThemeTitleManager* themeTitles { nullptr };
    LessonTitleLangManager* mapTitles { nullptr };
    ThemeMessagesManager* messages { nullptr };
    TutorialManager* tutorials { nullptr };
    Object* logoutMsg { nullptr };
    Object* deleteMsg { nullptr };
};

// The row hangs from the screen's bottom edge: the anchor's y is 0 and the buttons sit 60 above
// it. With centres 400 apart and a width of 340, 60 units stay free between neighbours.
void BuildTopBar(Object& screen, Layout& layout)
{
    struct Item
    {
        const char* name;
        const char* textId;
        float x;
        Color fill;
    };
    const Item items[] = {
        { "LogoutButton", "msg_logout_btn", -400, Colors::kCalm },
        { "DeleteAccountButton", "msg_del_account_title", 0, Colors::kCalm },
        { "TestMarkersButton", "test_markers_btn", 400, Colors::kCalm },
    };
    for (const Item& item : items)
    {
        ButtonParts part = FaceButton(screen, item.name, { 0.5f, 0 }, { item.x, 60 }, { 340, 72 }, item.fill,
                                      24, Colors::kText);
        // No text is set here; MenuTexts gets the label together with its text id.
        layout.texts->Bind(RefTo(*part.label), item.textId);
        std::string name = item.name;
        // The item's name decides what the button does. Test markers goes straight to the manager,
        // while the other two only open a confirmation box, so a renamed item must be renamed here
        // too.
        if (name == "TestMarkersButton")
        {
            OnClick(*part.button, RefTo(*layout.menu), &MainManager::OpenTestImgUrl);
        }
        else
        {
            // The confirmation boxes are built later; the click finds them by name.
            const std::string box = name == "LogoutButton" ? "LogoutMsg" : "DeleteAccountMsg";
            OnClick(*part.button, screen.SelfRef(), [box](Object& s) {
                // The handler holds a reference to the theme screen and climbs to its parent, the
                // canvas, to look the box up. The box names must match those in
                // BuildConfirmations; if a name is not found the click does nothing. The box is
                // inactive at that moment, so the lookup relies on FindChild reaching inactive
                // children.
                if (Object* canvas = s.Parent())
                {
                    if (Object* target = canvas->FindChild(box))
                    {
                        target->SetActive(true);
                    }
                }
            });
        }
    }
}

void BuildThemeScreen(Object& canvas, Layout& layout)
{
    Object& screen = canvas.CreateChild("ThemeScreen");
    screen.AddComponent<engine::RectTransform>().Stretch();
    engine::Label& title = Text(screen, "Title", kTop, { 0, -70 }, { 1000, 80 }, 52);
    title.SetFontStyle(engine::FontStyle::Bold);
    layout.texts->Bind(RefTo(title), "theme_select_title");

    // These point at the binder's own fields, so assigning through them below hands each card's
    // label to the binder. The titles, clicks and names share one index, which is also cast to
    // Theme for the picture and picks the colour, so all of them must keep the order of the Theme
    // values.
    const std::array<Ref<engine::Label>*, 3> titles { &layout.themeTitles->_pritate_theme_title,
                                                      &layout.themeTitles->_kingdom_theme_title,
                                                      &layout.themeTitles->_animals_theme_title };
    const std::array<void (MainManager::*)(), 3> clicks { &MainManager::OnClick_Pirate_Theme,
                                                          &MainManager::Onclick_Kingdom_Theme,
                                                          &MainManager::OnClick_Animal_Theme };
    const std::array<const char*, 3> names { "PirateTheme", "KingdomTheme", "AnimalTheme" };
    for (size_t i = 0; i < 3; ++i)
    {
        // The cards stand at -350, 0 and 350; being 320 wide, they leave gaps of 30.
        const float x = -350 + 350 * static_cast<float>(i);
        engine::Image& card = MakePanel(screen, names[i], kCentre, { x, 10 }, { 320, 340 }, Color::White());
        card.SetSprite(MenuPictures::ButtonFace({ 320, 340 }, Colors::kThemeColors[i]));
        engine::Button& button = card.GetObject().AddComponent<engine::Button>();
        engine::Image& picture =
            MakePanel(card.GetObject(), "Picture", kTop, { 0, -118 }, { 288, 192 }, Color::White());
        picture.SetSprite(MenuPictures::ThemeCard(static_cast<Theme>(i)));
        // The picture lies over part of the card, so it must let the pointer through for a click
        // there to reach the card's button.
        picture.SetRaycastTarget(false);
        engine::Label& label =
            Text(card.GetObject(), "Title", kBottom, { 0, 72 }, { 300, 70 }, 40, Colors::kButtonText);
        label.SetFontStyle(engine::FontStyle::Bold);
        *titles[i] = RefTo(label);
        OnClick(button, RefTo(*layout.menu), clicks[i]);
        // The layout shows the chosen theme's map.
        OnClick(button, RefTo(*layout.menu), [i](MainManager& m) {
            // m_LessonObj and m_themeObjs are still unset while this screen is built;
            // BuildLessonMaps fills them afterwards. The handler reads them through the manager at
            // click time for that reason.
            if (Object* lessons = m.m_LessonObj.Get())
            {
                lessons->SetActive(true);
            }
            // Goes through all the maps rather than just showing one, so that the map of a theme
            // chosen earlier is hidden. The index i matches because the maps are added in theme
            // order.
            for (size_t other = 0; other < m.m_themeObjs.size(); ++other)
            {
                if (Object* map = m.m_themeObjs[other].Get())
                {
                    map->SetActive(other == i);
                }
            }
        });
    }
    BuildTopBar(screen, layout);
}

// One chapter's panel: its title and its five lesson buttons with their locks and ticks.
void BuildChapterPanel(Object& content, const ChapterInfo& chapter, size_t chapterIndex, Layout& layout)
{
    Object& panel = content.CreateChild("Chapter" + std::to_string(chapter.chapterDigit));
    // The panels lie side by side in the content, anchored to its left edge. Panel index 0 is
    // placed at 640 and index 1 at 1920, the middle of the second 1280-wide page.
    panel.AddComponent<engine::RectTransform>().Place(
        { 0, 0.5f }, { kPanelWidth * (static_cast<float>(chapter.panelIndex) + 0.5f), 0 },
        { kPanelWidth, 420 });
    engine::Label& title = Text(panel, "ChapterTitle", kTop, { 0, -40 }, { 1000, 70 }, 44);
    title.SetFontStyle(engine::FontStyle::Bold);
    layout.texts->Bind(RefTo(title), std::string(chapter.fullNameId));

    LockedLessonHint& hint = panel.AddComponent<LockedLessonHint>();
    // These are references to the lists inside UnlockManager, filled by the loop below. Both
    // results are used without a null check, so chapterIndex must be one that UnlockManager has
    // lists for.
    UnlockManager::Marks& masks = *layout.locks->MasksOf(static_cast<int>(chapterIndex));
    UnlockManager::Marks& ticks = *layout.locks->ValidateOf(static_cast<int>(chapterIndex));
    const Color fill = Colors::kThemeColors[static_cast<size_t>(chapter.theme)];
    for (int lesson = 0; lesson < LessonCatalogue::kLessonsPerChapter; ++lesson)
    {
        // The code packs theme, chapter and lesson into decimal digits: the first theme, chapter
        // digit 2 and lesson 3 give 123. The lesson digit counts from 0 while the label shows it
        // plus one, so that button reads 4. The digits stay apart only while the chapter digit and
        // the lesson are below 10.
        const int code = (static_cast<int>(chapter.theme) + 1) * 100 + chapter.chapterDigit * 10 + lesson;
        // Five lessons spread from -400 to 400 in steps of 200, centred on the panel. A different
        // lesson count would need another start or step.
        const Vector2 position { -400 + 200 * static_cast<float>(lesson), -30 };
        ButtonParts button =
            FaceButton(panel, "Lesson" + std::to_string(code), kCentre, position, { 170, 170 }, fill, 72);
        button.label->SetText(std::to_string(lesson + 1));
        OnClick(*button.button, RefTo(*layout.menu), [code](MainManager& m) { m.LessonButtonClick(code); });
        // The tick sits on the button's corner; it takes no pointer.
        engine::Image& tick =
            MakePanel(button.button->GetObject(), "Tick", { 1, 1 }, { -14, -14 }, { 70, 70 }, Color::White());
        tick.SetSprite(MenuPictures::Tick());
        tick.SetRaycastTarget(false);
        // Ticks start hidden, whereas the locks made below start visible, so a lesson is shown as
        // locked and not done until these marks are changed.
        tick.GetObject().SetActive(false);
        // Pushed once per lesson in lesson order, as are the locks, so a position in either list
        // is the lesson's number within the chapter, from 0.
        ticks.push_back(tick.GetObject().SelfRef());
        // The lock covers the button and takes its pointers: a locked lesson does not answer, but a
        // swipe that starts on it still moves the chapters.
        engine::Image& mask =
            MakePanel(panel, "Lock" + std::to_string(code), kCentre, position, { 176, 176 }, Color::White());
        // The lock is 6 units larger than the button both ways and so overlaps it by 3 on every
        // side. The face is slightly see-through, with an alpha of 235 out of 255.
        mask.SetSprite(MenuPictures::ButtonFace({ 176, 176 }, Color::Rgba8(235, 235, 240, 235)));
        engine::Image& padlock =
            MakePanel(mask.GetObject(), "Padlock", kCentre, {}, { 100, 100 }, Color::White());
        padlock.SetSprite(MenuPictures::Lock());
        padlock.SetRaycastTarget(false);
        masks.push_back(mask.GetObject().SelfRef());
        // The lock is a sibling of the lesson button, created after it, and has a button of its
        // own, so a press on it brings up the hint instead of starting the lesson.
        OnClick(mask.GetObject().AddComponent<engine::Button>(), RefTo(hint), [code](LockedLessonHint& h) {
            // The hint component sits on the chapter panel, so its object's children include the
            // locks. The lock is found by the name given above, and its rectangle tells the hint
            // which lesson was pressed.
            if (Object* lock = h.GetObject().FindChild("Lock" + std::to_string(code)))
            {
                h.Show(code, *lock->GetComponent<engine::RectTransform>());
            }
        });
    }
    // Last, so that it shows over the lessons of the chapter.
    engine::Image& bubble = MakePanel(panel, "LockedHint", kCentre, {}, { 640, 96 }, Color::White());
    bubble.SetSprite(MenuPictures::ButtonFace({ 640, 96 }, Color::Rgba8(255, 236, 179)));
    bubble.SetRaycastTarget(false);
    engine::Label& hintText = Text(bubble.GetObject(), "Text", kCentre, { 0, 3 }, { 610, 88 }, 28);
    hintText.SetFontStyle(engine::FontStyle::Bold);
    hint.bubble = RefTo(*bubble.GetObject().GetComponent<engine::RectTransform>());
    hint.text = RefTo(hintText);
    // This comes to 310. A bubble centred that far from the middle reaches 310 + 320 = 630, which
    // leaves 10 units to the panel's edge at 640. Changing the bubble's width means changing the
    // 330 too.
    hint.bubbleRoomX = kPanelWidth / 2 - 330;
    bubble.GetObject().SetActive(false);
}

// Creates the three maps under one background, each with a title, a back button, a row of chapter
// panels and two arrows. All three are left inactive; a click on a theme card shows one.
void BuildLessonMaps(Object& canvas, Layout& layout)
{
    engine::Image& lessons = MakeBackground(canvas, "LessonObj", Colors::kSunny);
    layout.menu->m_LessonObj = lessons.GetObject().SelfRef();
    const std::array<Ref<engine::Label>*, 3> titles { &layout.mapTitles->_priate_Title,
                                                      &layout.mapTitles->_kingdom_Title,
                                                      &layout.mapTitles->_animal_Title };
    const std::array<Ref<engine::ScrollSnap>*, 3> views { &layout.menu->m_PirateLessonScrollView,
                                                          &layout.menu->m_KingdomLessonScrollView,
                                                          &layout.menu->m_AnimalLessonScrollView };
    const std::array<const char*, 3> names { "PirateMap", "KingdomMap", "AnimalMap" };
    // Counts on through all three themes instead of restarting, so each chapter gets its own lists
    // of locks and ticks. The numbering is theme by theme, in catalogue order within a theme.
    size_t chapterIndex = 0;
    for (size_t theme = 0; theme < 3; ++theme)
    {
        Object& map = lessons.GetObject().CreateChild(names[theme]);
        map.AddComponent<engine::RectTransform>().Stretch();
        // The theme cards use the position in this list as the theme's number, so exactly one map
        // must be added per pass, in this order.
        layout.menu->m_themeObjs.push_back(map.SelfRef());
        engine::Label& title =
            Text(map, "Title", kTop, { 0, -64 }, { 800, 80 }, 50, Colors::kThemeColors[theme]);
        title.SetFontStyle(engine::FontStyle::Bold);
        *titles[theme] = RefTo(title);
        ButtonParts back = FaceButton(map, "BackButton", { 0, 1 }, { 110, -64 }, { 170, 80 }, Colors::kCalm,
                                      40, Colors::kText);
        back.label->SetText("<");
        OnClick(*back.button, RefTo(*layout.menu), &MainManager::Map_Back_btn);

        Object& viewport = map.CreateChild("ChapterView");
        viewport.AddComponent<engine::RectTransform>().Place(kCentre, { 0, -40 }, { kPanelWidth, 440 });
        // Drags need something under the pointer between the buttons.
        viewport.AddComponent<engine::Image>().SetColor(Color::Clear());
        Object& content = viewport.CreateChild("Content");
        auto& contentRect = content.AddComponent<engine::RectTransform>();
        // Pinned to the viewport's left edge and stretched over its full height. The width delta
        // is therefore the whole width, and the height delta of 0 means as high as the viewport.
        contentRect.SetAnchors({ 0, 0 }, { 0, 1 });
        contentRect.SetPivot({ 0, 0.5f });
        const int chapterCount = LessonCatalogue::ChapterCount(static_cast<Theme>(theme));
        // One page per chapter: two chapters make the content 2560 wide.
        contentRect.SetSizeDelta({ kPanelWidth * static_cast<float>(chapterCount), 0 });
        // Only the chapters of the current theme get a panel here. Their panelIndex values should
        // run from 0 to chapterCount - 1, since the panels are placed by that index and the
        // content is sized by the count.
        for (const ChapterInfo& chapter : LessonCatalogue::Chapters())
        {
            if (chapter.theme == static_cast<Theme>(theme))
            {
                BuildChapterPanel(content, chapter, chapterIndex++, layout);
            }
        }
        engine::ScrollSnap& view = viewport.AddComponent<engine::ScrollSnap>();
        // The page width must be the width used to place the panels, or the view would come to
        // rest between two chapters.
        view.SetContent(RefTo(contentRect), kPanelWidth, chapterCount);
        *views[theme] = RefTo(view);
        // Arrows for those who do not swipe.
        for (int step : { -1, 1 })
        {
            ButtonParts arrow = FaceButton(map, step < 0 ? "PreviousChapter" : "NextChapter", kCentre,
                                           { static_cast<float>(step) * 470, -300 }, { 120, 90 },
                                           Colors::kThemeColors[theme], 44);
            arrow.label->SetText(step < 0 ? "<" : ">");
            // The target is worked out at click time from the screen then showing. The limits are
            // left to GoToScreen: at either end of the row an arrow still asks for one screen
            // further.
            OnClick(*arrow.button, RefTo(view),
                    [step](engine::ScrollSnap& v) { v.GoToScreen(v.CurrentScreen() + step); });
        }
        map.SetActive(false);
    }
}

// Two components share this dialog. DialogCtrl gets the mode buttons, the description and the
// faces to switch between, while MainManager gets the title and handles starting the lesson and
// closing.
void BuildReadyLessonDialog(Object& canvas, Layout& layout)
{
    const Box box = MakeBox(canvas, "ReadyLessonDialog", { 720, 520 });
    layout.menu->ReadyLessonDialogObj = box.root->SelfRef();
    DialogCtrl& dialog = box.root->AddComponent<DialogCtrl>();
    // Clear of the close button in the corner; long chapter names take two lines.
    engine::Label& title = Text(*box.card, "Title", kTop, { 0, -66 }, { 540, 96 }, 34);
    title.SetFontStyle(engine::FontStyle::Bold);
    // Lets the title's text carry markup.
    title.SetRichText(true);
    layout.menu->LessonLabelTxt = RefTo(title);
    dialog._dialog_description = RefTo(Text(*box.card, "Description", kTop, { 0, -148 }, { 620, 44 }, 28));

    const Vector2 modeSize { 240, 150 };
    // The faces are made once here, at the exact sizes of the buttons below, so that exchanging
    // them does not stretch a button. Both modes start with the calm colour of the inactive faces.
    dialog._dialog_ar_active = MenuPictures::ButtonFace(modeSize, Colors::kOrange);
    dialog._dialog_ar_inactive = MenuPictures::ButtonFace(modeSize, Colors::kCalm);
    dialog._dialog_vr_active = MenuPictures::ButtonFace(modeSize, Colors::kOrange);
    dialog._dialog_vr_inactive = MenuPictures::ButtonFace(modeSize, Colors::kCalm);
    dialog._active_continuebtn = MenuPictures::ButtonFace({ 400, 96 }, Colors::kGo);
    dialog._inactive_continuebtn = MenuPictures::ButtonFace({ 400, 96 }, Color::Rgba8(190, 194, 200));

    ButtonParts ar =
        FaceButton(*box.card, "ARButton", kCentre, { -140, 0 }, modeSize, Colors::kCalm, 56, Colors::kText);
    dialog._ar_btn = RefTo(*ar.face);
    dialog._dialog_AR_btn = RefTo(*ar.label);
    OnClick(*ar.button, RefTo(dialog), &DialogCtrl::onClickARBtn);
    ButtonParts vr =
        FaceButton(*box.card, "VRButton", kCentre, { 140, 0 }, modeSize, Colors::kCalm, 56, Colors::kText);
    dialog._vr_btn = RefTo(*vr.face);
    dialog._dialog_VR_btn = RefTo(*vr.label);
    // The dialog gets the whole button object for VR, besides its face and label; AR has only the
    // latter two.
    dialog._VR_btn_Obj = vr.button->GetObject().SelfRef();
    OnClick(*vr.button, RefTo(dialog), &DialogCtrl::onClickVRBtn);

    ButtonParts go =
        FaceButton(*box.card, "ContinueButton", kBottom, { 0, 80 }, { 400, 96 }, Colors::kGo, 36);
    dialog._continue_btn = RefTo(*go.face);
    dialog._dialog_continue_btn = RefTo(*go.label);
    // Starting goes to MainManager and not to the dialog, though the dialog holds this button's
    // face and label.
    OnClick(*go.button, RefTo(*layout.menu), &MainManager::StartLessonButtonClick);
    OnClick(CloseButton(*box.card), RefTo(*layout.menu), &MainManager::BackReadyLessonDialogButtonClick);
}

void BuildTutorials(Object& canvas, Layout& layout)
{
    TutorialManager& texts = *layout.tutorials;
    {
        const Box box = MakeBox(canvas, "ARTutorial", { 980, 620 }, Colors::kSunny);
        layout.menu->_AR_Tutorial = box.root->SelfRef();
        // The list's order is the order on the card. Steps run from -70 down to -390, 80 apart and
        // 76 high, so 4 units separate them.
        const std::array<Ref<engine::Label>*, 5> lines { &texts._AR_tutorial_description_1,
                                                         &texts._AR_tutorial_description_2,
                                                         &texts._AR_tutorial_description_3,
                                                         &texts._AR_tutorial_description_4,
                                                         &texts._AR_tutorial_description_5 };
        for (size_t i = 0; i < lines.size(); ++i)
        {
            engine::Label& line = Text(*box.card, "Step" + std::to_string(i + 1), kTop,
                                       { 0, -70 - 80 * static_cast<float>(i) }, { 880, 76 }, 26);
            *lines[i] = RefTo(line);
        }
        ButtonParts play =
            FaceButton(*box.card, "PlayButton", kBottom, { 0, 70 }, { 360, 96 }, Colors::kGo, 38);
        texts._AR_tutorial_play_btn = RefTo(*play.label);
        // Both tutorials' play buttons call this same method with no argument, so the click itself
        // does not tell which tutorial was showing.
        OnClick(*play.button, RefTo(*layout.menu), &MainManager::TutorialGotoScene);
    }
    {
        const Box box = MakeBox(canvas, "VRTutorial", { 980, 640 }, Colors::kSunny);
        layout.menu->_VR_Tutorial = box.root->SelfRef();
        // Ten lines share the card, so they are smaller and closer, from -40 down to -436 in steps
        // of 44. An object's step number is its place in this list, not the number in the field's
        // name: "Step4" holds description 3_1.
        const std::array<Ref<engine::Label>*, 10> lines {
            &texts._VR_tutorial_description_1,   &texts._VR_tutorial_description_2,
            &texts._VR_tutorial_description_3,   &texts._VR_tutorial_description_3_1,
            &texts._VR_tutorial_description_3_2, &texts._VR_tutorial_description_4_1,
            &texts._VR_tutorial_description_4_2, &texts._VR_tutorial_description_5,
            &texts._VR_tutorial_description_6,   &texts._VR_tutorial_description_7
        };
        for (size_t i = 0; i < lines.size(); ++i)
        {
            engine::Label& line = Text(*box.card, "Step" + std::to_string(i + 1), kTop,
                                       { 0, -40 - 44 * static_cast<float>(i) }, { 900, 42 }, 20);
            *lines[i] = RefTo(line);
        }
        ButtonParts play =
            FaceButton(*box.card, "PlayButton", kBottom, { 0, 62 }, { 360, 90 }, Colors::kGo, 36);
        texts._VR_tutorial_play_btn = RefTo(*play.label);
        OnClick(*play.button, RefTo(*layout.menu), &MainManager::TutorialGotoScene);
    }
}

void BuildLoading(Object& canvas, Layout& layout)
{
    engine::Image& screen = MakeBackground(canvas, "Loading", Colors::kThemeColors[0]);
    layout.menu->m_loading = screen.GetObject().SelfRef();
    // LaodingCtrl goes on the label's own object and is given no reference from here; the label's
    // text is not set here either.
    Text(screen.GetObject(), "Label", kCentre, { 0, 60 }, { 700, 90 }, 56, Colors::kButtonText)
        .GetObject()
        .AddComponent<LaodingCtrl>();
    // The pale strip has the same place and size as the bar and must be created first, so that the
    // bar is drawn over it and the strip shows where the bar is not yet filled.
    MakePanel(screen.GetObject(), "BarBack", kCentre, { 0, -60 }, { 640, 40 }, Color { 1, 1, 1, 0.35f });
    engine::Image& bar =
        MakePanel(screen.GetObject(), "Bar", kCentre, { 0, -60 }, { 640, 40 }, Colors::kSunny);
    bar.SetType(engine::ImageType::Filled);
    bar.SetFillMethod(engine::FillMethod::Horizontal);
    bar.SetFillOrigin(engine::FillOrigin::Left);
    // The bar starts empty and grows from the left as its fill amount rises from 0 to 1; its
    // rectangle never changes size.
    bar.SetFillAmount(0);
    layout.menu->m_loadingBar = RefTo(bar);
}

void BuildConfirmations(Object& canvas, Layout& layout)
{
    ThemeMessagesManager& texts = *layout.messages;
    // The themes' own titles and descriptions have no place on this layout's cards; their binder
    // fills every label it names, so they are laid out hidden.
    Object& unused = canvas.CreateChild("ThemeMessages");
    for (Ref<engine::Label>* label :
         { &texts._msg_pirate_title, &texts._msg_kingdom_title, &texts._msg_animals_title,
           &texts._msg_pirate_description, &texts._msg_kingdom_description, &texts._msg_animals_description })
    {
        *label = RefTo(Text(unused, "Text", kCentre, {}, { 10, 10 }, 10));
    }
    unused.SetActive(false);
    struct Confirm
    {
        const char* name;
        Ref<engine::Label>* title;
        Ref<engine::Label>* description;
        Ref<engine::Label>* action;
        void (MainManager::*confirm)();
        Color fill;
    };
    // One row per box. The names are what the buttons on the theme screen search for, and the
    // fields point into ThemeMessagesManager, which so receives the labels made below.
    const Confirm confirms[] = {
        { "LogoutMsg", &texts._msg_logout_title, &texts._msg_logout_description, &texts._msg_logout_btn,
          &MainManager::Logout, Colors::kOrange },
        { "DeleteAccountMsg", &texts._msg_del_account_title, &texts._msg_del_account_description,
          &texts._msg_del_account_btn, &MainManager::DelUserAccount, Colors::kAlert },
    };
    for (const Confirm& c : confirms)
    {
        const Box box = MakeBox(canvas, c.name, { 640, 400 });
        engine::Label& title = Text(*box.card, "Title", kTop, { 0, -60 }, { 560, 60 }, 38);
        title.SetFontStyle(engine::FontStyle::Bold);
        *c.title = RefTo(title);
        *c.description = RefTo(Text(*box.card, "Description", kCentre, { 0, 20 }, { 560, 110 }, 26));
        ButtonParts yes =
            FaceButton(*box.card, "ConfirmButton", kBottom, { 130, 70 }, { 240, 86 }, c.fill, 30);
        *c.action = RefTo(*yes.label);
        // The confirm button gets two handlers: this one hides the box, the next calls the row's
        // manager method. Cancel gets only the hiding one, so nothing else happens on it.
        ShowOnClick(*yes.button, box.root->SelfRef(), false);
        OnClick(*yes.button, RefTo(*layout.menu), c.confirm);
        ButtonParts no = FaceButton(*box.card, "CancelButton", kBottom, { -130, 70 }, { 240, 86 },
                                    Colors::kCalm, 30, Colors::kText);
        layout.texts->Bind(RefTo(*no.label), "profile_add_NoBtn");
        ShowOnClick(*no.button, box.root->SelfRef(), false);
        // Starts hidden; the matching button on the theme screen activates it.
        box.root->SetActive(false);
    }
}

// The window's component, TalvoraAd, gets the texts and the discover click, while MainManager
// holds the window itself and closes it. The labels get no text here, only their references are
// handed over.
void BuildTalvora(Object& canvas, Layout& layout)
{
    const Box box = MakeBox(canvas, "TalvoraWin", { 780, 520 });
    layout.menu->m_TalvoraWin = box.root->SelfRef();
    TalvoraAd& ad = box.root->AddComponent<TalvoraAd>();
    engine::Label& title =
        Text(*box.card, "Title", kTop, { 0, -64 }, { 700, 70 }, 44, Colors::kThemeColors[1]);
    title.SetFontStyle(engine::FontStyle::Bold);
    title.SetRichText(true);
    ad._talvora_ad_title = RefTo(title);
    engine::Label& text = Text(*box.card, "Text", kTop, { 0, -180 }, { 680, 130 }, 28);
    text.SetRichText(true);
    ad._talvora_ad_txt = RefTo(text);
    engine::Image& picture = MakePanel(*box.card, "Picture", kTop, { 0, -318 }, { 260, 130 }, Color::White());
    picture.SetSprite(MenuPictures::SisterApp());
    picture.SetRaycastTarget(false);
    ButtonParts discover =
        FaceButton(*box.card, "DiscoverButton", kBottom, { 170, 80 }, { 300, 96 }, Colors::kGo, 32);
    ad._talvora_ad_discover_btn = RefTo(*discover.label);
    OnClick(*discover.button, RefTo(ad), &TalvoraAd::Click_Discover);
    ButtonParts later = FaceButton(*box.card, "ContinueButton", kBottom, { -170, 80 }, { 300, 96 },
                                   Colors::kCalm, 30, Colors::kText);
    ad._talvora_ad_continue_btn = RefTo(*later.label);
    OnClick(*later.button, RefTo(*layout.menu), &MainManager::CloseTalvoraWin);
    box.root->SetActive(false);
}

// A banner at the top of the canvas whose box and label both go to MainManager. It is built after
// the dialogs and so drawn over them, and its box lets the pointer through to whatever lies
// beneath.
void BuildNotice(Object& canvas, Layout& layout)
{
    engine::Image& box = MakePanel(canvas, "Notice", kTop, { 0, -70 }, { 900, 96 }, Color::White());
    box.SetSprite(MenuPictures::ButtonFace({ 900, 96 }, Colors::kAlert));
    box.SetRaycastTarget(false);
    engine::Label& label =
        Text(box.GetObject(), "Text", kCentre, { 0, 4 }, { 860, 84 }, 28, Colors::kButtonText);
    label.SetFontStyle(engine::FontStyle::Bold);
    layout.menu->m_noticeObj = box.GetObject().SelfRef();
    layout.menu->m_noticeTxt = RefTo(label);
}

void BuildParentalGate(Object& canvas)
{
    const Box box = MakeBox(canvas, "ParentalGate", { 760, 460 }, Color { 0, 0, 0, 0.7f });
    ParentalGate& gate = box.root->AddComponent<ParentalGate>();
    // The gate sits on the same object that it holds as its panel, so hiding the panel deactivates
    // the gate's own object as well.
    gate._gate_panel = box.root->SelfRef();
    engine::Label& title = Text(*box.card, "Title", kTop, { 0, -56 }, { 680, 60 }, 34);
    title.SetFontStyle(engine::FontStyle::Bold);
    gate._gate_title = RefTo(title);
    gate._gate_question = RefTo(Text(*box.card, "Question", kTop, { 0, -140 }, { 680, 90 }, 32));
    // The row is centred for four choices, at -255, -85, 85 and 255. Another kChoiceCount needs
    // another starting point.
    for (int i = 0; i < ParentalGate::kChoiceCount; ++i)
    {
        ButtonParts choice = FaceButton(*box.card, "Choice" + std::to_string(i), kBottom,
                                        { -255 + 170 * static_cast<float>(i), 100 }, { 150, 120 },
                                        Colors::kThemeColors[0], 48);
        gate._gate_choices[static_cast<size_t>(i)] = RefTo(*choice.label);
        // The gate is told the position of the pressed choice, counted from 0, and not the text on
        // it. That position is the label's index in _gate_choices, so the two must stay in step.
        OnClick(*choice.button, RefTo(gate), [i](ParentalGate& g) { g.Answer(i); });
    }
    OnClick(CloseButton(*box.card), RefTo(gate), &ParentalGate::Close);
    box.root->SetActive(false);
}

} // namespace

// The managers and binders must all exist before the first builder runs, because the builders use
// the Layout's pointers without checking them.
void BuildMainScene(engine::Scene& scene)
{
    Layout layout;
    Object& controller = scene.CreateObject("MainCtrl");
    layout.menu = &controller.AddComponent<MainManager>();
    layout.locks = &controller.AddComponent<UnlockManager>();

    Object& canvas = MakeCanvas(scene, "Canvas");
    layout.texts = &canvas.AddComponent<MenuTexts>();
    layout.themeTitles = &canvas.AddComponent<ThemeTitleManager>();
    layout.mapTitles = &canvas.AddComponent<LessonTitleLangManager>();
    layout.messages = &canvas.AddComponent<ThemeMessagesManager>();
    layout.tutorials = &canvas.AddComponent<TutorialManager>();

    // Created first, so that it lies behind everything else on the canvas.
    MakeBackground(canvas, "Background", Colors::kSunny);
    BuildThemeScreen(canvas, layout);
    BuildLessonMaps(canvas, layout);
    BuildProfileScreens(canvas, *layout.menu);
    BuildReadyLessonDialog(canvas, layout);
    BuildTutorials(canvas, layout);
    BuildLoading(canvas, layout);
    BuildConfirmations(canvas, layout);
    BuildTalvora(canvas, layout);
    BuildNotice(canvas, layout);
    // Built last, so that the gate is drawn over every other screen, the notice included.
    BuildParentalGate(canvas);
}

void RegisterMainScene(engine::SceneLoader& scenes)
{
    // The builder is passed on as a function and not called here, so registering creates no
    // objects.
    scenes.Register(std::string(SceneNames::kMain), BuildMainScene);
}
