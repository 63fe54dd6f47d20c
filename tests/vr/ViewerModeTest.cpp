/*
 * Checks walking by gaze clicks, pointer events sent from the gaze, switching between VR and a
 * normal camera, and the set-up of a viewer from a scanned code. Each test that needs a scene
 * builds it in its own VrWorld, turns the rig or queues button events, then plays frames so that
 * the components can act, and reads the resulting state. Queued input has no effect until a frame
 * is played, so the order is aim, press, play, check. The two fixtures hold the wiring that their
 * tests share, and the test of the code format needs no world.
 */
#include "VrWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/NavigationAgent.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene3d/Animator.h"
#include "platform/scene3d/Camera.h"
#include "platform/storage/FileText.h"
#include "platform/xr/ViewerDevice.h"
#include "platform/xr/XRManagement.h"
#include "vr/GazeInteractionSource.h"
#include "vr/GazePointer.h"
#include "vr/NavigationController.h"
#include "vr/ReticleController.h"
#include "vr/SwtchCtrl.h"
#include "vr/ViewerSetup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using vr_test::VrWorld;

// Queues the press and, with an offset of 1, its release, so the two do not arrive together. The
// caller must still play a frame before it looks for the click.
void PressTrigger(VrWorld& vr)
{
    vr.World().Input().Queue(
        { .kind = engine::InputEvent::Kind::ViewerButtonDown, .button = engine::ViewerButton::Trigger });
    vr.World().Input().Queue(
        1, { .kind = engine::InputEvent::Kind::ViewerButtonUp, .button = engine::ViewerButton::Trigger });
}

// Same pairing of press and release as PressTrigger, for a button of the caller's choice.
void Press(VrWorld& vr, engine::ViewerButton button)
{
    vr.World().Input().Queue({ .kind = engine::InputEvent::Kind::ViewerButtonDown, .button = button });
    vr.World().Input().Queue(1, { .kind = engine::InputEvent::Kind::ViewerButtonUp, .button = button });
}

// The rig hangs under the player, so the eye moves along as the agent walks. A test therefore
// cannot reuse an eye position or a direction from an earlier click.
struct NavigationFixture : ::testing::Test
{
    VrWorld vr;
    engine::Object* player { nullptr };
    engine::Object* marker { nullptr };
    engine::Object* floor { nullptr };

    void SetUp() override
    {
        // With the world's own pointer off, the clicks come from the GazeInteractionSource added
        // below.
        vr.Pointer().SetEnabled(false);
        player = &vr.GetRuntime().CreateObject("Player");
        auto& agent = player->AddComponent<engine::NavigationAgent>();
        // At one unit a second, distances read as seconds: (-3, 0, 6) is about 6.7 units from the
        // start, well within the time the test plays.
        agent.SetSpeed(1);
        vr.Rig().SetParent(player);
        vr.Rig().SetLocalPosition({ 0, 1.5f, 0 });
        // Reaches the whole floor from its middle: a corner of the 40 by 40 box is about 28 units
        // away.
        vr.Rig().AddComponent<Interactions::GazeInteractionSource>().intractableDistance = 50;
        marker = &vr.GetRuntime().CreateObject("Marker");
        // Hidden at first, so that a visible marker proves a click.
        marker->SetActive(false);
        floor = &vr.GetRuntime().CreateObject("Floor");
        // The box is 0.1 thick and centred at -0.05, which puts its top at y = 0, the height of
        // the points clicked.
        floor->SetLocalPosition({ 0, -0.05f, 0 });
        floor->AddComponent<engine::BoxCollider>().SetSize({ 40, 0.1f, 40 });
        auto& navigation = floor->AddComponent<Interactions::NavigationController>();
        navigation.agent = agent.SelfRef<engine::NavigationAgent>();
        navigation.marker = marker->SelfRef();
    }
    // Looks down at a floor point and presses the trigger.
    void ClickFloor(engine::Vector3 point)
    {
        // Read anew for each click, since the player may have walked since the last one.
        engine::Vector3 eye = vr.Rig().WorldPosition();
        vr.Rig().SetWorldRotation(engine::Quaternion::LookRotation((point - eye).Normalized()));
        PressTrigger(vr);
        // One frame of 0.05 s delivers the press. Tests that count seconds must include this
        // frame.
        vr.World().Play(1, 0.05f);
    }
};

// Times from the first click: the second comes at about 1 s, the first one's hiding time ends at 2
// s and the second one's at 3 s. The checks fall at about 2, 2.9 and 3.05 s, so a timer left over
// from the first click would hide the marker too early and fail the test.
TEST_F(NavigationFixture, TwoClicksOneSecondApartLeaveOneMarkerAtTheSecondPointHiddenTwoSecondsAfterIt)
{
    ClickFloor({ 2, 0, 4 });
    ASSERT_TRUE(marker->IsActiveSelf());
    // The player still stands at the start when this click is aimed, hence the tight tolerance;
    // the second click is made while walking and gets a wider one.
    EXPECT_NEAR(marker->WorldPosition().x, 2, 1e-3);
    // Together with the 0.05 s frame inside ClickFloor this makes one second between the clicks.
    vr.World().PlaySeconds(0.95, 0.05f);
    ClickFloor({ -3, 0, 6 });
    EXPECT_NEAR(marker->WorldPosition().x, -3, 0.05) << "moved to the second point";
    EXPECT_NEAR(marker->WorldPosition().z, 6, 0.05);
    vr.World().PlaySeconds(1.0, 0.05f);
    EXPECT_TRUE(marker->IsActiveSelf())
        << "the first click's hiding time has passed; it is the second's that counts";
    // One second of sinking from y = 0 gives -0.75. The tolerance of 0.08 allows about two frames,
    // at 0.0375 each.
    EXPECT_NEAR(marker->WorldPosition().y, -0.75f, 0.08) << "sinking at 0.75 units a second";
    vr.World().PlaySeconds(0.9, 0.05f);
    EXPECT_TRUE(marker->IsActiveSelf());
    vr.World().PlaySeconds(0.15, 0.05f);
    EXPECT_FALSE(marker->IsActiveSelf()) << "hidden 2 s after the second click";
    // The head walks while it looks, so the point met differs a little from the one aimed at.
    engine::Vector3 clicked = player->GetComponent<engine::NavigationAgent>()->Destination();
    EXPECT_NEAR(clicked.x, -3, 0.1);
    EXPECT_NEAR(clicked.z, 6, 0.1);
    vr.World().PlaySeconds(10, 0.05f);
    EXPECT_NEAR(player->WorldPosition().x, clicked.x, 1e-3) << "the player walked to the clicked point";
    EXPECT_NEAR(player->WorldPosition().z, clicked.z, 1e-3);
    EXPECT_EQ(player->WorldPosition().y, 0) << "on the floor";
}

// Records pointer events on a parent of what is gazed at.
class Recorder : public engine::Component, public engine::PointerHandler
{
public:
    // The handlers keep just the name of the event, because the test compares order and number,
    // not the event's data.
    void OnPointerEnter(const engine::PointerEvent&) override { events.push_back("enter"); }
    void OnPointerExit(const engine::PointerEvent&) override { events.push_back("exit"); }
    void OnPointerClick(const engine::PointerEvent&) override { events.push_back("click"); }
    std::vector<std::string> events;
};

// The collider sits on the button and the Recorder on its parent, so an event is recorded only if
// it travels up from the object hit. The source's own events are logged in a second list, which
// shows where the two differ.
TEST(GazeInteractionSourceTest, SendsPointerEventsUpTheParentsAndRaisesItsEventsForTheReticle)
{
    VrWorld vr;
    vr.Pointer().SetEnabled(false);
    auto& source = vr.Rig().AddComponent<Interactions::GazeInteractionSource>();
    engine::Object& reticleObject = vr.Rig().CreateChild("Reticle");
    auto& animator = reticleObject.AddComponent<engine::Animator>();
    auto& reticle = reticleObject.AddComponent<Interactions::ReticleController>();
    std::vector<std::string> raised;
    // Each listener logs first and then drives the reticle as a scene would, so the animator's
    // state can be checked along with the list.
    source.OnFocusIntractable().AddPersistent([&] {
        raised.push_back("focus");
        reticle.ActivateReticle();
    });
    source.OnLoseFocus().AddPersistent([&] {
        raised.push_back("lose");
        reticle.DeactivateReticle();
    });
    source.OnClick().AddPersistent([&] {
        raised.push_back("click");
        reticle.ClickReticle();
    });
    engine::Object& panel = vr.GetRuntime().CreateObject("Panel");
    auto& recorder = panel.AddComponent<Recorder>();
    engine::Object& button = panel.CreateChild("Button");
    button.SetLocalPosition({ 0, 0, 2 });
    button.AddComponent<engine::BoxCollider>();
    // Stands outside the panel, so there is no Recorder above it to receive events.
    engine::Object& plain = vr.Target("Plain", { 3, 0, 2 });

    vr.LookAt(button);
    vr.World().Play(1);
    EXPECT_TRUE(animator.GetBool("isOpen"));
    PressTrigger(vr);
    vr.World().Play(1);
    EXPECT_TRUE(animator.IsTriggerSet("click"));
    vr.LookAt(plain);
    vr.World().Play(1);
    EXPECT_FALSE(animator.GetBool("isOpen"));
    // This press, on an object that handles no pointer events, must add nothing to either list.
    PressTrigger(vr);
    vr.World().Play(1);
    vr.LookAway();
    vr.World().Play(1);
    EXPECT_THAT(recorder.events, ElementsAre("enter", "click", "exit"));
    // Traced: the button gives focus and click, moving to the plain object gives the first lose,
    // and looking at nothing gives the second. The recorder sees a single exit, because the button
    // was left just once.
    EXPECT_THAT(raised, ElementsAre("focus", "click", "lose", "lose"))
        << "nothing for the plain object but the loss of focus when the gaze meets nothing";
    EXPECT_EQ(source.GazedObject(), nullptr);
}

struct SwitchFixture : ::testing::Test
{
    VrWorld vr;
    engine::Object* stereoRig { nullptr };
    engine::Object* normal { nullptr };
    SwtchCtrl* toggle { nullptr };
    engine::XRManagement* xr { nullptr };

    // Mode and cameras are set before the object is activated, since the switch applies them when
    // it starts. A test that needs a special XR state must set it before calling Build.
    void Build(GameMode mode)
    {
        xr = vr.GetRuntime().GetFacility<engine::XRManagement>();
        stereoRig = &vr.GetRuntime().CreateObject("StereoRig");
        normal = &vr.GetRuntime().CreateObject("NormalCamera");
        normal->AddComponent<engine::Camera>();
        engine::Object& object = vr.Step("Switch", { 0, -1, 2 });
        toggle = &object.AddComponent<SwtchCtrl>();
        toggle->gMode = mode;
        toggle->vrCamObj = stereoRig->SelfRef();
        toggle->normalCam = normal->SelfRef();
        object.SetActive(true);
        vr.World().Play(2);
    }
};

// Stopping is checked straight after OnCharSelect, while the restart is checked after two more
// frames.
TEST_F(SwitchFixture, TogglingToNormalShowsTheNormalCameraAtAspectTwoAndStopsXrAndBackRestartsIt)
{
    Build(GameMode::VR);
    EXPECT_TRUE(xr->IsRunning()) << "VR at the start";
    EXPECT_TRUE(stereoRig->IsActiveSelf());
    EXPECT_FALSE(normal->IsActiveSelf());
    toggle->OnCharSelect();
    EXPECT_EQ(toggle->gMode, GameMode::Normal);
    EXPECT_FALSE(xr->IsRunning());
    EXPECT_FALSE(xr->HasActiveLoader());
    EXPECT_FALSE(stereoRig->IsActiveSelf());
    EXPECT_TRUE(normal->IsActiveSelf());
    auto* camera = normal->GetComponent<engine::Camera>();
    ASSERT_TRUE(camera->HasProjectionOverride());
    // The projection is asked for at 16:9 but comes back with aspect 2, so the override wins over
    // the aspect passed in.
    EXPECT_EQ(camera->ProjectionMatrix(16.0f / 9), engine::Matrix4::Perspective(60, 2, 0.3f, 1000));
    EXPECT_TRUE(vr.World().Log().Contains("ViewportRect : 1"));
    toggle->OnCharSelect();
    vr.World().Play(2);
    EXPECT_TRUE(xr->IsRunning()) << "back in VR";
    EXPECT_TRUE(stereoRig->IsActiveSelf());
}

// Stereo is made unavailable before Build, because the start of XR happens within it. The failure
// is logged, yet the mode stays VR and the rig stays visible.
TEST_F(SwitchFixture, NoDwellClickAndAFailedXrStartLeavesTheRigWithTheError)
{
    vr.GetRuntime().GetFacility<engine::XRManagement>()->SetStereoAvailable(false);
    Build(GameMode::VR);
    EXPECT_TRUE(vr.World().Log().Contains(engine::Severity::Error, "Initializing XR Failed."));
    EXPECT_TRUE(stereoRig->IsActiveSelf());
    EXPECT_FALSE(xr->IsRunning());
    vr.LookAt(toggle->GetObject());
    // Three seconds of steady gaze must not toggle the switch; in these tests the mode changes
    // through OnCharSelect.
    vr.World().PlaySeconds(3);
    EXPECT_EQ(toggle->gMode, GameMode::VR) << "never clicked by dwell";
}

// With a scale of (1, 0.5) the view's edges lie at 5 * 1 = 5 across and 5 * 0.5 = 2.5 up. Opposite
// edges map to 1 and -1, which holds only if the view is centred.
TEST_F(SwitchFixture, OrthographicNormalCameraIsCentredOnItsView)
{
    Build(GameMode::Normal);
    auto* camera = normal->GetComponent<engine::Camera>();
    camera->SetOrthographic(true);
    toggle->scale = { 1, 0.5f };
    engine::Matrix4 p = SwtchCtrl::NormalProjection(*camera, toggle->scale);
    EXPECT_FLOAT_EQ(p.MultiplyPoint({ 5, 2.5f, 1 }).x, 1);
    EXPECT_FLOAT_EQ(p.MultiplyPoint({ -5, -2.5f, 1 }).x, -1);
    EXPECT_FLOAT_EQ(p.MultiplyPoint({ -5, -2.5f, 1 }).y, -1);
    // The depth runs from -1 at the near plane to 1 at the far one.
    EXPECT_NEAR(p.MultiplyPoint({ 0, 0, camera->NearClipPlane() }).z, -1, 1e-5);
    EXPECT_NEAR(p.MultiplyPoint({ 0, 0, camera->FarClipPlane() }).z, 1, 1e-5);
}

// Rows cover both orders of the keys, a trailing newline, a missing key, values out of range and
// text that is no number. The nan row matters because nan compares false with any bound, so a
// check for "too small or too large" alone would let it pass.
TEST(ViewerDeviceTest, ReadsOnlyCodesWithinWhatAViewerCanHave)
{
    struct Case
    {
        const char* code;
        bool readable;
        float fov;
        float lens;
    };
    const std::vector<Case> cases {
        { "SGVIEWER fov=95 lens=0.062", true, 95, 0.062f },
        { "SGVIEWER lens=0.07 fov=80\n", true, 80, 0.07f },
        { "SGVIEWER fov=95", false, 0, 0 },
        { "SGVIEWER fov=200 lens=0.06", false, 0, 0 },
        { "SGVIEWER fov=90 lens=1", false, 0, 0 },
        { "SGVIEWER fov=nan lens=0.06", false, 0, 0 },
        { "SGVIEWER fov=9x0 lens=0.06", false, 0, 0 },
        { "https://example.org/", false, 0, 0 },
    };
    for (const auto& c : cases)
    {
        auto parsed = engine::ViewerDevice::ParseCode(c.code);
        // Stops at the first mismatch, because the parsed value is read below. The zeros in
        // unreadable rows are never compared.
        ASSERT_EQ(parsed.IsOk(), c.readable) << c.code;
        if (c.readable)
        {
            EXPECT_FLOAT_EQ(parsed.Value().fieldOfViewDegrees, c.fov);
            EXPECT_FLOAT_EQ(parsed.Value().lensDistanceMeters, c.lens);
            EXPECT_EQ(
                engine::ViewerDevice::ParseCode(engine::ViewerDevice::FormatCode(parsed.Value())).Value(),
                parsed.Value())
                << "a written code reads back";
        }
    }
}

TEST(ViewerSetupTest, FirstRunScansKeepsLookingPastBadCodesStoresTheParametersAndTheButtonsAct)
{
    VrWorld vr;
    std::string stored = (vr.World().DataPath() / "viewer.txt").string();
    auto viewer = std::make_shared<engine::ViewerDevice>(stored);
    // What the camera sees, look by look: nothing, a foreign code, then a good one. Once the list
    // is used up the source reports nothing again.
    std::vector<std::optional<std::string>> seen { std::nullopt, std::string("a poster"),
                                                   std::string("SGVIEWER fov=100 lens=0.06") };
    size_t next = 0;
    viewer->SetCodeSource(
        [&]() -> std::optional<std::string> { return next < seen.size() ? seen[next++] : std::nullopt; });
    // The same device is registered twice: as a facility, so that components can find it, and as a
    // poller, so that the scan advances with the frames.
    vr.GetRuntime().SetFacility(viewer);
    vr.GetRuntime().AddPoller(viewer);
    vr.GetRuntime().CreateObject("Viewer").AddComponent<Interactions::ViewerSetup>();
    vr.World().Play(1);
    EXPECT_TRUE(viewer->IsScanning()) << "nothing stored: a scan at the start";
    vr.World().Play(4);
    EXPECT_FALSE(viewer->IsScanning());
    EXPECT_FLOAT_EQ(viewer->Parameters().fieldOfViewDegrees, 100) << "taken into use";
    EXPECT_TRUE(viewer->HasStoredParameters());
    // The file holds the same text form that ParseCode reads, ended by a newline.
    EXPECT_EQ(engine::ReadWholeFile(stored).Value(), "SGVIEWER fov=100 lens=0.06\n");
    // A second device built on the same path stands for the next start of the program.
    EXPECT_FLOAT_EQ(engine::ViewerDevice(stored).Parameters().lensDistanceMeters, 0.06f)
        << "the next run reads them";

    // The list of codes is used up by now, so this scan finds nothing and stays open, which lets
    // the check see it running.
    Press(vr, engine::ViewerButton::Settings);
    vr.World().Play(1);
    EXPECT_TRUE(viewer->IsScanning()) << "the gear scans again";
    Press(vr, engine::ViewerButton::Close);
    vr.World().Play(1);
    EXPECT_TRUE(vr.GetRuntime().GetApplication().IsQuitRequested());
}

} // namespace
