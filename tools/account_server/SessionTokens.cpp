/*
 * Turns random bytes into bearer tokens and checks the tokens that come back, leaving the sessions
 * themselves to the store. A sign-in and a later check meet only in the hash: both run the token's
 * text through the same function, so a change to the hashing or the hex form ends every stored
 * session. Nothing here changes after construction, so there is no lock.
 */
#include "account_server/SessionTokens.h"

#include <algorithm>
#include <array>
#include <sodium.h>

namespace account_server {

namespace {

constexpr std::size_t kTokenBytes = 32;
// A session's end moves only when it comes this much closer: one write a day, not one a request.
constexpr std::int64_t kExtendAfterSeconds = 24 * 3600;

std::string Hex(const unsigned char* bytes, std::size_t size)
{
    // sodium_bin2hex also writes a closing zero: 32 bytes need 65 characters, and pop_back leaves
    // 64.
    std::string text(size * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), bytes, size);
    text.pop_back();
    return text;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

SessionTokens::SessionTokens(AccountStore& store, std::function<SessionClock::time_point()> now,
                             std::chrono::seconds lifetime)
    : m_store(store), m_now(std::move(now)), m_lifetime(lifetime)
{}

std::int64_t SessionTokens::Now() const
{
    return std::chrono::duration_cast<std::chrono::seconds>(m_now().time_since_epoch()).count();
}

std::string SessionTokens::Hash(std::string_view token)
{
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest {};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(token.data()), token.size());
    return Hex(digest.data(), digest.size());
}

std::string SessionTokens::BearerToken(std::string_view authorization)
{
    constexpr std::string_view kScheme = "bearer ";
    // The scheme counts its space, 7 characters in all, so a header of just "Bearer " is refused
    // here. "BEARER  abc " yields "abc".
    if (authorization.size() <= kScheme.size() ||
        !SameIgnoringAsciiCase(authorization.substr(0, kScheme.size()), kScheme))
    {
        return {};
    }
    std::string_view token = authorization.substr(kScheme.size());
    while (!token.empty() && (token.front() == ' ' || token.front() == '\t'))
    {
        token.remove_prefix(1);
    }
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t'))
    {
        token.remove_suffix(1);
    }
    return std::string(token);
}

engine::Result<std::string> SessionTokens::Begin(std::int64_t accountId)
{
    std::array<unsigned char, kTokenBytes> bytes {};
    randombytes_buf(bytes.data(), bytes.size());
    std::string token = Hex(bytes.data(), bytes.size());
    const std::int64_t now = Now();
    // The token is returned only once its hash is stored, so a client never holds one that was not
    // recorded.
    if (auto added = m_store.AddSession(accountId, Hash(token), now + m_lifetime.count(), now); !added)
    {
        return added.Propagate();
    }
    return engine::Result<std::string>::Ok(std::move(token));
}

engine::Result<std::optional<SessionRecord>> SessionTokens::Check(std::string_view token,
                                                                  std::string_view email)
{
    using Checked = engine::Result<std::optional<SessionRecord>>;
    // Text of another length cannot come from Begin, so it costs no store read.
    if (token.size() != kTokenBytes * 2)
    {
        return Checked::Ok(std::nullopt);
    }
    const std::string hash = Hash(token);
    const std::int64_t now = Now();
    auto found = m_store.FindSession(hash, now);
    if (!found)
    {
        return found;
    }
    std::optional<SessionRecord> session = std::move(found).Value();
    // A token of another account gets the same empty answer as an unknown one.
    if (!session || !SameIgnoringAsciiCase(session->email, email))
    {
        return Checked::Ok(std::nullopt);
    }
    const std::int64_t end = now + m_lifetime.count();
    // With 30 days of lifetime, a session with 29 days and 5 hours left is 19 hours behind and
    // stays; with 29 days left it is written.
    if (end - session->expiresAt >= kExtendAfterSeconds)
    {
        if (auto extended = m_store.ExtendSession(hash, end); !extended)
        {
            return extended.Propagate();
        }
        session->expiresAt = end;
    }
    return Checked::Ok(std::move(session));
}

engine::Status SessionTokens::EndAll(std::int64_t accountId)
{
    return m_store.EndSessions(accountId);
}

} // namespace account_server
