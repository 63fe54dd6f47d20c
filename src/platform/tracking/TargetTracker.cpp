/*
 * Keeps the record of which page names are in view and passes changes on to the registered image
 * targets as events. Each poll first answers targets waiting for their loaded event, then lets the
 * backend fill a reused buffer and hands out its frame, updates, notices and neighbour page in
 * that order. The map of tracked names and each target's own flag are kept separately, so a target
 * that registers late can catch up with a page already found.
 */
#include "platform/tracking/TargetTracker.h"

#include "platform/runtime/Time.h"
#include "platform/tracking/ImageTarget.h"

#include <algorithm>

namespace engine {

TargetTracker::TargetTracker(Time& time, std::shared_ptr<TrackerBackend> backend)
    : m_time(time), m_backend(std::move(backend))
{}

TargetTracker::~TargetTracker() = default;

void TargetTracker::SetBackend(std::shared_ptr<TrackerBackend> backend)
{
    // Lost events go out while the old backend is still in place; the new one then gets the
    // remembered folders, and targets are queued to ask it whether it knows them.
    LoseEverything();
    m_backend = std::move(backend);
    if (!m_targetFolder.empty())
    {
        m_backend->UseTargets(m_targetFolder);
    }
    if (!m_neighbourFolder.empty())
    {
        m_backend->UseNeighbourTargets(m_neighbourFolder);
    }
    for (const auto& target : m_targets)
    {
        if (target)
        {
            m_pendingLoads.push_back(target);
        }
    }
}

void TargetTracker::UseTargets(const std::filesystem::path& folder)
{
    // Names found in the old set may mean other pages in the new one, so none stays tracked.
    LoseEverything();
    m_targetFolder = folder;
    m_neighbourFolder.clear();
    m_backend->UseTargets(folder);
    for (const auto& target : m_targets)
    {
        if (target)
        {
            m_pendingLoads.push_back(target);
        }
    }
}

void TargetTracker::UseNeighbourTargets(const std::filesystem::path& folder)
{
    m_neighbourFolder = folder;
    m_backend->UseNeighbourTargets(folder);
}

std::vector<std::string> TargetTracker::TrackedNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, pose] : m_tracked)
    {
        names.push_back(name);
    }
    return names;
}

int TargetTracker::RuntimeIdOf(const std::string& name) const
{
    auto found = m_ids.find(name);
    return found == m_ids.end() ? 0 : found->second;
}

void TargetTracker::Register(ImageTarget& target)
{
    // Ids start at 1 since 0 means unknown, and names are not removed, so size plus one is always
    // free. Two targets named "3" share one id.
    auto [id, added] = m_ids.try_emplace(target.m_name, static_cast<int>(m_ids.size()) + 1);
    target.m_runtimeID = id->second;
    target.m_registered = true;
    Ref<ImageTarget> ref = target.SelfRef<ImageTarget>();
    m_targets.push_back(ref);
    m_pendingLoads.push_back(ref);
}

void TargetTracker::Unregister(ImageTarget& target)
{
    target.m_registered = false;
    // Drops empty references along the way.
    std::erase_if(m_targets, [&](const Ref<ImageTarget>& ref) { return !ref || ref.Get() == &target; });
    std::erase_if(m_pendingLoads, [&](const Ref<ImageTarget>& ref) { return !ref || ref.Get() == &target; });
    if (target.m_tracked)
    {
        target.m_tracked = false;
    }
    // Fired last, when the target is out of both lists, so a handler that registers it again is
    // not undone. No lost event fires, and the name stays tracked for other targets.
    target.m_unloaded.Invoke(target, true);
}

template <class Visit> void TargetTracker::ForTargets(const std::string& name, Visit&& visit)
{
    // A handler may register or unregister targets: walk a copy and skip the ones gone since.
    std::vector<Ref<ImageTarget>> targets = m_targets;
    for (const auto& ref : targets)
    {
        ImageTarget* target = ref.Get();
        if (target != nullptr && target->m_registered && target->m_name == name)
        {
            visit(*target);
        }
    }
}

void TargetTracker::Apply(const TrackerUpdate& update)
{
    switch (update.change)
    {
    case TargetChange::Found:
    case TargetChange::Moved:
    {
        // Stored before the handlers run, so that one asking for the pose by name gets the new
        // one.
        m_tracked[update.target] = update.pose;
        ForTargets(update.target, [&](ImageTarget& target) {
            target.m_pose = update.pose;
            // The flag, not the kind of change, decides on the event: a move for a target not yet
            // tracked counts as found, and a repeated find only updates the pose.
            if (!target.m_tracked)
            {
                target.m_tracked = true;
                target.m_found.Invoke();
            }
        });
        break;
    }
    case TargetChange::Lost:
        m_tracked.erase(update.target);
        ForTargets(update.target, [&](ImageTarget& target) {
            if (target.m_tracked)
            {
                target.m_tracked = false;
                target.m_lost.Invoke();
            }
        });
        break;
    }
}

void TargetTracker::LoseEverything()
{
    // A copy of the names, because applying each loss erases from the map.
    std::vector<std::string> names = TrackedNames();
    for (const std::string& name : names)
    {
        Apply(TrackerUpdate { TargetChange::Lost, name, {} });
    }
}

void TargetTracker::Poll()
{
    // Loads first, so that a target registered while its page is in view hears of it.
    std::vector<Ref<ImageTarget>> loads;
    // Swapped out so that a handler may register targets during the loop; those wait for the next
    // poll.
    loads.swap(m_pendingLoads);
    for (const auto& ref : loads)
    {
        if (ImageTarget* target = ref.Get(); target != nullptr && target->m_registered)
        {
            target->m_loaded.Invoke(*target, m_backend->HasTarget(target->m_name));
            // The backend may have reported this page before the target registered, so the stored
            // pose is delivered here.
            if (auto tracked = m_tracked.find(target->m_name);
                tracked != m_tracked.end() && !target->m_tracked)
            {
                target->m_pose = tracked->second;
                target->m_tracked = true;
                target->m_found.Invoke();
            }
        }
    }

    // Emptied before the backend fills it, or the last poll's updates and notices would be
    // delivered again.
    m_poll.updates.clear();
    m_poll.notices.clear();
    m_poll.frame.reset();
    m_poll.neighbourPage.clear();
    m_backend->Poll(m_time.UnscaledTimeSeconds(), m_poll);
    if (m_poll.frame)
    {
        // Taken before the updates are applied, so found and lost handlers already see the new
        // camera image.
        m_cameraImage = std::move(m_poll.frame);
        ++m_cameraRevision;
    }
    for (const TrackerUpdate& update : m_poll.updates)
    {
        Apply(update);
    }
    for (const std::string& notice : m_poll.notices)
    {
        m_notice.Invoke(notice);
    }
    if (!m_poll.neighbourPage.empty())
    {
        m_neighbourPage.Invoke(m_poll.neighbourPage);
    }
}

} // namespace engine
