#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// The worker threads of one facility and the hand-back of their results to the main thread.
//
//   engine::WorkerPool pool(2);
//   pool.Submit([&pool] {
//       auto decoded = Decode();                                   // on a worker
//       pool.PostCompletion([decoded] { Publish(decoded); });       // later, on the main thread
//   });
//   pool.RunCompletions();                                          // from the facility's Poll
//
// Owned by a facility, never shared between facilities.
class WorkerPool
{
public:
    // Starts `threadCount` threads (at least one).
    explicit WorkerPool(std::size_t threadCount);
    // Drops the work not yet started, waits for the running work and discards every completion.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues `work` for the first free worker; work runs in the order submitted, up to one per thread.
    void Submit(std::function<void()> work);
    // Queues `completion` for the next RunCompletions; callable from any thread.
    void PostCompletion(std::function<void()> completion);
    // Runs, on the calling (main) thread, every completion posted so far, in posting order.
    // Completions posted while it runs wait for the next call.
    void RunCompletions();
    // Blocks until no work is queued or running, so that every completion of the work submitted so
    // far has been posted. For tests and tools that must not sleep; a frame never calls it.
    void WaitUntilIdleForTesting();

private:
    void WorkerLoop();

    std::mutex m_mutex;
    std::condition_variable m_workAvailable;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_work;
    std::vector<std::function<void()>> m_completions;
    std::size_t m_running { 0 };
    bool m_stopping { false };
    std::vector<std::thread> m_threads;
};

} // namespace engine
