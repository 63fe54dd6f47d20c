#include "platform/runtime/Expect.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void Abort(std::string_view message)
{
    // Straight to stderr: the log's sinks may be what is broken.
    std::fprintf(stderr, "[fatal] %.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}

} // namespace engine
