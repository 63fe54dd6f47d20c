/*
 * Makes and checks two kinds of stored text: Argon2id hashes for passwords, through libsodium's
 * string functions, and a salted BLAKE2b form for secrets. Create must succeed first, because it
 * starts libsodium, checks the cost and makes the decoy that VerifyAgainstNothing is later run
 * against. VerifySecret tells the two forms apart by the prefix and passes whatever lacks it on to
 * Verify. After Create the methods only read the hasher's cost and decoy, so calls share no
 * changing state.
 */
#include "account_server/PasswordHasher.h"

#include <sodium.h>

namespace account_server {

HashCost MinHashCost()
{
    return HashCost { crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN };
}

HashCost InteractiveHashCost()
{
    return HashCost { crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE };
}

HashCost ModerateHashCost()
{
    return HashCost { crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE };
}

engine::Result<PasswordHasher> PasswordHasher::Create(HashCost cost)
{
    // Comes before any other libsodium call, the random bytes below included. A negative result
    // means failure; 1 means that it was already started, which is fine.
    if (sodium_init() < 0)
    {
        return engine::Result<PasswordHasher>::Fail("libsodium cannot start");
    }
    if (cost.opsLimit < crypto_pwhash_OPSLIMIT_MIN || cost.opsLimit > crypto_pwhash_OPSLIMIT_MAX)
    {
        return engine::Result<PasswordHasher>::Fail("the Argon2id pass count must lie between " +
                                                    std::to_string(crypto_pwhash_OPSLIMIT_MIN) + " and " +
                                                    std::to_string(crypto_pwhash_OPSLIMIT_MAX));
    }
    if (cost.memLimitBytes < crypto_pwhash_MEMLIMIT_MIN || cost.memLimitBytes > crypto_pwhash_MEMLIMIT_MAX)
    {
        return engine::Result<PasswordHasher>::Fail("the Argon2id memory must lie between " +
                                                    std::to_string(crypto_pwhash_MEMLIMIT_MIN) + " and " +
                                                    std::to_string(crypto_pwhash_MEMLIMIT_MAX) + " bytes");
    }
    PasswordHasher hasher;
    hasher.m_cost = cost;
    // The decoy is made with this hasher's own cost, so checking against it takes as long as
    // checking a hash made by Hash. Making it here also shows early whether the memory for that
    // cost can be had.
    unsigned char noise[32];
    randombytes_buf(noise, sizeof(noise));
    auto decoy = hasher.Hash(std::string_view(reinterpret_cast<const char*>(noise), sizeof(noise)));
    if (!decoy)
    {
        return decoy.Propagate();
    }
    hasher.m_decoy = std::move(decoy).Value();
    return engine::Result<PasswordHasher>::Ok(std::move(hasher));
}

engine::Result<std::string> PasswordHasher::Hash(std::string_view password) const
{
    char out[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), m_cost.opsLimit, m_cost.memLimitBytes,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
    {
        return engine::Result<std::string>::Fail("out of memory for a password hash");
    }
    return engine::Result<std::string>::Ok(out);
}

bool PasswordHasher::Verify(const std::string& hash, std::string_view password) const
{
    // The stored text must fit the buffer libsodium reads, terminator included.
    if (hash.size() >= crypto_pwhash_STRBYTES)
    {
        return false;
    }
    // The buffer starts zeroed because copy writes no terminator; the size check above leaves at
    // least one zero at the end.
    char stored[crypto_pwhash_STRBYTES] = {};
    hash.copy(stored, hash.size());
    return crypto_pwhash_str_verify(stored, password.data(), password.size()) == 0;
}

namespace {

constexpr std::string_view kSecretPrefix = "$sg-blake2b$";
constexpr std::size_t kSaltBytes = 16;

// The salt goes in as the BLAKE2b key. The 32-byte digest comes back as 64 hex digits.
std::string SecretDigest(const unsigned char* salt, std::string_view secret)
{
    unsigned char digest[crypto_generichash_BYTES] = {};
    crypto_generichash(digest, sizeof(digest), reinterpret_cast<const unsigned char*>(secret.data()),
                       secret.size(), salt, kSaltBytes);
    char hex[2 * crypto_generichash_BYTES + 1] = {};
    sodium_bin2hex(hex, sizeof(hex), digest, sizeof(digest));
    return hex;
}

} // namespace

// The text is the prefix, 32 hex digits of salt, a "$" and 64 hex digits of digest: 12 + 32 + 1 +
// 64 = 109 characters. VerifySecret relies on this layout.
std::string PasswordHasher::HashSecret(std::string_view secret)
{
    unsigned char salt[kSaltBytes] = {};
    randombytes_buf(salt, sizeof(salt));
    char hex[2 * kSaltBytes + 1] = {};
    sodium_bin2hex(hex, sizeof(hex), salt, sizeof(salt));
    return std::string(kSecretPrefix) + hex + "$" + SecretDigest(salt, secret);
}

bool PasswordHasher::VerifySecret(const std::string& hash, std::string_view secret) const
{
    if (!hash.starts_with(kSecretPrefix))
    {
        return Verify(hash, secret);
    }
    const std::string_view rest = std::string_view(hash).substr(kSecretPrefix.size());
    const std::size_t dollar = rest.find('$');
    unsigned char salt[kSaltBytes] = {};
    std::size_t saltLength = 0;
    // The position is tested first, since it is also the number of digits to decode: a missing "$"
    // gives npos and stops here.
    if (dollar != 2 * kSaltBytes ||
        sodium_hex2bin(salt, sizeof(salt), rest.data(), dollar, nullptr, &saltLength, nullptr) != 0 ||
        saltLength != kSaltBytes)
    {
        return false;
    }
    const std::string expected = SecretDigest(salt, secret);
    const std::string_view stored = rest.substr(dollar + 1);
    // The sizes must match before the comparison, which reads the full expected length from both
    // sides. sodium_memcmp takes the same time wherever the texts differ.
    return stored.size() == expected.size() &&
           sodium_memcmp(stored.data(), expected.data(), expected.size()) == 0;
}

bool PasswordHasher::NeedsRehash(const std::string& hash) const
{
    if (hash.size() >= crypto_pwhash_STRBYTES)
    {
        return true;
    }
    char stored[crypto_pwhash_STRBYTES] = {};
    hash.copy(stored, hash.size());
    // Any result but 0 counts, so a text that libsodium cannot parse (-1) asks for a new hash just
    // as another cost (1) does.
    return crypto_pwhash_str_needs_rehash(stored, m_cost.opsLimit, m_cost.memLimitBytes) != 0;
}

void PasswordHasher::VerifyAgainstNothing(std::string_view password) const
{
    static_cast<void>(Verify(m_decoy, password));
}

} // namespace account_server
