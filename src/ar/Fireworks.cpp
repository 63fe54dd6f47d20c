/*
 * Restarts a full countdown at each enable and hides the object once the value is below zero,
 * which Update tests before it subtracts the next step.
 */
#include "ar/Fireworks.h"

#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

void Fireworks::OnEnable()
{
    fTmpTime = fTotalTIme;
    bStart = true;
}

void Fireworks::Update()
{
    if (!bStart)
    {
        return;
    }
    if (fTmpTime < 0)
    {
        bStart = false;
        fTmpTime = fTotalTIme;
        GetObject().SetActive(false);
        return;
    }
    fTmpTime -= GetRuntime().GetTime().FixedDeltaTime();
}

void Fireworks::OnDisable()
{
    bStart = false;
    fTmpTime = fTotalTIme;
}
