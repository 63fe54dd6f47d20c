/*
 * Writes the error line for an exception that escaped a handler, keeping the log header out of the
 * Event template.
 */
#include "platform/runtime/Event.h"

#include "platform/runtime/Log.h"

#include <string>

namespace engine::detail {

void LogHandlerException(std::string_view eventName, std::string_view what)
{
    Log::Error("Exception in a handler of " + std::string(eventName) + ": " + std::string(what));
}

} // namespace engine::detail
