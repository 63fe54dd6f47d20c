/*
 * Shows and hides the on-screen book as the tracker starts or stops watching the virtual camera,
 * and passes the child's taps on to that camera's control. Update compares the watched state with
 * m_shown each frame and calls ShowControls only on a change; the hint and the page frames are
 * kept up to date only while shown. The page actions check the same m_shown, so a tap that arrives
 * while the book is hidden moves nothing.
 */
#include "ar/OnScreenBook.h"

#include "core/GB.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/tracking/CameraTracker.h"
#include "platform/tracking/TargetTracker.h"
#include "platform/tracking/VirtualCamera.h"

#include <algorithm>

namespace {

constexpr engine::Color kFrameLit { 1, 0.78f, 0.1f, 1 };
constexpr engine::Color kFrameDim { 1, 1, 1, 0.85f };
constexpr engine::Color kSwitchOn { 1, 0.62f, 0.1f, 1 };
constexpr engine::Color kSwitchOff { 0.16f, 0.45f, 0.71f, 1 };

} // namespace

void OnScreenBook::NextPage()
{
    if (engine::VirtualCameraControl* control = _control.Get(); control != nullptr && m_shown)
    {
        control->Step(1);
    }
}

void OnScreenBook::PrevPage()
{
    if (engine::VirtualCameraControl* control = _control.Get(); control != nullptr && m_shown)
    {
        control->Step(-1);
    }
}

void OnScreenBook::LayPage(const std::string& page)
{
    engine::VirtualCameraControl* control = _control.Get();
    if (control == nullptr || !m_shown)
    {
        return;
    }
    const engine::Input& input = GetRuntime().GetInput();
    // The switch and either reading of Shift are equal: one of them is enough to lay the page
    // beside the other.
    if (m_twoPages || input.GetKey(engine::Key::Shift) || input.HasModifier(engine::kShift))
    {
        control->LayBeside(page);
    }
    else
    {
        control->Lay(page);
    }
}

void OnScreenBook::TakeBookAway()
{
    if (engine::VirtualCameraControl* control = _control.Get(); control != nullptr && m_shown)
    {
        control->TakeAway();
    }
}

// Affects only later calls of LayPage; the pages lying now stay as they are. The choice is kept
// while the book is hidden.
void OnScreenBook::SwitchTwoPages()
{
    m_twoPages = !m_twoPages;
    if (engine::Image* picture = _twoPagesButton.Get())
    {
        picture->SetColor(m_twoPages ? kSwitchOn : kSwitchOff);
    }
}

void OnScreenBook::Start()
{
    // The page list is handed over only here, so `pages` must be filled before the component
    // starts.
    if (engine::VirtualCameraControl* control = _control.Get())
    {
        control->SetPages(pages, engine::PageEnds::Stop);
    }
    // The controls were laid out hidden, so that a webcam's lesson never flashes them; the first
    // update shows them if the virtual camera is watched.
    ShowControls(false);
}

void OnScreenBook::Update()
{
    const bool watched = IsVirtualCameraWatched();
    if (watched != m_shown)
    {
        ShowControls(watched);
    }
    if (m_shown)
    {
        UpdateHint();
        LightLaidPages();
    }
}

// True only when the tracker, the virtual camera and a camera backend all exist and that backend
// watches this very camera; a missing one counts as not watched.
bool OnScreenBook::IsVirtualCameraWatched() const
{
    auto* tracker = GetRuntime().GetFacility<engine::TargetTracker>();
    auto* camera = GetRuntime().GetFacility<engine::VirtualCamera>();
    auto* backend = tracker != nullptr ? tracker->BackendAs<engine::CameraTracker>() : nullptr;
    return backend != nullptr && camera != nullptr && backend->IsWatching(*camera);
}

void OnScreenBook::ShowControls(bool shown)
{
    // Set before the early returns below, so that a scene without a hint still changes state and
    // Update does not call this again every frame.
    m_shown = shown;
    if (engine::Object* book = _book.Get())
    {
        book->SetActive(shown);
    }
    if (engine::VirtualCameraControl* control = _control.Get())
    {
        control->SetEnabled(shown);
    }
    engine::Object* hint = _hint.Get();
    if (hint == nullptr)
    {
        return;
    }
    if (!shown)
    {
        hint->SetActive(false);
        m_hintLeft = 0;
        return;
    }
    engine::PreferenceStore& prefs = GB::Prefs();
    // The preference is written as the hint appears, not when it ends, so a hint cut short by
    // hiding the book does not come back. If the write fails, the hint still shows this time.
    if (prefs.GetInt(kHintShownKey, 0) == 0)
    {
        if (engine::Status kept = prefs.SetInt(kHintShownKey, 1); !kept)
        {
            engine::Log::Warning("The book's hint will show again: " + kept.Error());
        }
        hint->SetActive(true);
        m_hintLeft = kHintSeconds;
        engine::VirtualCameraControl* control = _control.Get();
        // The count to compare with: if it is 3 now, the hint goes as soon as Moves() is no longer
        // 3, or when its time is up.
        m_movesAtHint = control != nullptr ? control->Moves() : 0;
    }
}

void OnScreenBook::UpdateHint()
{
    engine::Object* hint = _hint.Get();
    if (hint == nullptr || !hint->IsActiveSelf())
    {
        return;
    }
    engine::VirtualCameraControl* control = _control.Get();
    m_hintLeft -= GetRuntime().GetTime().DeltaTime();
    // The first page laid or dragged shows the child has found it out.
    if (m_hintLeft <= 0 || (control != nullptr && control->Moves() != m_movesAtHint))
    {
        hint->SetActive(false);
    }
}

void OnScreenBook::LightLaidPages()
{
    engine::VirtualCameraControl* control = _control.Get();
    std::vector<std::string> laid = control != nullptr ? control->Shown() : std::vector<std::string> {};
    // Colours are set only when the list changes. As m_lit starts empty, the frames keep the
    // scene's colours until a first page lies.
    if (laid == m_lit)
    {
        return;
    }
    m_lit = std::move(laid);
    // Frame k belongs to page k; the shorter of the two lists sets the end, so a missing frame or
    // page is skipped.
    for (size_t k = 0; k < _frames.size() && k < pages.size(); ++k)
    {
        if (engine::Image* frame = _frames[k].Get())
        {
            const bool lit = std::find(m_lit.begin(), m_lit.end(), pages[k]) != m_lit.end();
            frame->SetColor(lit ? kFrameLit : kFrameDim);
        }
    }
}
