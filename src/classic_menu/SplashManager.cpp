/*
 * Prepares app-wide state in Awake, then lets a routine begun in Start wait and load the next
 * scene while Update keeps running. The Apple sign-in service is held in GB, so it outlasts this
 * component.
 */
#include "classic_menu/SplashManager.h"

#include "core/GB.h"
#include "platform/net/AppleSignIn.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/PreferenceStore.h"

// Being static and working only through GB, the handler needs no live SplashManager when the
// service calls it.
void SplashManager::OnCredentialsRevoked(const std::string& text)
{
    engine::Log::Info("Received revoked callback " + text);
    // A failed deletion is logged and the next one still runs, so one bad key does not keep the
    // others in place.
    auto report = [](engine::Status status) {
        if (!status)
        {
            engine::Log::Error(status.Error());
        }
    };
    engine::PreferenceStore& prefs = GB::Prefs();
    report(prefs.DeleteKey(GB::AppleUserIdKey));
    report(prefs.DeleteKey(GB::G_Email));
    report(GB::Credentials().Delete(GB::G_Password));
    report(GB::Credentials().Delete(GB::G_SessionToken));
    report(prefs.DeleteKey(GB::G_fname));
    report(prefs.DeleteKey(GB::G_lastname));
}

void SplashManager::Awake()
{
    GB::StopXR();
    GB::RestoreInterfaceLanguage();
    // Created once per run, by the first start scene, and kept.
    if (!GB::AppleSignInService && engine::AppleSignInPlatform::IsCurrentPlatformSupported())
    {
        GB::AppleSignInService = engine::AppleSignInPlatform::CreateService();
        if (GB::AppleSignInService)
        {
            GB::AppleSignInService->SetCredentialsRevokedHandler(&SplashManager::OnCredentialsRevoked);
        }
    }
    GetRuntime().GetScreen().SetSleepTimeout(engine::Screen::kNeverSleep);
}

void SplashManager::Start()
{
    StartRoutine(StartFirstScene());
}

void SplashManager::Update()
{
    if (GB::AppleSignInService)
    {
        GB::AppleSignInService->Update();
    }
}

engine::Routine<> SplashManager::StartFirstScene()
{
    co_await engine::WaitForSeconds(3);
    // A fixed log line: spelled as the log has always had it, which its readers match.
    engine::Log::Info("--- Start First Scene---");
    auto& scenes = GetRuntime().Scenes();
    // The next scene is found by position: from build index 0 this loads index 1, so reordering
    // the build changes where the start scene leads.
    scenes.LoadScene(scenes.ActiveSceneBuildIndex() + 1);
    engine::Log::Info("--- End First Scene---");
}
