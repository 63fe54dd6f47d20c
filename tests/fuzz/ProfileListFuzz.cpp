// The JSON view under a server's profile list: read whole or refused with the reader's own error,
// never more than the six slots.
#include "FuzzInput.h"
#include "account/AccountClient.h"
#include "platform/net/Json.h"
#include "platform/runtime/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::Log::SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        const std::vector<Profile> profiles = AccountClient::ReadProfileList(fuzz::Text(data, size));
        if (profiles.size() > 6)
        {
            __builtin_trap();
        }
        for (const Profile& profile : profiles)
        {
            if (profile.profile_name.size() > AccountClient::kMaxNameBytes)
            {
                __builtin_trap();
            }
        }
    }
    catch (const engine::JsonError&)
    {}
    return 0;
}
