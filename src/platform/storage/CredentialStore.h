#pragma once

#include "platform/runtime/Result.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Secrets by key name (the account password lives under "Password"), kept apart from the preference
// database and out of every log line and error text.
//
//   auto opened = engine::CredentialStore::Open(dataFolder + "/credentials.sealed");
//   if (!opened) { engine::Log::Error(opened.Error()); ... }
//   std::unique_ptr<engine::CredentialStore> credentials = std::move(opened).Value();
//   if (!credentials->Set("Password", pass)) { ... }
//   std::string pass = credentials->Get("Password");     // "" when missing
//
// Files (sealed with libsodium, sodium.h): `path` holds every entry, sealed with XChaCha20-Poly1305 under a
// fresh random nonce per write; "<path>.key" beside it holds the random 32-byte key, mode 0600, made at the
// first open. Each change replaces the sealed file whole (temporary file, flush, rename, flush of the
// folder), so it is on disk when Set or Delete returns and a crash leaves the old or the new file, never a
// mixture. A missing folder is created with mode 0700.
//
// A sealed file that fails authentication (altered, truncated, sealed under another key) reads as
// empty with a warning line; the next Set or Delete moves it to "<path>.corrupt-<n>" and starts
// from empty. Main thread only.
class CredentialStore
{
public:
    // Opens the store at `path`, creating the key file when it is missing. Fails, with the reason,
    // when the folder or the key file cannot be made or read.
    static Result<std::unique_ptr<CredentialStore>> Open(const std::string& path);
    // Wipes the key from memory.
    ~CredentialStore();
    CredentialStore(const CredentialStore&) = delete;
    CredentialStore& operator=(const CredentialStore&) = delete;

    // The value stored under `keyName`; empty when there is none or the sealed file cannot be read
    // (with a warning line).
    std::string Get(std::string_view keyName) const;
    // The same, but a sealed file that cannot be read is a failure rather than an empty value: for
    // a caller that must not act on a secret it could not read (the same warning line).
    Result<std::string> Read(std::string_view keyName) const;
    // Stores `value` under `keyName`, durable when it returns Ok.
    Status Set(std::string_view keyName, std::string_view value);
    // Removes `keyName`, durable when it returns Ok; Ok also when it was missing.
    Status Delete(std::string_view keyName);

    // The sealed file and the key file.
    const std::string& Path() const { return m_path; }
    const std::string& KeyPath() const { return m_keyPath; }

    // The size of the key file.
    static constexpr size_t kKeyBytes = 32;

private:
    class Entries;
    enum class Sealed
    {
        Missing,
        Readable,
        Damaged,    // authentication or format failed: the content is lost
        ReadFailed, // the system refused the read: the content may be fine
    };

    CredentialStore(std::string path, std::string keyPath);
    Sealed Load(Entries& entries, std::string& problem) const;
    // Loads the entries for a change; a damaged file is moved aside first.
    Status LoadForChange(Entries& entries);
    Status Store(const Entries& entries);

    std::string m_path;
    std::string m_keyPath;
    std::array<unsigned char, kKeyBytes> m_key {};
};

} // namespace engine
