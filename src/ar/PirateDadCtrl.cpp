#include "ar/PirateDadCtrl.h"

#include "platform/runtime/Log.h"

void PirateDadCtrl::OnClickPirateHover()
{
    // A fixed log line: spelled as the log has always had it, which its readers match.
    engine::Log::Info("Pirate hover");
}

void PirateDadCtrl::Start()
{
    StartRoutine(ShowPose());
}

engine::Routine<> PirateDadCtrl::ShowPose()
{
    if (engine::Object* shown = title.Get())
    {
        shown->SetActive(false);
    }
    co_await engine::WaitForSeconds(1);
    if (engine::Object* pose = tPose.Get())
    {
        pose->SetActive(true);
    }
}
