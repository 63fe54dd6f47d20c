#pragma once

#include "account_server/AccountActions.h"
#include "account_server/AccountStore.h"
#include "account_server/AttemptLimiter.h"
#include "account_server/HttpFront.h"
#include "account_server/PasswordHasher.h"
#include "platform/runtime/Result.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace account_server {

struct ServerSettings
{
    // A name or address; every address it resolves to must be a loopback one for plain HTTP.
    std::string host { "127.0.0.1" };
    // 0 lets the system pick a free port (read it back with Port).
    int port { 0 };
    // Holds the outbox of reset mail, and the SQLite database unless `database` names another.
    std::string dataFolder;
    // Empty for SQLite in the data folder; a "postgresql://" (or "postgres://") URL for a
    // PostgreSQL database, which several servers may share.
    std::string database;
    // PEM files; both set for HTTPS, both empty for plain HTTP.
    std::string certificateFile;
    std::string keyFile;
    HashCost hashCost { InteractiveHashCost() };
    // Passwords hashed at once; each one holds the hash cost's memory.
    int threads { 8 };
    // Other requests answered at once (each holds one database connection).
    int storeThreads { 4 };
    FrontLimits limits;
    AttemptLimits attemptLimits;
    // The limiter's clock; the steady clock when empty.
    std::function<LimiterClock::time_point()> clock;
    // Load balancers whose X-Forwarded-For names the client, by IP address.
    std::vector<std::string> trustedProxies;
    bool allowSocialLogin { false };
    // Serve requests without a session token by their e-mail alone, as the bare protocol did.
    bool allowUnauthenticated { false };
    // The clock sessions end by; the system clock when empty.
    std::function<SessionClock::time_point()> sessionClock;
    // One line per request to the log: peer, action, status, "errcode". Never a field value.
    bool logRequests { false };
};

// True when `host` resolves, and only to loopback addresses (127.0.0.0/8, ::1, or an
// IPv4-mapped 127 address).
bool IsLoopbackHost(const std::string& host);

// The reference account server: POST /Api/<action> over HTTPS, or plain HTTP on loopback only,
// read and written by an event-driven front and answered on two pools of threads (one for
// password hashing, one for the rest) until stopped.
//
//   auto server = account_server::AccountServer::Start({ .dataFolder = folder }).Value();
//   std::string baseUrl = server->BaseUrl();    // "http://127.0.0.1:PORT/Api/"
//   server->Stop();                             // also done by the destructor
class AccountServer
{
public:
    // Fails, before anything is written, on contradictory settings or plain HTTP off loopback;
    // then on the database, the certificate or the port, with the text of what went wrong.
    static engine::Result<std::unique_ptr<AccountServer>> Start(ServerSettings settings);
    ~AccountServer();
    AccountServer(const AccountServer&) = delete;
    AccountServer& operator=(const AccountServer&) = delete;

    // The bound port, also when the settings asked for 0.
    int Port() const { return m_port; }
    const std::string& Host() const { return m_settings.host; }
    bool IsHttps() const { return !m_settings.certificateFile.empty(); }
    // The address the app's base URL setting takes: scheme, host, port and "/Api/".
    std::string BaseUrl() const;
    // Stops accepting connections and waits for the requests being answered; connections
    // accepted but not yet read are closed unanswered. Harmless when already stopped.
    void Stop();

private:
    AccountServer() = default;
    HttpReply Answer(const HttpRequest& request);
    HttpReply Refuse(const HttpRequest& request, int status, const std::string& reason) const;

    ServerSettings m_settings;
    std::optional<PasswordHasher> m_hasher;
    std::unique_ptr<AccountStore> m_store;
    std::unique_ptr<AttemptLimiter> m_limiter;
    std::unique_ptr<AccountActions> m_actions;
    std::unique_ptr<HttpFront> m_front;
    int m_port { 0 };
};

} // namespace account_server
