#pragma once

namespace engine {

enum class ScreenOrientation
{
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    AutoRotation,
};

// The display the app draws on. The window (or a test) feeds size and density; components read
// them and set orientation and the sleep timeout.
class Screen
{
public:
    // Values of the sleep timeout besides a number of seconds.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // 0 when the platform cannot tell.
    float Dpi() const { return m_dpi; }
    void SetSize(int width, int height)
    {
        m_width = width;
        m_height = height;
    }
    void SetDpi(float dpi) { m_dpi = dpi; }

    ScreenOrientation Orientation() const { return m_orientation; }
    void SetOrientation(ScreenOrientation orientation) { m_orientation = orientation; }
    // Which orientations auto-rotation may choose.
    bool AutorotateToPortrait() const { return m_autorotatePortrait; }
    bool AutorotateToLandscape() const { return m_autorotateLandscape; }
    void SetAutorotate(bool portrait, bool landscape)
    {
        m_autorotatePortrait = portrait;
        m_autorotateLandscape = landscape;
    }

    int SleepTimeout() const { return m_sleepTimeout; }
    void SetSleepTimeout(int timeout) { m_sleepTimeout = timeout; }

private:
    int m_width { 1280 };
    int m_height { 720 };
    float m_dpi { 96 };
    ScreenOrientation m_orientation { ScreenOrientation::LandscapeLeft };
    bool m_autorotatePortrait { false };
    bool m_autorotateLandscape { true };
    int m_sleepTimeout { kSystemSetting };
};

} // namespace engine
