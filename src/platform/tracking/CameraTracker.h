#pragma once

#include "platform/tracking/CameraSource.h"
#include "platform/tracking/PageRecogniser.h"
#include "platform/tracking/TargetSet.h"
#include "platform/tracking/TrackerBackend.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace engine {

enum class FrameDelivery
{
    // The app: a poll takes whatever the worker has finished and never waits.
    Latest,
    // Tests and tools: each poll waits for the frame the previous poll asked for, so results
    // arrive exactly one frame later, whatever the machine's speed.
    Lockstep,
};

struct CameraTrackerSettings
{
    FrameDelivery delivery { FrameDelivery::Latest };
    // A page is found once it has been recognised in this many camera frames in a row...
    int confirmFrames { 2 };
    // ...and lost once it has been missing from the frames for longer than this (a hand passing
    // over it, a blurred frame), so that it does not flicker.
    double lostAfterSeconds { 0.5 };
    RecogniserSettings recogniser;
    // The neighbour pages (`UseNeighbourTargets`) are looked for on the worker, after the frame's
    // own search, once no target has been recognised for this long, and then at most once in
    // this long: a slow pass that costs the frames nothing and a second now and then.
    double neighbourAfterSeconds { 1 };
    double neighbourEverySeconds { 1 };
    // Where trained targets are cached; empty: the "TargetCache" beside the book folder that the
    // target folder lies in, if any.
    std::filesystem::path cacheFolder;
};

// The tracker's real backend: camera frames on a worker thread, pages recognised and followed
// there, found and lost decided on the main thread with hysteresis over the frames' times.
//
//   auto backend = std::make_shared<engine::CameraTracker>(engine::OpenWebcam(0).Value(), virtualCamera);
//   tracker.SetBackend(backend);
//   tracker.UseTargets(content / "Book/Pirate/Family/0");
//
// A camera that fails gives one log line and one notice, and the virtual camera takes its place.
// The camera is read only once targets are in use: before that, polls do nothing.
class CameraTracker final : public TrackerBackend
{
public:
    CameraTracker(std::shared_ptr<CameraSource> camera, std::shared_ptr<CameraSource> fallback,
                  CameraTrackerSettings settings = {});
    // Stops the worker (after the frame in hand).
    ~CameraTracker() override;

    void UseTargets(const std::filesystem::path& folder) override;
    void UseNeighbourTargets(const std::filesystem::path& folder) override;
    bool HasTarget(std::string_view name) const override;
    void Poll(double nowSeconds, TrackerPoll& out) override;

    // The camera frames come from now ("webcam 0", "the virtual camera").
    std::string CameraName() const;
    // Whether the frames come from `source` now (a failed camera hands over to the fallback).
    bool IsWatching(const CameraSource& source) const;
    // The last camera frame's recognised pages, before hysteresis.
    const std::vector<RecognisedPage>& LastPages() const { return m_lastPages; }

private:
    struct Request
    {
        double timeSeconds { 0 };
    };
    struct Outcome
    {
        double timeSeconds { 0 };
        std::shared_ptr<const Texture> frame;
        std::vector<RecognisedPage> pages;
        std::string neighbourPage;
        std::string cameraError;
        std::string failedCamera;
        std::string fallbackName;
    };
    struct Sighting
    {
        int streak { 0 };
        double lastSeen { 0 };
        bool found { false };
    };

    // The worker's search of the neighbour pages, with what it needs from frame to frame.
    struct NeighbourSearch
    {
        std::filesystem::path folder;
        // Names under `folder` that are targets: "0/" when the targets are its folder "0".
        std::string ownPrefix;
        std::shared_ptr<const TargetSet> set;
        std::unique_ptr<PageRecogniser> recogniser;
        double lastTargetSeconds { 0 };
        std::optional<double> lastPassSeconds;
    };

    void Work(std::stop_token stop);
    // A neighbour page in `frame`, when a pass is due; empty otherwise.
    std::string SearchNeighbours(NeighbourSearch& search, const Texture& frame, double nowSeconds,
                                 bool targetsInView) const;
    void Judge(const Outcome& outcome, TrackerPoll& out);

    CameraTrackerSettings m_settings;
    std::set<std::string, std::less<>> m_names;

    mutable std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::shared_ptr<CameraSource> m_camera;
    std::shared_ptr<CameraSource> m_fallback;
    std::optional<std::filesystem::path> m_pendingFolder;
    // Set by the main thread, taken by the worker; an empty path drops the neighbours.
    std::optional<std::filesystem::path> m_pendingNeighbours;
    std::optional<Request> m_request;
    std::optional<Outcome> m_outcome;
    bool m_inFlight { false };

    bool m_watching { false };
    std::map<std::string, Sighting> m_sightings;
    std::vector<RecognisedPage> m_lastPages;
    std::jthread m_worker;
};

// Cameras of this machine and files. Each fails with a clear text when it cannot be opened.
// The capture module (CaptureModule) is loaded only for a webcam whose device node exists and
// for a video file that exists.
bool HasWebcamDevice(int index);
Result<std::shared_ptr<CameraSource>> OpenWebcam(int index);
Result<std::shared_ptr<CameraSource>> OpenVideoFile(const std::filesystem::path& file);
// The pictures of a folder in name order, one per frame, round and round.
Result<std::shared_ptr<CameraSource>> OpenImageFolder(const std::filesystem::path& folder);

// Frames a test gives, one per read; after the last it fails with `failure`, or starts over
// when there is none.
class FrameSequence final : public CameraSource
{
public:
    explicit FrameSequence(std::vector<std::shared_ptr<const Texture>> frames, std::string failure = {});
    std::string Describe() const override { return "the frame sequence"; }
    Result<CameraFrame> Read(double nowSeconds) override;
    // Reads so far.
    size_t ReadCount() const;

private:
    std::vector<std::shared_ptr<const Texture>> m_frames;
    std::string m_failure;
    mutable std::mutex m_mutex;
    size_t m_next { 0 };
};

} // namespace engine
