#include "vr/GazePointer.h"

#include "platform/physics/Physics.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Image.h"
#include "vr/BaseInteraction.h"
#include "vr/SelectChar.h"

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
    if (target != nullptr)
    {
        if (target != _gazedObject.Get())
        {
            LeaveGazed();
            _gazedObject = target->SelfRef<BaseInteraction>();
            target->OnEnter();
            if (typeid(*target) == typeid(SelectChar) && !SelectChar::isAnswered)
            {
                StartRing();
            }
            engine::Log::Info(target->TypeName());
        }
    }
    else if (_gazedObject)
    {
        LeaveGazed();
        _gazedObject.Reset();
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
