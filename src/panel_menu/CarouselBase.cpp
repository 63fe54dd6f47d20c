/*
 * Lays cards out side by side and moves them all through one offset, screenPosition. StartStrip
 * has to run first, as it collects the cards, measures their width and builds the dots. GoToIndex
 * jumps, while SlideTo only sets a target that Slide approaches frame by frame. PlaceAll turns the
 * offset into card positions, scales and dot marks, so it has to follow each change of the offset.
 */
#include "panel_menu/CarouselBase.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/Screen.h"
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

float CarouselBase::ScaleAt(float distancePixels)
{
    // Full size at 0 pixels, 1 / 1.1 = 0.91 at 100, and the floor of 0.8 from 250 onwards.
    return std::max(1.0f / (std::abs(distancePixels) / 1000.0f + 1.0f), 0.8f);
}

void CarouselBase::StartStrip(float (*containerWidth)(float height, float cards))
{
    _ownRect = GetObject().GetComponent<engine::RectTransform>()->SelfRef<engine::RectTransform>();
    images.clear();
    for (const auto& child : GetObject().Children())
    {
        if (auto* rect = child->GetComponent<engine::RectTransform>())
        {
            images.push_back(rect->SelfRef<engine::RectTransform>());
        }
    }
    engine::RectTransform* container = paginationContainer.Get();
    if (container != nullptr)
    {
        const engine::Vector2 size = container->SizeDelta();
        container->SetSizeDelta({ containerWidth(size.y, static_cast<float>(images.size())), size.y });
    }
    if (engine::RectTransform* window = view_window.Get())
    {
        engine::Screen& screen = GetRuntime().GetScreen();
        const engine::Vector2 screenSize { static_cast<float>(screen.Width()),
                                           static_cast<float>(screen.Height()) };
        // Each card is taken to be as wide as the view window.
        image_width = engine::ResolveUiSpace(window->GetObject(), screenSize).rect.width;
    }
    paginationCorrespondancies.clear();
    for (size_t i = 0; i < images.size(); ++i)
    {
        engine::RectTransform* card = images[i].Get();
        card->SetAnchoredPosition(
            { (image_gap + image_width) * static_cast<float>(i), card->AnchoredPosition().y });
        if (container != nullptr && paginationTemplate)
        {
            engine::Object& dot = paginationTemplate(container->GetObject());
            if (dot.ChildCount() > 0)
            {
                paginationCorrespondancies[&card->GetObject()] = dot.Child(0).SelfRef();
                dot.Child(0).SetActive(i == 0);
            }
        }
    }
    PlaceAll();
}

void CarouselBase::Slide(float deltaSeconds)
{
    lerpTimer += deltaSeconds;
    if (lerpTimer < kSnapSeconds)
    {
        // t is a share of the distance still left, not of the whole way: 0.1 s in, a frame covers
        // 30 % of the remainder. It climbs towards 1 as the time runs out.
        const float t = std::clamp(3 * lerpTimer, 0.0f, 1.0f);
        screenPosition = lastScreenPosition + (-lerpPosition - lastScreenPosition) * t;
        lastScreenPosition = screenPosition;
    }
}

void CarouselBase::GoToIndex(int value)
{
    current_index = value;
    lerpTimer = 0;
    lerpPosition = (image_width + image_gap) * static_cast<float>(value);
    // With start and target equal, the Slide that follows has no distance to cover.
    screenPosition = lastScreenPosition = -lerpPosition;
    PlaceAll();
}

void CarouselBase::SlideTo(int index)
{
    lerpTimer = 0;
    // Stored positive and negated in Slide: with cards 1000 wide and a gap of 30, card 2 gives
    // 2060 and the strip heads for -2060.
    lerpPosition = (image_width + image_gap) * static_cast<float>(index);
}

void CarouselBase::PlaceAll()
{
    for (size_t i = 0; i < images.size(); ++i)
    {
        Place(i);
    }
}

void CarouselBase::Place(size_t index)
{
    engine::RectTransform* card = images[index].Get();
    if (card == nullptr)
    {
        return;
    }
    card->SetAnchoredPosition({ screenPosition + (image_gap + image_width) * static_cast<float>(index),
                                card->AnchoredPosition().y });
    // Read after the move, so the scale fits the card's new place.
    const engine::Rect rect = card->ScreenRect();
    const float half = static_cast<float>(GetRuntime().GetScreen().Width()) / 2;
    // Scaling about the centre pivot leaves the centre where it is.
    const float scale = ScaleAt(rect.x + rect.width / 2 - half);
    card->GetObject().SetLocalScale({ scale, scale, 1 });
    auto mark = paginationCorrespondancies.find(&card->GetObject());
    if (mark != paginationCorrespondancies.end())
    {
        if (engine::Object* object = mark->second.Get())
        {
            // The scale passes 0.95 only within about 52 pixels of the centre, so halfway through
            // a slide no dot may be marked.
            object->SetActive(scale > kMarkScale);
        }
    }
}
