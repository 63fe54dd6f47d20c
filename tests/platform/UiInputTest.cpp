/*
 * Plays real pointer, text and key events through small test scenes and checks what buttons, input
 * fields, sliders and toggles make of them. Each test registers a scene builder, loads it, queues
 * events for coming frames, plays those frames and then reads counters or lists filled by the
 * widgets' handlers. Widget pointers are set inside the builders, so they are read only after the
 * scene is loaded. The screen is set to 400 by 300 before loading, and the coordinates in the
 * tests count on that size.
 */
#include "UiFixtures.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::InputEvent;
using Kind = engine::InputEvent::Kind;
using ::testing::ElementsAre;

// Two buttons: A at (50, 50)-(150, 150), B at (100, 100)-(200, 200), B drawn over A.
struct TwoButtons
{
    engine::Button* a { nullptr };
    engine::Button* b { nullptr };
    int aClicks { 0 };
    int bClicks { 0 };
};

// One row of the click table: a change to the standard scene, the input to play and the clicks
// each button must have counted by the end.
struct ClickCase
{
    const char* name;
    // Runs after the scene is loaded and before any input is queued. A row that passes nullptr
    // gets an empty std::function, which the test skips.
    std::function<void(TwoButtons&)> arrange;
    // Events of each frame, one frame per inner list.
    std::vector<std::vector<InputEvent>> frames;
    int aClicks;
    int bClicks;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name when a case fails;
// a struct it cannot print otherwise comes out as raw bytes.
void PrintTo(const ClickCase& param, std::ostream* os)
{
    *os << param.name;
}

class ClickTest : public ::testing::TestWithParam<ClickCase>
{};

// Builds a whole frame holding a single event, so that rows can string frames together without
// another level of braces.
std::vector<InputEvent> At(Kind kind, float x, float y)
{
    return { sgtest::Mouse(kind, x, y) };
}

TEST_P(ClickTest, ClickListsCalled)
{
    const ClickCase& param = GetParam();
    engine::testing::TestWorld world;
    world.GetRuntime().GetScreen().SetSize(400, 300);
    TwoButtons buttons;
    // The builder captures the local counters and pointers by reference, so the handlers count
    // straight into the struct that the test checks at the end.
    world.Scenes().Register("UI", [&](engine::Scene& scene) {
        engine::Object& canvas = sgtest::MakeCanvas(scene);
        buttons.a = &sgtest::AddButton(canvas, "A", { 50, 50, 100, 100 }, engine::Color::White());
        // Added after A, so it is the topmost of the two where they overlap, from (100, 100) to
        // (150, 150). The rows that tap (120, 120) depend on this order.
        buttons.b = &sgtest::AddButton(canvas, "B", { 100, 100, 100, 100 }, engine::Color::White());
        buttons.a->OnClick().AddPersistent([&] { ++buttons.aClicks; });
        buttons.b->OnClick().AddPersistent([&] { ++buttons.bClicks; });
    });
    world.Load("UI");
    if (param.arrange)
    {
        param.arrange(buttons);
    }
    // The index of the inner list is the frame its events arrive in. Events of one list are queued
    // in order for the same frame, which is how a row can press and release within a single frame.
    for (size_t frame = 0; frame < param.frames.size(); ++frame)
    {
        for (const InputEvent& event : param.frames[frame])
        {
            world.Input().Queue(static_cast<int>(frame), event);
        }
    }
    // Plays one frame more than the row has lists, so a tap of two lists runs for three frames and
    // a stray click that came a frame late would still be counted.
    world.Play(static_cast<int>(param.frames.size()) + 1);
    EXPECT_EQ(buttons.aClicks, param.aClicks);
    EXPECT_EQ(buttons.bClicks, param.bClicks);
}

// Press in one frame and release at the same point in the next, the shortest click that spans two
// frames.
std::vector<std::vector<InputEvent>> Tap(float x, float y)
{
    return { At(Kind::MouseDown, x, y), At(Kind::MouseUp, x, y) };
}

// The points are chosen by what lies under them: (70, 70) is in A alone, (180, 180) in B alone,
// (120, 120) in both and (300, 250) in neither. The generator at the end names cases by index
// because GoogleTest allows no spaces in test names; inserting a row therefore renumbers those
// after it, while the readable name still shows through PrintTo.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ClickTest,
    ::testing::Values(
        ClickCase { "press and release over A clicks it once", nullptr, Tap(70, 70), 1, 0 },
        ClickCase { "press and release in one frame is a click",
                    nullptr,
                    { { sgtest::Mouse(Kind::MouseDown, 70, 70), sgtest::Mouse(Kind::MouseUp, 70, 70) } },
                    1,
                    0 },
        ClickCase { "the overlap goes to the topmost button", nullptr, Tap(120, 120), 0, 1 },
        ClickCase { "outside both nothing", nullptr, Tap(300, 250), 0, 0 },
        ClickCase { "non-interactable button does nothing",
                    [](TwoButtons& t) { t.a->SetInteractable(false); }, Tap(70, 70), 0, 0 },
        ClickCase { "non-interactable top button still covers the one below",
                    [](TwoButtons& t) { t.b->SetInteractable(false); }, Tap(120, 120), 0, 0 },
        ClickCase { "a group that is not interactable disables its buttons",
                    [](TwoButtons& t) {
                        // The group sits on the button's own object, so this also shows that a
                        // group governs the object it is on and not just its children.
                        t.a->GetObject().AddComponent<engine::CanvasGroup>().SetInteractable(false);
                    },
                    Tap(70, 70), 0, 0 },
        ClickCase { "a group that lets raycasts through hands the overlap to the button below",
                    [](TwoButtons& t) {
                        // Unlike a button that is merely not interactable, which still covers what
                        // is below, this group takes B out of the hit test, and the same tap then
                        // counts for A.
                        t.b->GetObject().AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false);
                    },
                    Tap(120, 120), 1, 0 },
        ClickCase { "a graphic that is no raycast target is passed through",
                    [](TwoButtons& t) { t.b->GetComponent<engine::Image>()->SetRaycastTarget(false); },
                    Tap(120, 120), 1, 0 },
        ClickCase { "an inactive button is not there",
                    [](TwoButtons& t) { t.b->GetObject().SetActive(false); }, Tap(120, 120), 1, 0 },
        ClickCase { "press on A, release on B clicks neither",
                    nullptr,
                    { At(Kind::MouseDown, 70, 70), At(Kind::MouseUp, 180, 180) },
                    0,
                    0 },
        ClickCase { "press on A, wander off and back, release on A clicks A",
                    nullptr,
                    { At(Kind::MouseDown, 70, 70), At(Kind::MouseMove, 300, 250), At(Kind::MouseMove, 75, 75),
                      At(Kind::MouseUp, 75, 75) },
                    1,
                    0 },
        ClickCase { "two taps are two clicks",
                    nullptr,
                    { At(Kind::MouseDown, 70, 70), At(Kind::MouseUp, 70, 70), At(Kind::MouseDown, 70, 70),
                      At(Kind::MouseUp, 70, 70) },
                    2,
                    0 }),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return "Case" + std::to_string(info.index); });

// Records the pointer events its object receives.
class PointerJournal : public engine::Component, public engine::PointerHandler
{
public:
    // Journals share one list, so entries from different objects keep the order in which they
    // happened. The label tells them apart.
    PointerJournal(std::shared_ptr<std::vector<std::string>> journal, std::string label)
        : m_journal(std::move(journal)), m_label(std::move(label))
    {}
    void OnPointerEnter(const engine::PointerEvent&) override { Note("enter"); }
    void OnPointerExit(const engine::PointerEvent&) override { Note("exit"); }
    void OnPointerDown(const engine::PointerEvent&) override { Note("down"); }
    void OnPointerUp(const engine::PointerEvent&) override { Note("up"); }
    void OnPointerClick(const engine::PointerEvent&) override { Note("click"); }

private:
    // Joins label and event with a dot, so a press on the icon reads "icon.down".
    void Note(const std::string& what) { m_journal->push_back(m_label + "." + what); }
    std::shared_ptr<std::vector<std::string>> m_journal;
    std::string m_label;
};

// Enter and exit concern the whole chain of parents, while down, up and click go to one handler.
// Moving from the panel onto the icon gives "icon.enter" with no "panel.exit", since the pointer
// is still within the panel's hierarchy, and pressing there leaves no "panel.down".
TEST(PointerEventsTest, EnterExitFollowTheHierarchyAndPressEventsGoToTheNearestHandler)
{
    engine::testing::TestWorld world;
    world.GetRuntime().GetScreen().SetSize(400, 300);
    auto journal = std::make_shared<std::vector<std::string>>();
    world.Scenes().Register("UI", [&](engine::Scene& scene) {
        engine::Object& canvas = sgtest::MakeCanvas(scene);
        engine::Object& panel = sgtest::AddPlaced(canvas, "Panel", { 0, 0, 200, 200 });
        panel.AddComponent<engine::Image>();
        panel.AddComponent<PointerJournal>(journal, "panel");
        // Placed relative to the panel, which starts at the origin, so the icon covers (50, 50) to
        // (100, 100) on the screen. The point (60, 60) is on it and (10, 10) is on the bare panel.
        engine::Object& icon = sgtest::AddPlaced(panel, "Icon", { 50, 50, 50, 50 });
        icon.AddComponent<engine::Image>();
        icon.AddComponent<PointerJournal>(journal, "icon");
        // Has no journal, so the last move, to (350, 50), adds only the panel's exit.
        sgtest::AddImage(canvas, "Other", { 300, 0, 100, 100 }, engine::Color::White());
    });
    world.Load("UI");
    // One event per frame, so each move is handled against the hover state that the previous frame
    // left behind.
    for (auto [kind, x, y] : std::vector<std::tuple<Kind, float, float>> {
             { Kind::MouseMove, 10, 10 },
             { Kind::MouseMove, 60, 60 },
             { Kind::MouseDown, 60, 60 },
             { Kind::MouseUp, 60, 60 },
             { Kind::MouseMove, 10, 10 },
             { Kind::MouseMove, 350, 50 },
         })
    {
        world.Input().Queue(sgtest::Mouse(kind, x, y));
        world.Play(1);
    }
    EXPECT_THAT(*journal, ElementsAre("panel.enter", "icon.enter", "icon.down", "icon.up", "icon.click",
                                      "icon.exit", "panel.exit"));
}

TEST(PointerEventsTest, ClickOnAChildGraphicReachesTheButtonAbove)
{
    engine::testing::TestWorld world;
    world.GetRuntime().GetScreen().SetSize(400, 300);
    int clicks = 0;
    world.Scenes().Register("UI", [&](engine::Scene& scene) {
        engine::Object& canvas = sgtest::MakeCanvas(scene);
        auto& button = sgtest::AddButton(canvas, "Button", { 0, 0, 200, 100 }, engine::Color::White());
        button.OnClick().AddPersistent([&] { ++clicks; });
        // The label lies inside the button and covers (10, 10) to (110, 60), so it and not the
        // button's own image is what the pointer hits at (20, 20).
        sgtest::AddLabel(button.GetObject(), "Text", { 10, 10, 100, 50 }, "Go", 20);
    });
    world.Load("UI");
    world.Input().Queue(sgtest::Mouse(Kind::MouseDown, 20, 20));
    world.Input().Queue(1, sgtest::Mouse(Kind::MouseUp, 20, 20));
    world.Play(2);
    // Proves that the label really was the object hit. Without this the click count would also
    // pass if the ray simply went through to the button.
    EXPECT_EQ(world.GetRuntime().FindFirstObjectOfType<engine::EventSystem>()->Raycast({ 20, 20 })->Name(),
              "Text");
    EXPECT_EQ(clicks, 1);
}

// A widget's list as its subscribers see it: whatever they hold, they cannot fire it for
// everyone or drop the others' handlers.
template <class List>
concept Fires = requires
{
    &List::Invoke;
};
// Satisfied when the member can be named from here; nothing is called. A type that lacks the
// member, or keeps it private, makes the requirement false instead of breaking the build.
template <class List>
concept Clears = requires
{
    &List::RemoveAll;
};
// The reference has to be stripped first. A member of a reference type cannot be named, so both
// concepts would be false for any list returned by reference and the check would pass without
// testing anything.
template <class List>
constexpr bool kSubscribeOnly =
    !Fires<std::remove_reference_t<List>> && !Clears<std::remove_reference_t<List>>;

TEST(WidgetListsTest, SubscribersAddAndRemoveButNeverFireOrClear)
{
    // These are settled at compile time, so a widget that starts to hand out its full list stops
    // the build instead of failing a run.
    static_assert(kSubscribeOnly<decltype(std::declval<engine::Button&>().OnClick())>);
    static_assert(kSubscribeOnly<decltype(std::declval<engine::Toggle&>().OnValueChanged())>);
    static_assert(kSubscribeOnly<decltype(std::declval<engine::Slider&>().OnValueChanged())>);
    static_assert(kSubscribeOnly<decltype(std::declval<engine::InputField&>().OnValueChanged())>);
    static_assert(kSubscribeOnly<decltype(std::declval<engine::InputField&>().OnEndEdit())>);
    // The owner's own list still fires and clears: the sink is the narrowing, not a copy.
    static_assert(Fires<engine::Event<>> && Clears<engine::Event<>>);

    engine::testing::TestWorld world;
    world.GetRuntime().GetScreen().SetSize(400, 300);
    engine::Button* button = nullptr;
    world.Scenes().Register("UI", [&](engine::Scene& scene) {
        button = &sgtest::AddButton(sgtest::MakeCanvas(scene), "Button", { 0, 0, 200, 100 },
                                    engine::Color::White());
    });
    world.Load("UI");
    world.Play(1);
    std::vector<std::string> heard;
    button->OnClick().AddPersistent([&] { heard.push_back("layout"); });
    // The returned subscription is the handle for taking this one handler off again; the
    // persistent handler above is added without keeping one.
    engine::Subscription code = button->OnClick().Add([&] { heard.push_back("code"); });
    EXPECT_EQ(button->OnClick().Count(), 2u);
    // Fires the button directly, with no pointer involved. The first press is heard by both
    // handlers in the order they were added; after Remove the second reaches only "layout", which
    // gives the three entries expected below.
    button->Press();
    code.Remove();
    button->Press();
    EXPECT_THAT(heard, ElementsAre("layout", "code", "layout"));
    EXPECT_EQ(button->OnClick().Count(), 1u);
}

// --- Input field -------------------------------------------------------------------------------

class InputFieldTest : public ::testing::Test
{
protected:
    // Builds a form with one field covering (10, 10) to (210, 50), so a click at (50, 30) lands on
    // it. The label and the placeholder share one rectangle, set in by 5, and the two handlers
    // record each change and each finished edit for the tests to compare.
    void SetUp() override
    {
        world.GetRuntime().GetScreen().SetSize(400, 300);
        world.Scenes().Register("Form", [this](engine::Scene& scene) {
            engine::Object& canvas = sgtest::MakeCanvas(scene);
            engine::Object& object = sgtest::AddPlaced(canvas, "Field", { 10, 10, 200, 40 });
            object.AddComponent<engine::Image>();
            field = &object.AddComponent<engine::InputField>();
            label = &sgtest::AddLabel(object, "Text", { 5, 5, 190, 30 }, "", 20);
            placeholder = &sgtest::AddLabel(object, "Placeholder", { 5, 5, 190, 30 }, "E-mail", 20);
            field->SetTextComponent(label);
            field->SetPlaceholder(placeholder);
            field->OnValueChanged().AddPersistent(
                [this](const std::string& text) { changes.push_back(text); });
            field->OnEndEdit().AddPersistent([this](const std::string& text) { ends.push_back(text); });
            // Something other than the field to press, covering (300, 200) to (350, 250).
            sgtest::AddImage(canvas, "Elsewhere", { 300, 200, 50, 50 }, engine::Color::White());
        });
        world.Load("Form");
    }

    // Takes two frames, the press in the first and the release in the second, so focus has settled
    // by the time it returns.
    void Click(float x, float y)
    {
        world.Input().Queue(sgtest::Mouse(Kind::MouseDown, x, y));
        world.Input().Queue(1, sgtest::Mouse(Kind::MouseUp, x, y));
        world.Play(2);
    }
    // The whole string travels as one text event, so a test can tell a single change from one
    // change per character.
    void Type(const std::string& text)
    {
        world.Input().Queue(InputEvent { .kind = Kind::Text, .text = text });
        world.Play(1);
    }
    void Press(engine::Key key)
    {
        world.Input().TapKey(key);
        world.Play(2);
    }

    engine::testing::TestWorld world;
    // Set by the scene builder during SetUp and not owned here; they point at components of the
    // loaded scene.
    engine::InputField* field { nullptr };
    engine::Label* label { nullptr };
    engine::Label* placeholder { nullptr };
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

TEST_F(InputFieldTest, TypingGoesToTheFocusedFieldOnly)
{
    // Nothing has been clicked yet, so the text has no field to go to and the placeholder stays
    // up.
    Type("ignored");
    EXPECT_EQ(field->Text(), "");
    EXPECT_TRUE(placeholder->IsEnabled());
    Click(50, 30);
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(world.GetRuntime().FindFirstObjectOfType<engine::EventSystem>()->HasTextFocus());
    Type("Élève");
    EXPECT_EQ(field->Text(), "Élève");
    EXPECT_EQ(label->Text(), "Élève");
    EXPECT_FALSE(placeholder->IsEnabled());
    // The label's caret is a byte offset into its UTF-8 text: "Élève" has 5 characters but takes 7
    // bytes, as É and è take two each. The field's own CaretPosition counts characters instead.
    EXPECT_EQ(label->Caret(), static_cast<int>(std::string("Élève").size()));
    EXPECT_THAT(changes, ElementsAre("Élève"));
}

TEST_F(InputFieldTest, EditingKeysWorkOnCharactersNotBytes)
{
    Click(50, 30);
    Type("niño");
    Press(engine::Key::Backspace);
    EXPECT_EQ(field->Text(), "niñ");
    Press(engine::Key::Backspace);
    EXPECT_EQ(field->Text(), "ni");
    // From here the caret matters. Typing "¿" at the start leaves it at 1, Right moves it to 2,
    // between "n" and "i", and Delete then removes the "i" after it.
    Press(engine::Key::Home);
    Type("¿");
    EXPECT_EQ(field->Text(), "¿ni");
    Press(engine::Key::Right);
    Press(engine::Key::Delete);
    EXPECT_EQ(field->Text(), "¿n");
    // The caret is at 2, so the third Left has nowhere to go and must stop at 0. Backspace there
    // has nothing before it to remove and leaves the text as it is.
    Press(engine::Key::Left);
    Press(engine::Key::Left);
    Press(engine::Key::Left);
    Press(engine::Key::Backspace);
    EXPECT_EQ(field->Text(), "¿n");
    Press(engine::Key::End);
    Type("o");
    EXPECT_EQ(field->Text(), "¿no");
    // Three characters, although "¿no" is four bytes long.
    EXPECT_EQ(field->CaretPosition(), 3);
}

TEST_F(InputFieldTest, ReturnOrAPressElsewhereEndsTheEdit)
{
    Click(50, 30);
    Type("ana");
    Press(engine::Key::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_THAT(ends, ElementsAre("ana"));
    // Typed after Return has taken the focus away, so it must not reach the field.
    Type("x");
    EXPECT_EQ(field->Text(), "ana");

    Click(50, 30);
    // Clicking back into the field keeps its text, and the new letter lands after it, giving
    // "anas".
    Type("s");
    Click(320, 220);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_THAT(ends, ElementsAre("ana", "anas"));
    // A label whose field is not being edited has no caret, which is reported as -1.
    EXPECT_EQ(label->Caret(), -1);
}

TEST_F(InputFieldTest, PasswordLimitAndDigits)
{
    field->SetContentType(engine::ContentType::Password);
    field->SetCharacterLimit(4);
    Click(50, 30);
    // Five characters against a limit of four, so the "x" is dropped. The limit counts characters,
    // not bytes: what is kept is five bytes long. The "<b>" is ordinary text here and is masked
    // with one bullet for each character.
    Type("ñ<b>x");
    EXPECT_EQ(field->Text(), "ñ<b>");
    EXPECT_EQ(label->Text(), "••••");
    EXPECT_EQ(field->DisplayText(), "••••");

    field->SetText("");
    field->SetContentType(engine::ContentType::IntegerNumber);
    // The field still has the focus from the click above. A minus is accepted only at the start,
    // so "a" and the second minus are refused and "-12" remains.
    Type("-1a-2");
    EXPECT_EQ(field->Text(), "-12");
}

// A long paste lands whole at the caret, in one change, character by character as typed: the
// refused ones left out and the limit kept (its speed is in bench/InputFieldBench).
TEST_F(InputFieldTest, ALongPasteLandsWholeAtTheCaretWithinTheLimit)
{
    Click(50, 30);
    Type("ab");
    // Puts the caret between "a" and "b", so the paste has text on both sides and cannot pass by
    // merely being appended.
    Press(engine::Key::Left);
    std::string pasted;
    std::string kept;
    for (int i = 0; i < 5000; ++i)
    {
        // The hex escape ends before the "x", which is not a hex digit, so each round adds three
        // characters, of which the field keeps two.
        pasted += "ñ\x01x";
        kept += "ñx";
    }
    Type(pasted);
    EXPECT_EQ(field->Text(), "a" + kept + "b") << "the control character is left out";
    // One character stood before the caret, and 5000 rounds added two each.
    EXPECT_EQ(field->CaretPosition(), 1 + 10000);
    EXPECT_EQ(changes.size(), 2u) << "\"ab\", then the paste as one change";

    field->SetText("");
    field->SetContentType(engine::ContentType::IntegerNumber);
    field->SetCharacterLimit(4);
    // Refused characters do not use up the limit: "-", "1" and "2" are taken, then a single "3"
    // fills the fourth place and the rest is dropped.
    Type("-1a-2" + std::string(10000, '3'));
    EXPECT_EQ(field->Text(), "-123");
    EXPECT_EQ(field->CaretPosition(), 4);
}

// The click that focuses the field in the other tests must leave this one alone, and the text
// typed afterwards is lost.
TEST_F(InputFieldTest, NotInteractableFieldCannotBeFocused)
{
    field->SetInteractable(false);
    Click(50, 30);
    Type("x");
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(field->Text(), "");
}

// --- Slider and toggle ---------------------------------------------------------------------------

TEST(SliderTest, PressAndDragSetTheValueFromThePointer)
{
    engine::testing::TestWorld world;
    world.GetRuntime().GetScreen().SetSize(400, 300);
    engine::Slider* slider = nullptr;
    engine::RectTransform* fill = nullptr;
    std::vector<float> values;
    world.Scenes().Register("UI", [&](engine::Scene& scene) {
        engine::Object& canvas = sgtest::MakeCanvas(scene);
        // Spans x from 100 to 300. With the range 0 to 10 set below, a pointer at 150 is a quarter
        // of the way along and gives 2.5, and one at 250 gives 7.5.
        engine::Object& object = sgtest::AddPlaced(canvas, "Slider", { 100, 100, 200, 20 });
        object.AddComponent<engine::Image>();
        slider = &object.AddComponent<engine::Slider>();
        engine::Object& fillObject = object.CreateChild("Fill");
        fill = &fillObject.AddComponent<engine::RectTransform>();
        fill->Stretch();
        // Keeps the fill out of the hit test, so the pointer meets the slider's own image whatever
        // the fill currently covers.
        fillObject.AddComponent<engine::Image>().SetRaycastTarget(false);
        slider->SetFillRect(fill);
        slider->SetRange(0, 10);
        // Subscribed after the range is set, so the list holds only what the pointer causes.
        slider->OnValueChanged().AddPersistent([&](float value) { values.push_back(value); });
    });
    world.Load("UI");
    world.Input().Queue(sgtest::Mouse(Kind::MouseDown, 150, 110));
    world.Input().Queue(1, sgtest::Mouse(Kind::MouseMove, 250, 110));
    // Far past the right end, yet the drag goes on and the value stops at the maximum of 10. The
    // release at the same point changes nothing and adds no fourth entry.
    world.Input().Queue(2, sgtest::Mouse(Kind::MouseMove, 500, 110));
    world.Input().Queue(3, sgtest::Mouse(Kind::MouseUp, 500, 110));
    world.Play(4);
    EXPECT_THAT(values, ElementsAre(2.5f, 7.5f, 10.0f));
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 1.0f);

    slider->SetWholeNumbers(true);
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->Value(), 3.0f);
    // The value 3.4 was rounded to 3, which is three tenths of the 200 wide slider.
    EXPECT_FLOAT_EQ(fill->ScreenRect().width, 60.0f);
    slider->SetValue(-5);
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
}

TEST(ToggleTest, ClickFlipsItAndShowsTheCheckmarkWhileOn)
{
    engine::testing::TestWorld world;
    world.GetRuntime().GetScreen().SetSize(400, 300);
    engine::Toggle* toggle = nullptr;
    engine::Image* check = nullptr;
    std::vector<bool> values;
    world.Scenes().Register("UI", [&](engine::Scene& scene) {
        engine::Object& canvas = sgtest::MakeCanvas(scene);
        engine::Object& object = sgtest::AddPlaced(canvas, "Toggle", { 10, 10, 40, 40 });
        object.AddComponent<engine::Image>();
        toggle = &object.AddComponent<engine::Toggle>();
        check = &sgtest::AddImage(object, "Check", { 5, 5, 30, 30 }, engine::Color::Black());
        toggle->SetGraphic(check);
        toggle->OnValueChanged().AddPersistent([&](bool on) { values.push_back(on); });
    });
    world.Load("UI");
    for (int i = 0; i < 2; ++i)
    {
        world.Input().Queue(sgtest::Mouse(Kind::MouseDown, 20, 20));
        world.Input().Queue(1, sgtest::Mouse(Kind::MouseUp, 20, 20));
        world.Play(2);
        // The toggle starts switched on, so the first click hides the checkmark and the second
        // brings it back.
        EXPECT_EQ(check->IsEnabled(), i == 1);
    }
    EXPECT_THAT(values, ElementsAre(false, true));
    // The checkmark must follow even though subscribers are not told, which is why the list still
    // holds two entries.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->IsEnabled());
    EXPECT_EQ(values.size(), 2u);
}

} // namespace
