#pragma once

#include "account_server/AccountServer.h"
#include "platform/runtime/Result.h"

#include <string>
#include <vector>

namespace account_server {

struct CommandLine
{
    ServerSettings settings;
    // --help was given: print Usage() and start nothing.
    bool help { false };
};

// Reads the server's options (see Usage); fails naming the first option it cannot take.
engine::Result<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments);

// The option summary printed by --help and after a wrong option.
std::string Usage();

} // namespace account_server
