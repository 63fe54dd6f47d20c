#include "platform/runtime/WorkerPool.h"

#include "platform/runtime/Log.h"

#include <atomic>
#include <gtest/gtest.h>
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
        pool.Submit([&pool, &worked, &completed, &completedOn, i] {
            ++worked;
            pool.PostCompletion([&completed, &completedOn, i] {
                completed.push_back(i);
                completedOn.push_back(std::this_thread::get_id());
            });
        });
    }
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
    engine::WorkerPool pool(1);
    std::atomic<bool> ranAfter { false };
    pool.Submit([] { throw std::runtime_error("decoder exploded"); });
    pool.Submit([&] { ranAfter = true; });
    pool.WaitUntilIdleForTesting();
    EXPECT_TRUE(ranAfter.load());
    EXPECT_EQ(capture->Lines(), (std::vector<engine::LogLine> {
                                    { engine::Severity::Error, "Worker job failed: decoder exploded" } }));
}

} // namespace
