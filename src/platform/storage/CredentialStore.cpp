/*
 * Keeps named secrets in one encrypted file, sealed with a random key that lives beside it in a
 * second file. Open prepares the folder and the key, which then stays in memory for as long as the
 * store does. Reads decrypt the whole file afresh; changes decrypt it, edit the list of entries
 * and seal all of it again under a new nonce. A file that fails authentication is reported by
 * reads and left in place, while a change moves it aside and starts from an empty list. A file
 * that could not be read at all stops a change, so that its content is not overwritten.
 */
#include "platform/storage/CredentialStore.h"

#include "platform/runtime/Log.h"
#include "platform/storage/DurableFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Identifies the format and is bound into the seal as associated data, so changing it fails
// authentication like any other alteration.
constexpr unsigned char kHeader[] = { 'S', 'G', 'C', 'R', 'E', 'D', 0, 1 };
constexpr size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// 8 bytes of header, 24 of nonce and 16 of tag make 48, which is also the exact size of a file
// with no entries.
constexpr size_t kMinimumBytes = sizeof(kHeader) + kNonceBytes + kTagBytes;
// A handful of short secrets; anything far larger is not a file of ours.
constexpr size_t kMaximumBytes = 1 << 20;
// The key array takes its size from kKeyBytes, and libsodium reads and writes its own key length
// through the bare pointer, so the two must agree.
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == CredentialStore::kKeyBytes);

// Bytes that may hold a secret: zeroed before the memory goes back to the heap.
class WipedBytes
{
public:
    WipedBytes() = default;
    explicit WipedBytes(size_t size) : m_bytes(size) {}
    // sodium_memzero is used because a plain memset just before the memory is freed may be
    // optimised away.
    ~WipedBytes() { sodium_memzero(m_bytes.data(), m_bytes.size()); }
    // Not copyable, so that a secret is not duplicated by accident.
    WipedBytes(const WipedBytes&) = delete;
    WipedBytes& operator=(const WipedBytes&) = delete;
    std::vector<unsigned char>& Bytes() { return m_bytes; }
    const std::vector<unsigned char>& Bytes() const { return m_bytes; }

private:
    std::vector<unsigned char> m_bytes;
};

// The zeroing has to come before clear(): clear() sets the size to 0 but leaves the characters in
// the buffer.
void Wipe(std::string& text)
{
    sodium_memzero(text.data(), text.size());
    text.clear();
}

// Writes the length as four bytes, lowest first, then the text: "abc" becomes 3 0 0 0 a b c. The
// explicit shifts keep the format independent of the machine's byte order.
void AppendSized(std::vector<unsigned char>& out, std::string_view text)
{
    auto size = static_cast<std::uint32_t>(text.size());
    for (int shift = 0; shift < 32; shift += 8)
    {
        out.push_back(static_cast<unsigned char>(size >> shift));
    }
    out.insert(out.end(), text.begin(), text.end());
}

// Reads back what AppendSized wrote and moves `offset` past it. `offset` must not exceed
// in.size(), or the subtraction below would wrap. On false it may already have moved past the
// length, so the caller has to give up on the whole buffer.
bool ReadSized(const std::vector<unsigned char>& in, size_t& offset, std::string& text)
{
    if (in.size() - offset < 4)
    {
        return false;
    }
    std::uint32_t size = 0;
    for (int i = 0; i < 4; ++i)
    {
        size |= static_cast<std::uint32_t>(in[offset + static_cast<size_t>(i)]) << (8 * i);
    }
    offset += 4;
    // Compares against what is left rather than computing offset + size, so a huge length cannot
    // overflow the sum.
    if (in.size() - offset < size)
    {
        return false;
    }
    text.assign(reinterpret_cast<const char*>(in.data() + offset), size);
    offset += size;
    return true;
}

// Load turns TooLarge into damage, which a change may move aside, but Failed into a read failure,
// which leaves the file where it is.
enum class FileRead
{
    Ok,
    Missing,
    TooLarge,
    Failed,
};

FileRead ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& problem)
{
    // With O_NOFOLLOW a symbolic link as the last part of the path makes the open fail, and that
    // counts as Failed, not Missing.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
    {
        // errno is looked at first, before another call can change it.
        bool missing = errno == ENOENT;
        problem = durable::LastErrorText();
        return missing ? FileRead::Missing : FileRead::Failed;
    }
    // Closes the descriptor on the error paths. Callers build `why` as an argument, so the text of
    // errno is taken before close can alter it.
    auto fail = [&](FileRead result, std::string why) {
        problem = std::move(why);
        ::close(fd);
        return result;
    };
    struct stat info = {};
    if (::fstat(fd, &info) != 0)
    {
        return fail(FileRead::Failed, durable::LastErrorText());
    }
    if (!S_ISREG(info.st_mode))
    {
        return fail(FileRead::Failed, "not a regular file");
    }
    // Checked before the resize, so an oversized file costs no memory.
    if (static_cast<size_t>(info.st_size) > kMaximumBytes)
    {
        return fail(FileRead::TooLarge, "larger than any credential file");
    }
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    // read may return fewer bytes than asked, so this goes on until the size seen by fstat is
    // reached. An interrupted call is repeated; an end of file before that size is a failure.
    while (done < bytes.size())
    {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            return fail(FileRead::Failed,
                        n == 0 ? std::string("it shrank while read") : durable::LastErrorText());
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return FileRead::Ok;
}

// Creates each missing folder of `directory` with mode 0700: the folder holds the key.
Status EnsureDirectory(const std::filesystem::path& directory)
{
    if (directory.empty())
    {
        return Status::Ok();
    }
    std::filesystem::path prefix;
    // For "a/b/c" this visits "a", "a/b" and "a/b/c". Folders that already exist keep their mode.
    for (const auto& part : directory)
    {
        prefix /= part;
        struct stat info = {};
        if (::stat(prefix.c_str(), &info) == 0)
        {
            continue;
        }
        // EEXIST is accepted because another process may create the folder between the stat and
        // the mkdir.
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
        {
            return Status::Fail("cannot create credential folder " + prefix.string() + ": " +
                                durable::LastErrorText());
        }
    }
    struct stat info = {};
    // The loop accepts whatever exists under a name, so a plain file in the last place is caught
    // here.
    if (::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    {
        return Status::Fail("credential folder " + directory.string() + " is not a folder");
    }
    return Status::Ok();
}

// WrongSize is kept apart from Failed because it alone lets Open replace an existing key; after
// any other failure the key on disk may still be good.
enum class KeyRead
{
    Missing,
    Ok,
    WrongSize,
    Failed,
};

KeyRead ReadKey(const std::string& keyPath, std::array<unsigned char, CredentialStore::kKeyBytes>& key,
                std::string& problem)
{
    int fd = ::open(keyPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
    {
        bool missing = errno == ENOENT;
        problem = durable::LastErrorText();
        return missing ? KeyRead::Missing : KeyRead::Failed;
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(fd);
        problem = "not a regular file";
        return KeyRead::Failed;
    }
    // Tests the permission bits of group and others, so 0644 is narrowed and 0600 passes. The
    // change goes through the descriptor and thus applies to the very file being read, even if the
    // path is replaced meanwhile.
    if ((info.st_mode & 0077) != 0)
    {
        // Whoever could read it may have the key already; this at least closes the door.
        Log::Warning("Credential key " + keyPath + " was open to other users; restricting it to mode 0600");
        if (::fchmod(fd, 0600) != 0)
        {
            problem = "cannot restrict its mode: " + durable::LastErrorText();
            ::close(fd);
            return KeyRead::Failed;
        }
    }
    if (static_cast<size_t>(info.st_size) != key.size())
    {
        ::close(fd);
        return KeyRead::WrongSize;
    }
    ssize_t n = ::read(fd, key.data(), key.size());
    ::close(fd);
    if (n != static_cast<ssize_t>(key.size()))
    {
        problem = n < 0 ? durable::LastErrorText() : std::string("short read");
        return KeyRead::Failed;
    }
    return KeyRead::Ok;
}

// Fills `key` before writing it. When the write fails, `key` holds random bytes that match no
// file, so the caller must not seal with it; Open reads the key file over it instead.
Status CreateKey(const std::string& keyPath, std::array<unsigned char, CredentialStore::kKeyBytes>& key)
{
    crypto_aead_xchacha20poly1305_ietf_keygen(key.data());
    // Keep: a key file that appeared meanwhile wins, as replacing it would lose what it sealed.
    return durable::WriteFile(keyPath, key, 0600, durable::ExistingFile::Keep);
}

} // namespace

// The decrypted names and values for the length of one operation. Values are wiped when it goes
// out of scope, on early returns too; names are not.
class CredentialStore::Entries
{
public:
    ~Entries()
    {
        for (auto& [name, value] : items)
        {
            Wipe(value);
        }
    }
    // Returns items.end() when the name is absent. The iterator is valid only until `items`
    // changes.
    std::vector<std::pair<std::string, std::string>>::iterator Find(std::string_view name)
    {
        return std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.first == name; });
    }

    std::vector<std::pair<std::string, std::string>> items;
};

Result<std::unique_ptr<CredentialStore>> CredentialStore::Open(const std::string& path)
{
    using Opened = Result<std::unique_ptr<CredentialStore>>;
    // sodium_init returns 1 when the library is already running, so only a negative result is an
    // error and opening several stores is fine.
    if (sodium_init() < 0)
    {
        return Opened::Fail("cannot open credential store " + path + ": libsodium failed to start");
    }
    // Comes before the key is read, since a new key needs the folder to exist.
    if (Status folder = EnsureDirectory(std::filesystem::path(path).parent_path()); !folder)
    {
        return folder.Propagate();
    }
    std::unique_ptr<CredentialStore> store(new CredentialStore(path, path + ".key"));
    const std::string& keyPath = store->m_keyPath;
    std::string problem;
    KeyRead read = ReadKey(keyPath, store->m_key, problem);
    // A key of the wrong size cannot open anything, so it is moved aside, not deleted. Credentials
    // sealed with the former key fail authentication under the new one, and the next Set or Delete
    // moves their file aside too.
    if (read == KeyRead::WrongSize)
    {
        Result<std::string> moved = durable::MoveAside(keyPath, {});
        if (!moved)
        {
            return Opened::Fail("credential key " + keyPath + " is damaged and " + moved.Error());
        }
        Log::Warning("Credential key " + keyPath + " is damaged; moved it to " + moved.Value() +
                     " and made a new one");
        read = KeyRead::Missing;
    }
    if (read == KeyRead::Missing)
    {
        if (Status created = CreateKey(keyPath, store->m_key); !created)
        {
            // Another opener may have made the key between our read and our write.
            read = ReadKey(keyPath, store->m_key, problem);
            if (read != KeyRead::Ok)
            {
                return Opened::Fail("cannot create credential key: " + created.Error());
            }
        }
        read = KeyRead::Ok;
    }
    if (read != KeyRead::Ok)
    {
        return Opened::Fail("cannot read credential key " + keyPath + ": " + problem);
    }
    return Opened::Ok(std::move(store));
}

CredentialStore::CredentialStore(std::string path, std::string keyPath)
    : m_path(std::move(path)), m_keyPath(std::move(keyPath))
{}

CredentialStore::~CredentialStore()
{
    sodium_memzero(m_key.data(), m_key.size());
}

// An absent name, an unreadable file and a stored empty value all give an empty string here; Read
// tells the unreadable file apart.
std::string CredentialStore::Get(std::string_view keyName) const
{
    return Read(keyName).ValueOr({});
}

// An absent file or name is a success with an empty string; only a damaged or unreadable file
// fails. The returned string is an ordinary copy that is not wiped by the store.
Result<std::string> CredentialStore::Read(std::string_view keyName) const
{
    Entries entries;
    std::string problem;
    Sealed state = Load(entries, problem);
    if (state == Sealed::Damaged || state == Sealed::ReadFailed)
    {
        Log::Warning("Credential file " + m_path + " cannot be read (" + problem + "); reading " +
                     std::string(keyName) + " as empty");
        return Result<std::string>::Fail("credential file " + m_path + " cannot be read (" + problem + ")");
    }
    auto found = entries.Find(keyName);
    return Result<std::string>::Ok(found == entries.items.end() ? std::string() : found->second);
}

Status CredentialStore::Set(std::string_view keyName, std::string_view value)
{
    Entries entries;
    if (Status loaded = LoadForChange(entries); !loaded)
    {
        return loaded;
    }
    auto found = entries.Find(keyName);
    if (found != entries.items.end())
    {
        // Wiped first because a longer value can make assign move to a new buffer and free the old
        // one with the former secret in it.
        Wipe(found->second);
        found->second.assign(value);
    }
    else
    {
        entries.items.emplace_back(std::string(keyName), std::string(value));
    }
    return Store(entries);
}

Status CredentialStore::Delete(std::string_view keyName)
{
    Entries entries;
    if (Status loaded = LoadForChange(entries); !loaded)
    {
        return loaded;
    }
    auto found = entries.Find(keyName);
    if (found == entries.items.end())
    {
        // Deleting an absent name succeeds without rewriting the file.
        return Status::Ok();
    }
    Wipe(found->second);
    entries.items.erase(found);
    return Store(entries);
}

// Fills `entries` only when it returns Readable; otherwise they are left as they came. `problem`
// explains a Damaged or ReadFailed result.
CredentialStore::Sealed CredentialStore::Load(Entries& entries, std::string& problem) const
{
    std::vector<unsigned char> file;
    switch (ReadWholeFile(m_path, file, problem))
    {
    case FileRead::Ok:
        break;
    case FileRead::Missing:
        return Sealed::Missing;
    case FileRead::TooLarge:
        return Sealed::Damaged;
    case FileRead::Failed:
        return Sealed::ReadFailed;
    }
    // The size test must come first: std::equal reads eight bytes from the file, and the
    // subtractions below would wrap on anything shorter than the minimum.
    if (file.size() < kMinimumBytes || !std::equal(std::begin(kHeader), std::end(kHeader), file.begin()))
    {
        problem = "not a sealed credential file";
        return Sealed::Damaged;
    }
    const unsigned char* nonce = file.data() + sizeof(kHeader);
    const unsigned char* sealed = nonce + kNonceBytes;
    size_t sealedSize = file.size() - sizeof(kHeader) - kNonceBytes;
    // The text is as long as the sealed part without its tag: a 100-byte file has 100 - 8 - 24 =
    // 68 sealed bytes and 52 of text.
    WipedBytes plain(sealedSize - kTagBytes);
    unsigned long long plainSize = 0;
    // Fails alike for a wrong key and for altered bytes, so the two cannot be told apart. The text
    // is parsed only after this check has passed.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain.Bytes().data(), &plainSize, nullptr, sealed,
                                                   sealedSize, kHeader, sizeof(kHeader), nonce,
                                                   m_key.data()) != 0)
    {
        problem = "authentication failed";
        return Sealed::Damaged;
    }
    // Parsed apart so that a malformed file leaves `entries` empty; `parsed` wipes what it got.
    Entries parsed;
    size_t offset = 0;
    while (offset < plain.Bytes().size())
    {
        auto& item = parsed.items.emplace_back();
        if (!ReadSized(plain.Bytes(), offset, item.first) || !ReadSized(plain.Bytes(), offset, item.second))
        {
            problem = "malformed content";
            return Sealed::Damaged;
        }
    }
    // Whatever `entries` held before ends up in `parsed` and is wiped with it.
    std::swap(entries.items, parsed.items);
    return Sealed::Readable;
}

// Gives Set and Delete a list they may write back. An absent file yields an empty list, as does a
// damaged one once it has been moved aside. If it cannot be moved the change is refused, because
// Store would replace it.
Status CredentialStore::LoadForChange(Entries& entries)
{
    std::string problem;
    Sealed state = Load(entries, problem);
    if (state == Sealed::ReadFailed)
    {
        return Status::Fail("cannot read credential file " + m_path + ": " + problem);
    }
    if (state == Sealed::Damaged)
    {
        Result<std::string> moved = durable::MoveAside(m_path, {});
        if (!moved)
        {
            return Status::Fail("credential file " + m_path + " is damaged and " + moved.Error());
        }
        Log::Warning("Credential file " + m_path + " cannot be read (" + problem + "); moved it to " +
                     moved.Value() + " and started an empty one");
    }
    return Status::Ok();
}

// Seals the whole list into a new file image: header, nonce, then encrypted text with its tag. One
// entry "id" with value "abc" takes 4 + 2 + 4 + 3 = 13 bytes of text, so the file has 48 + 13 =
// 61.
Status CredentialStore::Store(const Entries& entries)
{
    WipedBytes plain;
    for (const auto& [name, value] : entries.items)
    {
        AppendSized(plain.Bytes(), name);
        AppendSized(plain.Bytes(), value);
    }
    std::vector<unsigned char> file(sizeof(kHeader) + kNonceBytes + plain.Bytes().size() + kTagBytes);
    std::copy(std::begin(kHeader), std::end(kHeader), file.begin());
    unsigned char* nonce = file.data() + sizeof(kHeader);
    // A random 192-bit nonce per write never repeats in practice, so no counter has to survive.
    randombytes_buf(nonce, kNonceBytes);
    unsigned long long sealedSize = 0;
    // The header travels unencrypted but is covered by the tag. Load must pass the same header
    // bytes, or decryption fails.
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + kNonceBytes, &sealedSize, plain.Bytes().data(),
                                               plain.Bytes().size(), kHeader, sizeof(kHeader), nullptr, nonce,
                                               m_key.data());
    return durable::WriteFile(m_path, file, 0600, durable::ExistingFile::Replace);
}

} // namespace engine
