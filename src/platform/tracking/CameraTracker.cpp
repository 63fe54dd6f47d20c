/*
 * Watches a camera on a worker thread and turns the pages recognised in its frames into found,
 * moved and lost reports. Poll leaves one request at a time; Work reads a frame, recognises it and
 * leaves an Outcome, which a later Poll hands to Judge. m_mutex guards what both threads touch:
 * the request, the outcome, the pending folders, m_inFlight and m_camera. Names and sightings
 * belong to the polling side and go without a lock. UseTargets must come first, as Poll does
 * nothing until then. FrameSequence is a camera that plays given pictures.
 */
#include "platform/tracking/CameraTracker.h"

#include "platform/runtime/Log.h"
#include "platform/tracking/ViewSynthesis.h"

#include <algorithm>

namespace engine {

namespace {

std::filesystem::path CacheFor(const std::filesystem::path& folder, const std::filesystem::path& configured)
{
    return configured.empty() ? TargetSet::CacheBesideBook(folder) : configured;
}

} // namespace

CameraTracker::CameraTracker(std::shared_ptr<CameraSource> camera, std::shared_ptr<CameraSource> fallback,
                             CameraTrackerSettings settings)
    : m_settings(std::move(settings)), m_camera(std::move(camera)), m_fallback(std::move(fallback))
{
    if (!m_camera)
    {
        m_camera = m_fallback;
    }
    // Started last, since Work may read the fields set above at once.
    m_worker = std::jthread([this](std::stop_token stop) { Work(stop); });
}

CameraTracker::~CameraTracker()
{
    // The stop request ends the worker's wait. A request already left is still served first,
    // because the wait returns its condition, so the join can last as long as one camera read and
    // its recognition.
    m_worker.request_stop();
    m_wake.notify_all();
    if (m_worker.joinable())
    {
        m_worker.join();
    }
}

void CameraTracker::UseTargets(const std::filesystem::path& folder)
{
    m_names.clear();
    for (const auto& [name, file] : ListPagePictures(folder))
    {
        m_names.insert(name);
    }
    // Pages found in the old folder are dropped here without a Lost report for them.
    m_sightings.clear();
    m_lastPages.clear();
    // The library's thread pool is sized here, on the main thread, while the worker has not yet
    // read a frame: resized later from the worker, it could be rebuilt under a parallel loop of
    // the main thread's. Later lessons ask for the same count, which changes nothing.
    if (!m_watching)
    {
        tracking::UseLibraryThreads(m_settings.recogniser.threads);
    }
    m_watching = true;
    std::lock_guard lock(m_mutex);
    m_pendingFolder = folder;
    // An empty path, not an empty optional: it tells the worker to drop the old neighbour folder.
    // UseNeighbourTargets must therefore be called after UseTargets, or its folder is lost.
    m_pendingNeighbours = std::filesystem::path {};
}

void CameraTracker::UseNeighbourTargets(const std::filesystem::path& folder)
{
    std::lock_guard lock(m_mutex);
    m_pendingNeighbours = folder;
}

std::string CameraTracker::SearchNeighbours(NeighbourSearch& search, const Texture& frame, double nowSeconds,
                                            bool targetsInView) const
{
    if (targetsInView)
    {
        search.lastTargetSeconds = nowSeconds;
        return {};
    }
    // With a wait of 2 s and an interval of 1 s, a target last seen at 10 s allows the first pass
    // at 12 s and the next at 13 s.
    if (search.folder.empty() || nowSeconds - search.lastTargetSeconds < m_settings.neighbourAfterSeconds ||
        (search.lastPassSeconds && nowSeconds - *search.lastPassSeconds < m_settings.neighbourEverySeconds))
    {
        return {};
    }
    search.lastPassSeconds = nowSeconds;
    try
    {
        // Loaded on the first pass, so a lesson whose pages stay in view does not pay for the
        // wider set.
        if (!search.recogniser)
        {
            // Read from the training cache (the book's pages are trained beside it), once.
            search.set = TargetSet::Load(search.folder, { CacheFor(search.folder, m_settings.cacheFolder),
                                                          m_settings.recogniser.threads });
            search.recogniser = std::make_unique<PageRecogniser>(search.set, m_settings.recogniser);
        }
        const RecognisedPage* best = nullptr;
        const std::vector<RecognisedPage> pages = search.recogniser->Recognise(frame);
        for (const RecognisedPage& page : pages)
        {
            if (page.target.starts_with(search.ownPrefix))
            {
                return {}; // a target after all: the frames' own search is the one to find it
            }
            // The page with the most inliers wins; on a tie the earlier one stays.
            if (best == nullptr || page.inliers > best->inliers)
            {
                best = &page;
            }
        }
        return best != nullptr ? best->target : std::string {};
    }
    catch (const std::exception& failure)
    {
        Log::Error("Neighbour pages under " + search.folder.string() + " could not be searched (" +
                   failure.what() + "); they are not looked for again");
        // The empty folder turns the search off until Work receives another one.
        search.folder.clear();
        search.recogniser.reset();
        search.set.reset();
        return {};
    }
}

bool CameraTracker::HasTarget(std::string_view name) const
{
    return m_names.contains(name);
}

std::string CameraTracker::CameraName() const
{
    std::lock_guard lock(m_mutex);
    return m_camera ? m_camera->Describe() : "no camera";
}

bool CameraTracker::IsWatching(const CameraSource& source) const
{
    std::lock_guard lock(m_mutex);
    return m_camera.get() == &source;
}

void CameraTracker::Work(std::stop_token stop)
{
    std::shared_ptr<const TargetSet> set;
    std::unique_ptr<PageRecogniser> recogniser;
    std::filesystem::path targetFolder;
    NeighbourSearch neighbours;
    bool failing = false;
    while (true)
    {
        std::unique_lock lock(m_mutex);
        if (!m_wake.wait(lock, stop, [&] { return m_request.has_value(); }))
        {
            return;
        }
        Request request = *m_request;
        m_request.reset();
        std::optional<std::filesystem::path> folder = std::move(m_pendingFolder);
        // A moved-from optional still holds a value; without the reset the next request would take
        // it for a new folder.
        m_pendingFolder.reset();
        std::optional<std::filesystem::path> neighbourFolder = std::move(m_pendingNeighbours);
        m_pendingNeighbours.reset();
        std::shared_ptr<CameraSource> camera = m_camera;
        // Loading, reading and recognising run unlocked, or Poll would stall its thread behind
        // them.
        lock.unlock();

        if (folder)
        {
            // Pictures are read from the training cache when it is up to date; a new or changed
            // picture is trained here, on the worker, once.
            try
            {
                set = TargetSet::Load(
                    *folder, { CacheFor(*folder, m_settings.cacheFolder), m_settings.recogniser.threads });
                recogniser = std::make_unique<PageRecogniser>(set, m_settings.recogniser);
            }
            catch (const std::exception& failure)
            {
                Log::Error("Pages under " + folder->string() + " could not be loaded (" + failure.what() +
                           "); none is recognised");
                set.reset();
                recogniser.reset();
            }
        }
        if (folder)
        {
            targetFolder = *folder;
            // The waiting time before a neighbour search starts afresh with the new pages.
            neighbours.lastTargetSeconds = request.timeSeconds;
            neighbours.lastPassSeconds.reset();
        }
        if (neighbourFolder)
        {
            neighbours.folder = *neighbourFolder;
            neighbours.set.reset();
            neighbours.recogniser.reset();
            neighbours.lastPassSeconds.reset();
            // "." (the same folder) gives "", which every name starts with: then all are targets.
            const std::string relative = targetFolder.lexically_relative(*neighbourFolder).generic_string();
            // Needs targetFolder, so a new target folder is taken over first. "book/a" under
            // "book" gives "a/"; the slash keeps pages of "book/ab" from counting as targets.
            neighbours.ownPrefix = relative == "." ? std::string {} : relative + "/";
        }
        Outcome outcome;
        outcome.timeSeconds = request.timeSeconds;
        if (camera)
        {
            Result<CameraFrame> frame = camera->Read(request.timeSeconds);
            if (!frame)
            {
                outcome.cameraError = frame.Error();
                outcome.failedCamera = camera->Describe();
                lock.lock();
                // A fallback that itself fails is not chosen again; m_camera is then null and
                // later outcomes carry no frame.
                m_camera = (m_fallback && m_fallback != camera) ? m_fallback : nullptr;
                outcome.fallbackName = m_camera ? m_camera->Describe() : "";
                lock.unlock();
                if (recogniser)
                {
                    recogniser->Reset();
                }
            }
            else if (frame.Value().image)
            {
                outcome.frame = frame.Value().image;
                if (recogniser)
                {
                    // The recogniser leaves out a page that fails; anything else thrown here skips
                    // the frame, with one line for a run of failing frames, and the worker goes on.
                    try
                    {
                        outcome.pages = recogniser->Follow(*outcome.frame);
                        // Cleared by a success, so the next run of failures gets its own log line.
                        failing = false;
                        outcome.neighbourPage = SearchNeighbours(neighbours, *outcome.frame,
                                                                 request.timeSeconds, !outcome.pages.empty());
                    }
                    catch (const std::exception& failure)
                    {
                        if (!failing)
                        {
                            Log::Error(std::string("Page recogniser failed on a camera frame (") +
                                       failure.what() + "); the frame is skipped");
                        }
                        failing = true;
                        recogniser->Reset();
                    }
                }
            }
        }
        lock.lock();
        // Published for a failed or absent camera as well, since a Lockstep Poll waits for
        // m_inFlight to clear.
        m_outcome = std::move(outcome);
        m_inFlight = false;
        lock.unlock();
        m_wake.notify_all();
    }
}

void CameraTracker::Poll(double nowSeconds, TrackerPoll& out)
{
    // No frames before a lesson names its pages: nothing shows them, and the app makes its camera
    // tracker at start, where a frame drawn (or a webcam read) for nobody delays the first screen.
    if (!m_watching)
    {
        return;
    }
    std::optional<Outcome> outcome;
    {
        std::unique_lock lock(m_mutex);
        // Lockstep waits for the previous request, so each poll delivers the outcome of the one
        // before. Otherwise a busy worker gives the poll nothing and gets no new request: if the
        // request of poll 1 is answered just before poll 4, polls 2 and 3 deliver nothing.
        if (m_settings.delivery == FrameDelivery::Lockstep && m_inFlight)
        {
            m_wake.wait(lock, [&] { return !m_inFlight; });
        }
        outcome = std::move(m_outcome);
        m_outcome.reset();
        if (!m_inFlight)
        {
            m_request = Request { nowSeconds };
            m_inFlight = true;
        }
    }
    m_wake.notify_all();
    if (outcome)
    {
        Judge(*outcome, out);
    }
}

void CameraTracker::Judge(const Outcome& outcome, TrackerPoll& out)
{
    if (!outcome.cameraError.empty())
    {
        std::string next =
            outcome.fallbackName.empty() ? "no camera is left" : outcome.fallbackName + " takes over";
        Log::Error("Camera '" + outcome.failedCamera + "' stopped: " + outcome.cameraError + "; " + next);
        out.notices.push_back(outcome.fallbackName.empty()
                                  ? "The camera stopped."
                                  : "The camera stopped. Showing the practice book instead.");
    }
    if (outcome.frame)
    {
        out.frame = outcome.frame;
    }
    m_lastPages = outcome.pages;
    if (!outcome.neighbourPage.empty())
    {
        out.neighbourPage = outcome.neighbourPage;
    }
    // The time of the request, not of this poll, so a slow worker does not make pages look lost.
    const double now = outcome.timeSeconds;
    std::vector<TrackerUpdate> finds;
    for (const RecognisedPage& page : outcome.pages)
    {
        if (!m_names.contains(page.target))
        {
            continue; // from a set dropped since the frame was taken
        }
        Sighting& sighting = m_sightings[page.target];
        // Counts sightings in a row. With confirmFrames at 3, a page seen twice and then missed
        // starts again from 0; a setting below 1 counts as 1.
        ++sighting.streak;
        sighting.lastSeen = now;
        if (sighting.found)
        {
            finds.push_back(TrackerUpdate { TargetChange::Moved, page.target, page.pose });
        }
        else if (sighting.streak >= std::max(1, m_settings.confirmFrames))
        {
            sighting.found = true;
            finds.push_back(TrackerUpdate { TargetChange::Found, page.target, page.pose });
        }
    }
    for (auto& [name, sighting] : m_sightings)
    {
        // Exact comparison holds, as lastSeen was set from this same `now` above.
        if (sighting.lastSeen == now)
        {
            continue;
        }
        sighting.streak = 0;
        // A found page outlives short gaps: with 0.5 s allowed and last seen at 4.0, it is still
        // held at 4.5 and lost at 4.6. Seen again before that, it reports Moved, with no second
        // Found.
        if (sighting.found && now - sighting.lastSeen > m_settings.lostAfterSeconds)
        {
            sighting.found = false;
            out.updates.push_back(TrackerUpdate { TargetChange::Lost, name, {} });
        }
    }
    // Losses are already in the list, so a reader meets the old page going before the new one
    // coming.
    out.updates.insert(out.updates.end(), finds.begin(), finds.end());
}

// --- Sequences --------------------------------------------------------------------------------

FrameSequence::FrameSequence(std::vector<std::shared_ptr<const Texture>> frames, std::string failure)
    : m_frames(std::move(frames)), m_failure(std::move(failure))
{}

Result<CameraFrame> FrameSequence::Read(double nowSeconds)
{
    std::lock_guard lock(m_mutex);
    // With a failure text the frames play once: three frames give three reads, then the failure.
    // Without one they repeat, so the fourth read gives the first frame. The empty check also
    // keeps the modulo below from dividing by zero.
    if (m_frames.empty() || (m_next >= m_frames.size() && !m_failure.empty()))
    {
        // Failed reads count as well, so ReadCount gives calls, not frames.
        ++m_next;
        return Result<CameraFrame>::Fail(m_failure.empty() ? "no frames" : m_failure);
    }
    auto frame = m_frames[m_next % m_frames.size()];
    ++m_next;
    return Result<CameraFrame>::Ok(CameraFrame { std::move(frame), nowSeconds });
}

size_t FrameSequence::ReadCount() const
{
    std::lock_guard lock(m_mutex);
    return m_next;
}

} // namespace engine
