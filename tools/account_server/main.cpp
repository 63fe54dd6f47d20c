// The reference account server as a program: options in, "listening on HOST:PORT" out, then
// requests until SIGINT or SIGTERM.
#include "account_server/AccountServer.h"
#include "account_server/CommandLine.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <pthread.h>

int main(int argc, char** argv)
{
    const auto line = account_server::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!line)
    {
        std::cerr << "storyglass-account-server: " << line.Error() << "\n\n" << account_server::Usage();
        return 2;
    }
    if (line.Value().help)
    {
        std::cout << account_server::Usage();
        return 0;
    }
    // Blocked before any thread starts, so that every thread inherits the mask and only the
    // sigwait below ever takes these signals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up mid-reply must not end the process.
    std::signal(SIGPIPE, SIG_IGN);

    auto server = account_server::AccountServer::Start(line.Value().settings);
    if (!server)
    {
        std::cerr << "storyglass-account-server: " << server.Error() << "\n";
        return 1;
    }
    std::cout << "listening on " << server.Value()->Host() << ":" << server.Value()->Port() << std::endl;
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Value()->Stop();
    return 0;
}
