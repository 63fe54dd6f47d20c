/*
 * Loads text, audio and textures from a content folder and shares one kept asset per key until it
 * is released. KindOf supplies each type's key prefix, extensions and decoder, and FindAndDecode
 * does the file work without touching the store. Load runs that work on the calling thread,
 * Preload spreads it over short-lived threads, and LoadAsync hands it to the workers, whose
 * results are kept when Poll runs their completions. The maps m_kept and m_keyOf are used without
 * a lock, so loads, Preload, Poll and ReleaseKept belong on one thread.
 */
#include "platform/media/ResourceStore.h"

#include "platform/media/AudioFileDecoder.h"
#include "platform/media/PngDecoder.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/UsableCores.h"
#include "platform/storage/FileText.h"
#include "platform/storage/FolderPath.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <new>
#include <system_error>
#include <thread>

namespace engine {
namespace {

// Left undefined, so that loading a type without a specialization fails to compile.
template <class T> struct KindOf;

template <> struct KindOf<TextAsset>
{
    static constexpr std::string_view KeyPrefix = "text:";
    // The order is the priority: with both config.json and config.txt present, "config" loads the
    // .json file.
    static constexpr std::array<std::string_view, 4> Extensions { ".json", ".txt", ".csv", ".bytes" };
    static Result<TextAsset> Decode(const std::filesystem::path& file)
    {
        Result<std::string> content = ReadWholeFile(file);
        if (!content)
        {
            return content.Propagate();
        }
        TextAsset asset;
        asset.text = std::move(content).Value();
        StripUtf8ByteOrderMark(asset.text);
        return Result<TextAsset>::Ok(std::move(asset));
    }
};

template <> struct KindOf<AudioClip>
{
    static constexpr std::string_view KeyPrefix = "audio:";
    static constexpr std::array<std::string_view, 3> Extensions { ".wav", ".flac", ".ogg" };
    static Result<AudioClip> Decode(const std::filesystem::path& file) { return DecodeAudioFile(file); }
};

template <> struct KindOf<Texture>
{
    static constexpr std::string_view KeyPrefix = "texture:";
    static constexpr std::array<std::string_view, 1> Extensions { ".png" };
    static Result<Texture> Decode(const std::filesystem::path& file) { return DecodePngFile(file); }
};

// Decoders run on workers and loader threads, where an exception would end the thread's job and
// leave its request waiting forever, or end the process on a thread with no handler: an
// allocation that fails is one more reason a file does not decode.
template <class T> Result<T> DecodeCatchingFailures(const std::filesystem::path& file)
{
    try
    {
        return KindOf<T>::Decode(file);
    }
    catch (const std::bad_alloc&)
    {
        return Result<T>::Fail("out of memory");
    }
    catch (const std::exception& error)
    {
        return Result<T>::Fail(error.what());
    }
}

// The prefix keeps types apart: "pages/one" is "texture:pages/one" as a picture and
// "text:pages/one" as text. The path goes in as given, so two spellings of one file are two keys.
template <class T> std::string KeyOf(std::string_view path)
{
    std::string key(KindOf<T>::KeyPrefix);
    key += path;
    return key;
}

void LogRefused(std::string_view path)
{
    Log::Warning("Resource path refused, it leads outside the content folder: " + std::string(path));
}

// Whether a failed find or decode writes its line; a preload stays quiet and leaves the failure
// to the load that follows it, so each failure is reported once.
enum class FailureLines
{
    Write,
    Quiet,
};

// Finds and decodes one resource; touches nothing of the store, so it runs on any thread.
template <class T>
std::shared_ptr<T> FindAndDecode(const std::filesystem::path& folder, std::string_view path,
                                 FailureLines lines = FailureLines::Write)
{
    const bool write = lines == FailureLines::Write;
    if (!IsConfinedRelativePath(path))
    {
        if (write)
        {
            LogRefused(path);
        }
        return nullptr;
    }
    for (std::string_view extension : KindOf<T>::Extensions)
    {
        // The extension is appended, never swapped in, so "page.v2" looks for "page.v2.png".
        std::string fileName(path);
        fileName += extension;
        const std::filesystem::path candidate = folder / fileName;
        // The error_code overload does not throw; a candidate that cannot be examined counts as
        // absent and the next extension is tried.
        std::error_code error;
        if (!std::filesystem::is_regular_file(candidate, error))
        {
            continue;
        }
        // The earlier check had only the requested path to judge; this one has the folder and the
        // file actually found. A refusal here ends the search instead of trying another extension.
        if (!ResolvesInside(folder, candidate))
        {
            if (write)
            {
                LogRefused(path);
            }
            return nullptr;
        }
        Result<T> decoded = DecodeCatchingFailures<T>(candidate);
        if (!decoded)
        {
            // The first file found decides: if it does not decode, later extensions are not tried.
            if (write)
            {
                Log::Warning("Resource could not be decoded: " + std::string(path) + " (" +
                             candidate.filename().string() + "): " + decoded.Error());
            }
            return nullptr;
        }
        auto asset = std::make_shared<T>(std::move(decoded).Value());
        // The name is the last path segment: "ui/icons/star" gives "star", and a path without a
        // slash is used whole.
        const size_t slash = path.rfind('/');
        asset->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
        return asset;
    }
    // No extension matched. This returns null without a log line, whatever `lines` says.
    return nullptr;
}

} // namespace

// A missing folder only writes a warning; the store is still built, and its loads then find no
// files.
ResourceStore::ResourceStore(const std::filesystem::path& contentFolder, std::size_t workerCount)
    : m_folder(CanonicalFolder(contentFolder)), m_workers(workerCount)
{
    std::error_code error;
    if (!std::filesystem::is_directory(m_folder, error))
    {
        Log::Warning("Content folder not found: " + m_folder.string());
    }
}

ResourceStore::~ResourceStore() = default;

std::shared_ptr<TextAsset> ResourceStore::LoadText(std::string_view path)
{
    return Load<TextAsset>(path);
}

std::shared_ptr<AudioClip> ResourceStore::LoadAudioClip(std::string_view path)
{
    return Load<AudioClip>(path);
}

std::shared_ptr<Texture> ResourceStore::LoadTexture(std::string_view path)
{
    return Load<Texture>(path);
}

std::shared_ptr<TextRequest> ResourceStore::LoadTextAsync(std::string_view path)
{
    return LoadAsync<TextAsset>(path);
}

std::shared_ptr<AudioClipRequest> ResourceStore::LoadAudioClipAsync(std::string_view path)
{
    return LoadAsync<AudioClip>(path);
}

std::shared_ptr<TextureRequest> ResourceStore::LoadTextureAsync(std::string_view path)
{
    return LoadAsync<Texture>(path);
}

// Blocks until every listed file has been tried. A path listed twice is decoded twice, and Keep
// then retains the first result.
void ResourceStore::Preload(const std::vector<std::string>& audioPaths,
                            const std::vector<std::string>& texturePaths)
{
    struct Job
    {
        bool isAudio { false };
        std::string path;
        std::string key;
        std::shared_ptr<AudioClip> clip;
        std::shared_ptr<Texture> texture;
    };
    std::vector<Job> jobs;
    for (const std::string& path : audioPaths)
    {
        if (std::string key = KeyOf<AudioClip>(path); !Kept<AudioClip>(key))
        {
            jobs.push_back(Job { true, path, std::move(key), nullptr, nullptr });
        }
    }
    for (const std::string& path : texturePaths)
    {
        if (std::string key = KeyOf<Texture>(path); !Kept<Texture>(key))
        {
            jobs.push_back(Job { false, path, std::move(key), nullptr, nullptr });
        }
    }
    // Also protects the helper count below: with no jobs, the minimum would be 0 and subtracting 1
    // would wrap round to a huge size_t.
    if (jobs.empty())
    {
        return;
    }
    // Each job writes only its own slot; the store is touched again after every helper joined.
    std::atomic<size_t> next { 0 };
    auto work = [&] {
        // The atomic increment hands each index to exactly one thread, so a slow file holds up one
        // thread while the others go on taking jobs.
        for (size_t i = next++; i < jobs.size(); i = next++)
        {
            Job& job = jobs[i];
            if (job.isAudio)
            {
                job.clip = FindAndDecode<AudioClip>(m_folder, job.path, FailureLines::Quiet);
            }
            else
            {
                job.texture = FindAndDecode<Texture>(m_folder, job.path, FailureLines::Quiet);
            }
        }
    };
    // One less because the calling thread works too: 3 jobs, with more cores and a higher cap,
    // give 2 helpers.
    const size_t helpers = std::min({ UsableCoreCount(), jobs.size(), kMaxPreloadThreads }) - 1;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (size_t i = 0; i < helpers; ++i)
    {
        threads.emplace_back(work);
    }
    work();
    for (auto& thread : threads)
    {
        thread.join();
    }
    // A failed job has both pointers null and leaves nothing behind, so a later Load of that path
    // tries again and may report the failure.
    for (Job& job : jobs)
    {
        if (job.clip)
        {
            Keep<AudioClip>(job.key, std::move(job.clip));
        }
        if (job.texture)
        {
            Keep<Texture>(job.key, std::move(job.texture));
        }
    }
}

// Completions run inside this call, so requests finish and asynchronously decoded assets enter the
// maps here, not on a worker.
void ResourceStore::Poll()
{
    m_workers.RunCompletions();
}

template <class T> std::shared_ptr<T> ResourceStore::Load(std::string_view path)
{
    const std::string key = KeyOf<T>(path);
    if (auto kept = Kept<T>(key))
    {
        return kept;
    }
    // Failures are not remembered: a null result is not stored, so each further Load of a bad path
    // searches the disk again.
    return Keep<T>(key, FindAndDecode<T>(m_folder, path));
}

template <class T> std::shared_ptr<ResourceRequest<T>> ResourceStore::LoadAsync(std::string_view path)
{
    std::shared_ptr<ResourceRequest<T>> request(new ResourceRequest<T>(std::string(path)));
    // Only the caller holds the request strongly. Dropping it cancels the work, since queued
    // lambdas find the weak pointer expired.
    std::weak_ptr<ResourceRequest<T>> weakRequest = request;
    std::string key = KeyOf<T>(path);
    if (auto kept = Kept<T>(key))
    {
        // Still through Poll, so that a caller sees the same timing whether or not it was kept.
        m_workers.PostCompletion([weakRequest, kept] {
            // `kept` is held by the lambda, so the asset stays alive until this runs even if
            // ReleaseKept is called in between.
            if (auto waiting = weakRequest.lock())
            {
                waiting->Complete(kept);
            }
        });
        return request;
    }
    // The path is copied because the string_view may not outlive this call. On the worker, `this`
    // serves only to reach m_workers; the maps wait for the completion.
    m_workers.Submit([this, weakRequest, key = std::move(key), path = std::string(path), folder = m_folder] {
        if (weakRequest.expired())
        {
            return;
        }
        std::shared_ptr<T> decoded = FindAndDecode<T>(folder, path);
        m_workers.PostCompletion([this, weakRequest, key, decoded] {
            // The request may have been dropped during the decode; the result is then discarded
            // and not kept. A failed decode still completes the request, with null unless another
            // load has meanwhile kept the asset.
            auto waiting = weakRequest.lock();
            if (!waiting)
            {
                return;
            }
            // A load of the same path that finished first wins, so that one path is one asset.
            waiting->Complete(Keep<T>(key, decoded));
        });
    });
    return request;
}

template <class T> std::shared_ptr<T> ResourceStore::Kept(const std::string& key) const
{
    auto found = m_kept.find(key);
    if (found == m_kept.end())
    {
        return nullptr;
    }
    // The key's prefix fixes the type, so the cast cannot mix kinds up.
    return std::const_pointer_cast<T>(std::static_pointer_cast<const T>(found->second));
}

// Returns the asset to use, which need not be the one passed in: if the key is already kept, the
// earlier asset wins and the new one is let go.
template <class T> std::shared_ptr<T> ResourceStore::Keep(const std::string& key, std::shared_ptr<T> asset)
{
    if (auto kept = Kept<T>(key))
    {
        return kept;
    }
    if (asset)
    {
        // The two maps change together: m_kept goes from key to asset, m_keyOf from the asset's
        // address back to its key, which ReleaseKept needs.
        m_kept.emplace(key, asset);
        m_keyOf.emplace(asset.get(), key);
    }
    return asset;
}

// Drops only the store's own reference; other holders keep theirs. The next load of the path
// decodes a new object, so old and new can exist side by side. An unknown or null pointer does
// nothing.
void ResourceStore::ReleaseKept(const void* asset)
{
    auto found = m_keyOf.find(asset);
    if (found == m_keyOf.end())
    {
        return;
    }
    // This erase comes first because it reads the key out of the m_keyOf entry that the next line
    // destroys. The asset may be freed here, and its address is not used again.
    m_kept.erase(found->second);
    m_keyOf.erase(found);
}

} // namespace engine
