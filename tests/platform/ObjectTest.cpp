/*
 * Tests the object tree and the services around it: lookups, weak handles, deferred removal,
 * reparenting, transforms, events, scripted input and application requests. The tree tests share a
 * fixture that builds a small scene with one inactive branch, then change it and play a frame
 * where the effect is deferred. Transform, input and application tests set up a TestWorld of their
 * own, while the event tests need no world at all.
 */
#include "platform/runtime/Event.h"
#include "platform/testing/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

// The value identifies which marker a lookup returned, so a test can tell a wrong hit from a right
// one.
class Marker : public engine::Component
{
public:
    explicit Marker(int value = 0) : value(value) {}
    int value;
};

// Derived from Marker to show that a lookup by base type finds it, while a lookup for
// SpecialMarker does not accept a plain Marker.
class SpecialMarker : public Marker
{
public:
    SpecialMarker() : Marker(99) {}
};

// Unrelated to Marker, so it gives the lookups something to miss.
class Other : public engine::Component
{};

struct TreeFixture : ::testing::Test
{
    engine::testing::TestWorld world;
    // Null until the builder has run inside Load. Owned by the scene, not by the fixture.
    engine::Object* root { nullptr };

    // root(Marker 1)
    //   a (Marker 2)
    //     a1 (inactive, SpecialMarker)
    //   b (Other)
    void SetUp() override
    {
        world.Scenes().Register("S", [this](engine::Scene& scene) {
            root = &scene.CreateObject("root");
            root->AddComponent<Marker>(1);
            engine::Object& a = root->CreateChild("a");
            a.AddComponent<Marker>(2);
            engine::Object& a1 = a.CreateChild("a1");
            a1.AddComponent<SpecialMarker>();
            // Deactivated after the component is added, but still inside the builder, so a1 is
            // inactive from the first frame on.
            a1.SetActive(false);
            root->CreateChild("b").AddComponent<Other>();
        });
        world.Load("S");
    }
};

TEST_F(TreeFixture, LookupsInChildrenParentsAndTheLoadedScenes)
{
    // A path lookup from a known parent finds inactive objects too, unlike the search by name
    // further down.
    engine::Object& a1 = *root->FindChild("a/a1");
    EXPECT_EQ(a1.GetComponent<Marker>()->value, 99) << "derived types match";
    // The search goes up through a and root. Other sits on b, a sibling of a, and is not on that
    // way.
    EXPECT_EQ(a1.GetComponentInParent<Other>(), nullptr);
    // The search starts at the object itself: the result is a1's own 99, not the 2 of its parent.
    EXPECT_EQ(a1.GetComponentInParent<Marker>()->value, 99);
    EXPECT_EQ(root->FindChild("a")->GetComponentInParent<Marker>()->value, 2);

    auto values = [](const std::vector<Marker*>& markers) {
        std::vector<int> result;
        for (auto* marker : markers)
        {
            result.push_back(marker->value);
        }
        return result;
    };
    // The list includes root itself and puts parents before children. The inactive a1 is left out
    // unless asked for.
    EXPECT_THAT(values(root->GetComponentsInChildren<Marker>()), ElementsAre(1, 2));
    EXPECT_THAT(values(root->GetComponentsInChildren<Marker>(engine::FindInactive::Include)),
                ElementsAre(1, 2, 99));

    engine::Runtime& runtime = world.GetRuntime();
    EXPECT_EQ(runtime.FindFirstObjectOfType<SpecialMarker>(), nullptr);
    EXPECT_NE(runtime.FindFirstObjectOfType<SpecialMarker>(engine::FindInactive::Include), nullptr);
    EXPECT_EQ(runtime.FindFirstObjectOfType<Other>()->GetObject().Name(), "b");
    EXPECT_EQ(runtime.FindObject("a1"), nullptr) << "inactive objects are not found by name";
    // A bare name finds an object below the top level, and a path that starts at the root object
    // leads to the same one.
    EXPECT_EQ(runtime.FindObject("a"), root->FindChild("a"));
    EXPECT_EQ(runtime.FindObject("root/a"), root->FindChild("a"));
}

TEST_F(TreeFixture, WeakHandlesReadEmptyOnceTheTargetIsDestroyed)
{
    engine::Ref<engine::Object> a = root->FindChild("a")->SelfRef();
    engine::Ref<engine::Object> a1 = root->FindChild("a/a1")->SelfRef();
    engine::Ref<Marker> marker = a->GetComponent<Marker>()->SelfRef<Marker>();
    // A handle to the base class made from a typed one follows the same target, so it has to read
    // empty at the same moment.
    engine::Ref<engine::Component> asBase = marker;
    world.GetRuntime().Destroy(*a);
    // The request is visible at once through the handle, although the object lives until the frame
    // ends.
    EXPECT_TRUE(a->IsDestroyRequested());
    EXPECT_FALSE(marker.IsEmpty()) << "the destroy is deferred to the end of the frame";
    world.Play(1);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_TRUE(a1.IsEmpty()) << "children go with their parent";
    EXPECT_TRUE(marker.IsEmpty());
    EXPECT_TRUE(asBase.IsEmpty());
    EXPECT_EQ(marker.Get(), nullptr);
    // Root had a and b. Only b is left, so the destroyed child has also been taken out of its
    // parent's list.
    EXPECT_EQ(root->ChildCount(), 1u);
}

TEST_F(TreeFixture, RemoveComponentIsDeferredAndLeavesTheOthers)
{
    engine::Object& object = *root->FindChild("a");
    object.AddComponent<Other>();
    // The result says whether a matching component was found. The second call returns false
    // because a holds a plain Marker, which is not a SpecialMarker.
    EXPECT_TRUE(object.RemoveComponent<Marker>());
    EXPECT_FALSE(object.RemoveComponent<SpecialMarker>());
    // Until the frame ends the component is still returned by lookups, so code running later in
    // the same frame can still meet it.
    EXPECT_NE(object.GetComponent<Marker>(), nullptr);
    world.Play(1);
    EXPECT_EQ(object.GetComponent<Marker>(), nullptr);
    EXPECT_NE(object.GetComponent<Other>(), nullptr);
}

TEST_F(TreeFixture, ReparentingKeepsOrderAndRefusesCycles)
{
    engine::Object& a = *root->FindChild("a");
    engine::Object& b = *root->FindChild("b");
    // The new child goes to the end of the list: a already has a1 at index 0, so b gets index 1.
    b.SetParent(&a);
    EXPECT_EQ(a.ChildCount(), 2u);
    EXPECT_EQ(&a.Child(1), &b);
    EXPECT_EQ(b.SiblingIndex(), 1);
    // By now b is below a and a is below root, so this would close a loop. The call logs an error
    // and leaves root without a parent.
    root->SetParent(&b);
    EXPECT_TRUE(world.Log().Contains(engine::Severity::Error,
                                     "Cannot make 'root' a child of itself or of its own descendant"));
    EXPECT_EQ(root->Parent(), nullptr);
}

TEST_F(TreeFixture, MovingUnderAnInactiveParentDisables)
{
    engine::Object& b = *root->FindChild("b");
    engine::Object& a1 = *root->FindChild("a/a1");
    // The object's own flag stays true while its state in the hierarchy turns false. Activating a1
    // later therefore brings b back without a call on b.
    b.SetParent(&a1);
    EXPECT_FALSE(b.IsActiveInHierarchy());
    EXPECT_TRUE(b.IsActiveSelf());
    EXPECT_FALSE(b.GetComponent<Other>()->IsActiveAndEnabled());
    a1.SetActive(true);
    EXPECT_TRUE(b.GetComponent<Other>()->IsActiveAndEnabled());
}

TEST(TransformTest, WorldPositionRotationAndForwardThroughTheParents)
{
    engine::testing::TestWorld world;
    engine::Object& parent = world.GetRuntime().CreateObject("parent");
    parent.SetLocalPosition({ 10, 0, 0 });
    parent.SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
    parent.SetLocalScale({ 2, 2, 2 });
    engine::Object& child = parent.CreateChild("child");
    child.SetLocalPosition({ 0, 0, 1 });

    // Compares with a tolerance, because rotations built from angles are not exact in floating
    // point.
    auto expectNear = [](engine::Vector3 actual, engine::Vector3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4);
        EXPECT_NEAR(actual.y, expected.y, 1e-4);
        EXPECT_NEAR(actual.z, expected.z, 1e-4);
    };
    // Yaw 90 degrees turns +z into +x; the parent's scale doubles the offset.
    expectNear(parent.Forward(), { 1, 0, 0 });
    // The offset (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and added to the parent's
    // (10, 0, 0).
    expectNear(child.WorldPosition(), { 12, 0, 0 });
    expectNear(child.Forward(), { 1, 0, 0 });

    // The way back: (10, 4, 0) minus the parent's position is (0, 4, 0), the yaw leaves y alone,
    // and dividing by the scale of 2 gives (0, 2, 0).
    child.SetWorldPosition({ 10, 4, 0 });
    expectNear(child.LocalTransform().localPosition, { 0, 2, 0 });
    expectNear(child.WorldPosition(), { 10, 4, 0 });
    expectNear(parent.InverseTransformPoint(parent.TransformPoint({ 1, 2, 3 })), { 1, 2, 3 });

    // Looking backwards could also be reached by tipping over. The check on the up vector demands
    // a turn about the y axis instead.
    engine::Quaternion look = engine::Quaternion::LookRotation({ 0, 0, -1 });
    expectNear(look * engine::Vector3::Forward(), { 0, 0, -1 });
    expectNear(look * engine::Vector3::Up(), { 0, 1, 0 });
}

TEST(EventTest, HandlersRemovingThemselvesOrOthersDuringInvokeAreSafe)
{
    engine::Event<int> event;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference, and assigned before the
    // event is invoked.
    engine::Subscription second;
    engine::Subscription first = event.Add([&](int value) {
        calls.push_back("first " + std::to_string(value));
        first.Remove();  // itself
        second.Remove(); // a later one: not called in this invoke
    });
    second = event.Add([&](int) { calls.push_back("second"); });
    engine::Subscription third = event.Add([&](int value) {
        calls.push_back("third " + std::to_string(value));
        // Added during the invoke: runs from the next one on.
        event.AddPersistent([&](int) { calls.push_back("late"); });
    });
    event.Invoke(1);
    EXPECT_THAT(calls, ElementsAre("first 1", "third 1"));
    calls.clear();
    // Without this the third handler would run again, adding "third 2" to the calls and one more
    // late handler to the count.
    third.Remove();
    event.Invoke(2);
    EXPECT_THAT(calls, ElementsAre("late"));
    EXPECT_EQ(event.Count(), 1u);
}

TEST(EventTest, SubscriptionEndsWithItsScopeAndMayOutliveTheEvent)
{
    int calls = 0;
    engine::Subscription survivor;
    {
        engine::Event<> event;
        {
            // The subscription removes its handler when it goes out of scope, so the second Invoke
            // reaches nobody and the count stays at 1.
            engine::Subscription scoped = event.Add([&] { ++calls; });
            event.Invoke();
        }
        event.Invoke();
        survivor = event.Add([&] { ++calls; });
    }
    survivor.Remove(); // the event is gone: harmless
    EXPECT_EQ(calls, 1);
}

TEST(EventTest, AThrowingHandlerIsLoggedAndTheOthersStillRun)
{
    auto capture = std::make_shared<engine::CaptureSink>();
    auto attached = engine::Log::Attach(capture);
    engine::Event<> event("click");
    int calls = 0;
    // Added first, so the counting handler runs after the exception and proves that the remaining
    // handlers are still called. The event's name goes into the log line.
    event.AddPersistent([] { throw std::runtime_error("handler failed"); });
    event.AddPersistent([&] { ++calls; });
    event.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(
        capture->Contains(engine::Severity::Error, "Exception in a handler of click: handler failed"));
}

// The leading number in Queue is how many frames to wait beyond the next one. The touch goes down
// in frame 1, moves in frame 2 (offset 1), rests in frame 3, lifts in frame 4 (offset 3) and is
// gone in frame 5.
TEST(InputTest, TouchesKeysAndViewerButtonsFollowTheScript)
{
    engine::testing::TestWorld world;
    using Kind = engine::InputEvent::Kind;
    auto& input = world.GetRuntime().GetInput();
    world.Input().Queue(
        engine::InputEvent { .kind = Kind::TouchDown, .fingerId = 3, .position = { 10, 20 } });
    world.Input().Queue(
        1, engine::InputEvent { .kind = Kind::TouchMove, .fingerId = 3, .position = { 15, 20 } });
    world.Input().Queue(3,
                        engine::InputEvent { .kind = Kind::TouchUp, .fingerId = 3, .position = { 15, 25 } });
    world.Input().TapKey(engine::Key::Escape);
    world.Input().Queue(
        engine::InputEvent { .kind = Kind::ViewerButtonDown, .button = engine::ViewerButton::Trigger });

    world.Play(1);
    // An ASSERT, since the checks below read touch 0 and need it to exist.
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_TRUE(input.GetKeyDown(engine::Key::Escape));
    EXPECT_TRUE(input.GetViewerButtonDown(engine::ViewerButton::Trigger));
    world.Play(1);
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Moved);
    // The movement since the previous frame: from (10, 20) to (15, 20).
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (engine::Vector2 { 5, 0 }));
    // A tap spans two frames, with the press in the first and the release in the second. The
    // trigger has no release queued, so it stays held while its "down" lasts one frame.
    EXPECT_FALSE(input.GetKeyDown(engine::Key::Escape));
    EXPECT_TRUE(input.GetKeyUp(engine::Key::Escape));
    EXPECT_FALSE(input.GetViewerButtonDown(engine::ViewerButton::Trigger));
    EXPECT_TRUE(input.GetViewerButton(engine::ViewerButton::Trigger));
    world.Play(1);
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Stationary);
    world.Play(1);
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Ended);
    // An ended touch is still listed for one frame, with the position at which it was lifted.
    EXPECT_EQ(input.GetTouch(0).position, (engine::Vector2 { 15, 25 }));
    world.Play(1);
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(ApplicationTest, OpenUrlTakesOnlyWebAndMailSchemesAndQuitIsAFlag)
{
    engine::testing::TestWorld world;
    auto& application = world.GetRuntime().GetApplication();
    application.OpenURL("https://example.org/TestMarkers/");
    application.OpenURL("file:///etc/passwd");
    application.OpenURL("$(rm -rf ~)");
    // The world records the addresses that were let through. The file address and the text without
    // a scheme are not among them, and each leaves one refusal in the log.
    EXPECT_THAT(world.OpenedUrls(), ElementsAre("https://example.org/TestMarkers/"));
    EXPECT_EQ(world.Log().Count("Refused to open a URL that is not http, https or mailto"), 2u);
    EXPECT_EQ(engine::SystemLanguage::FromLocale("de_DE.UTF-8"), engine::SystemLanguage::kGerman);
    EXPECT_EQ(engine::SystemLanguage::FromLocale("C"), engine::SystemLanguage::kUnknown);
    EXPECT_FALSE(application.IsQuitRequested());
    // Quit merely sets the flag. Nothing is torn down here, so the application can still be asked
    // about it afterwards.
    application.Quit();
    EXPECT_TRUE(application.IsQuitRequested());
}

} // namespace
