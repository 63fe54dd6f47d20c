#include "platform/runtime/Log.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestWorld.h"
#include "platform/tracking/EvaluationViews.h"
#include "platform/tracking/PageRecogniser.h"
#include "platform/tracking/TargetSet.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// The pictures are generated content in the build folder, so the tests need that step to have run.
const std::filesystem::path kBook = std::filesystem::path(SG_BUILD_DIR) / "content/resources/Book";

// A few views of each kind, with the twelve pages of one exercise as targets: the suite's
// share of the recogniser's evaluation (the benchmark runs the large one).
TEST(RecogniserTest, FindsThePagesOfAFixedSetOfViewsAndNoWrongOne)
{
    ASSERT_TRUE(std::filesystem::exists(kBook / "Pirate/Family/0/3.png"))
        << "run scripts/generate-content.sh";
    engine::testing::TempFolder cache("target-cache");
    auto set = engine::TargetSet::Load(kBook / "Pirate/Family/0", { cache.Path() });
    ASSERT_EQ(set->Size(), 12u);

    engine::EvaluationPlan plan;
    plan.bookFolder = kBook;
    plan.setFolder = "Pirate/Family/0";
    // These pages lie outside the set's folder, so the recogniser has no target for them and
    // naming one would be a wrong find.
    plan.strangers = { "Pirate/Family/1/3", "Kingdom/Family/0/3", "Animal/Actions/1/7" };
    plan.seed = 5;
    for (engine::ViewKind kind :
         { engine::ViewKind::Tilt0To30, engine::ViewKind::Tilt30To45, engine::ViewKind::Tilt45To55,
           engine::ViewKind::Hand, engine::ViewKind::Stranger, engine::ViewKind::TwoPages,
           engine::ViewKind::NoPage })
    {
        // Seven kinds with two views each make the 14 views expected below.
        plan.counts[kind] = 2;
    }
    auto views = engine::MakeEvaluationViews(plan);
    ASSERT_EQ(views.size(), 14u);

    engine::PageRecogniser recogniser(set);
    std::vector<std::vector<engine::RecognisedPage>> found;
    for (const auto& view : views)
    {
        // Results are kept in the order of the views, since scoring is handed the two lists side
        // by side.
        found.push_back(recogniser.Recognise(view.frame));
    }
    engine::EvaluationScore score = engine::ScoreViews(views, found);
    // A wrong page is never tolerated, whereas missed pages have a small allowance further down.
    EXPECT_EQ(score.wrong, 0) << (score.wrongViews.empty() ? "" : score.wrongViews[0]);
    int pages = 0;
    int recalled = 0;
    for (const auto& [kind, counts] : score.kinds)
    {
        pages += counts.pages;
        recalled += counts.found;
        // These kinds must be found in full. The others share the allowance of two misses over the
        // whole plan, so both could fall on the same kind.
        if (kind == engine::ViewKind::Tilt0To30 || kind == engine::ViewKind::TwoPages ||
            kind == engine::ViewKind::Stranger)
        {
            EXPECT_EQ(counts.found, counts.pages) << engine::ViewKindName(kind);
        }
    }
    EXPECT_GE(recalled, pages - 2) << "at most two of the steep or covered pages missed";
    EXPECT_LT(score.meanCornerError, 0.02);
}

// Hard views of one chapter's sixty pages: steep, a hand over up to a third of the page, a
// stranger's page beside, two pages, three or four cards, a page cut by the frame's edge, no page;
// with glare, shadows, dim light, colour casts and JPEG loss among them.
std::vector<engine::EvaluationView> HardChapterViews()
{
    engine::EvaluationPlan plan;
    plan.bookFolder = kBook;
    plan.setFolder = "Pirate/Family";
    plan.seed = 21;
    for (engine::ViewKind kind : engine::kViewKinds)
    {
        if (kind != engine::ViewKind::Tilt0To30 && kind != engine::ViewKind::Tilt30To45)
        {
            plan.counts[kind] = 3;
        }
    }
    return engine::MakeEvaluationViews(plan);
}

engine::EvaluationScore RecogniseAll(const std::vector<engine::EvaluationView>& views,
                                     engine::RecogniserSettings settings)
{
    engine::PageRecogniser recogniser(
        engine::TargetSet::Load(kBook / "Pirate/Family",
                                { engine::TargetSet::CacheBesideBook(kBook / "Pirate/Family") }),
        settings);
    std::vector<std::vector<engine::RecognisedPage>> found;
    for (const auto& view : views)
    {
        found.push_back(recogniser.Recognise(view.frame));
    }
    return engine::ScoreViews(views, found);
}

TEST(RecogniserTest, FindsSteepCoveredCrowdedAndCutPagesOfAChapterAndNoWrongOne)
{
    ASSERT_TRUE(std::filesystem::exists(kBook / "Pirate/Family/0/3.png"))
        << "run scripts/generate-content.sh";
    auto views = HardChapterViews();
    ASSERT_EQ(views.size(), 21u);
    engine::EvaluationScore score = RecogniseAll(views, {});
    EXPECT_EQ(score.wrong, 0) << (score.wrongViews.empty() ? "" : score.wrongViews[0]);
    for (const auto& [kind, counts] : score.kinds)
    {
        EXPECT_EQ(counts.found, counts.pages) << engine::ViewKindName(kind);
    }
    EXPECT_GE(score.kinds[engine::ViewKind::SeveralCards].pages, 3) << "cards of the set among the several";
    EXPECT_EQ(score.withHand.pages, 3);
    EXPECT_EQ(score.bands[2].found, score.bands[2].pages);
    EXPECT_LT(score.meanCornerError, 0.02);
}

// Each of the recogniser's methods does what the others do not: cut pages, judged by cells beyond
// the frame's edge; steep pages, which get few votes of their own; and the far corners of steep
// pages, loose in a pose from features alone.
TEST(RecogniserTest, WithoutEachMethodHardPagesAreMissedOrLooselyPlaced)
{
    engine::EvaluationPlan plan;
    plan.bookFolder = kBook;
    plan.setFolder = "Pirate/Family";
    // Twelve views are too few for every method to show on any draw: the seed is one where each
    // does, on today's book; a redrawn book may need another (the recogniser's bench measures
    // each method over hundreds of views).
    plan.seed = 43;
    plan.counts = { { engine::ViewKind::Tilt45To55, 6 }, { engine::ViewKind::CutByEdge, 6 } };
    auto views = engine::MakeEvaluationViews(plan);
    engine::EvaluationScore full = RecogniseAll(views, {});
    engine::RecogniserSettings countAll;
    countAll.methods.coverTolerantLikeness = false;
    engine::EvaluationScore strict = RecogniseAll(views, countAll);
    // The wider search finds most of what the few-vote pages do on a chapter, so each is judged
    // with the wider search off.
    engine::RecogniserSettings narrowOnly;
    narrowOnly.methods.widerSearch = false;
    engine::EvaluationScore narrow = RecogniseAll(views, narrowOnly);
    engine::RecogniserSettings strongOnly = narrowOnly;
    strongOnly.methods.fewVotePages = false;
    engine::EvaluationScore few = RecogniseAll(views, strongOnly);

    const auto cut = engine::ViewKind::CutByEdge;
    const auto steep = engine::ViewKind::Tilt45To55;
    EXPECT_GE(full.kinds[cut].found, full.kinds[cut].pages - 1);
    EXPECT_GE(full.kinds[steep].found, full.kinds[steep].pages - 1);
    EXPECT_LT(strict.kinds[cut].found, full.kinds[cut].found);
    EXPECT_LT(few.kinds[steep].found, narrow.kinds[steep].found);
    EXPECT_GE(full.kinds[steep].found, narrow.kinds[steep].found) << "the wider search loses no page";
    EXPECT_EQ(full.wrong + strict.wrong + few.wrong + narrow.wrong, 0);

    // The far corners of a steep page, loose in a pose from features alone, are put in place by
    // matching again near the first pose and aligning the picture directly.
    engine::RecogniserSettings featuresOnly;
    featuresOnly.methods.guidedMatching = false;
    featuresOnly.methods.directAlignment = false;
    engine::EvaluationScore loose = RecogniseAll(views, featuresOnly);
    EXPECT_LT(full.meanCornerError, 0.8 * loose.meanCornerError);
    EXPECT_LT(full.worstCornerError, 0.05);
}

// What the scorer counts: a page found where it is, a page found twice, a page found elsewhere,
// a page of no view, and a page mostly beyond the frame's edge that may or may not be found.
TEST(EvaluationScoreTest, CountsEachPageOnceAndOnlyWhereItIs)
{
    auto truePage = [](std::string name, float x, bool optional = false) {
        engine::TruePage page;
        page.target = std::move(name);
        page.corners = { engine::Vector2 { x, 0 }, { x + 100, 0 }, { x + 100, 100 }, { x, 100 } };
        page.optional = optional;
        return page;
    };
    auto reported = [](std::string name, float x) {
        engine::RecognisedPage page;
        page.target = std::move(name);
        page.pose.corners = { engine::Vector2 { x, 0 }, { x + 100, 0 }, { x + 100, 100 }, { x, 100 } };
        return page;
    };
    struct Case
    {
        const char* what;
        std::vector<engine::TruePage> truth;
        std::vector<engine::RecognisedPage> found;
        int owed;
        int recalled;
        int wrong;
    };
    const Case cases[] = {
        { "found where it is", { truePage("0/1", 0) }, { reported("0/1", 3) }, 1, 1, 0 },
        { "found twice", { truePage("0/1", 0) }, { reported("0/1", 0), reported("0/1", 2) }, 1, 1, 1 },
        { "found elsewhere", { truePage("0/1", 0) }, { reported("0/1", 300) }, 1, 0, 1 },
        { "a page not in view", { truePage("0/1", 0) }, { reported("0/1", 0), reported("0/2", 0) }, 1, 1, 1 },
        { "cut off, found", { truePage("0/1", 0, true) }, { reported("0/1", 0) }, 0, 0, 0 },
        { "cut off, missed", { truePage("0/1", 0, true) }, {}, 0, 0, 0 },
        { "cut off, found elsewhere", { truePage("0/1", 0, true) }, { reported("0/1", 300) }, 0, 0, 1 },
    };
    for (const Case& c : cases)
    {
        engine::EvaluationView view;
        view.kind = engine::ViewKind::Hand;
        view.tiltDegrees = 50;
        view.hand = true;
        view.pages = c.truth;
        engine::EvaluationScore score = engine::ScoreViews({ view }, { c.found });
        EXPECT_EQ(score.kinds[engine::ViewKind::Hand].pages, c.owed) << c.what;
        EXPECT_EQ(score.kinds[engine::ViewKind::Hand].found, c.recalled) << c.what;
        EXPECT_EQ(score.bands[2].found, c.recalled) << c.what;
        EXPECT_EQ(score.bands[0].pages, 0) << c.what;
        EXPECT_EQ(score.withHand.found, c.recalled) << c.what;
        EXPECT_EQ(score.wrong, c.wrong) << c.what;
    }
}

TEST(RecogniserTest, TheFollowedPageStaysPutOnAStillCamera)
{
    engine::VirtualCamera camera(kBook);
    ASSERT_TRUE(
        camera.ShowPage("Pirate/Family/0/3", { .tiltDegrees = 30, .turnDegrees = 20, .distance = 1.3f }));
    engine::testing::TempFolder cache("target-cache");
    engine::PageRecogniser recogniser(engine::TargetSet::Load(kBook / "Pirate/Family/0", { cache.Path() }));
    std::vector<engine::RecognisedPage> first = recogniser.Follow(*camera.Read(0).Value().image);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].target, "3");
    // Nothing came before this picture, so the page can only have been found by a search.
    EXPECT_FALSE(first[0].followed);
    auto settled = first[0].pose.corners;
    for (int frame = 1; frame < 8; ++frame)
    {
        // The camera's noise differs from frame to frame; the corners must not.
        auto pages = recogniser.Follow(*camera.Read(frame / 60.0).Value().image);
        ASSERT_EQ(pages.size(), 1u) << "frame " << frame;
        // A page may be reported as not followed only on frames whose number divides evenly by the
        // search interval, when a full search is due.
        EXPECT_TRUE(pages[0].followed || frame % recogniser.Settings().searchEveryFrames == 0);
        // The first picture's corners come from a search, so the reference is taken anew from
        // frame 1. Frames 2 to 7 are then held to within one unit of it, which also catches a slow
        // drift that comparing neighbouring frames would miss.
        if (frame == 1)
        {
            settled = pages[0].pose.corners;
        }
        for (size_t c = 0; c < 4; ++c)
        {
            EXPECT_LT((pages[0].pose.corners[c] - settled[c]).Length(), 1.0f)
                << "frame " << frame << " corner " << c;
        }
    }
}

// A page turning under the camera: where following puts it must agree, frame by frame, with
// where a recogniser that sees each frame afresh finds it.
TEST(RecogniserTest, TheFollowedPageKeepsUpWithATurningPage)
{
    engine::VirtualCamera camera(kBook);
    engine::testing::TempFolder cache("target-cache");
    auto set = engine::TargetSet::Load(kBook / "Pirate/Family/0", { cache.Path() });
    // The two recognisers share the targets but must be separate objects, so that what one
    // remembers between frames cannot help the other.
    engine::PageRecogniser follower(set);
    engine::PageRecogniser fresh(set);
    int followedFrames = 0;
    for (int frame = 0; frame < 8; ++frame)
    {
        // The turn grows by 1.5 degrees a frame, from 10 at the first to 20.5 at the eighth.
        ASSERT_TRUE(camera.ShowPage(
            "Pirate/Family/0/3",
            { .tiltDegrees = 20, .turnDegrees = 10 + 1.5f * float(frame), .distance = 1.2f }));
        auto picture = camera.Read(frame / 60.0).Value().image;
        auto pages = follower.Follow(*picture);
        auto seen = fresh.Recognise(*picture);
        ASSERT_EQ(pages.size(), 1u) << "frame " << frame;
        ASSERT_EQ(seen.size(), 1u) << "frame " << frame;
        followedFrames += pages[0].followed ? 1 : 0;
        for (size_t c = 0; c < 4; ++c)
        {
            EXPECT_LT((pages[0].pose.corners[c] - seen[0].pose.corners[c]).Length(), 4.0f)
                << "frame " << frame << " corner " << c << (pages[0].followed ? " (followed)" : "");
        }
    }
    // Without this, a follower that searched anew on every frame would pass the corner checks as
    // well.
    EXPECT_GE(followedFrames, 4) << "the page is followed, not found again each frame";
}

// One of two followed pages is swapped for another: the page the follower drops is searched for
// again at once, and the new one is found in that frame, not at the next scheduled search.
TEST(RecogniserTest, APageTheFollowerDropsIsLookedForAgainInTheSameFrame)
{
    engine::VirtualCamera camera(kBook);
    engine::testing::TempFolder cache("target-cache");
    auto set = engine::TargetSet::Load(kBook / "Pirate/Family/0", { cache.Path() });
    engine::PageRecogniser recogniser(set, { .searchEveryFrames = 1000 });
    ASSERT_TRUE(camera.ShowPages({ "Pirate/Family/0/3", "Pirate/Family/0/4" }, { .tiltDegrees = 15 }));
    int frame = 0;
    auto names = [&] {
        std::vector<std::string> seen;
        for (const auto& page : recogniser.Follow(*camera.Read(frame++ / 60.0).Value().image))
        {
            seen.push_back(page.target);
        }
        std::sort(seen.begin(), seen.end());
        return seen;
    };
    ASSERT_EQ(names(), (std::vector<std::string> { "3", "4" }));
    ASSERT_EQ(names(), (std::vector<std::string> { "3", "4" }));
    ASSERT_TRUE(camera.ShowPages({ "Pirate/Family/0/3", "Pirate/Family/0/9" }, { .tiltDegrees = 15 }));
    int swappedAt = frame;
    std::vector<std::string> seen;
    while (frame < swappedAt + 8 && (seen = names()) != std::vector<std::string> { "3", "9" })
    {}
    EXPECT_EQ(seen, (std::vector<std::string> { "3", "9" }));
    EXPECT_LE(frame - swappedAt, 2) << "frames until the new page was found";
}

TEST(TargetSetTest, TrainsOnceCachesAndRetrainsWhatChanged)
{
    engine::testing::TempFolder root("book");
    std::filesystem::path pages = root.Path() / "Book/Pirate/Family/0";
    std::filesystem::create_directories(pages);
    std::filesystem::copy_file(kBook / "Pirate/Family/0/3.png", pages / "3.png");
    std::filesystem::copy_file(kBook / "Pirate/Family/0/4.png", pages / "4.png");
    // The cache folder sits next to the Book folder, not inside it, however deep the given page
    // folder is.
    std::filesystem::path cache = engine::TargetSet::CacheBesideBook(pages);
    EXPECT_EQ(cache, root.Path() / "TargetCache");

    EXPECT_EQ(engine::TargetSet::Load(pages, { cache })->TrainedCount(), 2);
    EXPECT_TRUE(std::filesystem::exists(cache / "Pirate/Family/0/3.target"))
        << "cached by its path in the book";
    // Loading from a higher folder changes the target's name from 3 to Family/0/3. The cache files
    // are still found because their paths start at the book, not at the loaded folder.
    auto again = engine::TargetSet::Load(root.Path() / "Book/Pirate", { cache });
    EXPECT_EQ(again->TrainedCount(), 0) << "a wider set cut from the same book reads the same files";
    EXPECT_TRUE(again->Has("Family/0/3"));

    // Page 4 keeps its file name but gets page 5's picture, so a cache that went by name alone
    // would miss the change.
    std::filesystem::copy_file(kBook / "Pirate/Family/0/5.png", pages / "4.png",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(engine::TargetSet::Load(pages, { cache })->TrainedCount(), 1) << "the changed picture only";

    // A cache file cut short is trained again, not trusted.
    std::filesystem::resize_file(cache / "Pirate/Family/0/3.target", 100);
    // The load before brought page 4 up to date, so the one training counted here is page 3's.
    EXPECT_EQ(engine::TargetSet::Load(pages, { cache })->TrainedCount(), 1);
}

TEST(TargetSetTest, DamagedPicturesAreSkippedWithOneWarningAndAnEmptySetFindsNothing)
{
    engine::testing::TestWorld world; // captures the log
    engine::testing::TempFolder root("book");
    std::filesystem::copy_file(kBook / "Pirate/Family/0/3.png", root.Path() / "3.png");
    std::ofstream(root.Path() / "4.png") << "\x89PNG but not really";
    std::filesystem::copy_file(kBook / "Pirate/Family/0/5.png", root.Path() / "5.png");
    // Cutting the file to 300 bytes keeps a genuine PNG beginning, unlike page 4, whose content is
    // broken from the start.
    std::filesystem::resize_file(root.Path() / "5.png", 300);
    auto set = engine::TargetSet::Load(root.Path());
    ASSERT_EQ(set->Size(), 1u);
    EXPECT_EQ(set->NameAt(0), "3");
    size_t warnings = 0;
    for (const std::string& text : world.Log().Texts())
    {
        warnings += text.find("cannot be read; the page is left out") != std::string::npos ? 1 : 0;
    }
    // Two damaged pictures give one warning each, and the intact page still loads.
    EXPECT_EQ(warnings, 2u);

    // A folder that does not exist yields a usable set without targets, not a null pointer.
    auto empty = engine::TargetSet::Load(root.Path() / "no such folder");
    EXPECT_TRUE(empty->IsEmpty());
    engine::VirtualCamera camera(kBook);
    ASSERT_TRUE(camera.ShowPage("Pirate/Family/0/3"));
    engine::PageRecogniser idle(empty);
    // Both ways in are tried with a page plainly in view, so the empty result comes from the lack
    // of targets.
    EXPECT_TRUE(idle.Recognise(*camera.Read(0).Value().image).empty());
    EXPECT_TRUE(idle.Follow(*camera.Read(0).Value().image).empty());
}

} // namespace
