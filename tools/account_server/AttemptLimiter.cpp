#include "account_server/AttemptLimiter.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cmath>
#include <cstdio>

namespace account_server {

namespace {

constexpr std::size_t kPruneEvery = 1024;
// A few devices per family are plenty; the oldest is forgotten first.
constexpr std::size_t kKnownPeersPerAddress = 8;
constexpr int kMaxDoublings = 20;

std::chrono::seconds CeilSeconds(LimiterClock::duration duration)
{
    return std::chrono::ceil<std::chrono::seconds>(duration);
}

} // namespace

AttemptLimiter::AttemptLimiter(AttemptLimits limits, std::function<LimiterClock::time_point()> now)
    : m_limits(limits), m_now(std::move(now))
{}

std::string AttemptLimiter::AddressKey(std::string_view address)
{
    std::string key(address);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return key;
}

std::string AttemptLimiter::PeerKey(std::string_view peer)
{
    std::string text(peer);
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
    return CeilSeconds(failures.waitUntil - now);
}

std::chrono::seconds AttemptLimiter::SignInWait(std::string_view address, std::string_view peer)
{
    const auto now = m_now();
    const std::string peerKey = PeerKey(peer);
    std::lock_guard lock(m_mutex);
    std::chrono::seconds wait(0);
    if (const auto found = m_peers.find(peerKey); found != m_peers.end())
    {
        wait = Left(found->second, now);
    }
    if (const auto found = m_addresses.find(AddressKey(address)); found != m_addresses.end())
    {
        const auto& known = found->second.knownPeers;
        const bool isKnown = std::any_of(known.begin(), known.end(), [&](const auto& entry) {
            return entry.first == peerKey && entry.second > now;
        });
        if (!isKnown)
        {
            wait = std::max(wait, Left(found->second.failures, now));
        }
    }
    return wait;
}

void AttemptLimiter::SignInFailed(std::string_view address, std::string_view peer)
{
    const auto now = m_now();
    const std::string peerKey = PeerKey(peer);
    std::string addressKey = AddressKey(address);
    std::lock_guard lock(m_mutex);
    Prune(now);
    auto peerEntry = m_peers.find(peerKey);
    if (peerEntry == m_peers.end() && m_peers.size() < m_limits.maxEntries)
    {
        peerEntry = m_peers.emplace(peerKey, Failures {}).first;
    }
    if (peerEntry != m_peers.end())
    {
        Fail(peerEntry->second, m_limits.freePeerFailures, m_limits.maxPeerWait, now);
    }
    auto addressEntry = m_addresses.find(addressKey);
    if (addressEntry == m_addresses.end() && m_addresses.size() < m_limits.maxEntries)
    {
        addressEntry = m_addresses.emplace(std::move(addressKey), Address {}).first;
    }
    if (addressEntry != m_addresses.end())
    {
        Fail(addressEntry->second.failures, m_limits.freeAddressFailures, m_limits.maxAddressWait, now);
    }
}

void AttemptLimiter::SignedIn(std::string_view address, std::string_view peer)
{
    const auto now = m_now();
    std::string peerKey = PeerKey(peer);
    std::string addressKey = AddressKey(address);
    std::lock_guard lock(m_mutex);
    Prune(now);
    auto entry = m_addresses.find(addressKey);
    if (entry == m_addresses.end())
    {
        if (m_addresses.size() >= m_limits.maxEntries)
        {
            return;
        }
        entry = m_addresses.emplace(std::move(addressKey), Address {}).first;
    }
    Address& stored = entry->second;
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

std::chrono::seconds AttemptLimiter::Take(PeerAction action, std::string_view peer)
{
    const int perHour =
        action == PeerAction::Register ? m_limits.registrationsPerHour : m_limits.resetsPerHour;
    if (perHour <= 0)
    {
        return std::chrono::seconds(0);
    }
    const auto now = m_now();
    const std::string peerKey = PeerKey(peer);
    auto& buckets = action == PeerAction::Register ? m_registrations : m_resets;
    std::lock_guard lock(m_mutex);
    Prune(now);
    auto entry = buckets.find(peerKey);
    if (entry == buckets.end())
    {
        if (buckets.size() >= m_limits.maxEntries)
        {
            // Untracked peers get nothing rather than everything while the table is full.
            return std::chrono::seconds(1);
        }
        entry = buckets.emplace(peerKey, Bucket { static_cast<double>(perHour), now }).first;
    }
    Bucket& bucket = entry->second;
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

void AttemptLimiter::Prune(LimiterClock::time_point now)
{
    const bool full = m_addresses.size() >= m_limits.maxEntries || m_peers.size() >= m_limits.maxEntries ||
                      m_registrations.size() >= m_limits.maxEntries || m_resets.size() >= m_limits.maxEntries;
    if (++m_callsSincePrune < kPruneEvery && !full)
    {
        return;
    }
    m_callsSincePrune = 0;
    const auto forgotten = [&](const Failures& f) { return now - f.last > m_limits.forgetAfter; };
    std::erase_if(m_peers, [&](const auto& entry) { return forgotten(entry.second); });
    for (auto entry = m_addresses.begin(); entry != m_addresses.end();)
    {
        auto& known = entry->second.knownPeers;
        std::erase_if(known, [&](const auto& peer) { return peer.second <= now; });
        entry =
            known.empty() && forgotten(entry->second.failures) ? m_addresses.erase(entry) : std::next(entry);
    }
    // A bucket untouched for an hour is full again, as a new one would be.
    const auto refilled = [&](const auto& entry) {
        return now - entry.second.filled >= std::chrono::hours(1);
    };
    std::erase_if(m_registrations, refilled);
    std::erase_if(m_resets, refilled);
}

} // namespace account_server
