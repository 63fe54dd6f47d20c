#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/tracking/VirtualCameraControl.h"
#include "platform/ui/Image.h"

#include <string>
#include <vector>

// The book on screen, for a child without a webcam: while the virtual camera is what the tracker
// watches (and only then), its controls show and steer that camera: page buttons, a strip of the
// lesson's pages, the page dragged to tilt it and the wheel to bring it nearer. The recogniser
// finds the pages in the camera's pictures as it finds a printed page. A hint shows how, once per
// device.
//
//   auto& book = root.AddComponent<OnScreenBook>();
//   book._book = controls.SelfRef();          // hidden while a webcam, video or folder is watched
//   book._control = cameraControl.SelfRef<engine::VirtualCameraControl>();
//   book.pages = { "Pirate/Family/0/0", ... }; // the lesson's order
class OnScreenBook : public engine::Component
{
public:
    // The preference that remembers the hint was shown.
    static constexpr const char* kHintShownKey = "OnScreenBookHint";
    static constexpr float kHintSeconds = 8;

    // Lays the next page of the lesson (its first while none lies); at the last page nothing.
    void NextPage();
    // Lays the page before; at the first page nothing.
    void PrevPage();
    // Lays the page alone, or beside the page lying now while Shift is held or two pages are on.
    void LayPage(const std::string& page);
    // No page in view.
    void TakeBookAway();
    // Turns on or off laying a tapped page beside the one lying.
    void SwitchTwoPages();
    bool IsTwoPages() const { return m_twoPages; }
    // Whether the controls show now (the virtual camera is watched).
    bool IsShown() const { return m_shown; }

    // The controls, shown while the virtual camera is watched.
    engine::Ref<engine::Object> _book;
    // The picture of how, shown once.
    engine::Ref<engine::Object> _hint;
    // The virtual camera's steering on the AR camera.
    engine::Ref<engine::VirtualCameraControl> _control;
    // The lesson's pages in its order, by path under the book folder.
    std::vector<std::string> pages;
    // One frame per page of `pages`, lit while its page lies.
    std::vector<engine::Ref<engine::Image>> _frames;
    // The two-pages switch's picture, lit while it is on.
    engine::Ref<engine::Image> _twoPagesButton;

protected:
    void Start() override;
    void Update() override;

private:
    bool IsVirtualCameraWatched() const;
    void ShowControls(bool shown);
    void UpdateHint();
    void LightLaidPages();

    bool m_shown { false };
    bool m_twoPages { false };
    float m_hintLeft { 0 };
    int m_movesAtHint { 0 };
    std::vector<std::string> m_lit;
};
