/*
 * Loads the camera module from disk and turns what it opens into CameraSource objects. Load
 * compares the file with the size and checksum recorded by the build, maps it, fetches its
 * function table and keeps the result in a process-wide map behind a mutex. OpenWebcam and
 * OpenVideo call through that table and hand the raw capture to Wrap, which makes a CaptureCamera
 * or a failure text. Each Read has the module fill in a frame, lets CheckCapturedFrame judge the
 * claimed size, and copies the pixels into a new Texture.
 */
#include "platform/tracking/CaptureModule.h"

#include "platform/media/PngDecoder.h"
#include "platform/tracking/capture/CaptureModuleApi.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sodium.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

constexpr size_t kErrorBytes = 512;
// CheckCapturedFrame tests against kMaxPngPixels, while the module's interface has a constant of
// its own; if one is changed alone, the build stops here.
static_assert(size_t(SG_CAPTURE_MAX_PIXELS) == kMaxPngPixels, "camera frames are capped like pictures");

// Owns one open capture. The destructor closes it, so copying is deleted: a second copy would
// close the same capture again.
class CaptureCamera final : public CameraSource
{
public:
    // Takes over `capture`, which must not be null; Wrap sees to that. `api` is kept by reference,
    // so the table has to outlive the camera.
    CaptureCamera(std::shared_ptr<const CaptureModule> module, const SgCaptureApi& api, void* capture,
                  std::string description, bool rewinds)
        : m_module(std::move(module)), m_api(api), m_capture(capture), m_description(std::move(description)),
          m_rewinds(rewinds)
    {}
    ~CaptureCamera() override { m_api.close(m_capture); }
    CaptureCamera(const CaptureCamera&) = delete;
    CaptureCamera& operator=(const CaptureCamera&) = delete;

    std::string Describe() const override { return m_description; }

    Result<CameraFrame> Read(double nowSeconds) override
    {
        SgCaptureFrame frame {};
        char error[kErrorBytes] = "";
        // Zero means failure. The buffer starts as an empty string, so an untouched first byte
        // means that the module gave no reason and the stock text is used.
        if (m_api.read(m_capture, m_rewinds ? 1 : 0, &frame, error, sizeof error) == 0)
        {
            return Result<CameraFrame>::Fail(error[0] != '\0' ? error : "no picture came");
        }
        // Has to come before the copy below, which takes its length from width and height alone.
        if (Status fits = CheckCapturedFrame(frame); !fits)
        {
            return fits.Propagate();
        }
        auto texture = std::make_shared<Texture>();
        texture->name = m_description;
        texture->width = frame.width;
        texture->height = frame.height;
        // Four bytes a pixel, with no padding between rows: 640 x 480 copies 1,228,800 bytes. The
        // texture then owns its pixels and does not depend on the module's buffer.
        texture->pixels.assign(frame.rgba, frame.rgba + static_cast<size_t>(frame.width) *
                                                            static_cast<size_t>(frame.height) * 4);
        return Result<CameraFrame>::Ok(CameraFrame { std::move(texture), nowSeconds });
    }

private:
    // Keeps the interface it calls through alive (the module itself is never unloaded).
    std::shared_ptr<const CaptureModule> m_module;
    const SgCaptureApi& m_api;
    void* m_capture;
    std::string m_description;
    bool m_rewinds;
};

using Opened = Result<std::shared_ptr<CameraSource>>;

Opened Wrap(std::shared_ptr<const CaptureModule> module, const SgCaptureApi& api, void* capture,
            const char* error, std::string description, bool rewinds)
{
    // A null capture is the sign of failure, and no camera is made, so nothing is left to close.
    if (capture == nullptr)
    {
        return Opened::Fail(error[0] != '\0' ? std::string(error) : "cannot open " + description);
    }
    return Opened::Ok(
        std::make_shared<CaptureCamera>(std::move(module), api, capture, std::move(description), rewinds));
}

// A module cut short makes the loader map pages past its end (a bus error at the first touch), and
// another build's module is not the one this program speaks to: both are refused unmapped.
Status MatchesBuild(int fd, uint64_t sizeBytes)
{
    const CaptureModuleDigest& digest = BuiltCaptureModuleDigest();
    // The size is compared first because it costs nothing; a file of the wrong length is never
    // hashed.
    if (sizeBytes != digest.sizeBytes)
    {
        return Status::Fail("it is " + std::to_string(sizeBytes) + " bytes, not the " +
                            std::to_string(digest.sizeBytes) + " it was built as");
    }
    // sodium_init gives 1 when the library is already set up, so only a negative result is a
    // failure and calling it for each module is fine.
    if (sodium_init() < 0)
    {
        return Status::Fail("no checksum can be computed");
    }
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    std::vector<unsigned char> buffer(64 * 1024);
    uint64_t read = 0;
    while (read < sizeBytes)
    {
        const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), off_t(read));
        // A file that shrank after it was measured gives 0 here before `sizeBytes` is reached;
        // without this test the loop would not end.
        if (got <= 0)
        {
            return Status::Fail("it cannot be read");
        }
        crypto_hash_sha256_update(&state, buffer.data(), size_t(got));
        read += uint64_t(got);
    }
    unsigned char hash[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&state, hash);
    // Two hex digits a byte and the closing zero: 32 bytes of hash take 65 characters.
    char hex[2 * crypto_hash_sha256_BYTES + 1];
    sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
    // The last pread may ask for more than is left, so a file that has grown since it was measured
    // can push `read` past `sizeBytes`.
    if (read != sizeBytes || std::string_view(hex) != digest.sha256)
    {
        return Status::Fail("its checksum is not the one it was built with");
    }
    return Status::Ok();
}

} // namespace

Status CheckCapturedFrame(const SgCaptureFrame& frame)
{
    if (frame.rgba == nullptr || frame.width <= 0 || frame.height <= 0)
    {
        return Status::Fail("no picture came");
    }
    // The module says the size; the copy takes what that size needs from its buffer, so it must
    // fit there, and within the cap of every other picture the engine takes in.
    const size_t pixels = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
    const std::string size = std::to_string(frame.width) + " x " + std::to_string(frame.height) + " pixels";
    if (pixels > kMaxPngPixels)
    {
        return Status::Fail("a frame of " + size + ", over the cap of " + std::to_string(kMaxPngPixels));
    }
    // Tested after the cap, so the multiplication works on a bounded count. A 640 x 480 frame
    // needs 1,228,800 bytes; a buffer one byte shorter is refused.
    if (pixels * 4 > frame.bytes)
    {
        return Status::Fail("a frame of " + size + " in a buffer of " + std::to_string(frame.bytes) +
                            " bytes");
    }
    return Status::Ok();
}

std::filesystem::path CaptureModule::DefaultPath()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // When the link cannot be read, the path falls back to the working directory.
    return (error ? std::filesystem::path(".") : program.parent_path()) / "storyglass-capture.so";
}

Result<std::shared_ptr<const CaptureModule>> CaptureModule::Load(const std::filesystem::path& file)
{
    using Loaded = Result<std::shared_ptr<const CaptureModule>>;
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::shared_ptr<const CaptureModule>> loaded;
    // Held for the whole load, so two threads asking for the same file at once load it once and
    // the second finds it in the map.
    const std::lock_guard lock(mutex);
    // The key is the path as given, so two spellings of one file are two entries. Failures are not
    // stored, so a later call tries the file again.
    if (auto found = loaded.find(file); found != loaded.end())
    {
        return Loaded::Ok(found->second);
    }
    const std::string where = "the camera module " + file.string();
    // The file is checked, and then loaded, through the one descriptor: what the loader maps is
    // what was measured, even if the name is pointed elsewhere in between.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat info
    {};
    // O_NONBLOCK lets the open return even for a named pipe that nobody writes to; S_ISREG then
    // turns it away, along with folders and devices.
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        if (fd >= 0)
        {
            ::close(fd);
        }
        return Loaded::Fail(where + " is missing");
    }
    Status built = MatchesBuild(fd, uint64_t(info.st_size));
    if (!built)
    {
        ::close(fd);
        return Loaded::Fail(where + " cannot be loaded: " + built.Error());
    }
    // Never closed: see the header.
    void* handle = ::dlopen(("/proc/self/fd/" + std::to_string(fd)).c_str(), RTLD_NOW | RTLD_LOCAL);
    ::close(fd);
    // RTLD_NOW binds the module's functions during the load, so a missing symbol is reported here
    // and not at the first call. The mapping outlives the descriptor closed above.
    if (handle == nullptr)
    {
        const char* reason = ::dlerror();
        return Loaded::Fail(where + " cannot be loaded: " + (reason != nullptr ? reason : "unknown reason"));
    }
    auto entry = reinterpret_cast<SgCaptureEntry>(::dlsym(handle, SG_CAPTURE_ENTRY));
    const SgCaptureApi* api = entry != nullptr ? entry() : nullptr;
    // The version is compared before the function pointers are looked at, since the layout of the
    // table is only known for this version.
    if (api == nullptr || api->version != SG_CAPTURE_API_VERSION || api->openWebcam == nullptr ||
        api->openFile == nullptr || api->read == nullptr || api->close == nullptr)
    {
        return Loaded::Fail(where + " is not a camera module of this version");
    }
    // The module refers to the table that the entry point returned and makes no copy, which works
    // because the handle is never closed. It has to live in a shared_ptr, as OpenWebcam and
    // OpenVideo call shared_from_this.
    auto module = std::make_shared<const CaptureModule>(*api);
    loaded.emplace(file, module);
    return Loaded::Ok(std::move(module));
}

Result<std::shared_ptr<CameraSource>> CaptureModule::OpenWebcam(int index) const
{
    char error[kErrorBytes] = "";
    void* capture = m_api.openWebcam(index, 640, 480, error, sizeof error);
    // A live camera cannot start over, so `rewinds` is false here and true for a video file; Read
    // passes it to the module each time.
    return Wrap(shared_from_this(), m_api, capture, error, "webcam " + std::to_string(index), false);
}

Result<std::shared_ptr<CameraSource>> CaptureModule::OpenVideo(const std::filesystem::path& file) const
{
    char error[kErrorBytes] = "";
    void* capture = m_api.openFile(file.c_str(), error, sizeof error);
    return Wrap(shared_from_this(), m_api, capture, error, "video file " + file.string(), true);
}

} // namespace engine
