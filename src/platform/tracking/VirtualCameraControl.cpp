/*
 * Turns pointer and key input, or direct calls, into changes of the runtime's VirtualCamera. The
 * camera holds the pages and the view; this class keeps only the page order, the limits, the drag
 * state and a move counter, and asks the camera afresh for what lies on the table. Page changes go
 * through Show, which passes the current view along, while Steer and MoveNearer read the view,
 * change it and set it back. Update reads the pointer first, then the keys unless a text field has
 * the focus.
 */
#include "platform/tracking/VirtualCameraControl.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/tracking/VirtualCamera.h"
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A drag of 100 pixels gives 30 degrees.
constexpr float kDegreesPerPixel = 0.3f;

// The first place of `page` in the list, or -1 when it is not there; callers rely on -1 sorting
// before every real index.
long IndexOf(const std::vector<std::string>& pages, const std::string& page)
{
    auto at = std::find(pages.begin(), pages.end(), page);
    return at == pages.end() ? -1 : long(at - pages.begin());
}

} // namespace

void VirtualCameraControl::SetPages(std::vector<std::string> pages, PageEnds ends)
{
    m_pages = std::move(pages);
    m_ends = ends;
}

// Leaves the present view alone; the new limits take hold at the next Steer.
void VirtualCameraControl::SetLimits(float tiltDegrees, float turnDegrees)
{
    m_maxTiltDegrees = tiltDegrees;
    m_maxTurnDegrees = turnDegrees;
}

const std::vector<std::string>& VirtualCameraControl::Order() const
{
    if (!m_pages.empty())
    {
        return m_pages;
    }
    // The book folder is scanned on first need and the list then kept, so pictures added later do
    // not appear. An empty result is not remembered as done: the next call scans again.
    if (m_bookPages.empty())
    {
        if (auto* camera = GetRuntime().GetFacility<VirtualCamera>())
        {
            m_bookPages = camera->BookPages();
        }
    }
    return m_bookPages;
}

std::vector<std::string> VirtualCameraControl::Shown() const
{
    auto* camera = GetRuntime().GetFacility<VirtualCamera>();
    return camera != nullptr ? camera->Pages() : std::vector<std::string> {};
}

void VirtualCameraControl::Show(const std::vector<std::string>& pages)
{
    auto* camera = GetRuntime().GetFacility<VirtualCamera>();
    if (camera == nullptr)
    {
        return;
    }
    // Counted before the outcome is known, so a page that cannot be read is a move too.
    ++m_moves;
    if (pages.empty())
    {
        camera->ShowNothing();
        return;
    }
    // The current view is handed back in because ShowPages would otherwise reset it to its
    // default.
    if (Status changed = camera->ShowPages(pages, camera->View()); !changed)
    {
        Log::Warning("Virtual camera: " + changed.Error());
    }
}

void VirtualCameraControl::Step(int offset)
{
    const std::vector<std::string>& order = Order();
    if (order.empty() || offset == 0)
    {
        return;
    }
    std::vector<std::string> shown = Shown();
    // Only the first page lying counts as the position, so a pair of pages 2 and 3 steps by 1 to 3
    // and 4.
    long index = shown.empty() ? -1 : IndexOf(order, shown.front());
    long count = long(order.size());
    long next = 0;
    if (index < 0)
    {
        // Going back from the bare table: a child's book opens at its start, an author's wraps.
        next = offset > 0 || m_ends == PageEnds::Stop ? 0 : count - 1;
    }
    else if (m_ends == PageEnds::Wrap)
    {
        // The remainder of a negative number is negative in C++, hence the added count: index 1,
        // offset -3 and 5 pages give -2, then 3.
        next = ((index + offset) % count + count) % count;
    }
    else
    {
        next = index + offset;
        // With Stop, a step past either end is dropped whole, not shortened to the last page, and
        // does not count as a move.
        if (next < 0 || next >= count)
        {
            return;
        }
    }
    std::vector<std::string> pages { order[size_t(next)] };
    // A pair moves on as a pair, while the order has a page to go beside it.
    if (shown.size() > 1 && (m_ends == PageEnds::Wrap || next + 1 < count))
    {
        pages.push_back(order[size_t((next + 1) % count)]);
    }
    Show(pages);
}

void VirtualCameraControl::Lay(const std::string& page)
{
    Show({ page });
}

void VirtualCameraControl::LayBeside(const std::string& page)
{
    std::vector<std::string> shown = Shown();
    // Laying the first page beside itself would show it twice, so it is laid alone.
    if (shown.empty() || shown.front() == page)
    {
        Show({ page });
        return;
    }
    const std::vector<std::string>& order = Order();
    std::vector<std::string> pages { shown.front(), page };
    // The page earlier in the order goes left. One missing from the order has index -1 and so
    // lands left of a listed one.
    if (IndexOf(order, page) < IndexOf(order, shown.front()))
    {
        std::swap(pages[0], pages[1]);
    }
    Show(pages);
}

void VirtualCameraControl::TakeAway()
{
    Show({});
}

void VirtualCameraControl::Steer(float tiltDegrees, float turnDegrees)
{
    auto* camera = GetRuntime().GetFacility<VirtualCamera>();
    if (camera == nullptr || (tiltDegrees == 0 && turnDegrees == 0))
    {
        return;
    }
    VirtualView view = camera->View();
    view.tiltDegrees = std::clamp(view.tiltDegrees + tiltDegrees, 0.0f, m_maxTiltDegrees);
    view.turnDegrees += turnDegrees;
    // With a limit of 180 or more the angle runs on past a full turn, and fmod only keeps it
    // small: 350 + 20 becomes 10, -350 - 20 becomes -10. A smaller limit stops the turn at either
    // side.
    view.turnDegrees = m_maxTurnDegrees >= 180
                           ? std::fmod(view.turnDegrees, 360.0f)
                           : std::clamp(view.turnDegrees, -m_maxTurnDegrees, m_maxTurnDegrees);
    camera->SetView(view);
    ++m_moves;
}

void VirtualCameraControl::MoveNearer(float notches)
{
    auto* camera = GetRuntime().GetFacility<VirtualCamera>();
    if (camera == nullptr || notches == 0)
    {
        return;
    }
    VirtualView view = camera->View();
    // Each notch multiplies the distance by 0.9, so steps feel even near and far: from 1, two
    // notches give 0.81 and one notch back gives about 1.11.
    view.distance = std::clamp(view.distance * std::pow(0.9f, notches), 0.4f, 4.0f);
    camera->SetView(view);
    ++m_moves;
}

void VirtualCameraControl::Update()
{
    if (GetRuntime().GetFacility<VirtualCamera>() == nullptr)
    {
        return;
    }
    ReadPointer();
    const EventSystem* events = EventSystem::Current(GetRuntime());
    if (events == nullptr || !events->HasTextFocus())
    {
        ReadKeys();
    }
}

void VirtualCameraControl::ReadPointer()
{
    const Input& input = GetRuntime().GetInput();
    Vector2 mouse = input.MousePosition();
    if (input.GetMouseButtonDown())
    {
        // A press on a button or the page strip is that control's, not a drag of the page.
        const EventSystem* events = EventSystem::Current(GetRuntime());
        // Decided once, at the press: a drag begun on the picture goes on when the pointer passes
        // over a UI element, and one begun on an element never moves the page.
        m_dragging = events == nullptr || events->Raycast(mouse) == nullptr;
        // Makes the first delta zero, so the page does not jump from where the previous drag
        // ended.
        m_lastMouse = mouse;
    }
    else if (!input.GetMouseButton())
    {
        m_dragging = false;
    }
    if (m_dragging)
    {
        Vector2 delta = mouse - m_lastMouse;
        m_lastMouse = mouse;
        Steer(delta.y * kDegreesPerPixel, delta.x * kDegreesPerPixel);
    }
    MoveNearer(input.WheelDelta());
}

void VirtualCameraControl::ReadKeys()
{
    const Input& input = GetRuntime().GetInput();
    const bool shift = input.GetKey(Key::Shift) || input.HasModifier(kShift);
    // One or zero, so that opposite keys pressed in the same frame cancel out.
    auto pressed = [&](Key key) { return input.GetKeyDown(key) ? 1.0f : 0.0f; };
    if (shift)
    {
        Steer(kKeyStepDegrees * (pressed(Key::Up) - pressed(Key::Down)),
              kKeyStepDegrees * (pressed(Key::Right) - pressed(Key::Left)));
    }
    else
    {
        Step(int(pressed(Key::Right) + pressed(Key::PageDown) - pressed(Key::Left) - pressed(Key::PageUp)));
        Steer(kKeyStepDegrees * (pressed(Key::Up) - pressed(Key::Down)), 0);
    }
    if (input.GetKeyDown(Key::Space))
    {
        TakeAway();
    }
    MoveNearer(pressed(Key::Plus) - pressed(Key::Minus));
    // Asked after the step and Space above, so digits and Tab work from what lies there now; on a
    // bare table both do nothing.
    std::vector<std::string> shown = Shown();
    const std::string current = shown.empty() ? std::string() : shown.front();
    for (char typed : input.TextTyped())
    {
        if (typed >= '0' && typed <= '9' && !current.empty())
        {
            // Swaps the last path part for the digit: "Pirate/Family/0/3" and '7' give
            // "Pirate/Family/0/7". Without a slash rfind gives npos, which plus 1 wraps to 0,
            // leaving just the digit.
            Lay(current.substr(0, current.rfind('/') + 1) + typed);
        }
    }
    if (input.GetKeyDown(Key::Tab) && !current.empty())
    {
        const std::vector<std::string>& order = Order();
        long index = IndexOf(order, current);
        // A pair goes back to its first page. A single page that is last in the order, or not in
        // it, has no neighbour to add and is laid again alone.
        if (shown.size() > 1 || index < 0 || index + 1 >= long(order.size()))
        {
            Lay(current);
        }
        else
        {
            LayBeside(order[size_t(index + 1)]);
        }
    }
}

} // namespace engine
