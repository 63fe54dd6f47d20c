#pragma once

#include "platform/runtime/AsyncOperation.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Routine;

// Names one started routine; stays valid (and reads as not running) after the routine ends.
struct RoutineId
{
    uint32_t index { UINT32_MAX };
    uint32_t generation { 0 };
    bool operator==(const RoutineId&) const = default;
};

namespace detail {

class RoutineScheduler;

struct RoutinePromise
{
    RoutineScheduler* scheduler { nullptr };
    RoutineId record;
    // The routine that awaits this one, when it runs as a child.
    std::coroutine_handle<RoutinePromise> continuation;

    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter
    {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> self) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    // Logs the exception and ends the whole routine, children and the routines awaiting it.
    void unhandled_exception() noexcept;
};

} // namespace detail

// A step routine: a coroutine that waits with `co_await` on the awaitables below.
//
//   engine::Routine Splash::Wait()
//   {
//       co_await engine::WaitForSeconds(3);
//       engine::Log::Info("--- Start First Scene---");
//   }
//   ... in Start(): StartRoutine(Wait());
//
// Started by a component (`Component::StartRoutine`), which owns it: destroying the component
// or deactivating its object ends the routine without resuming it. `co_await child()` inside a
// routine runs the child as part of it (synchronously up to the child's first wait) and goes on
// when the child ends. A routine never started is destroyed with this object.
class [[nodiscard]] Routine
{
public:
    using promise_type = detail::RoutinePromise;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : m_handle(handle) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    struct ChildAwaiter
    {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    // Runs this routine as a child of the awaiting one.
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter { m_handle }; }

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(m_handle, {}); }

private:
    void Reset()
    {
        if (m_handle)
        {
            m_handle.destroy();
            m_handle = {};
        }
    }
    Handle m_handle;
};

// --- Awaitables ------------------------------------------------------------------------------

// Resumes on the first frame whose scaled time is at or after the wait's start plus `seconds`
// (within a microsecond, so that sums of float frame lengths land where arithmetic says), and
// never in the frame the wait began.
struct WaitForSeconds
{
    explicit WaitForSeconds(double seconds) : m_seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle self) const;
    void await_resume() const noexcept {}

private:
    double m_seconds { 0 };
};

// Resumes in the next frame, after the updates.
struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle self) const;
    void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after rendering (or of the next one, when the wait begins
// in the end-of-frame phase itself).
struct EndOfFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle self) const;
    void await_resume() const noexcept {}
};

// Goes on at once when the condition already holds; otherwise polls it once per frame, after
// the updates, from the next frame on. A condition that throws ends the routine.
class WaitUntil
{
public:
    explicit WaitUntil(std::function<bool()> condition) : m_condition(std::move(condition)) {}
    bool await_ready() const { return m_condition(); }
    void await_suspend(Routine::Handle self);
    void await_resume() const noexcept {}

private:
    std::function<bool()> m_condition;
};

// Waits for an asynchronous operation; the routine keeps the operation alive while it waits,
// and dropping it (the routine ended) is how a facility learns that nobody wants the result.
class WaitFor
{
public:
    explicit WaitFor(std::shared_ptr<AsyncOperation> operation) : m_operation(std::move(operation)) {}
    bool await_ready() const { return !m_operation || m_operation->IsDone(); }
    void await_suspend(Routine::Handle self);
    void await_resume() const noexcept {}

private:
    std::shared_ptr<AsyncOperation> m_operation;
};

namespace detail {

// Keeps every started routine and what it waits for. Owned by the runtime.
class RoutineScheduler
{
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine synchronously up to its first wait. The id is invalid if it ended there.
    RoutineId Start(Routine routine, Component* owner);
    // Ends the routine without resuming it. Called from inside the routine itself, the routine
    // runs on to its next wait and ends there.
    void Stop(RoutineId id);
    bool IsRunning(RoutineId id) const;
    void StopAll();
    size_t RunningCount() const { return m_records.size() - m_free.size(); }

    // Frame phases.
    void BeginFrame(double scaledTime, uint64_t frame)
    {
        m_now = scaledTime;
        m_frame = frame;
    }
    void ResumeFrameWaits();
    void ResumeEndOfFrameWaits();

    // Used by the awaitables.
    double Now() const { return m_now; }
    enum class WaitKind : uint8_t
    {
        Seconds,
        NextFrame,
        Condition,
        Operation,
    };
    void AddWait(const RoutinePromise& promise, std::coroutine_handle<> leaf, WaitKind kind, double deadline,
                 const void* data);
    void AddEndOfFrameWait(const RoutinePromise& promise, std::coroutine_handle<> leaf);
    void MarkFailed(RoutineId id);
    bool HasFailed(RoutineId id) const;
    std::string DescribeOwner(RoutineId id) const;

private:
    struct Record
    {
        Routine::Handle root;
        Component* owner { nullptr };
        uint32_t generation { 0 };
        int running { 0 };
        bool stopped { false };
        bool failed { false };
        bool inUse { false };
    };
    struct Wait
    {
        RoutineId id;
        std::coroutine_handle<> leaf;
        WaitKind kind { WaitKind::NextFrame };
        uint64_t frame { 0 };
        double deadline { 0 };
        const void* data { nullptr };
    };

    bool IsCurrent(RoutineId id) const;
    bool IsDue(const Wait& wait);
    void Resume(RoutineId id, std::coroutine_handle<> leaf);
    void Settle(uint32_t index);
    void Destroy(uint32_t index);

    std::vector<Record> m_records;
    std::vector<uint32_t> m_free;
    std::vector<Wait> m_waits;
    std::vector<Wait> m_scratch;
    std::vector<Wait> m_endOfFrame;
    std::vector<Wait> m_endScratch;
    double m_now { 0 };
    uint64_t m_frame { 0 };
};

} // namespace detail

} // namespace engine
