/*
 * Turns the spinner by speed times the frame's duration, so its pace does not depend on the frame
 * rate: 10 radians a second over 0.02 seconds is about 11.5 degrees.
 */
#include "panel_menu/LoadPanelBehaviour.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"

void LoadPanelBehaviour::Update()
{
    if (engine::Object* part = RotatingPart.Get())
    {
        constexpr float kDegreesPerRadian = 57.2957795f;
        const float angle = speed * GetRuntime().GetTime().DeltaTime() * kDegreesPerRadian;
        part->SetLocalRotation(part->LocalTransform().localRotation *
                               engine::Quaternion::AngleAxis(angle, { 0, 0, 1 }));
    }
}
