#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

#include <string>
#include <vector>

namespace engine {

// What happens past the last page (or before the first) when stepping through the pages.
enum class PageEnds
{
    // Round to the other end: an author looking through a whole book.
    Wrap,
    // Nothing: a child's book has a last page.
    Stop,
};

// Lets the user steer the virtual camera, from the keys and the pointer or through the operations
// below (a screen's buttons):
// - dragging on the camera picture (a press that did not start on a UI element) tilts the page
//   (up and down) and turns it (sideways); the wheel moves it nearer or farther;
// - Right / PageDown lay the next page, Left / PageUp the one before; Shift with the arrows turns
//   and tilts; "+" and "-" move nearer and farther; Space takes the book away;
// - a digit picks that page of the current exercise, Tab shows the next page beside it or takes it
//   away.
//
//   auto& control = cameraObject.AddComponent<engine::VirtualCameraControl>();
//   control.SetPages({ "Pirate/Family/0/0", "Pirate/Family/0/1" }, engine::PageEnds::Stop);
//   control.Step(1);   // lays "Pirate/Family/0/0": nothing lay there yet
//
// Every operation does nothing when the runtime has no VirtualCamera.
class VirtualCameraControl : public Component
{
public:
    static constexpr float kKeyStepDegrees = 5;

    // The pages the control steps through, in that order; empty (the default): the book's pages.
    void SetPages(std::vector<std::string> pages, PageEnds ends);
    // The steepest tilt and the widest turn either way that a drag or a key gives; a turn limit of
    // 180 or more turns round and round.
    void SetLimits(float tiltDegrees, float turnDegrees);
    // The page `offset` places on in the order from the first one lying now; past an end see
    // PageEnds. When none lies: the first page of the order (its last going back, when wrapping).
    // Keeps the view.
    void Step(int offset);
    // Lays one page alone, keeping the view.
    void Lay(const std::string& page);
    // Lays `page` beside the first one lying now, the two in the order's sequence; alone when
    // nothing lies or it is the one lying.
    void LayBeside(const std::string& page);
    // The bare table: no page in view.
    void TakeAway();
    // Tilts and turns by these angles, the tilt held between 0 and the steepest.
    void Steer(float tiltDegrees, float turnDegrees);
    // Nearer by `notches` (negative: farther), as the wheel moves it.
    void MoveNearer(float notches);
    // The pages lying now, left to right (empty without a virtual camera).
    std::vector<std::string> Shown() const;
    // Counts the user's moves so far (keys, drags, wheel and the operations above).
    int Moves() const { return m_moves; }

protected:
    void Update() override;

private:
    const std::vector<std::string>& Order() const;
    void Show(const std::vector<std::string>& pages);
    void ReadPointer();
    void ReadKeys();

    std::vector<std::string> m_pages;
    mutable std::vector<std::string> m_bookPages;
    PageEnds m_ends { PageEnds::Wrap };
    float m_maxTiltDegrees { 70 };
    float m_maxTurnDegrees { 180 };
    Vector2 m_lastMouse;
    bool m_dragging { false };
    int m_moves { 0 };
};

} // namespace engine
