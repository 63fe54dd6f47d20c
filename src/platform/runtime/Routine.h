#pragma once

#include "platform/runtime/AsyncOperation.h"
#include "platform/runtime/Expect.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;
template <class T = void> class Routine;

// Names one started routine; stays valid (and reads as not running) after the routine ends.
struct RoutineId
{
    uint32_t index { UINT32_MAX };
    uint32_t generation { 0 };
    bool operator==(const RoutineId&) const = default;
};

namespace detail {

class RoutineScheduler;

// What every routine's promise holds, whatever it returns: the awaitables and the scheduler
// work on this part only.
struct RoutinePromiseBase
{
    RoutineScheduler* scheduler { nullptr };
    RoutineId record;
    // The routine that awaits this one, when it runs as a child.
    std::coroutine_handle<> continuation;

    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter
    {
        bool await_ready() noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept
        {
            return Finish(self.promise());
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    // Logs the exception and ends the whole routine, children and the routines awaiting it.
    void unhandled_exception() noexcept;

    // Where a finished routine goes on: the awaiting routine, unless the chain failed.
    static std::coroutine_handle<> Finish(RoutinePromiseBase& promise) noexcept;
};

template <class T> struct RoutinePromise : RoutinePromiseBase
{
    // Empty until the routine returns: a routine that ends otherwise (stopped, failed) has
    // nothing to deliver, and whoever awaited it is never resumed to read it.
    std::optional<T> value;

    Routine<T> get_return_object() noexcept;
    template <class U> void return_value(U&& returned) { value.emplace(std::forward<U>(returned)); }
};

template <> struct RoutinePromise<void> : RoutinePromiseBase
{
    Routine<void> get_return_object() noexcept;
    void return_void() noexcept {}
};

// Lends the awaiting routine's scheduler and record to the child and runs it at once.
std::coroutine_handle<> StartChild(std::coroutine_handle<> child, RoutinePromiseBase& childPromise,
                                   std::coroutine_handle<> parent,
                                   const RoutinePromiseBase& parentPromise) noexcept;

} // namespace detail

// A step routine: a coroutine that waits with `co_await` on the awaitables below.
//
//   engine::Routine<> Splash::Wait()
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
//
// A `Routine<T>` hands a value back to the routine that awaits it: `co_return value;` in the
// child, `T value = co_await child();` in the parent. Only `Routine<>` is started by a component;
// a `Routine<T>` runs as a child. When the chain ends before the child returns (its owner went,
// a step threw), the parent is never resumed, so no half-made value is ever read.
template <class T> class [[nodiscard]] Routine
{
public:
    using promise_type = detail::RoutinePromise<T>;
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
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> parent) noexcept
        {
            return detail::StartChild(child, child.promise(), parent, parent.promise());
        }
        T await_resume() const
        {
            if constexpr (!std::is_void_v<T>)
            {
                Expect(child && child.promise().value.has_value(),
                       "Routine: awaited a routine that returned no value");
                return std::move(*child.promise().value);
            }
        }
    };
    // Runs this routine as a child of the awaiting one; its value, if any, is the result.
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

namespace detail {

template <class T> Routine<T> RoutinePromise<T>::get_return_object() noexcept
{
    return Routine<T>(Routine<T>::Handle::from_promise(*this));
}

inline Routine<void> RoutinePromise<void>::get_return_object() noexcept
{
    return Routine<void>(Routine<void>::Handle::from_promise(*this));
}

} // namespace detail

// --- Awaitables ------------------------------------------------------------------------------

// Resumes on the first frame whose scaled time is at or after the wait's start plus `seconds`
// (within a microsecond, so that sums of float frame lengths land where arithmetic says), and
// never in the frame the wait began.
struct WaitForSeconds
{
    explicit WaitForSeconds(double seconds) : m_seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    template <class Promise> void await_suspend(std::coroutine_handle<Promise> self) const
    {
        Suspend(self.promise(), self);
    }
    void Suspend(detail::RoutinePromiseBase& promise, std::coroutine_handle<> self) const;
    void await_resume() const noexcept {}

private:
    double m_seconds { 0 };
};

// Resumes in the next frame, after the updates.
struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    template <class Promise> void await_suspend(std::coroutine_handle<Promise> self) const
    {
        Suspend(self.promise(), self);
    }
    void Suspend(detail::RoutinePromiseBase& promise, std::coroutine_handle<> self) const;
    void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after rendering (or of the next one, when the wait begins
// in the end-of-frame phase itself).
struct EndOfFrame
{
    bool await_ready() const noexcept { return false; }
    template <class Promise> void await_suspend(std::coroutine_handle<Promise> self) const
    {
        Suspend(self.promise(), self);
    }
    void Suspend(detail::RoutinePromiseBase& promise, std::coroutine_handle<> self) const;
    void await_resume() const noexcept {}
};

// Goes on at once when the condition already holds; otherwise polls it once per frame, after
// the updates, from the next frame on. A condition that throws ends the routine.
class WaitUntil
{
public:
    explicit WaitUntil(std::function<bool()> condition) : m_condition(std::move(condition)) {}
    bool await_ready() const { return m_condition(); }
    template <class Promise> void await_suspend(std::coroutine_handle<Promise> self)
    {
        Suspend(self.promise(), self);
    }
    void Suspend(detail::RoutinePromiseBase& promise, std::coroutine_handle<> self);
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
    template <class Promise> void await_suspend(std::coroutine_handle<Promise> self)
    {
        Suspend(self.promise(), self);
    }
    void Suspend(detail::RoutinePromiseBase& promise, std::coroutine_handle<> self);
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
    RoutineId Start(Routine<> routine, Component* owner);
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
    void AddWait(const RoutinePromiseBase& promise, std::coroutine_handle<> leaf, WaitKind kind,
                 double deadline, const void* data);
    void AddEndOfFrameWait(const RoutinePromiseBase& promise, std::coroutine_handle<> leaf);
    void MarkFailed(RoutineId id);
    bool HasFailed(RoutineId id) const;
    std::string DescribeOwner(RoutineId id) const;

private:
    struct Record
    {
        std::coroutine_handle<> root;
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
