/*
 * Plays scripted page sightings through a test world and checks what the image targets report, in
 * what order and at which point of a frame. The fixture's scene makes two pages, each with a
 * target and a listener, and both listeners write to one journal that the tests empty and compare.
 * Scripted finds and losses wait for the next played frame, while switching a page off or changing
 * the target set writes to the journal at once. The notice test at the end builds its own world
 * without that scene.
 */
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/testing/TestWorld.h"
#include "platform/tracking/ImageTarget.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::ImageTarget;
using engine::testing::TestWorld;

// Writes what its target hears, and what frame phase it is in, to a shared journal.
class Listener : public engine::Component
{
public:
    explicit Listener(std::vector<std::string>& journal) : m_journal(journal) {}

protected:
    void Awake() override
    {
        // The target must already be on the object, because it is used without a null check; SetUp
        // therefore adds ImageTarget before Listener.
        auto* target = GetComponent<ImageTarget>();
        const std::string name = target->name();
        // The found and lost events carry no target, so the callbacks keep a copy of the name; the
        // load events below pass the target itself.
        m_links.push_back(
            target->OnTargetFound().Add([this, name] { m_journal.push_back("found " + name); }));
        m_links.push_back(target->OnTargetLost().Add([this, name] { m_journal.push_back("lost " + name); }));
        m_links.push_back(target->OnTargetLoaded().Add([this](ImageTarget& t, bool ok) {
            m_journal.push_back("load " + t.name() + (ok ? " ok" : " missing"));
        }));
        m_links.push_back(target->OnTargetUnloaded().Add(
            [this](ImageTarget& t, bool) { m_journal.push_back("unload " + t.name()); }));
    }
    // One line per active listener, so a frame with both pages active ends in two "update" lines
    // and a frame with one page switched off in a single one.
    void Update() override { m_journal.push_back("update"); }

private:
    std::vector<std::string>& m_journal;
    // Kept as long as the listener, since the callbacks capture `this`.
    std::vector<engine::Subscription> m_links;
};

class ScriptedTrackerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world.Scenes().Register("AR", [this](engine::Scene&) {
            for (const char* name : { "3", "4" })
            {
                auto& page = world.GetRuntime().CreateObject(std::string("page ") + name);
                page.AddComponent<ImageTarget>(name);
                page.AddComponent<Listener>(journal);
            }
        });
        // Loading also runs a frame: the first test finds load and update lines without having
        // called Play.
        world.Load("AR");
    }

    // The journal since the last call, without the update lines of frames where nothing happened.
    std::vector<std::string> Take()
    {
        // The swap hands over every line, update lines included, and leaves the journal empty, so
        // the next call sees only what came after this one.
        std::vector<std::string> taken;
        taken.swap(journal);
        return taken;
    }

    // Before the world: the targets' unload events at its end still write here.
    std::vector<std::string> journal;
    TestWorld world;
};

TEST_F(ScriptedTrackerTest, EventsArriveInTheInputPhaseInTheOrderTheyHappened)
{
    EXPECT_EQ(Take(), (std::vector<std::string> { "load 3 ok", "load 4 ok", "update", "update" }))
        << "targets created by a scene load register in that frame and load at its poll, before the updates";

    // Page 4 goes first although page 3 was created first, so the expected lines can only come
    // from script order, not from creation order.
    world.ScriptedTargets()->Find("4");
    world.ScriptedTargets()->Find("3");
    world.ScriptedTargets()->Lose("4");
    EXPECT_TRUE(Take().empty()) << "nothing is delivered outside a frame";
    world.Play(1);
    EXPECT_EQ(Take(), (std::vector<std::string> { "found 4", "found 3", "lost 4", "update", "update" }));
    EXPECT_TRUE(world.Tracker().IsTracked("3"));
    EXPECT_FALSE(world.Tracker().IsTracked("4"));

    world.ScriptedTargets()->Find("3"); // found again while found: it moves, no second event
    world.ScriptedTargets()->Lose("4"); // lost while lost: nothing
    world.Play(1);
    EXPECT_EQ(Take(), (std::vector<std::string> { "update", "update" }));
}

TEST_F(ScriptedTrackerTest, NamesIdsAndPosesReachTheTargets)
{
    world.ScriptedTargets()->Find("3");
    world.Play(1);
    auto* three = world.GetRuntime().FindObject("page 3")->GetComponent<ImageTarget>();
    auto* four = world.GetRuntime().FindObject("page 4")->GetComponent<ImageTarget>();
    EXPECT_EQ(three->name(), "3");
    EXPECT_GT(three->runtimeID(), 0);
    EXPECT_NE(three->runtimeID(), four->runtimeID());
    EXPECT_EQ(three->runtimeID(), world.Tracker().RuntimeIdOf("3"));
    ASSERT_TRUE(three->IsTracked());
    // The default pose: a 600x800 picture 384 px tall in the middle of a 640x480 frame.
    const auto& corners = three->Pose().corners;
    // 800 px shrink to 384, a factor of 0.48, so the width is 600 * 0.48 = 288. Centred, x runs
    // from (640 - 288) / 2 = 176 to 464 and y from (480 - 384) / 2 = 48 to 432. Corners 0 and 2
    // are diagonal opposites.
    EXPECT_NEAR(corners[0].x, 176, 0.01);
    EXPECT_NEAR(corners[0].y, 48, 0.01);
    EXPECT_NEAR(corners[2].x, 464, 0.01);
    EXPECT_NEAR(corners[2].y, 432, 0.01);
    // Seen straight on, the page faces the camera: its y axis points back at it, its z axis (the
    // top edge) up, and it lies ahead.
    const auto& m = three->Pose().cameraFromTarget.m;
    // Columns 0 to 2 hold the target's axes as the camera sees them and column 3 its position, so
    // m[2][1] is how far the y axis points along the viewing direction.
    EXPECT_NEAR(m[2][1], -1, 1e-4);
    EXPECT_NEAR(m[1][2], 1, 1e-4);
    EXPECT_NEAR(m[0][0], 1, 1e-4);
    EXPECT_GT(m[2][3], 0);
    EXPECT_NEAR(m[0][3], 0, 1e-4);
}

TEST_F(ScriptedTrackerTest, ATargetLeavingOrJoiningWhilePagesAreFound)
{
    world.ScriptedTargets()->Find("3");
    world.Play(1);
    Take();
    engine::Object* page = world.GetRuntime().FindObject("page 3");
    // No frame is played before the next check: the unload event comes from the SetActive call
    // itself.
    page->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string> { "unload 3" }));
    world.Play(1);
    page->SetActive(true);
    world.Play(1);
    EXPECT_EQ(Take(), (std::vector<std::string> { "update", "load 3 ok", "found 3", "update", "update" }))
        << "a target registered while its page is in view is found right after its load";
}

TEST_F(ScriptedTrackerTest, UnknownTargetsLoadWithFailureAndANewSetLosesTheOldPages)
{
    // The new set has pictures for 3 and 5 but none for 4, so one of the two existing targets
    // loads and the other reports a missing picture.
    engine::testing::TempFolder book("book");
    std::filesystem::create_directories(book.Path() / "0");
    for (const char* page : { "0/3.png", "0/5.png" })
    {
        std::ofstream(book.Path() / page) << "not looked at by the script";
    }
    world.ScriptedTargets()->Find("3");
    world.Play(1);
    Take();
    world.Tracker().UseTargets(book.Path() / "0");
    EXPECT_EQ(Take(), (std::vector<std::string> { "lost 3" })) << "the old set's pages go at once";
    world.Play(1);
    // No "found 3" follows the load: the find made under the old set does not carry over to the
    // new one.
    EXPECT_EQ(Take(), (std::vector<std::string> { "load 3 ok", "load 4 missing", "update", "update" }));
}

TEST(TrackerNoticeTest, NoticesAndCameraFramesReachTheMainThread)
{
    TestWorld world;
    std::vector<std::string> notices;
    auto link = world.Tracker().OnNotice().Add([&](const std::string& text) { notices.push_back(text); });
    auto frame = std::make_shared<engine::Texture>();
    frame->width = 2;
    frame->height = 1;
    // Two pixels of four bytes each make the 8 bytes.
    frame->pixels.assign(8, 200);
    world.ScriptedTargets()->ShowFrame(frame);
    world.ScriptedTargets()->Notify("The camera stopped");
    EXPECT_EQ(world.Tracker().CameraImage(), nullptr);
    world.Play(1);
    EXPECT_EQ(notices, std::vector<std::string> { "The camera stopped" });
    // Compares pointers: the tracker hands on the very texture that was shown, not a copy.
    EXPECT_EQ(world.Tracker().CameraImage(), frame);
    EXPECT_EQ(world.Tracker().CameraImageRevision(), 1u);
}

} // namespace
