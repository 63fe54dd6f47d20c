#pragma once

#include "platform/runtime/Result.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace account_server {

// What the front hands on: one whole request, already read and checked against the limits.
struct HttpRequest
{
    std::string method;
    std::string target;
    std::string contentType;
    // The "Authorization" header, empty when there was none.
    std::string authorization;
    std::string body;
    // The client's address: the socket's peer, or the address a trusted proxy forwarded.
    std::string peer;
};

struct HttpReply
{
    int status { 200 };
    // A JSON text.
    std::string body;
    // Sent as Retry-After when above zero.
    int retryAfterSeconds { 0 };
};

// How long a client may take and how much it may send. Every limit applies per connection, so
// that no client can hold the server's threads or more than a few tens of KiB of its memory.
struct FrontLimits
{
    // From the first byte of a request to its last, headers and body together.
    std::chrono::milliseconds requestDeadline { std::chrono::seconds(10) };
    // A kept-alive connection that starts no new request within this time is closed.
    std::chrono::milliseconds idleTimeout { std::chrono::seconds(5) };
    // From accepting a TLS connection to the end of its handshake.
    std::chrono::milliseconds handshakeDeadline { std::chrono::seconds(5) };
    // For the client to take a whole reply.
    std::chrono::milliseconds writeDeadline { std::chrono::seconds(10) };
    std::size_t maxHeaderBytes { 8 * 1024 };
    std::size_t maxHeaderFields { 64 };
    std::size_t maxBodyBytes { 16 * 1024 };
    // Connections beyond this are closed as soon as they are accepted. It is lowered to what the
    // open-file limit leaves room for.
    std::size_t maxConnections { 10000 };
    // Connections open at once from one client address (the socket's: a trusted proxy has none);
    // 0 for no cap. And an address that has any open may not take the last tenth of
    // maxConnections, which is kept for addresses that have none.
    std::size_t maxConnectionsPerAddress { 64 };
};

// Where a request is answered: work that hashes a password waits in its own queue, so that a
// burst of sign-ins never delays the profile writes behind it.
enum class Lane
{
    Store,
    Hash,
};

struct FrontSettings
{
    std::string host;
    int port { 0 };
    // Both set for HTTPS, both empty for plain HTTP.
    std::string certificateFile;
    std::string keyFile;
    FrontLimits limits;
    // Threads that only read and write sockets.
    int ioThreads { 2 };
    int storeThreads { 4 };
    int hashThreads { 8 };
    // Peers whose X-Forwarded-For header names the client (the last address in it is taken).
    std::vector<std::string> trustedProxies;
};

struct FrontHandlers
{
    // Called on an I/O thread: which pool answers the request.
    std::function<Lane(const HttpRequest&)> lane;
    // Called on a pool thread.
    std::function<HttpReply(const HttpRequest&)> answer;
    // A reply for a request the front refused itself (status 400, 404, 413, 415, 431 or 500),
    // with a short reason; also where such refusals are logged.
    std::function<HttpReply(const HttpRequest&, int status, const std::string& reason)> refuse;
};

// The event-driven HTTP/1.1 front of the account server: a few I/O threads serve every
// connection, so slow or silent clients cost a socket and a timer each, never a thread.
//
//   auto front = HttpFront::Start({ .host = "127.0.0.1" }, handlers).Value();
//   int port = front->Port();
//   front->Stop();
class HttpFront
{
public:
    static engine::Result<std::unique_ptr<HttpFront>> Start(FrontSettings settings, FrontHandlers handlers);
    // Stops, as Stop does.
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    int Port() const;
    // Stops accepting, answers no new request, waits for the requests being answered, then
    // closes every connection. Harmless when already stopped.
    void Stop();

    struct Impl;

private:
    explicit HttpFront(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace account_server
