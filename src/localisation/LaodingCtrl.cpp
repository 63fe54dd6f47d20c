/*
 * Start takes the label first, then runs a routine that cycles the dots until it is ended.
 */
#include "localisation/LaodingCtrl.h"

#include "core/GB.h"
#include "platform/runtime/Object.h"

namespace {
constexpr double kStepSeconds = 0.33333334;
}

void LaodingCtrl::Start()
{
    if (auto* label = GetComponent<engine::Label>())
    {
        _load_text = label->SelfRef<engine::Label>();
    }
    StartRoutine(LoadingCorutine());
}

engine::Routine<> LaodingCtrl::LoadingCorutine()
{
    co_await engine::WaitForSeconds(kStepSeconds);
    // Ends with its object: deactivation ends the routine.
    while (true)
    {
        for (const char* dots : { ".", "..", "..." })
        {
            // Looked up anew at each step, so a changed interface language shows at the next one.
            std::string text = GB::GetContentFromId("loading") + dots;
            // Without a label the step is skipped, but the cycle goes on.
            if (engine::Label* label = _load_text.Get())
            {
                label->SetText(std::move(text));
            }
            co_await engine::WaitForSeconds(kStepSeconds);
        }
    }
}
