/*
 * Plays a test's script as if it were a tracker. Find and Lose only queue updates; Poll compares
 * the queue with the names found so far, hands out what is a real change, and empties the queue.
 * Notices and the frame are likewise handed out once.
 */
#include "platform/tracking/ScriptedTracker.h"

#include <system_error>

namespace engine {

void ScriptedTracker::Find(const std::string& name, const TargetPose& pose)
{
    m_queued.push_back(TrackerUpdate { TargetChange::Found, name, pose });
}

void ScriptedTracker::Find(const std::string& name)
{
    Find(name, FrontalPose());
}

void ScriptedTracker::Lose(const std::string& name)
{
    m_queued.push_back(TrackerUpdate { TargetChange::Lost, name, {} });
}

void ScriptedTracker::UseTargets(const std::filesystem::path& folder)
{
    // Lose only queues, so the set is not changed while it is walked; the names leave it at the
    // next Poll.
    for (const std::string& name : m_found)
    {
        Lose(name);
    }
    m_known.clear();
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
    {
        if (it->is_regular_file(error) && it->path().extension() == ".png")
        {
            m_known.insert(
                std::filesystem::relative(it->path(), folder, error).replace_extension().generic_string());
        }
    }
}

bool ScriptedTracker::HasTarget(std::string_view name) const
{
    return m_known.empty() || m_known.contains(name);
}

void ScriptedTracker::Poll(double, TrackerPoll& out)
{
    for (TrackerUpdate& update : m_queued)
    {
        // Losing a name that is not found is dropped, and finding one twice becomes a move: Find,
        // Find, Lose, Lose gives Found, Moved, Lost.
        if (update.change == TargetChange::Lost)
        {
            if (m_found.erase(update.target) == 0)
            {
                continue;
            }
        }
        else if (!m_found.insert(update.target).second)
        {
            update.change = TargetChange::Moved;
        }
        out.updates.push_back(std::move(update));
    }
    m_queued.clear();
    for (std::string& notice : m_notices)
    {
        out.notices.push_back(std::move(notice));
    }
    m_notices.clear();
    if (m_frame)
    {
        out.frame = std::move(m_frame);
    }
}

TargetPose ScriptedTracker::FrontalPose(int targetWidth, int targetHeight, int frameWidth, int frameHeight)
{
    // The picture's height fills 80 % of the frame's, centred.
    double scale = 0.8 * frameHeight / targetHeight;
    // With the default sizes the scale is 0.8 * 480 / 800 = 0.48, the picture covers 288x384
    // pixels, and its top-left corner lands at (176, 48).
    double left = (frameWidth - scale * targetWidth) / 2;
    double top = (frameHeight - scale * targetHeight) / 2;
    return MakeTargetPose({ scale, 0, left, 0, scale, top, 0, 0, 1 }, targetWidth, targetHeight, frameWidth,
                          frameHeight);
}

} // namespace engine
