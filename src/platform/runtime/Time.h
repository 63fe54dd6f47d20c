#pragma once

#include <cstdint>

namespace engine {

// The frame clock. Advanced only by `Runtime::Frame(dt)`, so a test that plays n frames of a
// fixed length sees exactly n * dt.
class Time
{
public:
    static constexpr float kFixedDeltaTime = 0.02f;

    // The current frame's length in scaled seconds (the fixed step inside fixed steps).
    float DeltaTime() const { return m_deltaTime; }
    float UnscaledDeltaTime() const { return m_unscaledDeltaTime; }
    // Scaled seconds since the first frame began, at the beginning of this frame.
    double TimeSeconds() const { return m_time; }
    double UnscaledTimeSeconds() const { return m_unscaledTime; }
    float TimeScale() const { return m_timeScale; }
    // 0 stops scaled time (and time waits); negative values are taken as 0.
    void SetTimeScale(float scale) { m_timeScale = scale < 0 ? 0 : scale; }
    // 1 in the first frame.
    uint64_t FrameCount() const { return m_frameCount; }
    float FixedDeltaTime() const { return kFixedDeltaTime; }

private:
    friend class Runtime;
    float m_deltaTime { 0 };
    float m_unscaledDeltaTime { 0 };
    double m_time { 0 };
    double m_unscaledTime { 0 };
    float m_timeScale { 1 };
    uint64_t m_frameCount { 0 };
};

} // namespace engine
