#pragma once

#include <memory>

namespace engine {

// Work that finishes on a later frame: a resource load, a file or form request, a scene load.
// Routines wait on it with `co_await engine::WaitFor(op)`; the runtime checks IsDone once per
// frame, after the updates. An operation is advanced by its facility's Poll on the main thread,
// never behind the caller's back, so IsDone cannot change during a component callback.
class AsyncOperation
{
public:
    virtual ~AsyncOperation() = default;
    virtual bool IsDone() const = 0;
    // 0 to 1; only a scene load reports steps in between.
    virtual float Progress() const { return IsDone() ? 1.0f : 0.0f; }
};

// A facility with work in flight: the runtime calls Poll once per frame, in the input phase, on
// the main thread, for as long as the poller is registered and alive (`Runtime::AddPoller`).
class Poller
{
public:
    virtual ~Poller() = default;
    virtual void Poll() = 0;
};

} // namespace engine
