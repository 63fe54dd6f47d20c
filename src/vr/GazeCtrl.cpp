/*
 * Turns a hover that lasts long enough into a selection. The enter event shows the ring and starts
 * a routine, the exit event clears isHover, and the routine checks that flag before it lets Select
 * cast a ray along the object's forward.
 */
#include "vr/GazeCtrl.h"

#include "platform/physics/Physics.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Image.h"
#include "vr/BaseInteraction.h"

void GazeCtrl::Awake()
{
    GetRuntime().GetScreen().SetSleepTimeout(engine::Screen::kNeverSleep);
}

void GazeCtrl::OnHoverEnterInteractor()
{
    isHover = true;
    if (engine::Image* ring = boarder.Get())
    {
        ring->GetObject().SetActive(true);
        ring->SetFillAmount(0);
    }
    StartRoutine(HoverEnter());
}

void GazeCtrl::OnHoverExitInteractor()
{
    if (engine::Image* ring = boarder.Get())
    {
        ring->GetObject().SetActive(false);
    }
    isHover = false;
}

engine::Routine<> GazeCtrl::HoverEnter()
{
    float t = 0;
    while (t < l_time && isHover)
    {
        float frame = GetRuntime().GetTime().DeltaTime();
        if (engine::Image* ring = boarder.Get())
        {
            // Adds this frame's share: with l_time 1, a frame of 0.02 seconds fills 2 percent. The
            // sum relies on the enter event having set the fill to 0.
            ring->SetFillAmount(ring->FillAmount() + frame / l_time);
        }
        t += frame;
        co_await engine::EndOfFrame();
    }
    co_await engine::NextFrame();
    if (isHover)
    {
        Select();
    }
}

void GazeCtrl::Select()
{
    const engine::Object& self = GetObject();
    engine::Ray ray { self.WorldPosition(), self.Forward().Normalized() };
    auto hit = engine::Physics::Raycast(GetRuntime(), ray, _maxDistance);
    // The layer is checked after the cast, so hitting an object of another layer selects nothing,
    // even with a selectable one behind it.
    if (!hit || hit->object->Layer() != engine::Physics::NameToLayer("Interaction"))
    {
        return;
    }
    engine::Log::Info("-dfdfd-");
    if (engine::Image* ring = boarder.Get())
    {
        ring->GetObject().SetActive(false);
    }
    _gazedAtObject = hit->object->SelfRef();
    auto receivers = hit->object->GetComponents<BaseInteraction>();
    if (receivers.empty())
    {
        engine::Log::Warning("OnCharSelect has no receiver on '" + hit->object->Name() + "'");
    }
    // Calls the action directly on every BaseInteraction of the hit object, past its own dwell and
    // OnClick.
    for (BaseInteraction* receiver : receivers)
    {
        receiver->OnCharSelect();
    }
}
