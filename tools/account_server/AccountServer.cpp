#include "account_server/AccountServer.h"

#include "platform/runtime/Log.h"

#include <arpa/inet.h>
#include <filesystem>
#include <httplib.h>
#include <netdb.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

namespace account_server {

namespace {

using Started = engine::Result<std::unique_ptr<AccountServer>>;

constexpr std::size_t kMaxBodyBytes = 16 * 1024;
constexpr time_t kKeepAliveSeconds = 2;
constexpr int kMaxThreads = 256;

std::string OpenSslError()
{
    const unsigned long code = ERR_get_error();
    char text[256] = {};
    ERR_error_string_n(code, text, sizeof(text));
    ERR_clear_error();
    return code != 0 ? std::string(text) : std::string("unknown error");
}

// Loads the pair into the server's TLS context; TLS 1.2 at least, no compression.
std::unique_ptr<httplib::Server> MakeHttpsServer(const ServerSettings& settings, std::string& error)
{
    auto server = std::make_unique<httplib::SSLServer>([&](SSL_CTX& context) {
        if (SSL_CTX_use_certificate_chain_file(&context, settings.certificateFile.c_str()) != 1)
        {
            error = "cannot load the certificate " + settings.certificateFile + ": " + OpenSslError();
            return false;
        }
        if (SSL_CTX_use_PrivateKey_file(&context, settings.keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
        {
            error = "cannot load the key " + settings.keyFile + ": " + OpenSslError();
            return false;
        }
        if (SSL_CTX_check_private_key(&context) != 1)
        {
            error = "the key " + settings.keyFile + " does not belong to the certificate";
            return false;
        }
        SSL_CTX_set_min_proto_version(&context, TLS1_2_VERSION);
        SSL_CTX_set_options(&context, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
        return true;
    });
    if (!server->is_valid() && error.empty())
    {
        error = "cannot set up TLS: " + OpenSslError();
    }
    return server;
}

const char* ErrorText(int status)
{
    switch (status)
    {
    case 404:
    case 405:
        return "no such route: the actions are POST /Api/<action>";
    case 413:
        return "the request is too large";
    case 400:
        return "the request is malformed";
    default:
        return "the request failed";
    }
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
    if (settings.port < 0 || settings.port > 65535 || settings.threads < 1 || settings.threads > kMaxThreads)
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
        return Started::Fail(hasher.Error());
    }
    made->m_hasher = std::move(hasher).Value();
    if (made->IsHttps())
    {
        std::string error;
        made->m_server = MakeHttpsServer(s, error);
        if (!made->m_server->is_valid())
        {
            return Started::Fail(error);
        }
    }
    else
    {
        made->m_server = std::make_unique<httplib::Server>();
    }
    auto store = AccountStore::Open(s.dataFolder);
    if (!store)
    {
        return Started::Fail(store.Error());
    }
    made->m_store = std::move(store).Value();
    const std::string outbox = (std::filesystem::path(s.dataFolder) / "outbox.txt").string();
    made->m_actions = std::make_unique<AccountActions>(
        *made->m_store, *made->m_hasher,
        ActionSettings { .allowSocialLogin = s.allowSocialLogin, .outboxFile = outbox });

    made->Install();
    if (s.port == 0)
    {
        made->m_port = made->m_server->bind_to_any_port(s.host);
    }
    else if (made->m_server->bind_to_port(s.host, s.port))
    {
        made->m_port = s.port;
    }
    if (made->m_port <= 0)
    {
        return Started::Fail("cannot listen on " + s.host + " port " + std::to_string(s.port));
    }
    // The library listens with a backlog of 5: a burst of clients overflows it, and connections
    // whose first packets the kernel dropped reach a worker too late and are closed unanswered.
    // Listening again on the same socket only raises the backlog.
    if (::listen(made->m_listenSocket, SOMAXCONN) != 0)
    {
        return Started::Fail("cannot raise the listen backlog on " + s.host);
    }
    // The socket listens from here on: a request sent before the thread runs waits in the queue.
    made->m_thread = std::thread([server = made->m_server.get(), returned = &made->m_listenReturned] {
        server->listen_after_bind();
        *returned = true;
    });
    return Started::Ok(std::move(made));
}

AccountServer::~AccountServer()
{
    Stop();
}

void AccountServer::Stop()
{
    if (!m_thread.joinable())
    {
        return;
    }
    // stop() does nothing until the accept loop runs, which the thread may not have reached.
    while (!m_server->is_running() && !m_listenReturned)
    {
        std::this_thread::yield();
    }
    m_server->stop();
    m_thread.join();
}

std::string AccountServer::BaseUrl() const
{
    const bool ipv6 = m_settings.host.find(':') != std::string::npos;
    const std::string host = ipv6 ? "[" + m_settings.host + "]" : m_settings.host;
    return std::string(IsHttps() ? "https://" : "http://") + host + ":" + std::to_string(m_port) + "/Api/";
}

void AccountServer::Install()
{
    const int threads = m_settings.threads;
    m_server->new_task_queue = [threads] {
        return new httplib::ThreadPool(static_cast<std::size_t>(threads));
    };
    m_server->set_socket_options([this](socket_t socket) {
        httplib::default_socket_options(socket);
        m_listenSocket = socket;
    });
    // Replies go out as a header write and a body write; with Nagle's algorithm the body waits
    // for the client's delayed acknowledgement of the headers, some 40 ms on every request.
    m_server->set_tcp_nodelay(true);
    m_server->set_payload_max_length(kMaxBodyBytes);
    m_server->set_keep_alive_timeout(kKeepAliveSeconds);
    const bool log = m_settings.logRequests;
    m_server->Post(R"(/Api/([^/]+))", [this, log](const httplib::Request& request,
                                                  httplib::Response& response) {
        const std::string action = request.matches[1];
        const Reply reply = m_actions->Handle(action, request.get_header_value("Content-Type"), request.body);
        response.status = reply.status;
        response.set_content(reply.body, "application/json; charset=utf-8");
        if (log)
        {
            engine::Log::Info(request.remote_addr + " " + action + " -> " + std::to_string(reply.status) +
                              ", errcode " + std::to_string(static_cast<int>(reply.errcode)));
        }
    });
    m_server->set_error_handler([log](const httplib::Request& request, httplib::Response& response) {
        // The actions' own error replies come here too, with their body already written.
        if (!response.body.empty())
        {
            return;
        }
        const ErrorCode code = response.status >= 500   ? ErrorCode::ServerFault
                               : response.status == 404 ? ErrorCode::NoSuchRoute
                                                        : ErrorCode::MalformedRequest;
        const Reply reply = AccountActions::ErrorReply(response.status, code, ErrorText(response.status));
        response.set_content(reply.body, "application/json; charset=utf-8");
        if (log)
        {
            engine::Log::Info(request.remote_addr + " " + request.method + " " + request.path + " -> " +
                              std::to_string(response.status));
        }
    });
    m_server->set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr failure) {
            std::string what = "unknown exception";
            try
            {
                std::rethrow_exception(failure);
            }
            catch (const std::exception& e)
            {
                what = e.what();
            }
            catch (...)
            {}
            engine::Log::Error("account server: " + what);
            const Reply reply = AccountActions::ErrorReply(500, ErrorCode::ServerFault, "the server failed");
            response.status = 500;
            response.set_content(reply.body, "application/json; charset=utf-8");
        });
}

} // namespace account_server
