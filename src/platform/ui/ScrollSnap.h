#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// A horizontal scroll view of equal panels, each as wide as the view, that always comes to rest
// on one panel. The view's object takes mouse drags and touch swipes (a drag that starts on a
// button inside a panel is the view's, and is no click); a swipe of a fifth of a panel, or a
// quick flick, moves one panel on; a shorter one springs back. Between, the content glides to
// the panel in about a quarter of a second.
//
//   ScrollSnap& view = viewport.AddComponent<ScrollSnap>();
//   view.SetContent(content.GetComponent<RectTransform>()->SelfRef<RectTransform>(), 1280, 4);
//   view.GoToScreen(2);           // glides to the third panel
//
// The content's pivot and anchors must sit at its left: its anchored x is -panel * width at rest.
// The content's children are the panels, in order; those that do not overlap the view are kept
// inactive.
class ScrollSnap : public Component, public DragHandler
{
public:
    // The panels of `content`, side by side, `panelWidth` canvas units each.
    void SetContent(Ref<RectTransform> content, float panelWidth, int panelCount);
    // Glides to `panel`, clamped to the panels there are (so -1 means the first).
    void GoToScreen(int panel);
    // Jumps there at once.
    void JumpToScreen(int panel);
    // The panel the view rests on or glides to.
    int CurrentScreen() const { return m_target; }
    int PanelCount() const { return m_panelCount; }
    bool IsMoving() const;

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

protected:
    void Update() override;

private:
    float ContentX() const;
    void SetContentX(float x);
    float UnitsPerPixel() const;
    void SetTarget(int panel);

    Ref<RectTransform> m_content;
    float m_panelWidth { 0 };
    int m_panelCount { 0 };
    int m_target { 0 };
    bool m_dragging { false };
    float m_dragStartX { 0 };
    double m_dragStartSeconds { 0 };
};

} // namespace engine
