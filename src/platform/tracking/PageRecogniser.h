#pragma once

#include "platform/media/Texture.h"
#include "platform/tracking/TargetPose.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class TargetSet;

// How the recogniser searches and checks, each way on by default; the benchmark turns them off
// one at a time to measure what each adds.
struct RecogniserMethods
{
    // After the pages whose votes stand out, pages with a few votes are tried too (a steep or
    // covered page gets few), with the matches on the pages already found spent.
    bool fewVotePages { true };
    // The likeness check leaves out cells beyond the frame's edge and cells a hand or a glare
    // covers, rather than counting them against the page.
    bool coverTolerantLikeness { true };
    // Once a page has a first pose, the frame's features are matched again to the page's own
    // near where the pose puts them, and the pose is fitted anew on those matches.
    bool guidedMatching { true };
    // A found page's pose is refined by aligning the frame with the page's picture directly.
    bool directAlignment { true };
    // A frame where no page was found is searched again with the index's buckets widened.
    bool widerSearch { true };
};

struct RecogniserSettings
{
    // Threads a frame's work may spread over (the calling one included).
    int threads { 1 };
    // At most this many pages in view at once.
    int maxPages { 4 };
    // While pages are followed, a search for other pages runs every this many frames.
    int searchEveryFrames { 5 };
    float fieldOfViewDegrees { kAssumedFieldOfViewDegrees };
    RecogniserMethods methods;
};

struct RecognisedPage
{
    std::string target;
    TargetPose pose;
    // Feature matches that agree with the pose (0 for a page followed by optical flow).
    int inliers { 0 };
    // How well the frame matches the picture where the pose puts it, 0 to 1.
    float likeness { 0 };
    // Found by following it from the previous frame rather than by a search.
    bool followed { false };
};

// Finds which target pictures are in a camera frame and where. `Recognise` looks at a frame on
// its own; `Follow` takes frames of one video and follows pages found earlier from frame to frame
// with optical flow (re-checked against the picture), searching afresh only now and then.
//
//   engine::PageRecogniser recogniser(set, { .threads = 2 });
//   for (const auto& page : recogniser.Recognise(frame)) draw(page.pose.corners);
//
// Not thread-safe: one recogniser per thread (they may share the set).
class PageRecogniser
{
public:
    explicit PageRecogniser(std::shared_ptr<const TargetSet> targets, RecogniserSettings settings = {});
    ~PageRecogniser();

    std::vector<RecognisedPage> Recognise(const Texture& frame);
    std::vector<RecognisedPage> Follow(const Texture& frame);
    // Forgets the pages being followed.
    void Reset();

    const TargetSet& Targets() const { return *m_targets; }
    const RecogniserSettings& Settings() const { return m_settings; }

private:
    struct State;

    std::shared_ptr<const TargetSet> m_targets;
    RecogniserSettings m_settings;
    std::unique_ptr<State> m_state;
};

} // namespace engine
