#pragma once

#include "platform/runtime/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Result.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Runtime;

// What a "camera" step asks the virtual camera to show: no page (the bare table), one page, or
// pages side by side, by their path under the book folder without the extension.
struct ScriptCameraView
{
    std::vector<std::string> pages;
    float tiltDegrees { 0 };
    float turnDegrees { 0 };
    float distance { 1 };
};

// What the player needs from the program around it.
struct ScriptHooks
{
    // Writes the next drawn frame to the path as PNG.
    std::function<void(const std::string& path)> capture;
    // Shows a view on the camera; empty: the runtime's VirtualCamera facility (camera steps fail
    // when the run has none).
    std::function<Status(const ScriptCameraView& view)> camera;
};

// Plays a script of user steps against the running app, for end-to-end tests and for authors:
//
//   {"steps": [ {"wait_scene": "03-Main", "timeout_s": 10},
//               {"click": "Play"}, {"wait_log": "Found", "timeout_s": 5},
//               {"screenshot": "found.png"} ]}
//
// Steps, run in order, each once the one before it has passed:
//   wait_scene NAME, wait_shown NAME, wait_hidden NAME, wait_log TEXT   (timeout_s, default 10)
//       until that scene is active / an object of that name is active in the hierarchy / none
//       is / a log line holding TEXT has been written since the script started;
//   wait_text {"name": NAME, "text": TEXT} (timeout_s): until the first shown object of that name
//       has a label that reads TEXT exactly (the failure says what it reads instead);
//   wait_s SECONDS, wait_frames N;
//   click NAME: a press, then a release next frame (the next step starts the frame after), at
//       the centre of the first shown object of
//       that name (a UI element's rectangle, else a 3D object's collider or position seen
//       through the main camera); click_at [x, y]: the same at window pixels (origin top left,
//       as a screenshot shows them); key NAME (SDL's key names: "Escape", "Return", "Space",
//       "Backspace", "Delete", "Left", "Right", "Home", "End", "Tab", "F1", "F2"); type TEXT into
//       the focused field, in a frame of its own;
//   camera {"page": P, "tilt_deg", "turn_deg", "distance"} / {"pages": [P, P]} / "none";
//   gaze {"yaw_deg", "pitch_deg"}; gaze_at NAME: the head pose (see xr/HeadPose.h);
//   screenshot PATH: the next frame as PNG.
// Times are the engine's unscaled seconds, so a test's manual clock runs scripts exactly.
//
// The player is the runtime's input source: it passes on what the window reports and adds the
// script's own input. When the last step passes it logs "Script passed" and asks the app to
// quit; when one fails or times out it logs one error line naming the step and asks the same.
class ScriptPlayer : public InputSource, public std::enable_shared_from_this<ScriptPlayer>
{
public:
    // Reads a script; the error names the step that cannot be read and why.
    [[nodiscard]] static Result<std::shared_ptr<ScriptPlayer>>
    FromText(Runtime& runtime, const std::string& text, ScriptHooks hooks = {});
    // The file must be a regular file of at most kMaxScriptBytes (a long road is a few kilobytes);
    // a FIFO or a device is refused without waiting.
    [[nodiscard]] static Result<std::shared_ptr<ScriptPlayer>>
    FromFile(Runtime& runtime, const std::string& path, ScriptHooks hooks = {});
    static constexpr std::size_t kMaxScriptBytes = std::size_t { 4 } << 20;
    ~ScriptPlayer() override;

    // Makes the player the runtime's input source, in front of `inner` (the window; may be null).
    void Install(std::shared_ptr<InputSource> inner);
    void Poll(std::vector<InputEvent>& events) override;

    bool IsFinished() const { return m_finished; }
    bool HasFailed() const { return !m_failure.empty(); }
    // The error line of the failed step; empty while none failed.
    const std::string& Failure() const { return m_failure; }
    // 0 once every step passed, 1 otherwise (also while steps remain).
    int ExitCode() const { return m_finished && m_failure.empty() ? 0 : 1; }
    // The app stopped before the script ended: the step it was on fails with `why`.
    void Abandon(const std::string& why);
    size_t StepCount() const;
    // The step running now (0-based); StepCount() once finished.
    size_t CurrentStep() const { return m_current; }

    struct Step;

private:
    ScriptPlayer(Runtime& runtime, std::vector<Step> steps, ScriptHooks hooks);
    // Runs the current step; true when it passed and the next may run in the same frame.
    bool Advance(std::vector<InputEvent>& events);
    void Fail(const std::string& why);
    void Pass();
    void Finish();
    bool LogHolds(const std::string& text) const;

    Runtime* m_runtime { nullptr };
    std::vector<Step> m_steps;
    ScriptHooks m_hooks;
    std::shared_ptr<InputSource> m_inner;
    std::shared_ptr<CaptureSink> m_log;
    Log::Attachment m_logAttachment;
    size_t m_current { 0 };
    // When the current step began, and its progress through multi-frame work.
    double m_stepStarted { 0 };
    uint64_t m_stepFrame { 0 };
    int m_stepPhase { 0 };
    Vector2 m_clickPoint;
    bool m_stepBegun { false };
    bool m_finished { false };
    std::string m_failure;
};

} // namespace engine
