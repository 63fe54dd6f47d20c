// The settings reader on any file content: text settings or the defaults with a warning.
#include "FuzzInput.h"
#include "platform/runtime/Log.h"
#include "platform/storage/SettingsFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::Log::SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto settings = engine::ReadSettingsFile(fuzz::AsFile(data, size, ".json"));
    if (size > engine::kMaxSettingsFileBytes && !settings.empty())
    {
        __builtin_trap();
    }
    return 0;
}
