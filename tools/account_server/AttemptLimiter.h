#pragma once

#include "account_server/LruTable.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace account_server {

using LimiterClock = std::chrono::steady_clock;

// How many guesses and requests a client gets before it has to wait.
struct AttemptLimits
{
    // Failed sign-ins to one address (from anywhere) before each further one has to wait:
    // 1 s, then twice as long after every failure, up to maxAddressWait. The cap is short,
    // since whoever fails against an address holds back its owner too; and peers that signed
    // in to the address before are never held back by it.
    int freeAddressFailures { 5 };
    std::chrono::seconds maxAddressWait { 60 };
    // Failed sign-ins from one peer (an IPv4 address, or an IPv6 /64), to any address.
    int freePeerFailures { 20 };
    std::chrono::seconds maxPeerWait { 300 };
    // Failed sign-ins from one network (an IPv4 /24, an IPv6 /48), to any address: whoever holds
    // many addresses of one network counts as one guesser, though many households may share it.
    int freeNetworkFailures { 100 };
    std::chrono::seconds maxNetworkWait { 300 };
    // Failures are forgotten after this long without a new one.
    std::chrono::seconds forgetAfter { 15 * 60 };
    // How long a peer that signed in to an address stays exempt from that address's back-off.
    std::chrono::hours knownPeerFor { 30 * 24 };
    // Accounts made and resets asked for, per peer and hour (a token bucket of that size).
    int registrationsPerHour { 20 };
    int resetsPerHour { 10 };
    // Resets asked for one address per hour, from peers that never signed in to it.
    int resetsPerAccountPerHour { 5 };
    // Entries kept per table; a new key in a full table takes the place of the one used longest
    // ago, so that a full table never lets a newcomer go uncounted.
    std::size_t maxEntries { 100000 };
};

enum class PeerAction
{
    Register,
    Reset,
};

// Counts failed sign-ins per address, per peer and per network, registrations and resets per
// peer and resets per address, and says how long a request has to wait. Every call costs O(1),
// full tables or not. Safe to call from many threads; the clock is given so that tests can move
// time by hand.
//
//   AttemptLimiter limiter(AttemptLimits {}, [] { return LimiterClock::now(); });
//   if (limiter.SignInWait(email, peer).count() > 0) { /* refuse, ask to wait */ }
//   proved ? limiter.SignedIn(email, peer) : limiter.SignInFailed(email, peer);
class AttemptLimiter
{
public:
    AttemptLimiter(AttemptLimits limits, std::function<LimiterClock::time_point()> now);

    // Zero when a password for `address` from `peer` may be checked now; else the time left.
    std::chrono::seconds SignInWait(std::string_view address, std::string_view peer);
    void SignInFailed(std::string_view address, std::string_view peer);
    // Clears the address's failures and remembers the peer as one its owner uses.
    void SignedIn(std::string_view address, std::string_view peer);
    // Takes one of the peer's requests of this kind: zero when granted, else the time until
    // the next one would be.
    std::chrono::seconds Take(PeerAction action, std::string_view peer);
    // Takes one of the address's resets: zero when granted, else the time until the next one
    // would be. A peer that signed in to the address before is not rationed by it.
    std::chrono::seconds TakeAccountReset(std::string_view address, std::string_view peer);

    // The key a peer's address is counted under: IPv6 addresses by their /64, as one host
    // usually holds a whole /64.
    static std::string PeerKey(std::string_view peer);
    // The key of the peer's network: an IPv4 /24 or an IPv6 /48; the peer's own key for
    // anything else.
    static std::string NetworkKey(std::string_view peer);

private:
    struct Failures
    {
        int count { 0 };
        LimiterClock::time_point last {};
        LimiterClock::time_point waitUntil {};
    };
    struct Address
    {
        Failures failures;
        // Peer key and until when it counts as known.
        std::vector<std::pair<std::string, LimiterClock::time_point>> knownPeers;
    };
    struct Bucket
    {
        double tokens { 0 };
        LimiterClock::time_point filled {};
    };

    static std::string AddressKey(std::string_view address);
    void Fail(Failures& failures, int free, std::chrono::seconds maxWait, LimiterClock::time_point now) const;
    std::chrono::seconds Left(const Failures& failures, LimiterClock::time_point now) const;
    bool IsKnown(const Address& address, const std::string& peerKey, LimiterClock::time_point now) const;
    std::chrono::seconds TakeFrom(LruTable<Bucket>& buckets, const std::string& key, int perHour,
                                  LimiterClock::time_point now);
    // Forgets a few expired entries at the old end of each table: O(1) a call.
    void Prune(LimiterClock::time_point now);

    AttemptLimits m_limits;
    std::function<LimiterClock::time_point()> m_now;
    std::mutex m_mutex;
    LruTable<Address> m_addresses;
    LruTable<Failures> m_peers;
    LruTable<Failures> m_networks;
    LruTable<Bucket> m_registrations;
    LruTable<Bucket> m_resets;
    LruTable<Bucket> m_accountResets;
};

} // namespace account_server
