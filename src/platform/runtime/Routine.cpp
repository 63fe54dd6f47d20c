/*
 * Runs coroutines as chains, a root and the children it awaits sharing one record in a table.
 * Start runs a root to its first wait, where the awaitable files the innermost suspended frame,
 * and the frame phases later pass that frame to Resume and Settle. An id pairs a slot with a
 * generation, so waits left behind by an ended chain are skipped, not followed. A chain is
 * destroyed just when none of its frames is on the stack. BeginFrame must set time and frame
 * number before ResumeFrameWaits, which compares both with the values stored in each wait.
 */
#include "platform/runtime/Routine.h"

#include "platform/runtime/Component.h"
#include "platform/runtime/Log.h"

#include <exception>

namespace engine {
namespace detail {

// The returned handle is resumed by symmetric transfer, so a row of finishing children does not
// deepen the stack. After a failure the parent is not resumed: control falls back to Resume, and
// Settle sees the failed flag and destroys the whole chain from its root.
std::coroutine_handle<> RoutinePromiseBase::Finish(RoutinePromiseBase& promise) noexcept
{
    bool failed = promise.scheduler != nullptr && promise.scheduler->HasFailed(promise.record);
    if (promise.continuation && !failed)
    {
        return promise.continuation;
    }
    // Back to whoever resumed the chain: the scheduler destroys the root once it is done.
    return std::noop_coroutine();
}

// Sharing the parent's record makes a stop or failure in the child hit the whole chain. The fields
// must be set before the child runs, because its first wait reads scheduler and record.
std::coroutine_handle<> StartChild(std::coroutine_handle<> child, RoutinePromiseBase& childPromise,
                                   std::coroutine_handle<> parent,
                                   const RoutinePromiseBase& parentPromise) noexcept
{
    childPromise.scheduler = parentPromise.scheduler;
    childPromise.record = parentPromise.record;
    childPromise.continuation = parent;
    return child;
}

void RoutinePromiseBase::unhandled_exception() noexcept
{
    std::string what = "unknown exception";
    try
    {
        // Rethrowing the exception in flight is how its type and text are reached here.
        throw;
    }
    catch (const std::exception& e)
    {
        what = e.what();
    }
    catch (...)
    {}
    std::string owner = scheduler != nullptr ? scheduler->DescribeOwner(record) : std::string("?");
    if (scheduler != nullptr)
    {
        // Must happen before the coroutine reaches its final suspend, where Finish reads the flag.
        scheduler->MarkFailed(record);
    }
    Log::Error("Exception in routine of " + owner + ": " + what);
}

RoutineScheduler::~RoutineScheduler()
{
    StopAll();
}

RoutineId RoutineScheduler::Start(Routine<> routine, Component* owner)
{
    // Release empties the Routine, so from here on the record alone owns the frame.
    Routine<>::Handle typed = routine.Release();
    std::coroutine_handle<> root = typed;
    if (!root)
    {
        return {};
    }
    uint32_t index = 0;
    if (!m_free.empty())
    {
        // A reused slot keeps the generation that Destroy raised: after slot 3 ends at generation
        // 0, its next routine gets {3, 1} and the old id {3, 0} no longer matches.
        index = m_free.back();
        m_free.pop_back();
    }
    else
    {
        index = static_cast<uint32_t>(m_records.size());
        m_records.emplace_back();
    }
    Record& record = m_records[index];
    record.root = root;
    record.owner = owner;
    record.running = 0;
    record.stopped = false;
    record.failed = false;
    record.inUse = true;
    RoutineId id { index, record.generation };
    typed.promise().scheduler = this;
    typed.promise().record = id;
    Resume(id, root);
    // The routine may have ended inside Resume, in which case Destroy has already raised the
    // generation.
    return IsCurrent(id) ? id : RoutineId {};
}

// A stopped routine counts as gone at once, even while its frame is still running towards its next
// wait.
bool RoutineScheduler::IsCurrent(RoutineId id) const
{
    return id.index < m_records.size() && m_records[id.index].inUse &&
           m_records[id.index].generation == id.generation && !m_records[id.index].stopped;
}

bool RoutineScheduler::IsRunning(RoutineId id) const
{
    return IsCurrent(id);
}

void RoutineScheduler::Stop(RoutineId id)
{
    if (!IsCurrent(id))
    {
        return;
    }
    Record& record = m_records[id.index];
    // Set before anything is destroyed, so a second Stop of the same id returns at the check
    // above.
    record.stopped = true;
    if (record.running == 0)
    {
        Destroy(id.index);
    }
    // Otherwise the routine is on the stack right now; Settle destroys it when it returns.
}

void RoutineScheduler::StopAll()
{
    // The size is read on each pass, because destructors run by Stop may start routines and append
    // records.
    for (uint32_t i = 0; i < m_records.size(); ++i)
    {
        if (m_records[i].inUse)
        {
            Stop(RoutineId { i, m_records[i].generation });
        }
    }
}

void RoutineScheduler::MarkFailed(RoutineId id)
{
    // IsCurrent would not do here: it turns down a stopped routine, which can still throw before
    // its next wait.
    if (id.index < m_records.size() && m_records[id.index].inUse &&
        m_records[id.index].generation == id.generation)
    {
        m_records[id.index].failed = true;
    }
}

std::string RoutineScheduler::DescribeOwner(RoutineId id) const
{
    if (id.index < m_records.size() && m_records[id.index].owner != nullptr)
    {
        return m_records[id.index].owner->Describe();
    }
    return "?";
}

bool RoutineScheduler::HasFailed(RoutineId id) const
{
    return id.index < m_records.size() && m_records[id.index].generation == id.generation &&
           m_records[id.index].failed;
}

// The data pointer leads to something the suspended frame holds, such as WaitUntil's condition, so
// it may be followed only while the routine is alive.
void RoutineScheduler::AddWait(const RoutinePromiseBase& promise, std::coroutine_handle<> leaf, WaitKind kind,
                               double deadline, const void* data)
{
    m_waits.push_back(Wait { promise.record, leaf, kind, m_frame, deadline, data });
}

void RoutineScheduler::AddEndOfFrameWait(const RoutinePromiseBase& promise, std::coroutine_handle<> leaf)
{
    m_endOfFrame.push_back(Wait { promise.record, leaf, WaitKind::NextFrame, m_frame, 0, nullptr });
}

bool RoutineScheduler::IsDue(const Wait& wait)
{
    // A wait filed in frame 10 is turned down throughout frame 10 and first looked at in frame 11,
    // even for zero seconds.
    if (wait.frame >= m_frame)
    {
        return false;
    }
    switch (wait.kind)
    {
    case WaitKind::Seconds:
        // With a deadline of 5.0, a clock of 4.9999995 already counts as due.
        return m_now >= wait.deadline - 1e-6;
    case WaitKind::NextFrame:
        return true;
    case WaitKind::Condition:
        return (*static_cast<const std::function<bool()>*>(wait.data))();
    case WaitKind::Operation:
        return static_cast<const AsyncOperation*>(wait.data)->IsDone();
    }
    return false;
}

void RoutineScheduler::ResumeFrameWaits()
{
    // Waits begun while resuming land in m_waits and are looked at next frame.
    m_scratch.clear();
    m_scratch.swap(m_waits);
    for (const Wait& wait : m_scratch)
    {
        // This has to come before IsDue: once the routine is destroyed, the wait's data and leaf
        // point into freed memory.
        if (!IsCurrent(wait.id))
        {
            continue;
        }
        bool due = false;
        try
        {
            due = IsDue(wait);
        }
        catch (const std::exception& e)
        {
            Log::Error("Exception in routine condition of " + DescribeOwner(wait.id) + ": " + e.what());
            Stop(wait.id);
            continue;
        }
        catch (...)
        {
            Log::Error("Exception in routine condition of " + DescribeOwner(wait.id) + ": unknown exception");
            Stop(wait.id);
            continue;
        }
        if (due)
        {
            Resume(wait.id, wait.leaf);
        }
        else
        {
            // Goes to m_waits, since the list being walked must not change.
            m_waits.push_back(wait);
        }
    }
    m_scratch.clear();
}

void RoutineScheduler::ResumeEndOfFrameWaits()
{
    m_endScratch.clear();
    // The swap puts off a wait begun in this phase to the next frame; no frame number is tested
    // for this list.
    m_endScratch.swap(m_endOfFrame);
    for (const Wait& wait : m_endScratch)
    {
        if (IsCurrent(wait.id))
        {
            Resume(wait.id, wait.leaf);
        }
    }
    m_endScratch.clear();
}

void RoutineScheduler::Resume(RoutineId id, std::coroutine_handle<> leaf)
{
    // While the count is above zero, Stop only marks the routine instead of freeing a frame that
    // is executing.
    ++m_records[id.index].running;
    leaf.resume();
    Settle(id.index);
}

void RoutineScheduler::Settle(uint32_t index)
{
    // m_records may have grown while the routine ran: index, never a reference held across it.
    Record& record = m_records[index];
    if (--record.running > 0)
    {
        return;
    }
    // A routine that merely reached another wait matches none of these and keeps its record.
    if (record.stopped || record.failed || record.root.done())
    {
        Destroy(index);
    }
}

void RoutineScheduler::Destroy(uint32_t index)
{
    // Copied out, because the slot is given back before the frame is destroyed and may be taken by
    // a new routine meanwhile.
    std::coroutine_handle<> root = m_records[index].root;
    Record& record = m_records[index];
    record.root = {};
    record.owner = nullptr;
    record.inUse = false;
    record.stopped = false;
    record.failed = false;
    ++record.generation;
    m_free.push_back(index);
    // Last: destroying the frame runs destructors of its locals, which may start or stop routines.
    if (root)
    {
        root.destroy();
    }
}

} // namespace detail

void WaitForSeconds::Suspend(detail::RoutinePromiseBase& promise, std::coroutine_handle<> self) const
{
    auto* scheduler = promise.scheduler;
    scheduler->AddWait(promise, self, detail::RoutineScheduler::WaitKind::Seconds,
                       scheduler->Now() + m_seconds, nullptr);
}

void NextFrame::Suspend(detail::RoutinePromiseBase& promise, std::coroutine_handle<> self) const
{
    promise.scheduler->AddWait(promise, self, detail::RoutineScheduler::WaitKind::NextFrame, 0, nullptr);
}

void EndOfFrame::Suspend(detail::RoutinePromiseBase& promise, std::coroutine_handle<> self) const
{
    promise.scheduler->AddEndOfFrameWait(promise, self);
}

void WaitUntil::Suspend(detail::RoutinePromiseBase& promise, std::coroutine_handle<> self)
{
    // The awaiter lives in the suspended coroutine's frame, so this address holds until the
    // routine resumes or is destroyed.
    promise.scheduler->AddWait(promise, self, detail::RoutineScheduler::WaitKind::Condition, 0, &m_condition);
}

void WaitFor::Suspend(detail::RoutinePromiseBase& promise, std::coroutine_handle<> self)
{
    // A raw pointer is enough, as the awaiter's shared_ptr keeps the operation alive; await_ready
    // has already let a null operation through without suspending.
    promise.scheduler->AddWait(promise, self, detail::RoutineScheduler::WaitKind::Operation, 0,
                               m_operation.get());
}

} // namespace engine
