/*
 * Checks the runtime's bookkeeping of components: the listing of enabled ones, their order in the
 * object tree and the members of each frame phase. The component kinds defined here either join a
 * listing or count their calls. The first two tests compare the runtime's answers with a full walk
 * of the scenes, which serves as the reference. The third measures how a phase's member count
 * shrinks once frames have been played, so its checks depend on the order of the calls.
 */
#include "platform/runtime/Runtime.h"
#include "platform/testing/TestWorld.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

// A kind that keeps a listing, as cameras and renderers do.
class Marker : public engine::Component
{
public:
    // Asked for once, in the constructor. From then on the tests only enable, disable, move or
    // destroy markers, and the listing has to follow.
    Marker() { ListWhileEnabled<Marker>(); }
};

// Updates counted per frame phase; the other phases are the defaults.
class Updating : public engine::Component
{
public:
    int updates { 0 };

protected:
    void Update() override { ++updates; }
};

// Inherits its Update: it implements the phase as much as its base does.
class InheritsUpdate : public Updating
{};

class LateOnly : public engine::Component
{
public:
    int lateUpdates { 0 };

protected:
    void LateUpdate() override { ++lateUpdates; }
};

// "A" with a marker, its child "A1" with one, and A1's child "A1a" with one.
engine::Object& AddBranchA(engine::Scene& scene)
{
    engine::Object& a = scene.CreateObject("A");
    a.AddComponent<Marker>();
    engine::Object& a1 = a.CreateChild("A1");
    a1.AddComponent<Marker>();
    a1.CreateChild("A1a").AddComponent<Marker>();
    return a;
}

struct ListingTest : ::testing::Test
{
    engine::testing::TestWorld world;
    engine::Runtime& Runtime() { return world.GetRuntime(); }

    // What a walk of the scenes says is enabled, as a set: the listing must hold the same.
    std::set<Marker*> WalkedEnabled()
    {
        // The walk includes inactive objects and filters them here, so the result does not come
        // from the listing under test.
        std::set<Marker*> result;
        for (Marker* marker : Runtime().FindObjectsOfType<Marker>(engine::FindInactive::Include))
        {
            if (marker->IsActiveAndEnabled())
            {
                result.insert(marker);
            }
        }
        return result;
    }
    std::set<Marker*> Listed()
    {
        auto listed = Runtime().Enabled<Marker>();
        // Compared before the conversion to a set, which would otherwise hide a marker listed
        // twice.
        EXPECT_EQ(std::set<Marker*>(listed.begin(), listed.end()).size(), listed.size()) << "listed twice";
        return { listed.begin(), listed.end() };
    }
};

TEST_F(ListingTest, TheListingHoldsExactlyTheEnabledMarkersThroughEveryChange)
{
    world.Scenes().Register("Tree", [](engine::Scene& scene) {
        AddBranchA(scene);
        engine::Object& b = scene.CreateObject("B");
        b.AddComponent<Marker>();
        b.AddComponent<Marker>().SetEnabled(false);
        engine::Object& hidden = scene.CreateObject("Hidden");
        // Deactivated before the marker is added, so that marker has never been active when the
        // scene is loaded.
        hidden.SetActive(false);
        hidden.AddComponent<Marker>();
    });
    EXPECT_TRUE(Listed().empty());
    world.Load("Tree");
    auto object = [&](const char* path) { return Runtime().FindObject(path); };
    engine::Object* hidden = nullptr;
    // Found through the scene's roots, which contain inactive objects as well.
    for (const auto& root : Runtime().ActiveScene()->Roots())
    {
        if (root->Name() == "Hidden")
        {
            hidden = root.get();
        }
    }
    ASSERT_NE(hidden, nullptr);
    engine::Object* a = object("A");
    engine::Object* b = object("B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);

    struct Step
    {
        const char* what;
        std::function<void()> act;
        size_t listed;
    };
    // The steps run in this order on one scene, and each count builds on the one before. After
    // loading, A, A1, A1a and the first marker of B make 4. Deactivating A1 takes away its own
    // marker and that of A1a, leaving 2. A step added in the middle shifts the counts of the later
    // ones.
    const std::vector<Step> steps {
        { "loaded", [] {}, 4 },
        { "A1 deactivated: it and its child leave", [&] { a->FindChild("A1")->SetActive(false); }, 2 },
        { "A1 back", [&] { a->FindChild("A1")->SetActive(true); }, 4 },
        { "B's second enabled", [&] { b->GetComponents<Marker>()[1]->SetEnabled(true); }, 5 },
        { "B's first disabled", [&] { b->GetComponents<Marker>()[0]->SetEnabled(false); }, 4 },
        { "hidden shown", [&] { hidden->SetActive(true); }, 5 },
        { "a marker added to A1a", [&] { object("A/A1/A1a")->AddComponent<Marker>(); }, 6 },
        { "a marker added to an inactive object",
          [&] {
              hidden->SetActive(false);
              hidden->AddComponent<Marker>();
          },
          5 },
        { "A destroyed with its children",
          [&] {
              // Removes four markers: one each on A and A1, and two on A1a. From here on the
              // pointer a must not be used, and the later steps touch only b.
              Runtime().Destroy(*a);
              world.Play(1);
          },
          1 },
        { "B's markers destroyed one by one",
          [&] {
              // At this point the second marker is the only one listed. The first was disabled
              // earlier and stays on B for the last step.
              Runtime().Destroy(*b->GetComponents<Marker>()[1]);
              world.Play(1);
          },
          0 },
        { "B's first enabled again", [&] { b->GetComponents<Marker>()[0]->SetEnabled(true); }, 1 },
    };
    for (const auto& step : steps)
    {
        step.act();
        EXPECT_EQ(Listed(), WalkedEnabled()) << step.what;
        // The fixed number catches a mistake that the listing and the walk would share, such as
        // both being empty.
        EXPECT_EQ(Listed().size(), step.listed) << step.what;
    }
    world.Scenes().Register("Empty", [](engine::Scene&) {});
    world.Load("Empty");
    EXPECT_TRUE(Listed().empty()) << "the scene's unload leaves nothing listed";
}

TEST_F(ListingTest, TreeOrderIsTheOrderOfAWalkBeforeAndAfterItIsCached)
{
    world.Scenes().Register("Tree", [](engine::Scene& scene) {
        engine::Object& a = AddBranchA(scene);
        engine::Object& a2 = a.CreateChild("A2");
        a2.AddComponent<Marker>();
        a2.AddComponent<Marker>();
        engine::Object& b = scene.CreateObject("B");
        b.CreateChild("B1").AddComponent<Marker>();
        b.AddComponent<Marker>(); // after its child in creation, before it in the tree
    });
    world.Load("Tree");
    // A root kept over loads walks after the active scene's roots, though it was made first here.
    engine::Object& kept = Runtime().CreateObject("Kept");
    kept.AddComponent<Marker>();
    Runtime().DontDestroyOnLoad(kept);
    // Moved: A1 now walks after A2.
    engine::Object* a1 = Runtime().FindObject("A/A1");
    // Detaching A1 and attaching it again puts it behind A2 among the children of A. The walk is
    // now A, A2 twice, A1, A1a, B, B1 and Kept, which makes 8 markers.
    a1->SetParent(nullptr);
    a1->SetParent(Runtime().FindObject("A"));

    // A fixed seed, so that a failure can be repeated.
    std::mt19937 shuffle(24);
    // The first pass comes straight after the moves above and the second with nothing changed in
    // between, so both must give the same answers.
    for (const char* state : { "stale", "cached" })
    {
        const std::vector<Marker*> walked =
            Runtime().FindObjectsOfType<Marker>(engine::FindInactive::Include);
        ASSERT_EQ(walked.size(), 8u);
        for (size_t i = 0; i < walked.size(); ++i)
        {
            for (size_t j = 0; j < walked.size(); ++j)
            {
                // Covers all 64 pairs, including a marker with itself, which must not count as
                // before. The two markers on A2 share an object, so they are ordered by their
                // place on it.
                EXPECT_EQ(Runtime().IsBeforeInTree(*walked[i], *walked[j]), i < j)
                    << state << ": " << walked[i]->Describe() << " / " << walked[j]->Describe() << " #" << i
                    << " #" << j;
            }
        }
        std::vector<Marker*> sorted = walked;
        std::shuffle(sorted.begin(), sorted.end(), shuffle);
        Runtime().SortInTreeOrder(sorted);
        EXPECT_EQ(sorted, walked) << state;
    }
    // A change after the order was cached: a new child of A sorts before B.
    Marker& late = Runtime().FindObject("A")->CreateChild("A3").AddComponent<Marker>();
    // Enabled promises no order here, so the list is sorted before it is compared. Every marker is
    // enabled, which is why the listing and the walk hold the same ones.
    std::vector<Marker*> all = Runtime().Enabled<Marker>();
    Runtime().SortInTreeOrder(all);
    EXPECT_EQ(all, Runtime().FindObjectsOfType<Marker>(engine::FindInactive::Include));
    // The newest marker of all, yet it precedes that of B, because tree position decides and not
    // age.
    EXPECT_TRUE(Runtime().IsBeforeInTree(late, *Runtime().FindObject("B")->GetComponent<Marker>()));
}

TEST_F(ListingTest, FramePhasesCallOnlyTheComponentsThatImplementThem)
{
    auto count = [&](engine::Lifecycle phase) { return Runtime().PhaseMemberCount(phase); };
    // Taken before anything is added, so the checks below measure differences and do not depend on
    // what else belongs to a phase.
    const size_t updateBefore = count(engine::Lifecycle::Update);
    const size_t lateBefore = count(engine::Lifecycle::LateUpdate);
    const size_t fixedBefore = count(engine::Lifecycle::FixedUpdate);
    engine::Object& object = Runtime().CreateObject("Phases");
    for (int i = 0; i < 50; ++i)
    {
        object.AddComponent<Marker>();
    }
    auto& updating = object.AddComponent<Updating>();
    auto& inherits = object.AddComponent<InheritsUpdate>();
    auto& late = object.AddComponent<LateOnly>();
    auto& disabled = object.AddComponent<Updating>();
    disabled.SetEnabled(false);
    // The 50 markers and the four other components, whether or not they implement Update.
    EXPECT_EQ(count(engine::Lifecycle::Update), updateBefore + 54) << "not yet called: every one listed";

    world.Play(3, 0.02f);
    EXPECT_EQ(updating.updates, 3);
    EXPECT_EQ(inherits.updates, 3);
    EXPECT_EQ(late.lateUpdates, 3);
    // Only those with their own callback remain, and the disabled one, not asked yet.
    EXPECT_EQ(count(engine::Lifecycle::Update), updateBefore + 3);
    // Update keeps updating, inherits and disabled. LateUpdate keeps late and disabled, and
    // FixedUpdate only disabled, as no component here implements it. A component leaves a phase
    // only once it has been called, which a disabled one has not.
    EXPECT_EQ(count(engine::Lifecycle::LateUpdate), lateBefore + 2);
    EXPECT_EQ(count(engine::Lifecycle::FixedUpdate), fixedBefore + 1);

    disabled.SetEnabled(true);
    world.Play(2, 0.02f);
    EXPECT_EQ(disabled.updates, 2) << "enabled later, it is still called";
    EXPECT_EQ(updating.updates, 5);
    Runtime().Destroy(updating);
    world.Play(1, 0.02f);
    // With updating destroyed, inherits and the component enabled above remain.
    EXPECT_EQ(count(engine::Lifecycle::Update), updateBefore + 2);
    // Called in all 3 + 2 + 1 frames, so removing its neighbour from the phase cost it no call.
    EXPECT_EQ(inherits.updates, 6);
}

} // namespace
