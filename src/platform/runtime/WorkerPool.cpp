/*
 * Runs submitted jobs on a fixed set of threads and keeps their completions until the owner runs
 * them. One mutex guards both queues, the running count and the stop flag, while jobs and
 * completions themselves run with it released.
 */
#include "platform/runtime/WorkerPool.h"

#include "platform/runtime/Log.h"

#include <algorithm>
#include <exception>
#include <string>

namespace engine {

WorkerPool::WorkerPool(std::size_t threadCount)
{
    threadCount = std::max<std::size_t>(threadCount, 1);
    m_threads.reserve(threadCount);
    for (std::size_t i = 0; i < threadCount; ++i)
    {
        m_threads.emplace_back([this] { WorkerLoop(); });
    }
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex, so a worker between testing its condition and going to sleep cannot
        // miss the wake-up.
        m_stopping = true;
        m_work.clear();
    }
    m_workAvailable.notify_all();
    for (auto& thread : m_threads)
    {
        thread.join();
    }
}

void WorkerPool::Submit(std::function<void()> work)
{
    {
        std::lock_guard lock(m_mutex);
        m_work.push_back(std::move(work));
    }
    m_workAvailable.notify_one();
}

void WorkerPool::PostCompletion(std::function<void()> completion)
{
    std::lock_guard lock(m_mutex);
    m_completions.push_back(std::move(completion));
}

void WorkerPool::RunCompletions()
{
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(m_mutex);
        // Taken out under the lock but run without it, so a completion can call Submit or
        // PostCompletion without deadlock.
        ready.swap(m_completions);
    }
    for (auto& completion : ready)
    {
        completion();
    }
}

// Must not be called from a job: that job counts as running, so the wait would never end.
void WorkerPool::WaitUntilIdleForTesting()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_work.empty() && m_running == 0; });
}

void WorkerPool::WorkerLoop()
{
    std::unique_lock lock(m_mutex);
    while (true)
    {
        m_workAvailable.wait(lock, [this] { return m_stopping || !m_work.empty(); });
        if (m_stopping)
        {
            return;
        }
        std::function<void()> work = std::move(m_work.front());
        m_work.pop_front();
        // Counted under the same lock as the pop, so a waiter cannot see an empty queue and zero
        // running while a job is in hand.
        ++m_running;
        lock.unlock();
        try
        {
            work();
        }
        catch (const std::exception& error)
        {
            // A worker must outlive a failed job: the facility's other work still needs it.
            Log::Error(std::string("Worker job failed: ") + error.what());
        }
        // Destroyed before the count drops, so that nothing the work captured outlives "idle".
        work = nullptr;
        lock.lock();
        --m_running;
        if (m_work.empty() && m_running == 0)
        {
            m_idle.notify_all();
        }
    }
}

} // namespace engine
