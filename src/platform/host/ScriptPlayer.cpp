#include "platform/host/ScriptPlayer.h"

#include "platform/host/SdlEventQueue.h"
#include "platform/net/Json.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/Camera.h"
#include "platform/storage/FileText.h"
#include "platform/tracking/VirtualCamera.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/xr/HeadPose.h"
#include "platform/xr/HeadPoseFollower.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace engine {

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
        Drag,
        Wheel,
        Key,
        KeyHold,
        Type,
        Camera,
        Gaze,
        GazeAt,
        Screenshot,
    };
    Kind kind { Kind::WaitFrames };
    // For log lines: "step 3 (wait_scene "03-Main")".
    std::string description;
    std::string text;
    // What a label must read, for wait_text.
    std::string expected;
    double timeoutSeconds { 10 };
    double seconds { 0 };
    uint64_t frames { 0 };
    Vector2 point;
    // Where a drag ends; with which button.
    Vector2 to;
    MouseButton button { MouseButton::Left };
    // Wheel notches.
    int clicks { 0 };
    // A key by SDL's name, and the modifiers held with it (KeyModifier bits).
    std::string keyName;
    unsigned modifiers { kNoModifier };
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
    { "drag", Kind::Drag },
    { "wheel", Kind::Wheel },
    { "key", Kind::Key },
    { "key_hold", Kind::KeyHold },
    { "type", Kind::Type },
    { "camera", Kind::Camera },
    { "gaze", Kind::Gaze },
    { "gaze_at", Kind::GazeAt },
    { "screenshot", Kind::Screenshot },
};

struct ModifierName
{
    const char* name;
    KeyModifier modifier;
};

constexpr ModifierName kModifiers[] = {
    { "Shift", kShift }, { "Ctrl", kControl }, { "Control", kControl }, { "Alt", kAlt }
};

constexpr KeyModifier kModifierOrder[] = { kShift, kControl, kAlt };

// "Shift+Right": the modifiers before the last "+", then a key as SDL names it ("+" itself too).
void ReadKey(const std::string& text, ScriptPlayer::Step& step)
{
    std::string rest = text;
    for (bool found = true; found;)
    {
        found = false;
        for (const ModifierName& known : kModifiers)
        {
            std::string prefix = std::string(known.name) + "+";
            if (rest.size() > prefix.size() && rest.compare(0, prefix.size(), prefix) == 0)
            {
                step.modifiers |= known.modifier;
                rest.erase(0, prefix.size());
                found = true;
            }
        }
    }
    if (!SdlEventQueue::ReadsKey(rest))
    {
        throw JsonError("the app reads no key named \"" + rest + "\"");
    }
    step.keyName = rest;
}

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
    if (text.empty() || end == nullptr || *end != '\0' || !std::isfinite(number))
    {
        throw JsonError(what + " must be a number");
    }
    return number;
}

float OptionalNumber(const Json& object, const char* name, float fallback)
{
    return object.HasMember(name) ? Number(object.Member(name), name) : fallback;
}

Vector2 ReadPoint(const Json& value, const std::string& what)
{
    std::vector<Json> xy = value.Elements();
    if (xy.size() != 2)
    {
        throw JsonError(what + " takes [x, y]");
    }
    return { Number(xy[0], "x"), Number(xy[1], "y") };
}

std::string PointText(Vector2 point)
{
    char text[64];
    std::snprintf(text, sizeof(text), "[%g, %g]", static_cast<double>(point.x), static_cast<double>(point.y));
    return text;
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
        if (step.text.empty() && step.kind != Kind::Type)
        {
            throw JsonError(kindName + " needs a name");
        }
        argument = Quoted(step.text);
        break;
    case Kind::WaitText:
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
        if (value.Int() < 0)
        {
            throw JsonError("wait_frames counts from 0");
        }
        step.frames = static_cast<uint64_t>(value.Int());
        argument = value.Text();
        break;
    case Kind::ClickAt:
        step.point = ReadPoint(value, "click_at");
        argument = PointText(step.point);
        break;
    case Kind::Drag:
    {
        if (!value.IsObject() || !value.HasMember("from") || !value.HasMember("to"))
        {
            throw JsonError("drag takes {\"from\": [x, y], \"to\": [x, y], \"seconds\": S, \"button\": B}");
        }
        step.point = ReadPoint(value.Member("from"), "from");
        step.to = ReadPoint(value.Member("to"), "to");
        step.seconds = OptionalNumber(value, "seconds", 0.5f);
        std::string button = value.HasMember("button") ? value.Member("button").Text() : "left";
        if (button != "left" && button != "right")
        {
            throw JsonError("a drag's button is \"left\" or \"right\"");
        }
        step.button = button == "right" ? MouseButton::Right : MouseButton::Left;
        if (step.seconds < 0)
        {
            throw JsonError("a drag's seconds count from 0");
        }
        argument =
            PointText(step.point) + " to " + PointText(step.to) + " in " + Seconds(step.seconds) + " s";
        break;
    }
    case Kind::Wheel:
    {
        if (!value.IsObject() || !value.HasMember("at") || !value.HasMember("clicks"))
        {
            throw JsonError("wheel takes {\"at\": [x, y], \"clicks\": N}");
        }
        step.point = ReadPoint(value.Member("at"), "at");
        step.clicks = value.Member("clicks").Int();
        argument = std::to_string(step.clicks) + " at " + PointText(step.point);
        break;
    }
    case Kind::Key:
        step.text = value.Text();
        ReadKey(step.text, step);
        argument = Quoted(step.text);
        break;
    case Kind::KeyHold:
        if (!value.IsObject() || !value.HasMember("key") || !value.HasMember("seconds"))
        {
            throw JsonError("key_hold takes {\"key\": K, \"seconds\": S}");
        }
        step.text = value.Member("key").Text();
        ReadKey(step.text, step);
        step.seconds = Number(value.Member("seconds"), "seconds");
        if (step.seconds < 0)
        {
            throw JsonError("a key is held for 0 seconds or more");
        }
        argument = Quoted(step.text) + " for " + Seconds(step.seconds) + " s";
        break;
    case Kind::Camera:
        if (!value.IsObject())
        {
            if (value.Text() != "none")
            {
                throw JsonError("camera takes an object or \"none\"");
            }
            argument = "\"none\"";
            break;
        }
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
    step.description = "step " + std::to_string(index + 1) + " (" + kindName + " " + argument + ")";
    return step;
}

// Where a click on the object lands, in screen pixels; empty when it cannot be seen.
std::optional<Vector2> ClickPoint(const Runtime& runtime, const Object& object, std::string& why)
{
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
    const auto* collider = object.GetComponent<Collider>();
    Vector3 screen =
        camera->WorldToScreenPoint(collider != nullptr ? collider->WorldCenter() : object.WorldPosition());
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

ScriptPlayer::ScriptPlayer(Runtime& runtime, std::vector<Step> steps, ScriptHooks hooks)
    : m_runtime(&runtime), m_steps(std::move(steps)), m_hooks(std::move(hooks)),
      m_log(std::make_shared<CaptureSink>()), m_logAttachment(Log::Attach(m_log))
{}

ScriptPlayer::~ScriptPlayer() = default;

size_t ScriptPlayer::StepCount() const
{
    return m_steps.size();
}

void ScriptPlayer::Install(std::shared_ptr<InputSource> inner)
{
    m_inner = std::move(inner);
    m_queue = m_runtime->GetFacilityShared<SdlEventQueue>();
    m_ownsQueue = m_queue == nullptr;
    if (m_ownsQueue)
    {
        m_queue = SdlEventQueue::Open(*m_runtime);
    }
    m_runtime->SetInputSource(shared_from_this());
}

void ScriptPlayer::Poll(std::vector<InputEvent>& events)
{
    // The steps push their input into SDL's queue first, so that this frame's poll of the queue
    // (the window's, or the player's own in a run without one) brings it in.
    while (!m_finished && m_queue && Advance())
    {
        Pass();
    }
    if (m_inner)
    {
        m_inner->Poll(events);
    }
    if (m_ownsQueue && m_queue)
    {
        m_queue->Poll(events);
    }
}

void ScriptPlayer::Pass()
{
    ++m_current;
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
        if (line.text.find(text) != std::string::npos &&
            line.text.find("Script failed at") == std::string::npos)
        {
            return true;
        }
    }
    return false;
}

bool ScriptPlayer::Advance()
{
    if (m_current >= m_steps.size())
    {
        Finish();
        return false;
    }
    const Step& step = m_steps[m_current];
    const Time& time = m_runtime->GetTime();
    if (!m_stepBegun)
    {
        m_stepBegun = true;
        m_stepStarted = time.UnscaledTimeSeconds();
        m_stepFrame = time.FrameCount();
    }
    double elapsed = time.UnscaledTimeSeconds() - m_stepStarted;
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
    SdlEventQueue& queue = *m_queue;
    auto press = [&](Vector2 point) {
        if (m_stepPhase == 0)
        {
            queue.PushMouseMotion(point);
            queue.PushMouseButton(point, MouseButton::Left, true);
            m_stepPhase = 1;
            return false;
        }
        // The release takes a frame of its own: a press of the next step in the same frame would
        // move the pointer away first, and the release there is no click on this object.
        if (m_stepPhase == 1)
        {
            queue.PushMouseButton(point, MouseButton::Left, false);
            m_stepPhase = 2;
            return false;
        }
        return true;
    };
    // Script positions are window pixels from the top left, as a screenshot shows them.
    auto onScreen = [&](Vector2 point) {
        return Vector2 { point.x, static_cast<float>(m_runtime->GetScreen().Height()) - point.y };
    };
    // Modifiers go down before the key and up after it, as fingers do.
    auto modifierKeys = [&](unsigned modifiers, bool down) {
        unsigned held = down ? kNoModifier : modifiers;
        for (KeyModifier modifier : kModifierOrder)
        {
            if ((modifiers & modifier) != 0)
            {
                held = down ? held | modifier : held & ~static_cast<unsigned>(modifier);
                queue.PushKey(SdlEventQueue::ModifierKeyName(modifier), held, down);
            }
        }
    };

    switch (step.kind)
    {
    case Kind::WaitScene:
    {
        const Scene* scene = m_runtime->ActiveScene();
        return waitFor(scene != nullptr && scene->Name() == step.text, "waiting for the scene");
    }
    case Kind::WaitShown:
        return waitFor(m_runtime->FindObject(step.text) != nullptr, "waiting for it to be shown");
    case Kind::WaitHidden:
        return waitFor(m_runtime->FindObject(step.text) == nullptr, "waiting for it to be hidden");
    case Kind::WaitLog:
        return waitFor(LogHolds(step.text), "waiting for the log line");
    case Kind::WaitText:
    {
        const Object* object = m_runtime->FindObject(step.text);
        const Label* label = object != nullptr ? object->GetComponent<Label>() : nullptr;
        const std::string what =
            label != nullptr    ? "waiting for the text (it reads " + Quoted(label->Text()) + ")"
            : object != nullptr ? "waiting for the text (the object shows no text)"
                                : "waiting for the text (no object of that name is shown)";
        return waitFor(label != nullptr && label->Text() == step.expected, what.c_str());
    }
    case Kind::WaitSeconds:
        return elapsed + 1e-9 >= step.seconds;
    case Kind::WaitFrames:
        return time.FrameCount() - m_stepFrame >= step.frames;
    case Kind::Click:
    {
        // The place is taken when the press goes out; the release follows it there.
        if (m_stepPhase == 0)
        {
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
        return press(onScreen(step.point));
    case Kind::Drag:
    {
        Vector2 from = onScreen(step.point);
        Vector2 to = onScreen(step.to);
        unsigned held = SdlEventQueue::ButtonMask(step.button);
        switch (m_stepPhase)
        {
        case 0:
            queue.PushMouseMotion(from);
            queue.PushMouseButton(from, step.button, true);
            m_stepPhase = 1;
            return false;
        case 1:
        {
            // One motion a frame along the line, as the hand is at that moment; the last one at
            // the end, a frame before the release, so that a frame sees the button held there.
            double share = step.seconds > 0 ? std::min(1.0, elapsed / step.seconds) : 1.0;
            auto t = static_cast<float>(share);
            queue.PushMouseMotion({ from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t }, held);
            m_stepPhase = share >= 1.0 ? 2 : 1;
            return false;
        }
        case 2:
            queue.PushMouseButton(to, step.button, false);
            m_stepPhase = 3;
            return false;
        default:
            return true;
        }
    }
    case Kind::Wheel:
        if (m_stepPhase == 0)
        {
            queue.PushWheel(onScreen(step.point), step.clicks);
            m_stepPhase = 1;
            return false;
        }
        return true;
    case Kind::Key:
        if (m_stepPhase == 0)
        {
            modifierKeys(step.modifiers, true);
            queue.PushKey(step.keyName, step.modifiers, true);
            m_stepPhase = 1;
            return false;
        }
        queue.PushKey(step.keyName, step.modifiers, false);
        modifierKeys(step.modifiers, false);
        return true;
    case Kind::KeyHold:
    {
        // A keyboard repeats a held key after half a second, thirty times a second.
        constexpr double kRepeatDelay = 0.5;
        constexpr double kRepeatsPerSecond = 30;
        if (m_stepPhase == 0)
        {
            modifierKeys(step.modifiers, true);
            queue.PushKey(step.keyName, step.modifiers, true);
            m_repeatsSent = 0;
            m_stepPhase = 1;
            return false;
        }
        if (m_stepPhase == 1)
        {
            double held = std::min(elapsed, step.seconds);
            int due =
                held < kRepeatDelay ? 0 : 1 + static_cast<int>((held - kRepeatDelay) * kRepeatsPerSecond);
            for (; m_repeatsSent < due; ++m_repeatsSent)
            {
                queue.PushKey(step.keyName, step.modifiers, true, true);
            }
            if (elapsed + 1e-9 < step.seconds)
            {
                return false;
            }
            queue.PushKey(step.keyName, step.modifiers, false);
            modifierKeys(step.modifiers, false);
            m_stepPhase = 2;
            return false;
        }
        return true;
    }
    case Kind::Type:
        // The text takes a frame of its own: in the frame of the next step's press it would reach
        // the field only after that press had moved the focus away (a form filled by clicking a
        // field and typing, field after field, would lose all but its last text).
        if (m_stepPhase == 0)
        {
            queue.PushText(step.text);
            m_stepPhase = 1;
            return false;
        }
        return true;
    case Kind::Camera:
    {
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
            std::filesystem::remove(step.text, error);
            m_hooks.capture(step.text);
            m_stepPhase = 1;
            return false;
        }
        std::error_code error;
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
