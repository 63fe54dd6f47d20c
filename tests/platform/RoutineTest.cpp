/*
 * Runs coroutine routines on a component and checks when they resume, what ends them and what they
 * hand back. Most tests follow one path: a scene builder creates a host object, StartRoutine runs
 * a routine up to its first wait, and Play or PlaySeconds moves the world on so that waits can
 * end. Routines write to a journal of strings, and its exact content and order are what the tests
 * compare. They reach the journal, flags and counters through pointers passed as arguments, so
 * whatever these point at must outlive every resumption. Routines that are cut short hold counting
 * objects, whose destructors show that the coroutine frames were freed.
 */
#include "platform/testing/TestWorld.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using Journal = std::vector<std::string>;
using ::testing::ElementsAre;

// Adds nothing of its own; the tests need a concrete component to own routines, and its type name
// appears in the logged error text they look for.
class Host : public engine::Component
{};

// Builds a scene "S" with one object holding a Host, and loads it.
struct RoutineFixture : ::testing::Test
{
    // Members are destroyed in reverse order, so the world goes last, after the journal. Nothing
    // that runs while the world is torn down may write to the journal.
    engine::testing::TestWorld world;
    Journal journal;
    Host* host { nullptr };
    // Unlike the raw host pointer, this reference can be asked whether its object is gone, so
    // tests can still use it after a scene unload.
    engine::Ref<engine::Object> object;

    // The builder lambda fills in host and object, so both are usable only once Load has built the
    // scene.
    void SetUp() override
    {
        world.Scenes().Register("S", [this](engine::Scene& scene) {
            engine::Object& o = scene.CreateObject("host");
            host = &o.AddComponent<Host>();
            object = o.SelfRef();
        });
        world.Scenes().Register("Other", [](engine::Scene& scene) { scene.CreateObject("other"); });
        world.Load("S");
    }
    double Now() { return world.GetRuntime().GetTime().TimeSeconds(); }
};

// The text is taken by value because coroutine parameters are copied or moved into the frame; a
// reference to a temporary would dangle after the first wait. The "before" entry is written during
// StartRoutine, so it shows up even when the wait never ends.
engine::Routine<> WaitThenNote(Journal* journal, double seconds, std::string what)
{
    journal->push_back("before " + what);
    co_await engine::WaitForSeconds(seconds);
    journal->push_back(what);
}

// The parameter is the frame length in seconds.
class WaitLengthTest : public ::testing::TestWithParam<float>
{};

TEST_P(WaitLengthTest, ThreeSecondWaitResumesOnTheFirstFrameAtOrAfterThreeSeconds)
{
    const float frame = GetParam();
    engine::testing::TestWorld world;
    Host* host = nullptr;
    world.Scenes().Register(
        "S", [&](engine::Scene& scene) { host = &scene.CreateObject("h").AddComponent<Host>(); });
    world.Load("S", frame);
    // Read after Load and before StartRoutine, with no frame in between, so it is the time at
    // which the wait begins.
    double started = world.GetRuntime().GetTime().TimeSeconds();
    // A negative value marks "not resumed yet"; world time written by the routine replaces it.
    double resumedAt = -1;
    // The lambda captures nothing on purpose of lifetime: captures live in the closure object and
    // not in the coroutine frame, while parameters are kept in the frame across waits.
    auto wait = [](double* resumed, engine::Runtime* runtime) -> engine::Routine<> {
        co_await engine::WaitForSeconds(3);
        *resumed = runtime->GetTime().TimeSeconds();
    };
    host->StartRoutine(wait(&resumedAt, &world.GetRuntime()));
    // Frame k after the start has time started + k * frame; the first with k * frame >= 3 is it.
    int expectedFrames = static_cast<int>(std::ceil(3.0 / frame - 1e-4));
    // With frames of 0.7, 3 / 0.7 is 4.29, so 5 frames are expected: after 4 the clock has moved
    // 2.8 seconds and the wait must still hold, and the fifth brings it to 3.5. With frames of 3
    // this plays 0 frames. The 1e-4 taken off above keeps a quotient just over a whole number from
    // rounding up to an extra frame.
    world.Play(expectedFrames - 1, frame);
    EXPECT_LT(resumedAt, 0) << "resumed early, frame length " << frame;
    world.Play(1, frame);
    ASSERT_GE(resumedAt, 0) << "not resumed, frame length " << frame;
    EXPECT_NEAR(resumedAt - started, expectedFrames * static_cast<double>(frame), 1e-4);
}

// Most lengths divide 3 seconds evenly, which tests the exact boundary; 0.7 overshoots it, and 3
// covers the whole wait in a single frame.
INSTANTIATE_TEST_SUITE_P(FrameLengths, WaitLengthTest,
                         ::testing::Values(1.0f / 60, 1.0f / 30, 1.0f / 144, 0.1f, 0.25f, 0.7f, 1.0f, 3.0f));

TEST_F(RoutineFixture, RunsSynchronouslyUpToItsFirstWait)
{
    // No frame is played here, so the entry can only come from StartRoutine itself.
    host->StartRoutine(WaitThenNote(&journal, 1, "resumed"));
    EXPECT_THAT(journal, ElementsAre("before resumed"));
}

TEST_F(RoutineFixture, ZeroSecondsAndNextFrameResumeInTheNextFrameAfterTheUpdates)
{
    uint64_t startFrame = world.GetRuntime().GetTime().FrameCount();
    std::vector<uint64_t> frames;
    auto routine = [](std::vector<uint64_t>* frames, engine::Runtime* runtime) -> engine::Routine<> {
        co_await engine::NextFrame();
        frames->push_back(runtime->GetTime().FrameCount());
        // A wait of zero seconds still suspends: begun in frame start + 1, it resumes in start +
        // 2.
        co_await engine::WaitForSeconds(0);
        frames->push_back(runtime->GetTime().FrameCount());
        co_await engine::EndOfFrame();
        frames->push_back(runtime->GetTime().FrameCount());
        co_await engine::EndOfFrame();
        frames->push_back(runtime->GetTime().FrameCount());
    };
    host->StartRoutine(routine(&frames, &world.GetRuntime()));
    // One frame more than the routine needs, since its last wait ends in start + 3.
    world.Play(4);
    // End of frame waits begun in the routine phase end that same frame; one begun at the end of
    // a frame ends with the next.
    EXPECT_THAT(frames, ElementsAre(startFrame + 1, startFrame + 2, startFrame + 2, startFrame + 3));
}

TEST_F(RoutineFixture, ConditionGoesOnAtOnceWhenTrueAndIsPolledEachFrameOtherwise)
{
    bool flag = true;
    int polls = 0;
    auto routine = [](bool* flag, int* polls, Journal* journal) -> engine::Routine<> {
        // The condition already holds, so the routine passes this point inside StartRoutine,
        // before any frame is played.
        co_await engine::WaitUntil([flag] { return *flag; });
        journal->push_back("first");
        *flag = false;
        co_await engine::WaitUntil([flag, polls] {
            ++*polls;
            return *flag;
        });
        journal->push_back("second");
    };
    host->StartRoutine(routine(&flag, &polls, &journal));
    EXPECT_THAT(journal, ElementsAre("first"));
    world.Play(5);
    EXPECT_EQ(polls, 6) << "checked once when the wait began, then once per frame";
    flag = true;
    // The seventh poll is the first to see the flag set, and the routine resumes in that same
    // frame.
    world.Play(1);
    EXPECT_THAT(journal, ElementsAre("first", "second"));
}

// Completes when a test sets the flag. Setting it notifies nobody; a waiting routine goes on only
// when the engine next asks IsDone.
class ManualOperation : public engine::AsyncOperation
{
public:
    bool done { false };
    bool IsDone() const override { return done; }
};

TEST_F(RoutineFixture, AsyncOperationResumesTheFrameItIsSeenDone)
{
    auto operation = std::make_shared<ManualOperation>();
    auto routine = [](std::shared_ptr<ManualOperation> op, Journal* journal) -> engine::Routine<> {
        co_await engine::WaitFor(op);
        journal->push_back("loaded");
    };
    host->StartRoutine(routine(operation, &journal));
    world.Play(3);
    EXPECT_TRUE(journal.empty());
    operation->done = true;
    world.Play(1);
    EXPECT_THAT(journal, ElementsAre("loaded"));
}

engine::Routine<> Child(Journal* journal)
{
    journal->push_back("child begins");
    co_await engine::WaitForSeconds(1);
    journal->push_back("child ends");
}

engine::Routine<> Parent(Journal* journal)
{
    journal->push_back("parent begins");
    // Awaiting a routine starts it at once, so the child's first entry is written before
    // StartRoutine returns, and the parent continues in the frame in which the child ends.
    co_await Child(journal);
    journal->push_back("parent after child");
}

TEST_F(RoutineFixture, AwaitingAnotherRoutineRunsItAndGoesOnWhenItEnds)
{
    host->StartRoutine(Parent(&journal));
    EXPECT_THAT(journal, ElementsAre("parent begins", "child begins"));
    // Slightly over the child's one second, so that rounding in the summed frame times can't leave
    // the wait unfinished.
    world.PlaySeconds(1.01);
    EXPECT_THAT(journal, ElementsAre("parent begins", "child begins", "child ends", "parent after child"));
}

// Counts its own destruction, so a test can tell the coroutine frame was freed.
struct Tracker
{
    int* destroyed;
    // Copies would be counted too, so the routines construct their tracker in place. The counter
    // must outlive the frame that holds the tracker.
    ~Tracker() { ++*destroyed; }
};

engine::Routine<> HoldsTrackerAndWaits(int* destroyed, Journal* journal, std::shared_ptr<ManualOperation> op)
{
    Tracker tracker { destroyed };
    co_await engine::WaitFor(std::move(op));
    journal->push_back("must not resume");
}

engine::Routine<> ParentOfTracker(int* destroyed, Journal* journal, std::shared_ptr<ManualOperation> op)
{
    // Parent and child each hold a tracker, so a count of 2 means both frames were freed, and 1
    // would mean that one of them was left behind.
    Tracker tracker { destroyed };
    co_await HoldsTrackerAndWaits(destroyed, journal, std::move(op));
    journal->push_back("must not resume");
}

TEST_F(RoutineFixture, DestroyingTheComponentEndsTheRoutineWithoutResumingAndFreesItsFrames)
{
    int destroyed = 0;
    auto op = std::make_shared<ManualOperation>();
    host->StartRoutine(ParentOfTracker(&destroyed, &journal, op));
    world.GetRuntime().Destroy(*host);
    world.Play(1); // the component goes at the end of this frame
    EXPECT_EQ(destroyed, 2) << "both frames, parent and child, are freed with the component";
    EXPECT_EQ(op.use_count(), 1) << "the operation is released with the frames";
    // Completing the operation after the destruction shows that nothing is still waiting on it.
    op->done = true;
    world.Play(3);
    EXPECT_TRUE(journal.empty());
}

TEST_F(RoutineFixture, DeactivatingTheObjectEndsItsRoutines)
{
    host->StartRoutine(WaitThenNote(&journal, 1, "a"));
    host->StartRoutine(WaitThenNote(&journal, 2, "b"));
    // Must stay shorter than the first wait of one second, so that both routines are still waiting
    // when the object is deactivated.
    world.Play(10);
    object->SetActive(false);
    // Activating the object again must not revive the routines; the 3 seconds played next are
    // longer than both waits.
    object->SetActive(true);
    world.PlaySeconds(3);
    EXPECT_THAT(journal, ElementsAre("before a", "before b"));
    EXPECT_EQ(world.GetRuntime().Routines().RunningCount(), 0u);
}

TEST_F(RoutineFixture, DisablingTheComponentDoesNotStopItsRoutines)
{
    host->StartRoutine(WaitThenNote(&journal, 1, "a"));
    // Only the component is disabled and its object stays active, which is the difference from the
    // deactivation test above.
    host->SetEnabled(false);
    world.PlaySeconds(1.1);
    EXPECT_THAT(journal, ElementsAre("before a", "a"));
}

TEST_F(RoutineFixture, NeverResumedAfterItsSceneIsUnloaded)
{
    host->StartRoutine(WaitThenNote(&journal, 0.5, "a"));
    world.Scenes().LoadScene("Other");
    world.PlaySeconds(2);
    EXPECT_THAT(journal, ElementsAre("before a"));
    // The host pointer dangles by now, so the check goes through the reference.
    EXPECT_TRUE(object.IsEmpty());
}

TEST_F(RoutineFixture, ARoutineOfASurvivingObjectGoesOnAcrossSceneLoads)
{
    // Has to come before the load, which would otherwise destroy the object together with its
    // scene.
    world.GetRuntime().DontDestroyOnLoad(*object);
    host->StartRoutine(WaitThenNote(&journal, 0.5, "a"));
    world.Scenes().LoadScene("Other");
    world.PlaySeconds(1);
    EXPECT_THAT(journal, ElementsAre("before a", "a"));
    EXPECT_FALSE(object.IsEmpty());
    EXPECT_EQ(world.GetRuntime().Scenes().ActiveSceneName(), "Other");
}

TEST_F(RoutineFixture, SeveralRoutinesRunSideBySideInTheOrderTheirWaitsEnd)
{
    // Started as 0.3, 0.1 and 0.2 seconds: the "before" entries follow the order of starting, the
    // later ones the length of the wait.
    host->StartRoutine(WaitThenNote(&journal, 0.3, "slow"));
    host->StartRoutine(WaitThenNote(&journal, 0.1, "fast"));
    host->StartRoutine(WaitThenNote(&journal, 0.2, "middle"));
    world.PlaySeconds(0.5);
    EXPECT_THAT(journal,
                ElementsAre("before slow", "before fast", "before middle", "fast", "middle", "slow"));
}

TEST_F(RoutineFixture, StopRoutineEndsOnlyThatOne)
{
    engine::RoutineId first = host->StartRoutine(WaitThenNote(&journal, 0.1, "first"));
    // Both waits have the same length, so stopping is the only thing that can keep "first" out of
    // the journal.
    host->StartRoutine(WaitThenNote(&journal, 0.1, "second"));
    EXPECT_TRUE(host->IsRoutineRunning(first));
    host->StopRoutine(first);
    EXPECT_FALSE(host->IsRoutineRunning(first));
    world.PlaySeconds(0.2);
    EXPECT_THAT(journal, ElementsAre("before first", "before second", "second"));
}

engine::Routine<> DeactivatesItsOwnObject(engine::Object* object, Journal* journal)
{
    co_await engine::NextFrame();
    // This ends the object's routines while one of them is executing. Its frame can't be freed
    // under the running code, so the end takes effect at the next co_await.
    object->SetActive(false);
    // A routine stopped from inside itself runs on to its next wait.
    journal->push_back("still running");
    co_await engine::NextFrame();
    journal->push_back("must not resume");
}

TEST_F(RoutineFixture, ARoutineThatStopsItselfEndsAtItsNextWait)
{
    host->StartRoutine(DeactivatesItsOwnObject(object.Get(), &journal));
    world.Play(3);
    EXPECT_THAT(journal, ElementsAre("still running"));
}

engine::Routine<> ThrowsAfterAFrame(Journal* journal)
{
    co_await engine::NextFrame();
    journal->push_back("about to throw");
    throw std::runtime_error("routine failed");
}

engine::Routine<> AwaitsAThrowingChild(Journal* journal)
{
    // The child's exception ends this routine as well, since nothing here catches it.
    co_await ThrowsAfterAFrame(journal);
    journal->push_back("must not resume");
}

TEST_F(RoutineFixture, AnExceptionIsLoggedAndEndsOnlyThatRoutine)
{
    host->StartRoutine(AwaitsAThrowingChild(&journal));
    host->StartRoutine(WaitThenNote(&journal, 0.1, "other"));
    world.PlaySeconds(0.2);
    // The failing routine throws in the first frame, yet the other one on the same component still
    // finishes its 0.1 second wait.
    EXPECT_THAT(journal, ElementsAre("before other", "about to throw", "other"));
    EXPECT_TRUE((world.Log().Contains(engine::Severity::Error,
                                      "Exception in routine of Host on 'host': routine failed")));
    EXPECT_EQ(world.GetRuntime().Routines().RunningCount(), 0u);
}

TEST_F(RoutineFixture, StartingOnAnInactiveObjectWarnsAndRunsNothing)
{
    object->SetActive(false);
    host->StartRoutine(WaitThenNote(&journal, 0.1, "a"));
    // Even the part before the first wait is skipped, so there is no "before a" entry.
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(world.Log().Contains(engine::Severity::Warning,
                                     "Routine couldn't be started because the object 'host' is inactive"));
}

TEST(RoutineTest, AbandonedMidWaitWhenTheRuntimeGoesLeaksNothing)
{
    // The counter and journal are declared outside the inner block because the world, destroyed at
    // its end, frees the waiting frames and so runs their trackers' destructors. This needs a
    // world local to the test, hence no fixture.
    int destroyed = 0;
    Journal journal;
    {
        engine::testing::TestWorld world;
        Host* host = nullptr;
        world.Scenes().Register(
            "S", [&](engine::Scene& scene) { host = &scene.CreateObject("h").AddComponent<Host>(); });
        world.Load("S");
        host->StartRoutine(ParentOfTracker(&destroyed, &journal, std::make_shared<ManualOperation>()));
        host->StartRoutine(WaitThenNote(&journal, 100, "never"));
        world.Play(2);
    }
    EXPECT_EQ(destroyed, 2);
    EXPECT_THAT(journal, ElementsAre("before never"));
}

TEST_F(RoutineFixture, InvokeRunsOnceAfterItsDelayAndEachCallIsIndependent)
{
    host->Invoke([this] { journal.push_back("one"); }, 0.5);
    host->Invoke([this] { journal.push_back("two"); }, 0.5);
    // 0.45 seconds is short of the 0.5 delay, and the next 0.1 passes it. Calls with equal delays
    // run in the order they were made.
    world.PlaySeconds(0.45);
    EXPECT_TRUE(journal.empty());
    world.PlaySeconds(0.1);
    EXPECT_THAT(journal, ElementsAre("one", "two"));
    host->Invoke([this] { journal.push_back("dropped"); }, 0.1);
    // A pending call goes with its component, so "dropped" must never appear.
    world.GetRuntime().Destroy(*host);
    world.PlaySeconds(0.5);
    EXPECT_THAT(journal, ElementsAre("one", "two"));
}

TEST_F(RoutineFixture, ScaledTimeStopsTimeWaits)
{
    host->StartRoutine(WaitThenNote(&journal, 0.5, "a"));
    world.GetRuntime().GetTime().SetTimeScale(0);
    // At time scale 0 these frames add no scaled time, so the whole half second is still to come.
    world.Play(120);
    EXPECT_THAT(journal, ElementsAre("before a"));
    world.GetRuntime().GetTime().SetTimeScale(1);
    // These 31 frames must add up to at least 0.5 seconds, so the test relies on a default frame
    // of about 16.2 milliseconds or longer.
    world.Play(31);
    EXPECT_THAT(journal, ElementsAre("before a", "a"));
}

// --- Routines that hand back a value

// Waits for the operation, then hands back a text built from what it was given; move-only, so
// that a copy where a move belongs does not compile.
engine::Routine<std::unique_ptr<std::string>> NameAfter(std::shared_ptr<ManualOperation> op, std::string name,
                                                        Journal* journal)
{
    journal->push_back("name waits");
    co_await engine::WaitFor(std::move(op));
    journal->push_back("name ready");
    co_return std::make_unique<std::string>("name " + name);
}

// Returns without waiting: the value reaches the parent in the same frame.
engine::Routine<int> Doubled(int value)
{
    co_return value * 2;
}

// Awaits a value routine that awaits another: each level adds to what the one below returned.
engine::Routine<std::string> Greeting(std::shared_ptr<ManualOperation> op, Journal* journal)
{
    // The result can't be copied, so it has to be moved out of the child into this local variable.
    std::unique_ptr<std::string> name = co_await NameAfter(std::move(op), "Zoë", journal);
    // Gives 42 without suspending, so no extra frame passes between the two awaits.
    const int twice = co_await Doubled(21);
    co_return "hello " + *name + " " + std::to_string(twice);
}

engine::Routine<> NoteGreeting(std::shared_ptr<ManualOperation> op, Journal* journal)
{
    journal->push_back(co_await Greeting(std::move(op), journal));
}

TEST_F(RoutineFixture, AValueRoutineHandsItsValueToTheRoutineThatAwaitsIt)
{
    auto op = std::make_shared<ManualOperation>();
    host->StartRoutine(NoteGreeting(op, &journal));
    EXPECT_THAT(journal, ElementsAre("name waits"));
    world.Play(3);
    EXPECT_THAT(journal, ElementsAre("name waits")) << "nothing is handed back before the child returns";
    op->done = true;
    // One frame is enough for all three levels: NameAfter resumes and returns, Greeting builds its
    // text, and NoteGreeting writes it.
    world.Play(1);
    EXPECT_THAT(journal, ElementsAre("name waits", "name ready", "hello name Zoë 42"));
    EXPECT_EQ(world.GetRuntime().Routines().RunningCount(), 0u);
}

// Awaits a value behind a frame-holding child and notes whatever it is handed.
engine::Routine<int> CountAfterWait(int* destroyed, Journal* journal, std::shared_ptr<ManualOperation> op)
{
    Tracker tracker { destroyed };
    co_await engine::WaitFor(std::move(op));
    journal->push_back("child must not resume");
    co_return 7;
}

engine::Routine<> NotesTheCount(int* destroyed, Journal* journal, std::shared_ptr<ManualOperation> op)
{
    Tracker tracker { destroyed };
    const int count = co_await CountAfterWait(destroyed, journal, std::move(op));
    journal->push_back("parent got " + std::to_string(count));
}

struct EndingCase
{
    // Also used as the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    // Receives the fixture because each ending acts on a different part of it: the host, the
    // object or the world.
    std::function<void(RoutineFixture&, engine::RoutineId)> end;
};

// Takes the parameter interface alone, since TestWithParam would bring in a second Test base
// beside the fixture's.
class ValueRoutineEndedTest : public RoutineFixture, public ::testing::WithParamInterface<EndingCase>
{};

TEST_P(ValueRoutineEndedTest, EndedBeforeItReturnsDeliversNothingAndResumesNobody)
{
    int destroyed = 0;
    auto op = std::make_shared<ManualOperation>();
    const engine::RoutineId id = host->StartRoutine(NotesTheCount(&destroyed, &journal, op));
    // Confirms that the routine is really waiting; otherwise the checks below would prove nothing
    // about ending it.
    ASSERT_TRUE(host->IsRoutineRunning(id));
    GetParam().end(*this, id);
    // Destroying a component takes effect at the end of a frame, so one frame is played before the
    // counts are read. The host may be gone from here on and must not be used.
    world.Play(1);
    EXPECT_EQ(destroyed, 2) << "parent and child frames are freed";
    EXPECT_EQ(op.use_count(), 1) << "the operation is released with the frames";
    op->done = true;
    world.Play(3);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // journal.
    EXPECT_TRUE(journal.empty()) << journal.front();
    EXPECT_EQ(world.GetRuntime().Routines().RunningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ValueRoutineEndedTest,
    ::testing::Values(
        EndingCase { "ComponentDestroyed",
                     [](RoutineFixture& f, engine::RoutineId) { f.world.GetRuntime().Destroy(*f.host); } },
        EndingCase { "Stopped", [](RoutineFixture& f, engine::RoutineId id) { f.host->StopRoutine(id); } },
        EndingCase { "ObjectDeactivated",
                     [](RoutineFixture& f, engine::RoutineId) { f.object->SetActive(false); } },
        EndingCase { "SceneUnloaded", [](RoutineFixture& f, engine::RoutineId) { f.world.Load("Other"); } }),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

engine::Routine<int> ThrowsInsteadOfReturning(Journal* journal)
{
    // Waiting a frame first makes the exception arise during Play and not inside StartRoutine.
    co_await engine::NextFrame();
    journal->push_back("about to throw");
    throw std::runtime_error("no value today");
    co_return 1;
}

engine::Routine<> AwaitsAValueThatNeverComes(Journal* journal)
{
    // The throw leaves no value to deliver, so the variable is never initialised and the parent
    // ends at this await.
    const int value = co_await ThrowsInsteadOfReturning(journal);
    journal->push_back("must not resume with " + std::to_string(value));
}

TEST_F(RoutineFixture, AValueRoutineThatThrowsIsLoggedAndItsParentNeverResumes)
{
    host->StartRoutine(AwaitsAValueThatNeverComes(&journal));
    host->StartRoutine(WaitThenNote(&journal, 0.1, "other"));
    world.PlaySeconds(0.2);
    EXPECT_THAT(journal, ElementsAre("before other", "about to throw", "other"));
    EXPECT_TRUE((world.Log().Contains(engine::Severity::Error,
                                      "Exception in routine of Host on 'host': no value today")));
    EXPECT_EQ(world.GetRuntime().Routines().RunningCount(), 0u);
}

} // namespace
