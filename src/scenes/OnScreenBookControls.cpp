#include "scenes/OnScreenBookControls.h"

#include "ar/OnScreenBook.h"
#include "platform/media/ResourceStore.h"
#include "platform/render/PictureCopy.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/tracking/VirtualCameraControl.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/UiBuilder.h"

#include <string>

namespace {

using engine::Object;
using engine::Vector2;

// The page lies flat enough for the recogniser at any tilt a drag gives.
constexpr float kSteepestDegrees = 55;

// Large for small fingers: the page buttons sit in the bands beside the camera picture, which
// full screen letterboxes at 4:3, clear of the back and mode buttons above and the characters
// below.
constexpr Vector2 kPageButtonSize { 130, 150 };
constexpr float kPageButtonInset = 80;
constexpr Vector2 kSmallButtonSize { 110, 110 };
constexpr float kSmallButtonHeight = 160;
// The strip's pages keep the book's 3:4.
constexpr Vector2 kThumbSize { 60, 80 };
constexpr float kThumbGap = 10;
constexpr float kFrameWidth = 5;
// Texels per canvas unit of the strip's pictures: sharp on a window twice the reference size.
constexpr float kThumbDetail = 2;
constexpr float kStripHeight = 58;

constexpr engine::Color kPageButton { 0.98f, 0.55f, 0.1f, 1 };
constexpr engine::Color kAway { 0.8f, 0.16f, 0.22f, 1 };
constexpr engine::Color kTwoPagesOff { 0.16f, 0.45f, 0.71f, 1 };

// A layer over the whole canvas with nothing drawn of its own (an invisible picture the size of
// the screen would still cost a software frame its every pixel).
Object& Layer(Object& parent, const std::string& name)
{
    Object& layer = parent.CreateChild(name);
    layer.AddComponent<engine::RectTransform>().Stretch();
    return layer;
}

std::string PagePath(const LessonDescription& lesson, const std::string& target)
{
    return lesson.theme + "/" + lesson.chapter + "/" + lesson.exercise + "/" + target;
}

engine::Button& IconButton(Object& parent, const std::string& name, const std::string& icon, Vector2 anchor,
                           Vector2 position, Vector2 size, engine::Color color, int iconSize)
{
    engine::Button& button = UiBuilder::MakeButton(parent, name, icon, anchor, position, size, color);
    UiBuilder::ButtonLabel(button).SetFontSize(iconSize);
    return button;
}

void AddStrip(Object& book, OnScreenBook& control, const LessonDescription& lesson)
{
    auto* store = engine::Runtime::Current().GetFacility<engine::ResourceStore>();
    const float count = float(lesson.pages.size());
    const float step = kThumbSize.x + 2 * kFrameWidth + kThumbGap;
    engine::Ref<OnScreenBook> ref = control.SelfRef<OnScreenBook>();
    for (size_t k = 0; k < lesson.pages.size(); ++k)
    {
        const std::string page = PagePath(lesson, lesson.pages[k].target);
        const float x = (float(k) - (count - 1) / 2) * step;
        // The frame is the button: its whole rectangle takes the tap.
        engine::Button& frame = UiBuilder::MakeButton(
            book, "BookPage" + lesson.pages[k].target, "", { 0.5f, 0 }, { x, kStripHeight },
            kThumbSize + Vector2 { 2 * kFrameWidth, 2 * kFrameWidth }, engine::Color::White());
        engine::Image& picture = UiBuilder::MakePanel(frame.GetObject(), "Picture", { 0.5f, 0.5f }, {},
                                                      kThumbSize, engine::Color::White());
        picture.SetRaycastTarget(false);
        std::shared_ptr<engine::Texture> texture =
            store != nullptr ? store->LoadTexture("Book/" + page) : nullptr;
        if (texture != nullptr)
        {
            // Shrunk once, so that the frame copies a small picture, and a clear one.
            picture.SetSprite(engine::Sprite::Whole(std::make_shared<engine::Texture>(engine::ShrinkPicture(
                *texture, int(kThumbSize.x * kThumbDetail), int(kThumbSize.y * kThumbDetail)))));
        }
        else
        {
            engine::Log::Warning("The book on screen has no picture of page " + page);
        }
        control.pages.push_back(page);
        control._frames.push_back(frame.GetObject().GetComponent<engine::Image>()->SelfRef<engine::Image>());
        UiBuilder::OnClick(frame, ref, [page](OnScreenBook& b) { b.LayPage(page); });
    }
}

// A hand beside the next-page button with an arrow to it, and the drag's arrows over the
// picture: how it goes, without words.
Object& AddHint(Object& book)
{
    auto* store = engine::Runtime::Current().GetFacility<engine::ResourceStore>();
    Object& root = Layer(book, "BookHint");
    engine::Image& bubble =
        UiBuilder::MakePanel(root, "Next", { 1, 0.5f }, { -310, 0 }, { 300, 170 }, UiBuilder::Colors::kPanel);
    bubble.SetRaycastTarget(false);
    engine::Image& hand = UiBuilder::MakePanel(bubble.GetObject(), "Hand", { 0, 0.5f }, { 80, 0 },
                                               { 130, 130 }, engine::Color::White());
    hand.SetRaycastTarget(false);
    if (auto texture =
            store != nullptr ? store->LoadTexture(LessonDescription::SubjectPicture("hand")) : nullptr)
    {
        hand.SetSprite(engine::Sprite::Whole(std::move(texture)));
    }
    engine::Label& arrow = UiBuilder::MakeLabel(bubble.GetObject(), "Arrow", "\u279C", { 1, 0.5f },
                                                { -75, 0 }, { 140, 140 }, 110);
    arrow.SetColor(kPageButton);
    arrow.SetRaycastTarget(false);
    engine::Image& drag = UiBuilder::MakePanel(root, "Drag", { 0.5f, 0.5f }, { 0, 40 }, { 220, 220 },
                                               engine::Color { 1, 1, 1, 0.7f });
    drag.SetRaycastTarget(false);
    engine::Label& arrows = UiBuilder::MakeLabel(drag.GetObject(), "Arrows", "\u2195\u2194", { 0.5f, 0.5f },
                                                 {}, { 220, 200 }, 120);
    arrows.SetColor(UiBuilder::Colors::kAccent);
    arrows.SetRaycastTarget(false);
    return root;
}

} // namespace

namespace OnScreenBookControls {

void AddTo(Object& lessonRoot, Object& canvas, Object& cameraObject, const LessonDescription& lesson)
{
    auto& steering = cameraObject.AddComponent<engine::VirtualCameraControl>();
    steering.SetLimits(kSteepestDegrees, kSteepestDegrees);
    steering.SetEnabled(false);
    auto& control = lessonRoot.AddComponent<OnScreenBook>();
    control._control = steering.SelfRef<engine::VirtualCameraControl>();
    engine::Ref<OnScreenBook> ref = control.SelfRef<OnScreenBook>();

    // Takes no touches itself: a drag on the picture between the controls steers the page.
    Object& root = Layer(canvas, "OnScreenBook");
    control._book = root.SelfRef();

    engine::Button& previous = IconButton(root, "PrevPage", "\u25C0", { 0, 0.5f }, { kPageButtonInset, 0 },
                                          kPageButtonSize, kPageButton, 72);
    UiBuilder::OnClick(previous, ref, &OnScreenBook::PrevPage);
    engine::Button& next = IconButton(root, "NextPage", "\u25B6", { 1, 0.5f }, { -kPageButtonInset, 0 },
                                      kPageButtonSize, kPageButton, 72);
    UiBuilder::OnClick(next, ref, &OnScreenBook::NextPage);
    engine::Button& two =
        IconButton(root, "TwoPages", "", { 0, 0.5f }, { kPageButtonInset, kSmallButtonHeight },
                   kSmallButtonSize, kTwoPagesOff, 44);
    // Two small pages side by side.
    for (float x : { -22.0f, 22.0f })
    {
        UiBuilder::MakePanel(two.GetObject(), "Page", { 0.5f, 0.5f }, { x, 0 }, { 38, 52 },
                             engine::Color::White())
            .SetRaycastTarget(false);
    }
    control._twoPagesButton = two.GetObject().GetComponent<engine::Image>()->SelfRef<engine::Image>();
    UiBuilder::OnClick(two, ref, &OnScreenBook::SwitchTwoPages);
    engine::Button& away = IconButton(root, "BookAway", "\u2715", { 1, 0.5f },
                                      { -kPageButtonInset, kSmallButtonHeight }, kSmallButtonSize, kAway, 60);
    UiBuilder::OnClick(away, ref, &OnScreenBook::TakeBookAway);

    AddStrip(root, control, lesson);
    Object& hint = AddHint(root);
    control._hint = hint.SelfRef();
    // Shown, and the steering enabled, by the component once it knows the virtual camera is watched.
    hint.SetActive(false);
    root.SetActive(false);
}

} // namespace OnScreenBookControls
