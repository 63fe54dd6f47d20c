#include "account_server/AccountServer.h"

#include "platform/runtime/Log.h"

#include <arpa/inet.h>
#include <filesystem>
#include <netdb.h>
#include <sys/socket.h>

namespace account_server {

namespace {

using Started = engine::Result<std::unique_ptr<AccountServer>>;

constexpr int kMaxThreads = 256;
constexpr std::string_view kRoute = "/Api/";
constexpr const char* kNoRoute = "no such route: the actions are POST /Api/<action>";

// The action a request names: the last part of a POST to /Api/<action>, query left aside.
std::optional<std::string> ActionOf(const HttpRequest& request)
{
    // With no question mark, find gives npos and substr keeps the whole target, so "/Api/login"
    // and "/Api/login?x=1" both end up as "login".
    const std::string_view target = std::string_view(request.target).substr(0, request.target.find('?'));
    if (request.method != "POST" || !target.starts_with(kRoute))
    {
        return std::nullopt;
    }
    const std::string_view action = target.substr(kRoute.size());
    // The action has to be the whole rest of the path: "/Api/" and "/Api/login/" name none.
    if (action.empty() || action.find('/') != std::string_view::npos)
    {
        return std::nullopt;
    }
    return std::string(action);
}

} // namespace

bool IsLoopbackHost(const std::string& host)
{
    if (host.empty())
    {
        return false;
    }
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0)
    {
        return false;
    }
    bool loopback = found != nullptr;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next)
    {
        if (entry->ai_family == AF_INET)
        {
            const auto* ip = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
            loopback = loopback && (ntohl(ip->sin_addr.s_addr) >> 24) == 127;
        }
        else if (entry->ai_family == AF_INET6)
        {
            const in6_addr& ip = reinterpret_cast<const sockaddr_in6*>(entry->ai_addr)->sin6_addr;
            loopback = loopback &&
                       (IN6_IS_ADDR_LOOPBACK(&ip) || (IN6_IS_ADDR_V4MAPPED(&ip) && ip.s6_addr[12] == 127));
        }
        else
        {
            loopback = false;
        }
    }
    ::freeaddrinfo(found);
    return loopback;
}

Started AccountServer::Start(ServerSettings settings)
{
    if (settings.certificateFile.empty() != settings.keyFile.empty())
    {
        return Started::Fail("HTTPS needs both a certificate file and a key file");
    }
    if (settings.certificateFile.empty() && !IsLoopbackHost(settings.host))
    {
        return Started::Fail(
            "plain HTTP is served on loopback only, and " + settings.host +
            " is not a loopback address: give a certificate and a key to serve it over HTTPS");
    }
    if (settings.dataFolder.empty())
    {
        return Started::Fail("no data folder is set");
    }
    if (settings.port < 0 || settings.port > 65535 || settings.threads < 1 ||
        settings.threads > kMaxThreads || settings.storeThreads < 1 || settings.storeThreads > kMaxThreads)
    {
        return Started::Fail("the port must lie in 0..65535 and the threads in 1.." +
                             std::to_string(kMaxThreads));
    }

    std::unique_ptr<AccountServer> made(new AccountServer());
    made->m_settings = std::move(settings);
    const ServerSettings& s = made->m_settings;
    auto hasher = PasswordHasher::Create(s.hashCost);
    if (!hasher)
    {
        return hasher.Propagate();
    }
    made->m_hasher = std::move(hasher).Value();
    auto store = AccountStore::Open(s.dataFolder, s.database, s.storeThreads + s.threads);
    if (!store)
    {
        return store.Propagate();
    }
    made->m_store = std::move(store).Value();
    auto clock = s.clock ? s.clock : [] { return LimiterClock::now(); };
    made->m_limiter = std::make_unique<AttemptLimiter>(s.attemptLimits, std::move(clock));
    const std::string outbox = (std::filesystem::path(s.dataFolder) / "outbox.txt").string();
    made->m_actions =
        std::make_unique<AccountActions>(*made->m_store, *made->m_hasher, *made->m_limiter,
                                         ActionSettings { .allowSocialLogin = s.allowSocialLogin,
                                                          .outboxFile = outbox,
                                                          .allowUnauthenticated = s.allowUnauthenticated,
                                                          .sessionClock = s.sessionClock });
    if (s.allowUnauthenticated)
    {
        engine::Log::Warning("requests without a session token are served: anyone who knows an e-mail "
                             "address can read, change and delete its account's data");
    }

    AccountServer* server = made.get();
    FrontHandlers handlers {
        .lane =
            [](const HttpRequest& request) {
                const auto action = ActionOf(request);
                return action && AccountActions::Hashes(*action) ? Lane::Hash : Lane::Store;
            },
        .answer = [server](const HttpRequest& request) { return server->Answer(request); },
        .refuse = [server](const HttpRequest& request, int status,
                           const std::string& reason) { return server->Refuse(request, status, reason); },
    };
    auto front = HttpFront::Start(FrontSettings { .host = s.host,
                                                  .port = s.port,
                                                  .certificateFile = s.certificateFile,
                                                  .keyFile = s.keyFile,
                                                  .limits = s.limits,
                                                  .storeThreads = s.storeThreads,
                                                  .hashThreads = s.threads,
                                                  .trustedProxies = s.trustedProxies },
                                  std::move(handlers));
    if (!front)
    {
        return front.Propagate();
    }
    made->m_front = std::move(front).Value();
    made->m_port = made->m_front->Port();
    return Started::Ok(std::move(made));
}

AccountServer::~AccountServer()
{
    Stop();
}

void AccountServer::Stop()
{
    // Null when Start failed before the front came up; the destructor still runs for that
    // half-built object.
    if (m_front)
    {
        m_front->Stop();
    }
}

std::string AccountServer::BaseUrl() const
{
    const bool ipv6 = m_settings.host.find(':') != std::string::npos;
    const std::string host = ipv6 ? "[" + m_settings.host + "]" : m_settings.host;
    return std::string(IsHttps() ? "https://" : "http://") + host + ":" + std::to_string(m_port) + "/Api/";
}

HttpReply AccountServer::Answer(const HttpRequest& request)
{
    const auto action = ActionOf(request);
    if (!action)
    {
        return Refuse(request, 404, kNoRoute);
    }
    const Reply reply =
        m_actions->Handle(*action, request.contentType, request.body, request.peer, request.authorization);
    if (m_settings.logRequests)
    {
        engine::Log::Info(request.peer + " " + *action + " -> " + std::to_string(reply.status) +
                          ", errcode " + std::to_string(static_cast<int>(reply.errcode)));
    }
    return HttpReply { reply.status, reply.body, reply.retryAfterSeconds };
}

HttpReply AccountServer::Refuse(const HttpRequest& request, int status, const std::string& reason) const
{
    // Statuses from 500 up are the server's fault and 404 is a missing route; the rest, 413 for
    // example, count as a malformed request.
    const ErrorCode code = status >= 500   ? ErrorCode::ServerFault
                           : status == 404 ? ErrorCode::NoSuchRoute
                                           : ErrorCode::MalformedRequest;
    if (m_settings.logRequests)
    {
        engine::Log::Info(request.peer + " " + request.method + " " + request.target + " -> " +
                          std::to_string(status) + ": " + reason);
    }
    const Reply reply = AccountActions::ErrorReply(status, code, reason);
    return HttpReply { reply.status, reply.body, 0 };
}

} // namespace account_server
