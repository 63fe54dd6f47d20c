#pragma once

#include "account_server/AccountStore.h"
#include "platform/runtime/Result.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace account_server {

using SessionClock = std::chrono::system_clock;

// The tokens a sign-in hands out: 256 random bits each, shown once to the client and stored only
// as their SHA-256 hash, so that a copy of the database opens no account. A session holds for
// `lifetime` after it was last used; using it moves its end, at most once a day so that reads
// stay reads. Safe to call from many threads, as the store is.
//
//   SessionTokens sessions(store, [] { return SessionClock::now(); });
//   auto token = sessions.Begin(account.id);                 // for the sign-in reply
//   auto session = sessions.Check(bearer, "ana@example.com"); // empty unless it is that account's
class SessionTokens
{
public:
    // `store` must outlive the object.
    SessionTokens(AccountStore& store, std::function<SessionClock::time_point()> now,
                  std::chrono::seconds lifetime = std::chrono::hours(24 * 30));

    // A new session of the account: its token, in 64 lower-case hexadecimal digits.
    engine::Result<std::string> Begin(std::int64_t accountId);
    // The session of `token` when it holds now and belongs to the account of `email` (letter case
    // of ASCII ignored); empty for anything else. Fails only when the store does.
    engine::Result<std::optional<SessionRecord>> Check(std::string_view token, std::string_view email);
    // Ends every session of the account.
    engine::Status EndAll(std::int64_t accountId);

    // The token of an "Authorization: Bearer <token>" header value; empty for any other value.
    static std::string BearerToken(std::string_view authorization);

private:
    static std::string Hash(std::string_view token);
    std::int64_t Now() const;

    AccountStore& m_store;
    std::function<SessionClock::time_point()> m_now;
    std::chrono::seconds m_lifetime;
};

} // namespace account_server
