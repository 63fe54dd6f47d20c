#include "platform/ui/ScrollSnap.h"

#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Of a panel's width: a drag this long moves one panel on.
constexpr float kSwipeFraction = 0.2f;
// Canvas units per second above which a short flick still moves one panel on.
constexpr float kFlickSpeed = 900;
// The glide closes this fraction of the remaining distance per second (exponentially), so that it
// looks the same at any frame rate.
constexpr float kGlideRate = 14;
// Closer than this (canvas units) the content snaps onto the panel.
constexpr float kRestDistance = 0.5f;

} // namespace

void ScrollSnap::SetContent(Ref<RectTransform> content, float panelWidth, int panelCount)
{
    m_content = std::move(content);
    m_panelWidth = panelWidth;
    m_panelCount = std::max(panelCount, 0);
    JumpToScreen(m_target);
}

void ScrollSnap::GoToScreen(int panel)
{
    SetTarget(panel);
}

void ScrollSnap::JumpToScreen(int panel)
{
    SetTarget(panel);
    SetContentX(-static_cast<float>(m_target) * m_panelWidth);
}

bool ScrollSnap::IsMoving() const
{
    return m_dragging || std::abs(ContentX() + static_cast<float>(m_target) * m_panelWidth) > 0;
}

void ScrollSnap::OnBeginDrag(const PointerEvent& /*event*/)
{
    m_dragging = true;
    m_dragStartX = ContentX();
    m_dragStartSeconds = GetRuntime().GetTime().UnscaledTimeSeconds();
}

void ScrollSnap::OnDrag(const PointerEvent& event)
{
    if (!m_dragging)
    {
        return;
    }
    // Past the first and the last panel the content follows at a third of the finger's pace.
    float x = ContentX() + event.delta.x * UnitsPerPixel();
    const float last = -static_cast<float>(std::max(m_panelCount - 1, 0)) * m_panelWidth;
    if (x > 0 || x < last)
    {
        x = ContentX() + event.delta.x * UnitsPerPixel() / 3;
    }
    SetContentX(x);
}

void ScrollSnap::OnEndDrag(const PointerEvent& /*event*/)
{
    if (!m_dragging)
    {
        return;
    }
    m_dragging = false;
    const float moved = ContentX() - m_dragStartX;
    const double seconds = GetRuntime().GetTime().UnscaledTimeSeconds() - m_dragStartSeconds;
    const bool flick = seconds > 0 && std::abs(moved) / static_cast<float>(seconds) > kFlickSpeed;
    if (std::abs(moved) >= m_panelWidth * kSwipeFraction || (flick && std::abs(moved) > 8))
    {
        // Towards the finger: a drag to the left shows the panel on the right.
        SetTarget(m_target + (moved < 0 ? 1 : -1));
    }
}

void ScrollSnap::Update()
{
    if (m_dragging || m_content.Get() == nullptr)
    {
        return;
    }
    const float goal = -static_cast<float>(m_target) * m_panelWidth;
    const float x = ContentX();
    if (x == goal)
    {
        return;
    }
    const float keep = std::exp(-kGlideRate * GetRuntime().GetTime().UnscaledDeltaTime());
    float next = goal + (x - goal) * keep;
    if (std::abs(next - goal) < kRestDistance)
    {
        next = goal;
    }
    SetContentX(next);
}

float ScrollSnap::ContentX() const
{
    const RectTransform* content = m_content.Get();
    return content != nullptr ? content->AnchoredPosition().x : 0;
}

void ScrollSnap::SetContentX(float x)
{
    RectTransform* content = m_content.Get();
    if (content == nullptr)
    {
        return;
    }
    content->SetAnchoredPosition({ x, content->AnchoredPosition().y });
    // Only the panels that overlap the view are drawn (and take pointers): nothing clips the ones
    // beside it on a screen wider than a panel.
    const auto& panels = content->GetObject().Children();
    for (size_t i = 0; i < panels.size(); ++i)
    {
        const float offset = x + static_cast<float>(i) * m_panelWidth;
        const bool overlaps = std::abs(offset) < m_panelWidth - kRestDistance;
        if (panels[i]->IsActiveSelf() != overlaps)
        {
            panels[i]->SetActive(overlaps);
        }
    }
}

float ScrollSnap::UnitsPerPixel() const
{
    const RectTransform* view = GetComponent<RectTransform>();
    const float pixels = view != nullptr ? view->ScreenRect().width : 0;
    return pixels > 0 && m_panelWidth > 0 ? m_panelWidth / pixels : 1;
}

void ScrollSnap::SetTarget(int panel)
{
    m_target = std::clamp(panel, 0, std::max(m_panelCount - 1, 0));
}

} // namespace engine
