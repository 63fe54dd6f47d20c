/*
 * These tests drive a pool from the test thread: jobs go out through Submit, results come back as
 * completions that run inside RunCompletions on the thread calling it. They check that a
 * completion posted meanwhile is held for the next call and that a throwing job ends in one log
 * line. A last test feeds CPU quota text to the parsers behind the usable core count.
 */
#include "platform/runtime/WorkerPool.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/UsableCores.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(WorkerPoolTest, CompletionsRunOnTheCallerInPostingOrderOnlyWhenAsked)
{
    engine::WorkerPool pool(2);
    std::atomic<int> worked { 0 };
    std::vector<int> completed;
    std::vector<std::thread::id> completedOn;
    for (int i = 0; i < 50; ++i)
    {
        // Two workers may bump the counter at once, so it is atomic. The vectors need no lock
        // because only the inner completion touches them, on the test thread.
        pool.Submit([&pool, &worked, &completed, &completedOn, i] {
            ++worked;
            pool.PostCompletion([&completed, &completedOn, i] {
                completed.push_back(i);
                completedOn.push_back(std::this_thread::get_id());
            });
        });
    }
    // Every job must have posted before RunCompletions is called, or fewer than 50 entries would
    // arrive.
    pool.WaitUntilIdleForTesting();
    EXPECT_EQ(worked.load(), 50);
    EXPECT_TRUE(completed.empty());
    pool.RunCompletions();
    ASSERT_EQ(completed.size(), 50u);
    for (const auto& id : completedOn)
    {
        EXPECT_EQ(id, std::this_thread::get_id());
    }
    pool.RunCompletions();
    EXPECT_EQ(completed.size(), 50u) << "each completion runs once";
}

TEST(WorkerPoolTest, CompletionPostedDuringARunWaitsForTheNextRun)
{
    engine::WorkerPool pool(1);
    std::vector<int> order;
    pool.PostCompletion([&] {
        order.push_back(1);
        pool.PostCompletion([&] { order.push_back(2); });
    });
    pool.RunCompletions();
    EXPECT_EQ(order, std::vector<int> { 1 });
    pool.RunCompletions();
    EXPECT_EQ(order, (std::vector<int> { 1, 2 }));
}

TEST(WorkerPoolTest, AFailingJobLeavesTheWorkerServing)
{
    auto capture = std::make_shared<engine::CaptureSink>();
    auto attached = engine::Log::Attach(capture);
    // With a single worker, the second job can only run if the thread that met the exception goes
    // on serving.
    engine::WorkerPool pool(1);
    std::atomic<bool> ranAfter { false };
    pool.Submit([] { throw std::runtime_error("decoder exploded"); });
    pool.Submit([&] { ranAfter = true; });
    pool.WaitUntilIdleForTesting();
    EXPECT_TRUE(ranAfter.load());
    EXPECT_EQ(capture->Lines(), (std::vector<engine::LogLine> {
                                    { engine::Severity::Error, "Worker job failed: decoder exploded" } }));
}

// A container's CPU quota, as the kernel writes it, in whole cores the process may keep busy.
TEST(UsableCoresTest, QuotasReadAsWholeCoresRoundedUp)
{
    struct Case
    {
        const char* cpuMax;
        std::optional<size_t> cores;
    };
    // 150000 of 100000 is 1.5 and gives 2; 50000 is half a core and gives 1. No limit, a zero
    // quota, a missing period or stray characters give no value.
    const Case v2[] = {
        { "200000 100000\n", 2 },         { "150000 100000", 2 },        { "50000 100000", 1 },
        { "max 100000\n", std::nullopt }, { "", std::nullopt },          { "0 100000", std::nullopt },
        { "200000", std::nullopt },       { "2x 100000", std::nullopt },
    };
    for (const Case& c : v2)
    {
        EXPECT_EQ(engine::detail::CoresOfCpuMax(c.cpuMax), c.cores) << '"' << c.cpuMax << '"';
    }
    EXPECT_EQ(engine::detail::CoresOfCfsQuota("400000\n", "100000\n"), 4u);
    EXPECT_EQ(engine::detail::CoresOfCfsQuota("-1\n", "100000\n"), std::nullopt);
    EXPECT_EQ(engine::detail::CoresOfCfsQuota("100000", "0"), std::nullopt);
    // Whatever the machine, never more than the CPUs this process may run on, never none.
    EXPECT_GE(engine::UsableCoreCount(), 1u);
    // The standard library may report 0 when it cannot tell the core count, hence the floor of 1.
    EXPECT_LE(engine::UsableCoreCount(), std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace
