/*
 * Plays a JSON list of steps against a running app by standing in as its input source. FromText
 * checks and reads each step before a player exists, so a malformed script fails before anything
 * is played. After Install, each Poll hands on the inner source's events and then runs Advance
 * until a step needs another frame. Steps either wait on the runtime's state or act on it, mostly
 * by adding input events; m_stepBegun and m_stepPhase carry a step from frame to frame, and Pass
 * resets them. The first failure or the end of the list sets m_finished and quits the application.
 */
#include "platform/host/ScriptPlayer.h"

#include "platform/net/Json.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/Camera.h"
#include "platform/storage/FileText.h"
#include "platform/tracking/VirtualCamera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/xr/HeadPose.h"
#include "platform/xr/HeadPoseFollower.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace engine {

// One record serves all kinds of step; ReadStep fills the fields its kind uses and leaves the
// others at their defaults.
struct ScriptPlayer::Step
{
    enum class Kind
    {
        WaitScene,
        WaitShown,
        WaitHidden,
        WaitLog,
        WaitText,
        WaitSeconds,
        WaitFrames,
        Click,
        ClickAt,
        Key,
        Type,
        Camera,
        Gaze,
        GazeAt,
        Screenshot,
    };
    Kind kind { Kind::WaitFrames };
    // For log lines: "step 3 (wait_scene "03-Main")".
    std::string description;
    // Depending on the kind: a scene or object name, a piece of a log line, the text to type, a
    // key's name or the path of a screenshot.
    std::string text;
    // What a label must read, for wait_text.
    std::string expected;
    // Read for any step, but applied only by the waits on a scene, an object, a log line or a
    // text.
    double timeoutSeconds { 10 };
    double seconds { 0 };
    uint64_t frames { 0 };
    // As the script gives it, with y counted down from the top; it is turned over when the click
    // is played.
    Vector2 point;
    // Empty for F1 and F2, which act only through viewerButton.
    std::optional<engine::Key> key;
    std::optional<ViewerButton> viewerButton;
    ScriptCameraView view;
    float yaw { 0 };
    float pitch { 0 };
};

namespace {

using Kind = ScriptPlayer::Step::Kind;

struct KindName
{
    const char* name;
    Kind kind;
};

// The name is the step's member in the JSON. A new kind needs an entry here, a case in ReadStep
// and one in Advance.
constexpr KindName kKinds[] = {
    { "wait_scene", Kind::WaitScene },
    { "wait_shown", Kind::WaitShown },
    { "wait_hidden", Kind::WaitHidden },
    { "wait_log", Kind::WaitLog },
    { "wait_text", Kind::WaitText },
    { "wait_s", Kind::WaitSeconds },
    { "wait_frames", Kind::WaitFrames },
    { "click", Kind::Click },
    { "click_at", Kind::ClickAt },
    { "key", Kind::Key },
    { "type", Kind::Type },
    { "camera", Kind::Camera },
    { "gaze", Kind::Gaze },
    { "gaze_at", Kind::GazeAt },
    { "screenshot", Kind::Screenshot },
};

// Keys by the names SDL gives them, as the window maps them: Space and Return also press the
// viewer's trigger (unless a field takes the text), F1 and F2 are the viewer's other buttons.
struct KeyName
{
    const char* name;
    std::optional<Key> key;
    std::optional<ViewerButton> viewer;
};

const KeyName kKeys[] = {
    { "Escape", Key::Escape, {} },
    { "Return", Key::Return, ViewerButton::Trigger },
    { "Keypad Enter", Key::Return, ViewerButton::Trigger },
    { "Backspace", Key::Backspace, {} },
    { "Delete", Key::Delete, {} },
    { "Left", Key::Left, {} },
    { "Right", Key::Right, {} },
    { "Up", Key::Up, {} },
    { "Down", Key::Down, {} },
    { "Home", Key::Home, {} },
    { "End", Key::End, {} },
    { "Tab", Key::Tab, {} },
    { "Space", Key::Space, ViewerButton::Trigger },
    { "F1", {}, ViewerButton::Settings },
    { "F2", {}, ViewerButton::Close },
};

// The %g format drops trailing zeros, so messages read "10" or "0.5".
std::string Seconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", seconds);
    return text;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

float Number(const Json& value, const std::string& what)
{
    std::string text = value.Text();
    char* end = nullptr;
    float number = std::strtof(text.c_str(), &end);
    // The whole text has to be a number: "12px" stops at the p and is refused, and so are "inf"
    // and a value too large for a float.
    if (text.empty() || end == nullptr || *end != '\0' || !std::isfinite(number))
    {
        throw JsonError(what + " must be a number");
    }
    return number;
}

float OptionalNumber(const Json& object, const char* name, float fallback)
{
    // The fallback covers only a missing member; one that is present but not a number still
    // throws.
    return object.HasMember(name) ? Number(object.Member(name), name) : fallback;
}

ScriptPlayer::Step ReadStep(const Json& json, size_t index)
{
    if (!json.IsObject())
    {
        throw JsonError("a step is an object");
    }
    ScriptPlayer::Step step;
    std::optional<Kind> kind;
    std::string kindName;
    for (const JsonMember& member : json.Members())
    {
        // The time limit may stand before or after the kind, so it is passed over here and read
        // once the kind is known.
        if (member.name == "timeout_s")
        {
            continue;
        }
        for (const KindName& known : kKinds)
        {
            if (member.name == known.name)
            {
                if (kind)
                {
                    throw JsonError("one kind per step, not both " + kindName + " and " + member.name);
                }
                kind = known.kind;
                kindName = known.name;
            }
        }
        // kindName equals this member only if the table has just matched it. In {"click": "A",
        // "foo": 1} the kind is already set when foo arrives, and the name comparison is what
        // catches it.
        if (!kind || kindName != member.name)
        {
            throw JsonError("unknown step kind \"" + member.name + "\"");
        }
    }
    if (!kind)
    {
        throw JsonError("a step names its kind");
    }
    step.kind = *kind;
    Json value = json.Member(kindName);
    step.timeoutSeconds = OptionalNumber(json, "timeout_s", 10);
    std::string argument;
    switch (step.kind)
    {
    case Kind::WaitScene:
    case Kind::WaitShown:
    case Kind::WaitHidden:
    case Kind::WaitLog:
    case Kind::Click:
    case Kind::Type:
    case Kind::GazeAt:
    case Kind::Screenshot:
        step.text = value.Text();
        // Typing nothing is allowed; the other kinds in this group cannot work without a name.
        if (step.text.empty() && step.kind != Kind::Type)
        {
            throw JsonError(kindName + " needs a name");
        }
        argument = Quoted(step.text);
        break;
    case Kind::WaitText:
        // The object's name must not be empty, but the expected text may be, which lets a script
        // wait for a label to be cleared.
        if (!value.IsObject() || !value.HasMember("name") || !value.HasMember("text") ||
            value.Member("name").Text().empty())
        {
            throw JsonError("wait_text takes {\"name\": NAME, \"text\": TEXT}");
        }
        step.text = value.Member("name").Text();
        step.expected = value.Member("text").Text();
        argument = Quoted(step.text) + " " + Quoted(step.expected);
        break;
    case Kind::WaitSeconds:
        step.seconds = Number(value, kindName);
        argument = value.Text();
        break;
    case Kind::WaitFrames:
        // Checked before the conversion to unsigned, where -1 would turn into an almost endless
        // wait.
        if (value.Int() < 0)
        {
            throw JsonError("wait_frames counts from 0");
        }
        step.frames = static_cast<uint64_t>(value.Int());
        argument = value.Text();
        break;
    case Kind::ClickAt:
    {
        std::vector<Json> xy = value.Elements();
        if (xy.size() != 2)
        {
            throw JsonError("click_at takes [x, y]");
        }
        step.point = { Number(xy[0], "x"), Number(xy[1], "y") };
        argument = "[" + xy[0].Text() + ", " + xy[1].Text() + "]";
        break;
    }
    case Kind::Key:
    {
        step.text = value.Text();
        const KeyName* found = nullptr;
        for (const KeyName& known : kKeys)
        {
            found = step.text == known.name ? &known : found;
        }
        if (found == nullptr)
        {
            throw JsonError("the app reads no key named \"" + step.text + "\"");
        }
        step.key = found->key;
        step.viewerButton = found->viewer;
        argument = Quoted(step.text);
        break;
    }
    case Kind::Camera:
        if (!value.IsObject())
        {
            // "none" leaves the page list empty, and an empty list is what tells the camera to
            // show nothing.
            if (value.Text() != "none")
            {
                throw JsonError("camera takes an object or \"none\"");
            }
            argument = "\"none\"";
            break;
        }
        // "page" and "pages" may be given together: the single page comes first and the list is
        // added after it.
        if (value.HasMember("page"))
        {
            step.view.pages.push_back(value.Member("page").Text());
        }
        if (value.HasMember("pages"))
        {
            for (const Json& page : value.Member("pages").Elements())
            {
                step.view.pages.push_back(page.Text());
            }
        }
        // An object without pages is refused, as it would otherwise pass for "none".
        if (step.view.pages.empty())
        {
            throw JsonError("camera needs \"page\", \"pages\" or \"none\"");
        }
        step.view.tiltDegrees = OptionalNumber(value, "tilt_deg", 0);
        step.view.turnDegrees = OptionalNumber(value, "turn_deg", 0);
        step.view.distance = OptionalNumber(value, "distance", 1);
        for (const std::string& page : step.view.pages)
        {
            argument += (argument.empty() ? "" : ", ") + Quoted(page);
        }
        break;
    case Kind::Gaze:
        step.yaw = OptionalNumber(value, "yaw_deg", 0);
        step.pitch = OptionalNumber(value, "pitch_deg", 0);
        argument = "yaw " + value.Member("yaw_deg").Text() + ", pitch " + value.Member("pitch_deg").Text();
        break;
    }
    // Steps are counted from 1 in messages: index 2 becomes "step 3".
    step.description = "step " + std::to_string(index + 1) + " (" + kindName + " " + argument + ")";
    return step;
}

// Where a click on the object lands, in screen pixels; empty when it cannot be seen.
std::optional<Vector2> ClickPoint(const Runtime& runtime, const Object& object, std::string& why)
{
    // An object laid out as UI is clicked at the middle of its rectangle, with no camera involved:
    // x 100 and width 40 give 120.
    if (const auto* rect = object.GetComponent<RectTransform>())
    {
        Rect screen = rect->ScreenRect();
        return Vector2 { screen.x + screen.width / 2, screen.y + screen.height / 2 };
    }
    const Camera* camera = Camera::Main(runtime);
    if (camera == nullptr)
    {
        why = "there is no camera to see it through";
        return std::nullopt;
    }
    // The collider's centre is preferred because the object's own origin may lie outside the
    // shape.
    const auto* collider = object.GetComponent<Collider>();
    Vector3 screen =
        camera->WorldToScreenPoint(collider != nullptr ? collider->WorldCenter() : object.WorldPosition());
    // A point behind the camera still projects to some x and y, so the depth has to be tested
    // before they are used.
    if (screen.z <= 0)
    {
        why = "it is behind the camera";
        return std::nullopt;
    }
    return Vector2 { screen.x, screen.y };
}

} // namespace

Result<std::shared_ptr<ScriptPlayer>> ScriptPlayer::FromText(Runtime& runtime, const std::string& text,
                                                             ScriptHooks hooks)
{
    using Outcome = Result<std::shared_ptr<ScriptPlayer>>;
    std::vector<Json> elements;
    try
    {
        // A JsonError from parsing or from reaching the list ends here as a failed result, so the
        // caller sees no exception.
        elements = Json::Parse(text).Member("steps").Elements();
    }
    catch (const JsonError& error)
    {
        return Outcome::Fail(std::string("the script is not {\"steps\": [...]}: ") + error.what());
    }
    std::vector<Step> steps;
    for (size_t i = 0; i < elements.size(); ++i)
    {
        try
        {
            steps.push_back(ReadStep(elements[i], i));
        }
        catch (const JsonError& error)
        {
            return Outcome::Fail("step " + std::to_string(i + 1) + ": " + error.what());
        }
    }
    // The player has to be owned by a shared_ptr from the start, because Install calls
    // shared_from_this.
    return Outcome::Ok(
        std::shared_ptr<ScriptPlayer>(new ScriptPlayer(runtime, std::move(steps), std::move(hooks))));
}

Result<std::shared_ptr<ScriptPlayer>> ScriptPlayer::FromFile(Runtime& runtime, const std::string& path,
                                                             ScriptHooks hooks)
{
    Result<std::string> text = ReadSmallFile(path, kMaxScriptBytes);
    if (!text)
    {
        return Result<std::shared_ptr<ScriptPlayer>>::Fail("cannot read the script " + path + ": " +
                                                           text.Error());
    }
    return FromText(runtime, text.Value(), std::move(hooks));
}

namespace {

// The run's own virtual camera, the one the tracker reads when a lesson asks for the camera.
Status ShowOnVirtualCamera(Runtime& runtime, const ScriptCameraView& view)
{
    // The standard facilities register a virtual camera only when the options name a content
    // folder, so a run without one fails the step here.
    VirtualCamera* camera = runtime.GetFacility<VirtualCamera>();
    if (camera == nullptr)
    {
        return Status::Fail("this run has no virtual camera");
    }
    if (view.pages.empty())
    {
        camera->ShowNothing();
        return Status::Ok();
    }
    VirtualView pose { .tiltDegrees = view.tiltDegrees,
                       .turnDegrees = view.turnDegrees,
                       .distance = view.distance };
    return view.pages.size() == 1 ? camera->ShowPage(view.pages[0], pose)
                                  : camera->ShowPages(view.pages, pose);
}

} // namespace

// The log is captured from construction on, so a wait_log step can also match lines written before
// the first step began.
ScriptPlayer::ScriptPlayer(Runtime& runtime, std::vector<Step> steps, ScriptHooks hooks)
    : m_runtime(&runtime), m_steps(std::move(steps)), m_hooks(std::move(hooks)),
      m_log(std::make_shared<CaptureSink>()), m_logAttachment(Log::Attach(m_log))
{}

// Defined here because destroying the vector of steps needs the full definition of Step, which
// only this file has.
ScriptPlayer::~ScriptPlayer() = default;

size_t ScriptPlayer::StepCount() const
{
    return m_steps.size();
}

void ScriptPlayer::Install(std::shared_ptr<InputSource> inner)
{
    // The inner source may be null; otherwise its events keep arriving alongside those of the
    // script.
    m_inner = std::move(inner);
    m_runtime->SetInputSource(shared_from_this());
}

void ScriptPlayer::Poll(std::vector<InputEvent>& events)
{
    if (m_inner)
    {
        m_inner->Poll(events);
    }
    // Steps that are done at once follow each other within one frame; a step that has to let a
    // frame go by returns false and ends the loop.
    while (!m_finished && Advance(events))
    {
        Pass();
    }
}

void ScriptPlayer::Pass()
{
    ++m_current;
    // Without this reset the next step would inherit the old start time and phase, and a click
    // could skip its own press.
    m_stepBegun = false;
    m_stepPhase = 0;
    if (m_current >= m_steps.size())
    {
        Finish();
    }
}

void ScriptPlayer::Finish()
{
    m_finished = true;
    Log::Info("Script passed: " + std::to_string(m_steps.size()) + " steps");
    m_runtime->GetApplication().Quit();
}

void ScriptPlayer::Fail(const std::string& why)
{
    // Only the first failure is kept; later calls change neither the message nor the log. The
    // message reads the current step, so m_current must still be within the list.
    if (m_finished)
    {
        return;
    }
    m_finished = true;
    m_failure = "Script failed at " + m_steps[m_current].description + ": " + why;
    Log::Error(m_failure);
    m_runtime->GetApplication().Quit();
}

void ScriptPlayer::Abandon(const std::string& why)
{
    if (m_finished)
    {
        return;
    }
    // Pass finishes the script together with its last step, so this is reached only by a script
    // without steps that was not polled.
    if (m_current >= m_steps.size())
    {
        Finish();
        return;
    }
    Fail(why);
}

bool ScriptPlayer::LogHolds(const std::string& text) const
{
    for (const LogLine& line : m_log->Lines())
    {
        // The failure line quotes the step's description and with it the text waited for: a failed
        // wait_log "ready" writes a line containing "ready", which must not count as a match.
        if (line.text.find(text) != std::string::npos &&
            line.text.find("Script failed at") == std::string::npos)
        {
            return true;
        }
    }
    return false;
}

bool ScriptPlayer::Advance(std::vector<InputEvent>& events)
{
    // Lets an empty script pass on its first poll, before m_steps is indexed.
    if (m_current >= m_steps.size())
    {
        Finish();
        return false;
    }
    const Step& step = m_steps[m_current];
    const Time& time = m_runtime->GetTime();
    // The clock and frame count start when the step is first looked at, not when the script was
    // installed. Unscaled time keeps the waits independent of the app's time scale.
    if (!m_stepBegun)
    {
        m_stepBegun = true;
        m_stepStarted = time.UnscaledTimeSeconds();
        m_stepFrame = time.FrameCount();
    }
    double elapsed = time.UnscaledTimeSeconds() - m_stepStarted;
    // The condition is tested before the limit, so one that comes true on the very last look still
    // passes. With a limit of 0 the step gets a single look.
    auto waitFor = [&](bool holds, const char* what) {
        if (holds)
        {
            return true;
        }
        if (elapsed >= step.timeoutSeconds)
        {
            Fail(std::string("timed out after ") + Seconds(step.timeoutSeconds) + " s " + what);
        }
        return false;
    };
    // Shared by click and click_at and called again each frame: the first call moves and presses,
    // the second releases, and the third reports the step done, so the next step can start in that
    // same poll.
    auto press = [&](Vector2 point) {
        using EventKind = InputEvent::Kind;
        if (m_stepPhase == 0)
        {
            events.push_back({ .kind = EventKind::MouseMove, .position = point });
            events.push_back({ .kind = EventKind::MouseDown, .position = point });
            m_stepPhase = 1;
            return false;
        }
        // The release takes a frame of its own: a press of the next step in the same frame would
        // move the pointer away first, and the release there is no click on this object.
        if (m_stepPhase == 1)
        {
            events.push_back({ .kind = EventKind::MouseUp, .position = point });
            m_stepPhase = 2;
            return false;
        }
        return true;
    };

    switch (step.kind)
    {
    case Kind::WaitScene:
    {
        // There may be no active scene for a while, which counts as not yet there.
        const Scene* scene = m_runtime->ActiveScene();
        return waitFor(scene != nullptr && scene->Name() == step.text, "waiting for the scene");
    }
    case Kind::WaitShown:
        return waitFor(m_runtime->FindObject(step.text) != nullptr, "waiting for it to be shown");
    case Kind::WaitHidden:
        // A name that matches nothing counts as hidden, so a misspelt one passes at once.
        return waitFor(m_runtime->FindObject(step.text) == nullptr, "waiting for it to be hidden");
    case Kind::WaitLog:
        return waitFor(LogHolds(step.text), "waiting for the log line");
    case Kind::WaitText:
    {
        const Object* object = m_runtime->FindObject(step.text);
        const Label* label = object != nullptr ? object->GetComponent<Label>() : nullptr;
        // Built on each look so that a timeout can tell a wrong text from an object without a
        // label and from a missing object.
        const std::string what =
            label != nullptr    ? "waiting for the text (it reads " + Quoted(label->Text()) + ")"
            : object != nullptr ? "waiting for the text (the object shows no text)"
                                : "waiting for the text (no object of that name is shown)";
        return waitFor(label != nullptr && label->Text() == step.expected, what.c_str());
    }
    case Kind::WaitSeconds:
        // The small allowance absorbs rounding in summed frame times: ten steps of 0.1 can add up
        // to 0.9999999999999999, which would otherwise cost a wait of 1 s one more frame.
        return elapsed + 1e-9 >= step.seconds;
    case Kind::WaitFrames:
        // A step begun at frame 100 with a count of 3 passes at frame 103; a count of 0 passes in
        // the poll that reaches it.
        return time.FrameCount() - m_stepFrame >= step.frames;
    case Kind::Click:
    {
        // The place is taken when the press goes out; the release follows it there.
        if (m_stepPhase == 0)
        {
            // A click does not wait for its object: if it is not there yet the script fails, so a
            // wait_shown step belongs before it.
            Object* object = m_runtime->FindObject(step.text);
            if (object == nullptr)
            {
                Fail("no object of that name is shown");
                return false;
            }
            std::string why;
            std::optional<Vector2> point = ClickPoint(*m_runtime, *object, why);
            if (!point)
            {
                Fail(why);
                return false;
            }
            m_clickPoint = *point;
        }
        return press(m_clickPoint);
    }
    case Kind::ClickAt:
        // The script counts y from the top and the input events from the bottom: on a screen 720
        // high, 100 becomes 620.
        return press({ step.point.x, static_cast<float>(m_runtime->GetScreen().Height()) - step.point.y });
    case Kind::Key:
    {
        using EventKind = InputEvent::Kind;
        const EventSystem* eventSystem = EventSystem::Current(*m_runtime);
        bool textFocus = eventSystem != nullptr && eventSystem->HasTextFocus();
        // While a field has the text focus, Space and Return go out as keys only; the settings and
        // close buttons are sent either way.
        bool viewer = step.viewerButton && !(textFocus && step.viewerButton == ViewerButton::Trigger);
        bool down = m_stepPhase == 0;
        if (step.key)
        {
            events.push_back({ .kind = down ? EventKind::KeyDown : EventKind::KeyUp, .key = *step.key });
        }
        if (viewer)
        {
            events.push_back({ .kind = down ? EventKind::ViewerButtonDown : EventKind::ViewerButtonUp,
                               .button = *step.viewerButton });
        }
        m_stepPhase = 1;
        // The press ends this poll and the release comes with the next one, which also completes
        // the step.
        return !down;
    }
    case Kind::Type:
        // The text takes a frame of its own: in the frame of the next step's press it would reach
        // the field only after that press had moved the focus away (a form filled by clicking a
        // field and typing, field after field, would lose all but its last text).
        if (m_stepPhase == 0)
        {
            events.push_back({ .kind = InputEvent::Kind::Text, .text = step.text });
            m_stepPhase = 1;
            return false;
        }
        return true;
    case Kind::Camera:
    {
        // A camera hook, when set, takes the place of the virtual camera entirely.
        Status shown =
            m_hooks.camera ? m_hooks.camera(step.view) : ShowOnVirtualCamera(*m_runtime, step.view);
        if (!shown)
        {
            Fail(shown.Error());
            return false;
        }
        return true;
    }
    case Kind::Gaze:
        HeadPose::Of(*m_runtime).Set(step.yaw, step.pitch);
        return true;
    case Kind::GazeAt:
    {
        Object* object = m_runtime->FindObject(step.text);
        const Camera* camera = Camera::Main(*m_runtime);
        if (object == nullptr || camera == nullptr)
        {
            Fail(object == nullptr ? "no object of that name is shown" : "there is no camera to look from");
            return false;
        }
        const auto* collider = object->GetComponent<Collider>();
        Vector3 target = collider != nullptr ? collider->WorldCenter() : object->WorldPosition();
        const Object& eye = camera->GetObject();
        Vector3 direction = target - eye.WorldPosition();
        // The pose turns the object that follows it (the camera, or a head above it) within that
        // object's parent (a rig that may itself be turned).
        const Object* head = &eye;
        // Climbs from the camera to the nearest object that follows the head pose. If there is
        // none, the camera itself is taken as the head.
        for (const Object* at = &eye; at != nullptr; at = at->Parent())
        {
            if (at->GetComponent<HeadPoseFollower>() != nullptr)
            {
                head = at;
                break;
            }
        }
        if (const Object* rig = head->Parent())
        {
            // Takes the parent's rotation out of the world direction: for a rig turned by 90
            // degrees, a target straight ahead of the rig comes out as plain forward.
            direction = rig->WorldRotation().Inverse() * direction;
        }
        HeadPose::Of(*m_runtime).LookAlong(direction);
        return true;
    }
    case Kind::Screenshot:
    {
        if (m_stepPhase == 0)
        {
            if (!m_hooks.capture)
            {
                Fail("this run draws no frames");
                return false;
            }
            std::error_code error;
            // An old picture at this path would make the check in the next phase succeed without a
            // new one. The error code overload keeps a missing file from throwing.
            std::filesystem::remove(step.text, error);
            m_hooks.capture(step.text);
            m_stepPhase = 1;
            return false;
        }
        std::error_code error;
        // Looked at once, on the next poll, without a time limit, so the hook must have the file
        // written by the end of the frame in which it was asked.
        if (!std::filesystem::exists(step.text, error))
        {
            Fail("the frame was not written to " + step.text);
            return false;
        }
        return true;
    }
    }
    return false;
}

} // namespace engine
