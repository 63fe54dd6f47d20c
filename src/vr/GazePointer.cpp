/*
 * Finds the BaseInteraction ahead each frame, tells it when the gaze arrives and goes, and runs
 * the ring that accompanies a SelectChar. _gazedObject holds the current target, and m_hadGazed
 * remembers that there was one even if it has since been destroyed. m_restDirection marks a gaze
 * that has stayed put since its target vanished or was hidden; what appears under such a gaze is
 * taken without OnEnter, so staying still starts no dwell on it.
 */
#include "vr/GazePointer.h"

#include "platform/physics/Physics.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Image.h"
#include "vr/BaseInteraction.h"
#include "vr/SelectChar.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace Interactions {

namespace {

void SetShown(engine::Image* image, bool shown)
{
    if (image != nullptr)
    {
        image->GetObject().SetActive(shown);
    }
}

} // namespace

void GazePointer::Awake()
{
    if (!loadingRound)
    {
        const engine::Object& self = GetObject();
        // There is no early exit, so the last matching image wins.
        for (engine::Image* image :
             self.GetComponentsInChildren<engine::Image>(engine::FindInactive::Include))
        {
            if (image->GetObject().Name() == "boarder" && IsShownUnder(image->GetObject(), self))
            {
                loadingRound = image->SelfRef<engine::Image>();
            }
        }
    }
    SetShown(loadingRound.Get(), false);
}

void GazePointer::Start()
{
    _eventData = engine::PointerEvent {};
}

void GazePointer::Update()
{
    // The pointer goes first, so a ring started in this frame already advances in it.
    UpdatePointer();
    UpdateRing();
}

void GazePointer::UpdatePointer()
{
    engine::Runtime& runtime = GetRuntime();
    const engine::Object& self = GetObject();
    engine::Ray ray { self.WorldPosition(), self.Forward().Normalized() };
    auto hit = engine::Physics::Raycast(runtime, ray, intractableDistance);
    BaseInteraction* target = hit ? hit->object->GetComponent<BaseInteraction>() : nullptr;
    bool hiddenUnderGaze = target != nullptr && !target->IsShownToGaze();
    if (hiddenUnderGaze)
    {
        target = nullptr;
    }
    BaseInteraction* old = _gazedObject.Get();
    // A null handle alone could also mean that nothing was gazed at before; m_hadGazed tells the
    // two apart.
    bool gazedWentAway =
        m_hadGazed && (old == nullptr || !old->GetObject().IsActiveInHierarchy() || !old->IsShownToGaze());
    if (m_gazedWithoutDwell && target != old && !gazedWentAway)
    {
        // The gaze left what came up under it: coming back is a new look.
        m_restDirection.reset();
        m_gazedWithoutDwell = false;
    }
    // Runs before the target is handled, because m_restDirection decides below whether a new
    // target gets OnEnter.
    FollowRest(ray.direction, gazedWentAway, hiddenUnderGaze);
    if (target != nullptr)
    {
        if (target != old)
        {
            // Must come before _gazedObject is replaced, since it reads the old target from there.
            LeaveGazed();
            _gazedObject = target->SelfRef<BaseInteraction>();
            m_hadGazed = true;
            m_gazedWithoutDwell = m_restDirection.has_value();
            if (!m_gazedWithoutDwell)
            {
                target->OnEnter();
                // Compares the exact type: a class derived from SelectChar gets OnEnter but no
                // ring.
                if (typeid(*target) == typeid(SelectChar) && !SelectChar::isAnswered)
                {
                    StartRing();
                }
            }
            engine::Log::Info(target->TypeName());
        }
    }
    else if (m_hadGazed)
    {
        LeaveGazed();
        _gazedObject.Reset();
        m_hadGazed = false;
        m_gazedWithoutDwell = false;
    }

    BaseInteraction* gazed = _gazedObject.Get();
    const engine::Input& input = runtime.GetInput();
    // The mouse presses as the trigger with a click; a drag only turns the head (HeadPoseInput).
    bool pressed = input.GetViewerButtonDown(engine::ViewerButton::Trigger) || input.GetMouseClick();
    if (gazed == nullptr || !pressed)
    {
        return;
    }
    if (engine::FindHandlerObject<engine::PointerClickHandler>(&gazed->GetObject()) != nullptr && hit)
    {
        _eventData = engine::PointerEvent {};
        _eventData.worldPressPosition = hit->point;
        _eventData.hovered = &gazed->GetObject();
        engine::ExecuteClick(&gazed->GetObject(), _eventData);
    }
    // The trigger cancels the dwell; _gazedObject stays, so only a new arrival starts another.
    gazed->OnLeave();
    StopRing();
}

void GazePointer::FollowRest(engine::Vector3 forward, bool gazedWentAway, bool hiddenUnderGaze)
{
    // Keeps the first direction, so slow turning adds up: it is measured from where the gaze came
    // to rest, not from the last frame.
    if ((gazedWentAway || hiddenUnderGaze) && !m_restDirection)
    {
        m_restDirection = forward;
    }
    if (m_restDirection)
    {
        // Rounding can push the dot product just above 1, where acos gives NaN; the comparison
        // below would then be false and the rest would not end.
        float cosine = std::clamp(engine::Vector3::Dot(forward, *m_restDirection), -1.0f, 1.0f);
        if (std::acos(cosine) * engine::kRadToDeg > kRestingDegrees)
        {
            m_restDirection.reset();
        }
    }
}

void GazePointer::LeaveGazed()
{
    if (BaseInteraction* old = _gazedObject.Get())
    {
        old->OnLeave();
    }
    StopRing();
}

void GazePointer::StartRing()
{
    // Seconds left. UpdateRing shows 1 minus this: after 0.25 seconds the timer is 0.75 and the
    // ring a quarter full. StopRing's -1 means idle.
    _animationTimer = 1;
    SetShown(loadingRound.Get(), true);
}

void GazePointer::StopRing()
{
    _animationTimer = -1;
    SetShown(loadingRound.Get(), false);
}

void GazePointer::UpdateRing()
{
    engine::Image* ring = loadingRound.Get();
    if (ring == nullptr || !ring->GetObject().IsActiveInHierarchy() || _animationTimer <= 0)
    {
        return;
    }
    _animationTimer -= GetRuntime().GetTime().DeltaTime();
    ring->SetFillAmount(1 - _animationTimer);
    if (_animationTimer < 0)
    {
        StopRing();
    }
}

} // namespace Interactions
