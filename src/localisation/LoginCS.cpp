#include "localisation/LoginCS.h"

#include "core/GB.h"
#include "platform/runtime/Runtime.h"

void LoginCS::SkipLogin()
{
    GB::isSkipLogin = true;
    StartRoutine(SkipAfterDelay());
}

engine::Routine<> LoginCS::SkipAfterDelay()
{
    co_await engine::WaitForSeconds(2);
    if (!GB::LoadSceneAfterLogin())
    {
        // Still on the sign-in screen, which answers: a sign-in now must not count as skipped.
        GB::isSkipLogin = false;
    }
}

void LoginCS::Update()
{
    engine::Runtime& runtime = GetRuntime();
    if (runtime.GetInput().GetKeyDown(engine::Key::Escape))
    {
        runtime.GetScreen().SetSleepTimeout(engine::Screen::kSystemSetting);
        runtime.GetApplication().Quit();
    }
}
