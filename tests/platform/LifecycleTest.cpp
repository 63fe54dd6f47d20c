/*
 * Pins down the order in which the engine calls components back, from Awake to OnApplicationQuit.
 * The tests register a scene builder with a TestWorld, load the scene, which also runs one frame,
 * and then change objects or play more frames. Recorder components append entries such as
 * "A.Awake" to a shared journal, which is compared with the exact expected sequence. Clearing the
 * journal between steps limits a check to what the latest step caused. Small local components
 * cover what a journal does not show, such as step counts and field values.
 */
#include "Recorder.h"
#include "platform/testing/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using sgtest::Recorder;
using Journal = std::vector<std::string>;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr float kStep = 0.02f; // one fixed step per frame

// The sections build on one another: B must be destroyed while A is active again, and the scene
// change expects A alone to be left. Reordering them changes the expected journals.
TEST(LifecycleTest, FrameOrderAcrossLoadActivationDeactivationDestroyAndQuit)
{
    engine::testing::TestWorld world;
    auto journal = std::make_shared<Journal>();
    // These handles do not keep their objects alive. They are filled in by the builder and later
    // read empty, which is how the test observes the destruction.
    engine::Ref<engine::Object> a;
    engine::Ref<engine::Object> b;
    world.Scenes().Register("First", [&](engine::Scene& scene) {
        engine::Object& objectA = scene.CreateObject("A");
        objectA.AddComponent<Recorder>(journal, "A").recordEndOfFrame = true;
        engine::Object& objectB = objectA.CreateChild("B");
        objectB.AddComponent<Recorder>(journal, "B");
        a = objectA.SelfRef();
        b = objectB.SelfRef();
    });
    world.Scenes().Register("Second", [&](engine::Scene& scene) {
        scene.CreateObject("C").AddComponent<Recorder>(journal, "C");
    });

    // Awake and OnEnable run as a pair for A before B gets its pair, but Start waits until both
    // are enabled. The load frame has no FixedUpdate, because the components have not started when
    // its fixed steps are due.
    world.Load("First", kStep);
    EXPECT_THAT(*journal,
                ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start",
                            "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "A.EndOfFrame"));

    journal->clear();
    // An ordinary frame finishes one phase for both objects before the next phase begins: A and B
    // get FixedUpdate, then Update, then LateUpdate.
    world.Play(1, kStep);
    EXPECT_THAT(*journal, ElementsAre("A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update",
                                      "A.LateUpdate", "B.LateUpdate"));

    journal->clear();
    // Disabling goes child first and enabling parent first. The frame played in between adds no
    // entry, since inactive objects get no updates, and reactivation repeats neither Awake nor
    // Start.
    a->SetActive(false);
    world.Play(1, kStep);
    a->SetActive(true);
    EXPECT_THAT(*journal, ElementsAre("B.OnDisable", "A.OnDisable", "A.OnEnable", "B.OnEnable"));

    journal->clear();
    world.GetRuntime().Destroy(*b);
    EXPECT_FALSE(b.IsEmpty()) << "destroy waits for the end of the frame";
    // B still gets its complete last frame. OnDisable and OnDestroy come after LateUpdate, and
    // then the handle reads empty.
    world.Play(1, kStep);
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_THAT(*journal, ElementsAre("A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update",
                                      "A.LateUpdate", "B.LateUpdate", "B.OnDisable", "B.OnDestroy"));

    journal->clear();
    world.Scenes().LoadScene("Second");
    // The switch happens ahead of the updates of this frame: A is torn down without another
    // Update, and C then goes through the same sequence as a first load, again without
    // FixedUpdate.
    world.Play(1, kStep);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_THAT(*journal, ElementsAre("A.OnDisable", "A.OnDestroy", "C.Awake", "C.OnEnable", "C.Start",
                                      "C.Update", "C.LateUpdate"));

    journal->clear();
    world.GetRuntime().GetApplication().Quit();
    // Quit does not cut the frame short. C gets its normal callbacks first and OnApplicationQuit
    // last.
    world.Play(1, kStep);
    EXPECT_THAT(*journal, ElementsAre("C.FixedUpdate", "C.Update", "C.LateUpdate", "C.OnApplicationQuit"));
}

// One row of the table below. The split into build and act matters because the journal is cleared
// between them, so expected lists what act alone causes and not the callbacks of loading.
struct TreeCase
{
    const char* name;
    // Builds a tree under `root`, with Recorders, and acts on it once the scene is up.
    std::function<void(engine::Object& root, const std::shared_ptr<Journal>&)> build;
    // No frame is played after this, so the expected callbacks have to run inside the SetActive
    // calls themselves.
    std::function<void(engine::Object& root)> act;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TreeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TreeCase& param, std::ostream* os)
{
    *os << param.name;
}

class LifecycleTreeTest : public ::testing::TestWithParam<TreeCase>
{};

TEST_P(LifecycleTreeTest, CallbackSequence)
{
    const TreeCase& param = GetParam();
    engine::testing::TestWorld world;
    auto journal = std::make_shared<Journal>();
    engine::Ref<engine::Object> root;
    world.Scenes().Register("Tree", [&](engine::Scene& scene) {
        engine::Object& object = scene.CreateObject("root");
        root = object.SelfRef();
        // Runs during Load, while param and journal, captured by reference, are still in scope.
        param.build(object, journal);
    });
    world.Load("Tree", kStep);
    journal->clear();
    // The object is reached through the handle that the builder filled in, so Load has to come
    // first.
    param.act(*root);
    EXPECT_THAT(*journal, ElementsAreArray(param.expected));
}

// Returns the new child so that calls can be nested: Child(Child(root, "a", journal), "a1",
// journal) makes a1 a grandchild of root. The name serves both the object and its journal entries.
engine::Object& Child(engine::Object& parent, const char* name, const std::shared_ptr<Journal>& journal)
{
    engine::Object& child = parent.CreateChild(name);
    child.AddComponent<Recorder>(journal, name).quietUpdates = true;
    return child;
}

// Activates another object from inside its OnEnable.
class ActivateOnEnable : public engine::Component
{
public:
    // The target is a plain pointer that this component does not own, so the target has to exist
    // whenever OnEnable runs.
    explicit ActivateOnEnable(engine::Object* target) : m_target(target) {}

protected:
    void OnEnable() override { m_target->SetActive(true); }

private:
    engine::Object* m_target;
};

// The last argument turns the case name into the test name, so names must be unique and made of
// letters and digits, without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Trees, LifecycleTreeTest,
    ::testing::Values(
        TreeCase { "DeactivateIsChildFirst",
                   [](engine::Object& root, const auto& journal) {
                       root.AddComponent<Recorder>(journal, "root").quietUpdates = true;
                       // Two levels under a and a sibling b show that the walk is depth first: a1,
                       // then a, then b, and root last.
                       Child(Child(root, "a", journal), "a1", journal);
                       Child(root, "b", journal);
                   },
                   [](engine::Object& root) { root.SetActive(false); },
                   { "a1.OnDisable", "a.OnDisable", "b.OnDisable", "root.OnDisable" } },
        TreeCase { "ActivateIsParentFirstAndSkipsInactiveChildren",
                   [](engine::Object& root, const auto& journal) {
                       root.AddComponent<Recorder>(journal, "root").quietUpdates = true;
                       Child(root, "a", journal);
                       Child(root, "b", journal).SetActive(false);
                       // Deactivated while still being built, root has not been awake when act
                       // runs. That is why Awake shows up in the expected list, and b, inactive by
                       // itself, stays out of it.
                       root.SetActive(false);
                   },
                   [](engine::Object& root) { root.SetActive(true); },
                   { "root.Awake", "root.OnEnable", "a.Awake", "a.OnEnable" } },
        TreeCase { "AwakeWaitsForFirstActivation",
                   [](engine::Object& root, const auto& journal) {
                       engine::Object& hidden = root.CreateChild("hidden");
                       // Switched off before the recorder is added, so that loading does not wake
                       // it.
                       hidden.SetActive(false);
                       hidden.AddComponent<Recorder>(journal, "hidden");
                   },
                   [](engine::Object& root) {
                       // On, off, on: the first call gives Awake and OnEnable, the second
                       // OnDisable, and the third OnEnable alone, since Awake runs once in the
                       // life of a component.
                       root.FindChild("hidden")->SetActive(true);
                       root.FindChild("hidden")->SetActive(false);
                       root.FindChild("hidden")->SetActive(true);
                   },
                   { "hidden.Awake", "hidden.OnEnable", "hidden.OnDisable", "hidden.OnEnable" } },
        TreeCase { "ComponentAddedToInactiveObjectStaysAsleep",
                   [](engine::Object& root, const auto&) { root.CreateChild("later").SetActive(false); },
                   [](engine::Object& root) {
                       // Added after the scene is up: nothing runs while the object is inactive.
                       root.FindChild("later")->AddComponent<Recorder>(std::make_shared<Journal>(), "x");
                   },
                   {} },
        TreeCase { "ActivatedDuringParentEnableIsEnabledOnce",
                   [](engine::Object& root, const auto& journal) {
                       engine::Object& sibling = root.CreateChild("sibling");
                       engine::Object& late = sibling.CreateChild("late");
                       late.SetActive(false);
                       late.AddComponent<Recorder>(journal, "late");
                       // Has to be added before the sibling's recorder. Components wake and enable
                       // one after the other in the order they were added, so late is activated,
                       // and journaled, before "sibling.Awake". When the walk then reaches the
                       // child, late is already enabled and must not get a second OnEnable.
                       sibling.AddComponent<ActivateOnEnable>(&late);
                       sibling.AddComponent<Recorder>(journal, "sibling").quietUpdates = true;
                       sibling.SetActive(false);
                   },
                   [](engine::Object& root) { root.FindChild("sibling")->SetActive(true); },
                   { "late.Awake", "late.OnEnable", "sibling.Awake", "sibling.OnEnable" } },
        TreeCase { "DisabledComponentAwakesButIsNotEnabled",
                   [](engine::Object& root, const auto& journal) {
                       engine::Object& holder = root.CreateChild("holder");
                       holder.SetActive(false);
                       // The component is off while its object is switched on. Awake depends on
                       // the object being active, OnEnable on the component being enabled as well.
                       holder.AddComponent<Recorder>(journal, "off").SetEnabled(false);
                   },
                   [](engine::Object& root) { root.FindChild("holder")->SetActive(true); },
                   { "off.Awake" } }),
    [](const ::testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

// Start is tied to the first frame in which the component is enabled, not to loading. Disabled
// from the builder on, the recorder gets Awake alone through the load and two more frames.
TEST(LifecycleTest, StartRunsOnceBeforeTheFirstUpdateEvenAfterReenabling)
{
    engine::testing::TestWorld world;
    auto journal = std::make_shared<Journal>();
    Recorder* recorder = nullptr;
    world.Scenes().Register("S", [&](engine::Scene& scene) {
        recorder = &scene.CreateObject("o").AddComponent<Recorder>(journal, "o");
        recorder->SetEnabled(false);
    });
    world.Load("S", kStep);
    world.Play(2, kStep);
    EXPECT_THAT(*journal, ElementsAre("o.Awake"));
    recorder->SetEnabled(true);
    // Start runs here just before Update. There is no FixedUpdate in this frame, because its fixed
    // steps come before Start.
    world.Play(1, kStep);
    recorder->SetEnabled(false);
    recorder->SetEnabled(true);
    // After the off and on there is no second Start, and FixedUpdate now runs, as the component
    // has started in an earlier frame.
    world.Play(1, kStep);
    EXPECT_THAT(*journal,
                ElementsAre("o.Awake", "o.OnEnable", "o.Start", "o.Update", "o.LateUpdate", "o.OnDisable",
                            "o.OnEnable", "o.FixedUpdate", "o.Update", "o.LateUpdate"));
}

// Counts fixed steps.
class FixedCounter : public engine::Component
{
public:
    int fixedSteps { 0 };

protected:
    void FixedUpdate() override { ++fixedSteps; }
};

// A frame of 1/60 s, about 0.0167 s, is shorter than the fixed step of 0.02 s. Some frames
// therefore run no step, and the unused time has to carry over: 1 s / 0.02 s gives 50 steps, and
// the frame of 0.1 s adds 5.
TEST(LifecycleTest, FixedStepsAccumulateAcrossFrameLengths)
{
    engine::testing::TestWorld world;
    FixedCounter* counter = nullptr;
    world.Scenes().Register(
        "S", [&](engine::Scene& scene) { counter = &scene.CreateObject("o").AddComponent<FixedCounter>(); });
    world.Load("S", 1.0f / 60); // started at the end of this frame: its steps count from the next
    world.Play(60, 1.0f / 60);  // 1 s more
    EXPECT_EQ(counter->fixedSteps, 50);
    world.Play(1, 0.1f); // a long frame runs five steps in a row
    EXPECT_EQ(counter->fixedSteps, 55);
}

// Throws from Update; the frame must go on for the others.
class Thrower : public engine::Component
{
protected:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST(LifecycleTest, AnExceptionFromACallbackIsLoggedAndTheFrameGoesOn)
{
    engine::testing::TestWorld world;
    auto journal = std::make_shared<Journal>();
    world.Scenes().Register("S", [&](engine::Scene& scene) {
        // Created before the good object, so its Update throws first. If the exception ended the
        // phase, "good.Update" would be missing from the journal.
        scene.CreateObject("bad").AddComponent<Thrower>();
        scene.CreateObject("good").AddComponent<Recorder>(journal, "good");
    });
    // The load frame already includes an Update, so no further frame is needed.
    world.Load("S", kStep);
    EXPECT_TRUE(
        world.Log().Contains(engine::Severity::Error, "Exception in Update of Thrower on 'bad': boom"));
    EXPECT_THAT(*journal, ::testing::Contains("good.Update"));
    EXPECT_THAT(*journal, ::testing::Contains("good.LateUpdate"));
}

// Sets fields in the builder that Awake must already see.
class NeedsConfig : public engine::Component
{
public:
    int configured { 0 };
    // The start value tells the failures apart: -1 means Awake did not run, 0 means it ran before
    // the builder set the field, and 7 is right.
    int seenInAwake { -1 };

protected:
    void Awake() override { seenInAwake = configured; }
};

TEST(LifecycleTest, BuilderConfiguresFieldsBeforeAwake)
{
    engine::testing::TestWorld world;
    NeedsConfig* component = nullptr;
    world.Scenes().Register("S", [&](engine::Scene& scene) {
        component = &scene.CreateObject("o").AddComponent<NeedsConfig>();
        // Set after AddComponent has returned, which works because Awake waits until the builder
        // is done.
        component->configured = 7;
    });
    world.Load("S");
    EXPECT_EQ(component->seenInAwake, 7);
}

} // namespace
