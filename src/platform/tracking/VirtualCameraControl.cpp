/*
 * Turns mouse and keyboard input into changes of the virtual camera. Each update reads the view
 * from the camera, lets dragging and the wheel change that copy, and writes it back only if
 * something moved. The pages shown are read likewise; the page keys, typed digits and Tab then
 * each replace the wanted list in that order, so the last one used in a frame wins.
 */
#include "platform/tracking/VirtualCameraControl.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/tracking/VirtualCamera.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kDegreesPerPixel = 0.3f;

// The page `offset` places from `page` in the book's order, wrapping round.
std::string Step(const std::vector<std::string>& pages, const std::string& page, int offset)
{
    if (pages.empty())
    {
        return page;
    }
    // A page that is not in the list counts as index 0, so one step forward from it gives index 1.
    auto at = std::find(pages.begin(), pages.end(), page);
    long index = at == pages.end() ? 0 : long(at - pages.begin());
    long count = long(pages.size());
    // The remainder keeps the sign of its left side, so the count is added and taken again: with
    // 10 pages, index 0 and offset -1 give (-1 + 10) % 10 = 9.
    return pages[size_t(((index + offset) % count + count) % count)];
}

} // namespace

void VirtualCameraControl::Update()
{
    auto* camera = GetRuntime().GetFacility<VirtualCamera>();
    if (camera == nullptr)
    {
        return;
    }
    const Input& input = GetRuntime().GetInput();
    VirtualView view = camera->View();
    bool viewChanged = false;
    if (input.GetMouseButton())
    {
        Vector2 mouse = input.MousePosition();
        // The first frame of a press only records the position; otherwise the page would jump by
        // whatever the mouse moved while the button was up.
        if (m_dragging)
        {
            Vector2 delta = mouse - m_lastMouse;
            view.turnDegrees = std::fmod(view.turnDegrees + delta.x * kDegreesPerPixel, 360.0f);
            view.tiltDegrees = std::clamp(view.tiltDegrees + delta.y * kDegreesPerPixel, 0.0f, 70.0f);
            viewChanged = delta.x != 0 || delta.y != 0;
        }
        m_lastMouse = mouse;
        m_dragging = true;
    }
    else
    {
        m_dragging = false;
    }
    if (input.WheelDelta() != 0)
    {
        // Each wheel unit multiplies the distance, so steps feel alike near and far: 2 units give
        // 0.81 of it, -1 unit about 1.11.
        view.distance = std::clamp(view.distance * std::pow(0.9f, input.WheelDelta()), 0.4f, 4.0f);
        viewChanged = true;
    }
    if (viewChanged)
    {
        camera->SetView(view);
    }

    std::vector<std::string> shown = camera->Pages();
    std::string current = shown.empty() ? std::string() : shown.front();
    std::vector<std::string> next = shown;
    int step = (input.GetKeyDown(Key::PageDown) ? 1 : 0) - (input.GetKeyDown(Key::PageUp) ? 1 : 0);
    if (step != 0)
    {
        std::string page = Step(camera->BookPages(), current, step);
        next = shown.size() > 1 ? std::vector { page, Step(camera->BookPages(), page, 1) }
                                : std::vector { page };
    }
    for (char typed : input.TextTyped())
    {
        if (typed >= '0' && typed <= '9' && !current.empty())
        {
            // For "Pirate/Family/0/3" the folder keeps its slash, so typing 7 gives
            // "Pirate/Family/0/7". Without a slash, npos + 1 wraps to 0 and the folder is empty.
            std::string folder = current.substr(0, current.rfind('/') + 1);
            next = { folder + typed };
        }
    }
    if (input.GetKeyDown(Key::Tab) && !current.empty())
    {
        next = shown.size() > 1 ? std::vector { current }
                                : std::vector { current, Step(camera->BookPages(), current, 1) };
    }
    if (next != shown)
    {
        // The view is passed along because leaving it out would put the page back to the default
        // view.
        if (Status changed = camera->ShowPages(next, view); !changed)
        {
            Log::Warning("Virtual camera: " + changed.Error());
        }
    }
}

} // namespace engine
