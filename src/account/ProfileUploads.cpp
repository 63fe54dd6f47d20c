/*
 * Each upload runs as a Send routine on one component kept across scene loads, so a scene change
 * does not end the wait for the reply. Concurrent uploads share only the in-flight count, and a
 * local copy is removed only after its own reply confirms it.
 */
#include "account/ProfileUploads.h"

#include "account/AccountClient.h"
#include "core/GB.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

#include <string>

ProfileUploads& ProfileUploads::Instance()
{
    if (!s_instance)
    {
        engine::Object& object = engine::Runtime::Current().CreateObject("ProfileUploads");
        s_instance = object.AddComponent<ProfileUploads>().SelfRef<ProfileUploads>();
    }
    return *s_instance;
}

void ProfileUploads::Awake()
{
    GetRuntime().DontDestroyOnLoad(GetObject());
}

void ProfileUploads::Upload(Profile profile, LocalCopy copy)
{
    StartRoutine(Send(std::move(profile), copy));
}

engine::Routine<> ProfileUploads::Send(Profile profile, LocalCopy copy)
{
    ++m_inFlight;
    // Passed as a copy, not moved: the removal and the warning below still read the profile.
    const ActionOutcome outcome = co_await AccountClient::ProgressUpdateAdd(profile);
    // Lowered before any return, so failed uploads leave the count too.
    --m_inFlight;
    if (copy != LocalCopy::Kept)
    {
        co_return;
    }
    // Success alone is not enough: a readable reply with "errcode" 3 ends in the warning, local
    // keys untouched.
    if (AccountClient::IsConfirmed(outcome))
    {
        GB::RemoveProfilesFromLocal(profile);
        co_return;
    }
    engine::Log::Warning("The upload of the profile in slot " +
                         std::to_string(static_cast<int>(profile.profile_char)) +
                         " is not confirmed; it stays in the local store for the next sign-in");
}
