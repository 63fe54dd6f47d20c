/*
 * Checks two small layout and menu helpers in scenes built by hand. In the first test a fitted
 * chip sits inside a fitted row, and its measured width has to travel from its children through
 * its LayoutElement to the row. In the second a mouse drag over a lesson list has to end in one
 * log line naming the current page. Both fill local pointers while the scene is being built, so
 * these may be used only after Load.
 */
#include "panel_menu/ImbricatedContentSizeFitterChild.h"
#include "panel_menu/PirateLessonMenuManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "scenes/UiBuilder.h"

#include <gtest/gtest.h>

namespace {

using engine::ContentSizeFitter;
using engine::InputEvent;
using engine::LayoutElement;
using engine::Object;
using engine::RectTransform;

float Width(Object& object)
{
    return object.GetComponent<RectTransform>()->SizeDelta().x;
}

// A row that fits its children, one of which is a chip that fits its own two children and
// publishes its width to the row.
TEST(LayoutHelpersTest, ANestedFittedElementPublishesItsNewWidthToTheRowAroundIt)
{
    engine::testing::TestWorld world;
    Object* row = nullptr;
    Object* chip = nullptr;
    Object* icon = nullptr;
    world.Scenes().Register("Row", [&](engine::Scene& scene) {
        Object& canvas = UiBuilder::MakeCanvas(scene, "Canvas");
        row = &canvas.CreateChild("Row");
        row->AddComponent<RectTransform>().Place({ 0.5f, 0.5f }, {}, { 10, 80 });
        row->AddComponent<ContentSizeFitter>().horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
        Object& label = row->CreateChild("Label");
        label.AddComponent<RectTransform>().Place({ 0, 0.5f }, {}, { 200, 80 });
        chip = &row->CreateChild("Chip");
        chip->AddComponent<RectTransform>().Place({ 0, 0.5f }, {}, { 10, 80 });
        chip->AddComponent<ContentSizeFitter>();
        // A stale wish: what the chip asked for before its content changed.
        chip->AddComponent<LayoutElement>().preferredWidth = 999;
        chip->AddComponent<ImbricatedContentSizeFitterChild>();
        icon = &chip->CreateChild("Icon");
        icon->AddComponent<RectTransform>().Place({ 0, 0.5f }, {}, { 60, 60 });
        Object& text = chip->CreateChild("Text");
        text.AddComponent<RectTransform>().Place({ 0, 0.5f }, {}, { 140, 60 });
    });
    world.Load("Row");
    // The chip measured its content, not its stale wish, and published it.
    EXPECT_FLOAT_EQ(Width(*chip), 200);
    // 60 for the icon + 140 for the text = 200; the 999 has been left out of the measurement and
    // replaced. The element must also end up enabled, or the row could pass over its width.
    auto* wish = chip->GetComponent<LayoutElement>();
    EXPECT_FLOAT_EQ(wish->preferredWidth, 200);
    EXPECT_TRUE(wish->IsEnabled());
    // The row's next fit counts the published width.
    row->GetComponent<ContentSizeFitter>()->SetLayoutHorizontal();
    // 200 for the label + 200 published by the chip. The fit is called by hand so that the sum
    // does not depend on when the layout next runs.
    EXPECT_FLOAT_EQ(Width(*row), 400);

    // The chip's content grows: one frame later the chip and its wish follow.
    icon->GetComponent<RectTransform>()->SetSizeDelta({ 160, 60 });
    // The icon has gone from 60 to 160, so 160 + 140 = 300 is expected for both the chip and its
    // wish.
    world.Play(1);
    EXPECT_FLOAT_EQ(Width(*chip), 300);
    EXPECT_FLOAT_EQ(wish->preferredWidth, 300);
    row->GetComponent<ContentSizeFitter>()->SetLayoutHorizontal();
    EXPECT_FLOAT_EQ(Width(*row), 500);

    // A hidden child takes no room.
    icon->SetActive(false);
    // Only the text's 140 is left to count.
    world.Play(1);
    EXPECT_FLOAT_EQ(Width(*chip), 140);
}

TEST(LayoutHelpersTest, TheEndOfADragOnTheLessonListLogsTheCurrentPage)
{
    engine::testing::TestWorld world;
    world.GetRuntime().GetScreen().SetSize(1280, 720);
    std::vector<engine::Toggle*> toggles;
    world.Scenes().Register("List", [&](engine::Scene& scene) {
        Object& canvas = UiBuilder::MakeCanvas(scene, "Canvas");
        engine::Image& list = UiBuilder::MakePanel(canvas, "LessonList", { 0.5f, 0.5f }, {}, { 1000, 500 },
                                                   engine::Color::White());
        Object& pagination = canvas.CreateChild("Pagination");
        pagination.AddComponent<RectTransform>().Place({ 0.5f, 0 }, { 0, 40 }, { 200, 20 });
        for (int i = 0; i < 4; ++i)
        {
            Object& dot = pagination.CreateChild("Page" + std::to_string(i));
            dot.AddComponent<RectTransform>().Place({ 0, 0.5f }, { 30.0f * static_cast<float>(i), 0 },
                                                    { 20, 20 });
            toggles.push_back(&dot.AddComponent<engine::Toggle>());
        }
        auto& manager = list.GetObject().AddComponent<PirateLessonMenuManager>();
        // The manager gets the parent of the dots and has to find the current page among the
        // toggles below it.
        manager.pagination = pagination.SelfRef();
    });
    world.Load("List");
    for (size_t i = 0; i < toggles.size(); ++i)
    {
        // Turns on Page2 alone, whatever state the toggles started in, and raises no change event
        // that could add to the log.
        toggles[i]->SetIsOnWithoutNotify(i == 2);
    }
    // Lines logged while loading would break the comparisons of the whole log below.
    world.Log().Clear();
    const auto mouse = [&](InputEvent::Kind kind, float x) {
        world.Input().Queue({ .kind = kind, .position = { x, 360 } });
        world.Play(1);
    };
    mouse(InputEvent::Kind::MouseDown, 640);
    for (float x : { 600.0f, 500.0f, 400.0f })
    {
        mouse(InputEvent::Kind::MouseMove, x);
    }
    EXPECT_TRUE(world.Log().Texts().empty()) << "nothing before the drag ends";
    mouse(InputEvent::Kind::MouseUp, 400);
    // The page is the zero-based index of the toggle that is on, and the whole log must be this
    // one line.
    EXPECT_EQ(world.Log().Texts(), std::vector<std::string> { "2" });
}

} // namespace
