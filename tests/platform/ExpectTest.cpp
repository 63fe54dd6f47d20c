/*
 * Checks how a failure travels through the result types and how misuse ends the process. Three
 * small callers are chained, so that an error text starts in a string result, passes through an
 * int result and a status, and must come out of a double result unchanged. A table of misuses is
 * then run as death tests, each matched against the line the dying process prints. The last test
 * covers the valid side of the child access that the table oversteps.
 */
#include "platform/runtime/Object.h"
#include "platform/runtime/Result.h"
#include "platform/testing/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using engine::Result;
using engine::Status;

// A caller that hands on whatever failed below it, as its own failure of another type.
Result<int> ParseLength(const Result<std::string>& read)
{
    if (!read)
    {
        // Propagate carries only the error text, so it converts to a result of another value type.
        // It may be called on a failure alone, which the check above ensures.
        return read.Propagate();
    }
    return Result<int>::Ok(static_cast<int>(read.Value().size()));
}

Status Save(const Result<int>& length)
{
    if (!length)
    {
        return length.Propagate();
    }
    return Status::Ok();
}

Result<double> Ratio(const Status& saved)
{
    if (!saved)
    {
        return saved.Propagate();
    }
    return Result<double>::Ok(0.5);
}

TEST(ExpectTest, AFailureIsHandedOnUnchangedThroughEveryKindOfCaller)
{
    Result<double> failed = Ratio(Save(ParseLength(Result<std::string>::Fail("disk full"))));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.Error(), "disk full");
    Result<double> worked = Ratio(Save(ParseLength(Result<std::string>::Ok("four"))));
    ASSERT_TRUE(worked);
    EXPECT_EQ(worked.Value(), 0.5);
    EXPECT_EQ(ParseLength(Result<std::string>::Ok("four")).Value(), 4);
}

struct Misuse
{
    const char* what;
    std::function<void()> act;
    // A regular expression searched for in the dying process's stderr, hence the escaped
    // parentheses in the Child entry.
    const char* says;
};

TEST(ExpectTest, MisuseStopsTheProgramWithALineNamingIt)
{
    // This style runs the test binary afresh for each death test instead of going on from a bare
    // fork, which matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<Misuse> cases {
        { "the value of a failed result", [] { (void)Result<int>::Fail("no such profile").Value(); },
          "Result::Value of a failed result: no such profile" },
        { "the value of a failed result, moved out",
          [] { std::string taken = Result<std::string>::Fail("cut off").Value(); },
          "Result::Value of a failed result: cut off" },
        { "handing on a success", [] { Result<int> ok = Result<int>::Ok(1).Propagate(); },
          "Result::Propagate of a result that succeeded" },
        { "handing on a successful status", [] { Result<int> ok = Status::Ok().Propagate(); },
          "Status::Propagate of a status that succeeded" },
        { "a child past the end",
          [] {
              // The world is built inside the lambda, so it exists only in the process that dies.
              // Two children have the indices 0 and 1, which makes 2 the first one out of range.
              engine::testing::TestWorld world;
              engine::Object& parent = world.GetRuntime().CreateObject("Shelf");
              parent.CreateChild("Book");
              parent.CreateChild("Cup");
              (void)parent.Child(2);
          },
          "Object::Child\\(2\\) of 'Shelf', which has 2 children" },
    };
    for (const auto& misuse : cases)
    {
        EXPECT_DEATH(misuse.act(), misuse.says) << misuse.what;
    }
}

TEST(ExpectTest, ChildrenWithinRangeAreReturnedInOrder)
{
    engine::testing::TestWorld world;
    engine::Object& parent = world.GetRuntime().CreateObject("Shelf");
    engine::Object& book = parent.CreateChild("Book");
    engine::Object& cup = parent.CreateChild("Cup");
    EXPECT_EQ(&parent.Child(0), &book);
    EXPECT_EQ(&parent.Child(1), &cup);
}

} // namespace
