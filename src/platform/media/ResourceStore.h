#pragma once

#include "platform/media/AudioClip.h"
#include "platform/media/TextAsset.h"
#include "platform/media/Texture.h"
#include "platform/runtime/AsyncOperation.h"
#include "platform/runtime/WorkerPool.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// One asynchronous load of a ResourceStore. Holding it keeps the load wanted: once the last
// reference is dropped, whatever the load produces is discarded.
template <class T> class ResourceRequest final : public AsyncOperation
{
public:
    // Turns true only inside ResourceStore::Poll, never on a worker.
    bool IsDone() const override { return m_done; }
    // Null until done, and also after it when the resource is missing, refused or undecodable.
    const std::shared_ptr<T>& Asset() const { return m_asset; }
    // The resource path as it was asked for.
    const std::string& Path() const { return m_path; }

private:
    friend class ResourceStore;
    explicit ResourceRequest(std::string path) : m_path(std::move(path)) {}
    void Complete(std::shared_ptr<T> asset)
    {
        m_asset = std::move(asset);
        m_done = true;
    }

    std::string m_path;
    std::shared_ptr<T> m_asset;
    bool m_done { false };
};

using TextRequest = ResourceRequest<TextAsset>;
using AudioClipRequest = ResourceRequest<AudioClip>;
using TextureRequest = ResourceRequest<Texture>;

// The app's built-in resources: files of a content folder, named by their path below it without
// extension ("Learning/English/Commons/success", "Languages/English"). The extension is found
// by the kind asked for, first match in this order:
//   text:    .json .txt .csv .bytes
//   audio:   .wav .flac .ogg     (WAV, FLAC, Ogg Vorbis; decoded to float samples)
//   texture: .png                (any PNG, decoded to 8-bit RGBA)
//
//   engine::ResourceStore store(contentFolder);
//   runtime.AddPoller(store);                          // Poll once per frame
//   auto fail = store.LoadAudioClip("Learning/English/Commons/fail");      // now, or null
//   auto page = store.LoadTextureAsync("Learning/English/Pirate/Crew/2/Image/01");
//   co_await engine::WaitFor(page);                     // page->Asset(): the texture or null
//   store.Release(fail);
//
// Every asset loaded is kept in the store, so a repeat load of the same path and kind returns
// the same object without touching the disk, until Release. A path that is absolute, holds a
// ".." segment, or reaches outside the folder through a symlink loads nothing and logs
// "Resource path refused, it leads outside the content folder: <path>". A missing file loads
// nothing, silently; a file that does not decode loads nothing and logs
// "Resource could not be decoded: <path> (<file name>): <reason>".
// All calls are for the main thread; decoding of asynchronous loads runs on the store's workers.
class ResourceStore final : public Poller
{
public:
    // Logs a warning when the folder does not exist; every load then finds nothing.
    explicit ResourceStore(const std::filesystem::path& contentFolder, std::size_t workerCount = 2);
    // Waits for decodes in progress; requests still pending then never complete.
    ~ResourceStore() override;
    ResourceStore(const ResourceStore&) = delete;
    ResourceStore& operator=(const ResourceStore&) = delete;

    // Synchronous loads: decode on the calling thread, or return the kept asset; null when none.
    std::shared_ptr<TextAsset> LoadText(std::string_view path);
    std::shared_ptr<AudioClip> LoadAudioClip(std::string_view path);
    std::shared_ptr<Texture> LoadTexture(std::string_view path);

    // Decodes, on the calling thread and a few helper threads, every listed resource the store
    // does not keep yet, and keeps those that decode; blocks until all are done. For a batch of
    // synchronous loads that follows at once: they then find their assets kept. A path that is
    // missing, refused or undecodable is left alone without a line, for the load that follows to
    // find and report as it always does.
    void Preload(const std::vector<std::string>& audioPaths, const std::vector<std::string>& texturePaths);

    // Asynchronous loads: decode on a worker; the request completes in a later Poll (the next one
    // for a kept asset). Never null.
    std::shared_ptr<TextRequest> LoadTextAsync(std::string_view path);
    std::shared_ptr<AudioClipRequest> LoadAudioClipAsync(std::string_view path);
    std::shared_ptr<TextureRequest> LoadTextureAsync(std::string_view path);

    // Drops the store's reference, so the asset goes once its users let go and the next load
    // decodes anew. Harmless for null, an asset already released, or one of another store.
    void Release(const std::shared_ptr<TextAsset>& asset) { ReleaseKept(asset.get()); }
    void Release(const std::shared_ptr<AudioClip>& asset) { ReleaseKept(asset.get()); }
    void Release(const std::shared_ptr<Texture>& asset) { ReleaseKept(asset.get()); }

    // Completes the requests whose decoding has finished, in the order they finished.
    void Poll() override;
    // Blocks until the workers have nothing queued or running, so the next Poll completes every
    // request started so far. For tests and tools that must not sleep; never from a frame.
    void WaitForWorkersForTesting() { m_workers.WaitUntilIdleForTesting(); }

    // The content folder with symlinks resolved.
    const std::filesystem::path& ContentFolder() const { return m_folder; }

private:
    static constexpr std::size_t kMaxPreloadThreads = 8;

    template <class T> std::shared_ptr<T> Load(std::string_view path);
    template <class T> std::shared_ptr<ResourceRequest<T>> LoadAsync(std::string_view path);
    template <class T> std::shared_ptr<T> Kept(const std::string& key) const;
    template <class T> std::shared_ptr<T> Keep(const std::string& key, std::shared_ptr<T> asset);
    void ReleaseKept(const void* asset);

    std::filesystem::path m_folder;
    // Kind and path ("audio:Learning/...") to asset, and back, for Release.
    std::unordered_map<std::string, std::shared_ptr<const void>> m_kept;
    std::unordered_map<const void*, std::string> m_keyOf;
    // Last, so that the workers are joined before anything they complete into goes.
    WorkerPool m_workers;
};

} // namespace engine
