#pragma once

// The real server program as a child process: its standard output is read up to the line that
// says where it listens, its standard error is kept for the test to read after it ends.

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace account_server::testing {

class ServerProcess
{
public:
    // Starts `program` (the server built beside the tests by default) with `arguments` and reads
    // its first line of output (empty when the program ended without writing one).
    explicit ServerProcess(const std::vector<std::string>& arguments,
                           const std::string& program = SG_ACCOUNT_SERVER_EXE)
    {
        int out[2] = { -1, -1 };
        int err[2] = { -1, -1 };
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        std::vector<std::string> texts { program };
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& text : texts)
        {
            argv.push_back(text.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(err[1]);
        m_err = err[0];
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
        {
            m_firstLine += c;
        }
        // The program writes nothing more there; a closed pipe would only raise SIGPIPE in it.
        m_out = out[0];
    }
    ~ServerProcess()
    {
        if (m_pid > 0 && !m_ended)
        {
            Signal(SIGKILL);
            static_cast<void>(Wait());
        }
        if (m_out >= 0)
        {
            ::close(m_out);
        }
        if (m_err >= 0)
        {
            ::close(m_err);
        }
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    const std::string& FirstLine() const { return m_firstLine; }
    // The port of a "listening on HOST:PORT" line, or 0.
    int Port() const
    {
        const std::size_t colon = m_firstLine.rfind(':');
        return m_firstLine.rfind("listening on ", 0) == 0 && colon != std::string::npos
                   ? std::stoi(m_firstLine.substr(colon + 1))
                   : 0;
    }
    void Signal(int signal) const { ::kill(m_pid, signal); }
    // Waits for the end; the exit status, or 128 + the signal that ended it.
    int Wait()
    {
        int status = 0;
        if (m_pid <= 0 || ::waitpid(m_pid, &status, 0) != m_pid)
        {
            return -1;
        }
        m_ended = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Everything the program wrote to standard error; only once it has ended.
    std::string ErrorText() const
    {
        std::string text;
        char buffer[4096];
        for (ssize_t n = 0; (n = ::read(m_err, buffer, sizeof(buffer))) > 0;)
        {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }

private:
    pid_t m_pid { -1 };
    bool m_ended { false };
    int m_out { -1 };
    int m_err { -1 };
    std::string m_firstLine;
};

} // namespace account_server::testing
