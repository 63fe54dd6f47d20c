#include "account_server/AttemptLimiter.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cmath>
#include <cstdio>
#include <sodium.h>

namespace account_server {

namespace {

// Expired entries forgotten per call and table: more than one, so that the tables shrink while
// they are in use.
constexpr std::size_t kPrunePerCall = 2;
// A few devices per family are plenty; the oldest is forgotten first.
constexpr std::size_t kKnownPeersPerAddress = 8;
// Bounds the shift in Fail: 2 to the 20th is 1048576 seconds, about 12 days, and a larger count
// cannot overflow it.
constexpr int kMaxDoublings = 20;

// The tables key their hashes with libsodium's random bytes, which want it started first.
std::size_t StartedSodium(std::size_t entries)
{
    static_cast<void>(sodium_init() < 0);
    return entries;
}

std::chrono::seconds CeilSeconds(LimiterClock::duration duration)
{
    return std::chrono::ceil<std::chrono::seconds>(duration);
}

} // namespace

AttemptLimiter::AttemptLimiter(AttemptLimits limits, std::function<LimiterClock::time_point()> now)
    : m_limits(limits), m_now(std::move(now)), m_addresses(StartedSodium(limits.maxEntries)),
      m_peers(limits.maxEntries), m_networks(limits.maxEntries), m_registrations(limits.maxEntries),
      m_resets(limits.maxEntries), m_accountResets(limits.maxEntries)
{}

// Folds A to Z and leaves other bytes alone, as the store's lookups do, so changing the case of an
// address does not start a fresh count.
std::string AttemptLimiter::AddressKey(std::string_view address)
{
    std::string key(address);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return key;
}

// IPv6 peers are grouped by their first 64 bits, because one client commonly holds a whole /64:
// 2001:db8:1:2::5 becomes "2001:0db8:0001:0002::/64". IPv4 addresses and text that does not parse
// are used as they stand.
std::string AttemptLimiter::PeerKey(std::string_view peer)
{
    const std::string text(peer);
    unsigned char bytes[16] = {};
    if (text.find(':') == std::string::npos || ::inet_pton(AF_INET6, text.c_str(), bytes) != 1)
    {
        return text;
    }
    char key[48];
    std::snprintf(key, sizeof(key), "%02x%02x:%02x%02x:%02x%02x:%02x%02x::/64", bytes[0], bytes[1], bytes[2],
                  bytes[3], bytes[4], bytes[5], bytes[6], bytes[7]);
    return key;
}

std::string AttemptLimiter::NetworkKey(std::string_view peer)
{
    const std::string text(peer);
    unsigned char bytes[16] = {};
    char key[48];
    if (::inet_pton(AF_INET, text.c_str(), bytes) == 1)
    {
        std::snprintf(key, sizeof(key), "%u.%u.%u.0/24", bytes[0], bytes[1], bytes[2]);
        return key;
    }
    if (::inet_pton(AF_INET6, text.c_str(), bytes) == 1)
    {
        std::snprintf(key, sizeof(key), "%02x%02x:%02x%02x:%02x%02x::/48", bytes[0], bytes[1], bytes[2],
                      bytes[3], bytes[4], bytes[5]);
        return key;
    }
    return text;
}

// Counts one failure and, past the free ones, doubles the wait each time. With 5 free, the sixth
// failure costs 1 second, the seventh 2 and the eighth 4, up to maxWait. A quiet spell longer than
// forgetAfter restarts the count at 1. The caller holds the mutex.
void AttemptLimiter::Fail(Failures& failures, int free, std::chrono::seconds maxWait,
                          LimiterClock::time_point now) const
{
    if (now - failures.last > m_limits.forgetAfter)
    {
        failures.count = 0;
    }
    ++failures.count;
    failures.last = now;
    if (failures.count > free)
    {
        const int doublings = std::min(failures.count - free - 1, kMaxDoublings);
        const auto wait = std::min<std::chrono::seconds>(maxWait, std::chrono::seconds(1LL << doublings));
        failures.waitUntil = now + wait;
    }
}

std::chrono::seconds AttemptLimiter::Left(const Failures& failures, LimiterClock::time_point now) const
{
    if (failures.count == 0 || now - failures.last > m_limits.forgetAfter || failures.waitUntil <= now)
    {
        return std::chrono::seconds(0);
    }
    // Rounded up, so a client that waits the stated seconds does not come back a fraction too
    // early.
    return CeilSeconds(failures.waitUntil - now);
}

bool AttemptLimiter::IsKnown(const Address& address, const std::string& peerKey,
                             LimiterClock::time_point now) const
{
    return std::any_of(address.knownPeers.begin(), address.knownPeers.end(),
                       [&](const auto& entry) { return entry.first == peerKey && entry.second > now; });
}

std::chrono::seconds AttemptLimiter::SignInWait(std::string_view address, std::string_view peer)
{
    const auto now = m_now();
    const std::string peerKey = PeerKey(peer);
    const std::string networkKey = NetworkKey(peer);
    const std::string addressKey = AddressKey(address);
    std::lock_guard lock(m_mutex);
    std::chrono::seconds wait(0);
    if (const Failures* found = m_peers.Find(peerKey))
    {
        wait = Left(*found, now);
    }
    if (const Failures* found = m_networks.Find(networkKey))
    {
        wait = std::max(wait, Left(*found, now));
    }
    if (const Address* found = m_addresses.Find(addressKey); found && !IsKnown(*found, peerKey, now))
    {
        wait = std::max(wait, Left(found->failures, now));
    }
    return wait;
}

void AttemptLimiter::SignInFailed(std::string_view address, std::string_view peer)
{
    const auto now = m_now();
    const std::string peerKey = PeerKey(peer);
    const std::string networkKey = NetworkKey(peer);
    const std::string addressKey = AddressKey(address);
    std::lock_guard lock(m_mutex);
    Prune(now);
    Fail(m_peers.Touch(peerKey), m_limits.freePeerFailures, m_limits.maxPeerWait, now);
    if (networkKey != peerKey)
    {
        Fail(m_networks.Touch(networkKey), m_limits.freeNetworkFailures, m_limits.maxNetworkWait, now);
    }
    Fail(m_addresses.Touch(addressKey).failures, m_limits.freeAddressFailures, m_limits.maxAddressWait, now);
}

void AttemptLimiter::SignedIn(std::string_view address, std::string_view peer)
{
    const auto now = m_now();
    std::string peerKey = PeerKey(peer);
    const std::string addressKey = AddressKey(address);
    std::lock_guard lock(m_mutex);
    Prune(now);
    Address& stored = m_addresses.Touch(addressKey);
    stored.failures = Failures {};
    auto& known = stored.knownPeers;
    const auto until = now + m_limits.knownPeerFor;
    const auto same =
        std::find_if(known.begin(), known.end(), [&](const auto& e) { return e.first == peerKey; });
    if (same != known.end())
    {
        same->second = until;
        return;
    }
    if (known.size() >= kKnownPeersPerAddress)
    {
        known.erase(std::min_element(known.begin(), known.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; }));
    }
    known.emplace_back(std::move(peerKey), until);
}

std::chrono::seconds AttemptLimiter::TakeFrom(LruTable<Bucket>& buckets, const std::string& key, int perHour,
                                              LimiterClock::time_point now)
{
    if (perHour <= 0)
    {
        return std::chrono::seconds(0);
    }
    Bucket* found = buckets.Find(key);
    Bucket& bucket =
        found ? buckets.Touch(key) : buckets.Touch(key, Bucket { static_cast<double>(perHour), now });
    const double perSecond = perHour / 3600.0;
    const double elapsed = std::chrono::duration<double>(now - bucket.filled).count();
    bucket.tokens = std::min<double>(perHour, bucket.tokens + elapsed * perSecond);
    bucket.filled = now;
    if (bucket.tokens >= 1.0)
    {
        bucket.tokens -= 1.0;
        return std::chrono::seconds(0);
    }
    return std::chrono::seconds(static_cast<long long>(std::ceil((1.0 - bucket.tokens) / perSecond)));
}

std::chrono::seconds AttemptLimiter::Take(PeerAction action, std::string_view peer)
{
    const int perHour =
        action == PeerAction::Register ? m_limits.registrationsPerHour : m_limits.resetsPerHour;
    const auto now = m_now();
    const std::string peerKey = PeerKey(peer);
    std::lock_guard lock(m_mutex);
    Prune(now);
    return TakeFrom(action == PeerAction::Register ? m_registrations : m_resets, peerKey, perHour, now);
}

std::chrono::seconds AttemptLimiter::TakeAccountReset(std::string_view address, std::string_view peer)
{
    const auto now = m_now();
    const std::string peerKey = PeerKey(peer);
    const std::string addressKey = AddressKey(address);
    std::lock_guard lock(m_mutex);
    Prune(now);
    if (const Address* found = m_addresses.Find(addressKey); found && IsKnown(*found, peerKey, now))
    {
        return std::chrono::seconds(0);
    }
    return TakeFrom(m_accountResets, addressKey, m_limits.resetsPerAccountPerHour, now);
}

void AttemptLimiter::Prune(LimiterClock::time_point now)
{
    const auto forgotten = [&](const Failures& f) { return now - f.last > m_limits.forgetAfter; };
    m_peers.DropOldestWhile(forgotten, kPrunePerCall);
    m_networks.DropOldestWhile(forgotten, kPrunePerCall);
    m_addresses.DropOldestWhile(
        [&](const Address& address) {
            return forgotten(address.failures) &&
                   std::none_of(address.knownPeers.begin(), address.knownPeers.end(),
                                [&](const auto& peer) { return peer.second > now; });
        },
        kPrunePerCall);
    // A bucket untouched for an hour is full again, as a new one would be.
    const auto refilled = [&](const Bucket& bucket) { return now - bucket.filled >= std::chrono::hours(1); };
    m_registrations.DropOldestWhile(refilled, kPrunePerCall);
    m_resets.DropOldestWhile(refilled, kPrunePerCall);
    m_accountResets.DropOldestWhile(refilled, kPrunePerCall);
}

} // namespace account_server
