#pragma once

// A bare TCP client for the server's hostile-client tests: it sends exactly the bytes it is
// given, as slowly or as wrongly as a test needs, and reads one HTTP reply. Every wait is bounded
// by a poll with a time-out, so a server that misbehaves fails the test instead of hanging it.

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace account_server::testing {

// How long any one wait for the server may last before the test gives up on it.
constexpr int kPatienceMs = 10000;

struct RawReply
{
    // 0 when no whole reply came.
    int status { 0 };
    std::string head;
    std::string body;

    int Errcode() const
    {
        const auto json = nlohmann::json::parse(body, nullptr, false);
        return json.is_object() && json.contains("errcode") && json["errcode"].is_number_integer()
                   ? json["errcode"].get<int>()
                   : -1;
    }
};

class RawSocket
{
public:
    // Connects to 127.0.0.1; from `from`, another loopback address, when given, so that one test
    // can be several clients.
    explicit RawSocket(int port, const char* from = nullptr)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd >= 0 && from != nullptr)
        {
            sockaddr_in source {};
            source.sin_family = AF_INET;
            if (::inet_pton(AF_INET, from, &source.sin_addr) != 1 ||
                ::bind(m_fd, reinterpret_cast<const sockaddr*>(&source), sizeof(source)) != 0)
            {
                ::close(m_fd);
                m_fd = -1;
            }
        }
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_fd >= 0 && ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~RawSocket()
    {
        if (m_fd >= 0)
        {
            ::close(m_fd);
        }
    }
    RawSocket(RawSocket&& other) noexcept : m_fd(other.m_fd), m_pending(std::move(other.m_pending))
    {
        other.m_fd = -1;
    }
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }

    // False once the server has closed or reset the connection.
    bool Send(std::string_view bytes)
    {
        while (!bytes.empty())
        {
            const ssize_t sent = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0)
            {
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    // Sends `bytes` again and again until `total` bytes went out or the server stopped taking
    // them; returns how many went out.
    std::size_t Flood(std::string_view bytes, std::size_t total)
    {
        std::size_t sent = 0;
        while (sent < total && Send(bytes))
        {
            sent += bytes.size();
        }
        return sent;
    }

    // One whole reply (framed by Content-Length), or status 0 when the connection ended first or
    // nothing came within the patience.
    RawReply Read()
    {
        RawReply reply;
        std::size_t headEnd = std::string::npos;
        while ((headEnd = m_pending.find("\r\n\r\n")) == std::string::npos)
        {
            if (!Fill())
            {
                return reply;
            }
        }
        reply.head = m_pending.substr(0, headEnd + 4);
        const std::size_t lengthAt = Lowered(reply.head).find("content-length:");
        const std::size_t length =
            lengthAt == std::string::npos ? 0 : std::stoul(reply.head.substr(lengthAt + 15));
        while (m_pending.size() < headEnd + 4 + length)
        {
            if (!Fill())
            {
                return reply;
            }
        }
        reply.body = m_pending.substr(headEnd + 4, length);
        m_pending.erase(0, headEnd + 4 + length);
        reply.status = std::stoi(reply.head.substr(reply.head.find(' ') + 1));
        return reply;
    }

    // True when the server closes the connection within the patience; what it sent before is
    // dropped.
    bool ClosedByServer(int patienceMs = kPatienceMs)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
        char buffer[4096];
        while (std::chrono::steady_clock::now() < until)
        {
            pollfd entry { m_fd, POLLIN, 0 };
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (::poll(&entry, 1, static_cast<int>(std::max<long long>(1, left.count()))) <= 0)
            {
                continue;
            }
            const ssize_t read = ::recv(m_fd, buffer, sizeof(buffer), 0);
            if (read <= 0)
            {
                return true;
            }
        }
        return false;
    }

private:
    static std::string Lowered(std::string text)
    {
        for (char& c : text)
        {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return text;
    }

    bool Fill()
    {
        pollfd entry { m_fd, POLLIN, 0 };
        if (::poll(&entry, 1, kPatienceMs) <= 0)
        {
            return false;
        }
        char buffer[16384];
        const ssize_t read = ::recv(m_fd, buffer, sizeof(buffer), 0);
        if (read <= 0)
        {
            return false;
        }
        m_pending.append(buffer, static_cast<std::size_t>(read));
        return true;
    }

    int m_fd { -1 };
    std::string m_pending;
};

// A POST of `body` to /Api/`action` with the form's content type, as one HTTP/1.1 request.
inline std::string FormRequest(std::string_view action, std::string_view body,
                               std::string_view extraHeaders = {})
{
    return "POST /Api/" + std::string(action) +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
           std::string(extraHeaders) + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
           std::string(body);
}

// The peak resident memory of this process so far, in bytes (from /proc).
inline std::size_t PeakResidentBytes()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::size_t>(usage.ru_maxrss) * 1024;
}

// Raises the limit on open files as far as allowed; false when `needed` cannot be had.
inline bool AllowOpenFiles(rlim_t needed)
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
    {
        return false;
    }
    if (limit.rlim_cur < needed)
    {
        limit.rlim_cur = std::min(limit.rlim_max, std::max(needed, limit.rlim_cur));
        ::setrlimit(RLIMIT_NOFILE, &limit);
        ::getrlimit(RLIMIT_NOFILE, &limit);
    }
    return limit.rlim_cur >= needed;
}

} // namespace account_server::testing
