#pragma once

#include "platform/runtime/Result.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace account_server {

// The Argon2id cost of one hash: passes over memory, and memory in bytes.
struct HashCost
{
    unsigned long long opsLimit { 0 };
    std::size_t memLimitBytes { 0 };
    bool operator==(const HashCost&) const = default;
};

// libsodium's named limits: Min for tests, Interactive for a server that answers people.
HashCost MinHashCost();
HashCost InteractiveHashCost();
HashCost ModerateHashCost();

// Argon2id password hashes in libsodium's self-describing string form, safe to call from any
// number of threads at once.
//
//   auto hasher = account_server::PasswordHasher::Create(account_server::MinHashCost()).Value();
//   std::string stored = hasher.Hash("secret").Value();
//   bool proved = hasher.Verify(stored, "secret");
class PasswordHasher
{
public:
    // Fails when libsodium cannot start or the cost lies outside what Argon2id accepts.
    static engine::Result<PasswordHasher> Create(HashCost cost);

    // A fresh salted hash; fails only when the memory for it cannot be had.
    engine::Result<std::string> Hash(std::string_view password) const;
    // True when `password` is the one `hash` was made from.
    bool Verify(const std::string& hash, std::string_view password) const;
    // True when `hash` was made with another cost or algorithm than this hasher's.
    bool NeedsRehash(const std::string& hash) const;
    // Spends the time of one verification, so that an unknown address answers as slowly as a
    // wrong password and the timing does not tell which it was.
    void VerifyAgainstNothing(std::string_view password) const;

    // A salted BLAKE2b hash of a secret the server drew at random (a reset password, about 69
    // bits): no list of guesses reaches such a secret, so a fast hash keeps it as well as
    // Argon2id would, and checking it beside the password adds no time worth telling.
    static std::string HashSecret(std::string_view secret);
    // True when `secret` is the one HashSecret made `hash` from; an Argon2id hash (what older
    // servers stored for a reset) is verified as a password.
    bool VerifySecret(const std::string& hash, std::string_view secret) const;

    HashCost Cost() const { return m_cost; }

private:
    HashCost m_cost;
    // A hash of a random text, for VerifyAgainstNothing.
    std::string m_decoy;
};

} // namespace account_server
