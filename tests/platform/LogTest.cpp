#include "platform/runtime/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(LogTest, CaptureKeepsSeverityAndExactTextUntilDetached)
{
    auto capture = std::make_shared<engine::CaptureSink>();
    {
        auto attached = engine::Log::Attach(capture);
        engine::Log::Info("--- Start First Scene---");
        engine::Log::Error("Initializing XR Failed.");
    }
    engine::Log::Warning("after detach");
    const std::vector<engine::LogLine> expected {
        { engine::Severity::Info, "--- Start First Scene---" },
        { engine::Severity::Error, "Initializing XR Failed." },
    };
    EXPECT_EQ(capture->Lines(), expected);
}

} // namespace
