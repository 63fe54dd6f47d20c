// The JSON view under the final-exercise shortcut table: any text is read or refused with the
// reader's own error, never another exception.
#include "FuzzInput.h"
#include "content/EndindLessonFormat.h"
#include "platform/runtime/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::Log::SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::Result<EndindLessonFormat> table = EndindLessonFormat::FromJson(fuzz::Text(data, size));
    if (!table && table.Error().empty())
    {
        __builtin_trap();
    }
    return 0;
}
