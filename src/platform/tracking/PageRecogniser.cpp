#include "platform/tracking/PageRecogniser.h"

#include "platform/runtime/Log.h"
#include "platform/tracking/OpticalFlow.h"
#include "platform/tracking/TargetTraining.h"
#include "platform/tracking/ViewSynthesis.h"

#include <algorithm>
#include <map>
#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

namespace engine {

namespace {

using tracking::TrainedTarget;

// Frame features: enough that a page filling a third of the frame still gets a few hundred.
constexpr int kFrameFeatures = 1500;
// Frames with a longer side than this are searched scaled down to it: the size the recogniser is
// judged at.
constexpr double kSearchSide = 640;
// Hamming distances (of 256 bits) for a match to count, and the ratio against the nearest
// descriptor of another page: features every page shares (the border, the text panel) match
// several pages equally well and so vote for none.
constexpr int kMaxDistance = 64;
constexpr int kMaxDistanceAlone = 48;
constexpr float kRatio = 0.8f;
// Few votes and inliers are enough for a steep or small page, as long as the picture itself is
// seen where the homography puts it: the likeness check is what keeps wrong pages out.
constexpr int kMinVotes = 3;
constexpr int kStrongVotes = 6;
constexpr int kMinInliers = 10;
constexpr float kMinLikeness = 0.6f;
// A pose whose picture agrees this little with the frame may be the right page placed across its
// neighbour or the table: it is kept only when aligning it with the page's picture settles.
constexpr float kMarginalLikeness = 0.75f;
// Guided matching: page points within this many pixels of a frame feature, as near as this in
// descriptor, and the matches a first pose must be borne out by.
constexpr float kGuidedRadius = 8;
constexpr int kGuidedDistance = 64;
constexpr int kMinGuidedInliers = 12;
constexpr double kMaxGuidedShift = 0.05;
// Pages whose opposite sides differ by more than this ratio have their pose aligned directly.
constexpr double kForeshortened = 1.15;
// More iterations found no more pages on our views but cost the slowest views a quarter more.
constexpr int kSearchRansacIterations = 500;
// Key bits the second, wider search drops: buckets twice as full for each (two and three found
// fewer steep pages on our views, at more time).
constexpr int kWiderBy = 1;
// Following: points per page, and when a followed page is given up.
constexpr int kFollowPoints = 120;
constexpr int kMinFollowPoints = 12;
constexpr int kRecheckEveryFrames = 6;
// Below kMinLikeness on purpose of the rule: a page enters at 0.6 or more and stays down to 0.4,
// so a likeness wavering around 0.6 does not make it come and go.
constexpr float kMinFollowLikeness = 0.4f;

struct Candidate
{
    int target { 0 };
    cv::Matx33d homography;
    int inliers { 0 };
    float likeness { 0 };
    // What the checks of this page threw, if they did.
    std::string failure;
};

// A page carried from frame to frame. framePoints[i] and picturePoints[i] are the same spot in the
// last frame and in the page's picture, so the two lists must be filtered together. seeded is the
// number of points at the start, against which losses are measured.
struct Followed
{
    int target { 0 };
    cv::Matx33d homography;
    std::vector<cv::Point2f> framePoints;
    std::vector<cv::Point2f> picturePoints;
    int seeded { 0 };
    int age { 0 };
    float likeness { 0 };
};

cv::Mat Grey(const Texture& frame)
{
    // A header over the texture's own pixels, without a copy; the cast is needed because Mat takes
    // a non-const pointer, and the pixels are only read. The grey result has its own memory, so it
    // can outlive the frame as previousGrey.
    cv::Mat rgba(frame.height, frame.width, CV_8UC4, const_cast<uint8_t*>(frame.pixels.data()));
    cv::Mat grey;
    cv::cvtColor(rgba, grey, cv::COLOR_RGBA2GRAY);
    return grey;
}

std::vector<cv::Point2f> Corners(const TrainedTarget& target, const cv::Matx33d& h)
{
    const float w = float(target.pictureSize.width);
    const float ht = float(target.pictureSize.height);
    // Listed in order round the page, as the overlap and polygon fill need a proper outline and
    // not a crossed one.
    std::vector<cv::Point2f> corners { { 0, 0 }, { w, 0 }, { w, ht }, { 0, ht } };
    std::vector<cv::Point2f> seen;
    cv::perspectiveTransform(corners, seen, cv::Mat(h));
    return seen;
}

// Whether a page is seen steeply enough for its far corners to be loose in a pose from features:
// opposite sides differ by more than a few pixels in ten.
bool Foreshortened(const std::vector<cv::Point2f>& quad)
{
    auto side = [&](size_t i) { return cv::norm(quad[(i + 1) % 4] - quad[i]); };
    auto ratio = [](double a, double b) { return std::max(a, b) / std::max(1e-6, std::min(a, b)); };
    return std::max(ratio(side(0), side(2)), ratio(side(1), side(3))) > kForeshortened;
}

// Share of the smaller quad covered by the other.
double Overlap(const std::vector<cv::Point2f>& a, const std::vector<cv::Point2f>& b)
{
    std::vector<cv::Point2f> common;
    float area = cv::intersectConvexConvex(a, b, common, true);
    double smaller = std::min(cv::contourArea(a), cv::contourArea(b));
    // Measured against the smaller quad so that a small page inside a large one counts as full
    // overlap: 100x100 within 400x400 gives 1, not 1/16. A quad without area overlaps nothing.
    return smaller <= 0 ? 0.0 : area / smaller;
}

RecognisedPage ToPage(const TrainedTarget& target, const cv::Matx33d& h, cv::Size frame, float fieldOfView)
{
    RecognisedPage page;
    page.target = target.name;
    std::array<double, 9> values;
    for (int i = 0; i < 9; ++i)
    {
        // A homography is defined only up to a factor; dividing by the last element fixes it at 1.
        values[size_t(i)] = h.val[i] / h.val[8];
    }
    page.pose = MakeTargetPose(values, target.pictureSize.width, target.pictureSize.height, frame.width,
                               frame.height, fieldOfView);
    return page;
}

using Matches = std::pair<std::vector<cv::Point2f>, std::vector<cv::Point2f>>;

// The matches whose frame point lies on none of the pages already found.
Matches SpendFound(const Matches& pairs, const std::vector<Candidate>& found, const TargetSet::Data& set)
{
    if (found.empty())
    {
        return pairs;
    }
    std::vector<std::vector<cv::Point2f>> quads;
    for (const Candidate& page : found)
    {
        quads.push_back(Corners(set.targets[size_t(page.target)], page.homography));
    }
    Matches left;
    for (size_t i = 0; i < pairs.first.size(); ++i)
    {
        bool onFound = std::any_of(quads.begin(), quads.end(), [&](const std::vector<cv::Point2f>& quad) {
            return cv::pointPolygonTest(quad, pairs.second[i], false) >= 0;
        });
        if (!onFound)
        {
            left.first.push_back(pairs.first[i]);
            left.second.push_back(pairs.second[i]);
        }
    }
    return left;
}

// The pose of one candidate page from its matches (picture to frame), and how alike the frame is
// to the page there; no inliers when there is no plausible pose.
// The frame's features by where they lie, for matching near where a pose puts a page's points.
class FrameFeatures
{
public:
    FrameFeatures(const std::vector<cv::KeyPoint>& keypoints, const cv::Mat& descriptors, cv::Size frame)
        : m_keypoints(keypoints), m_descriptors(descriptors), m_columns(frame.width / kCell + 1),
          m_rows(frame.height / kCell + 1), m_cells(size_t(m_columns * m_rows))
    {
        for (size_t k = 0; k < keypoints.size(); ++k)
        {
            int cx = std::clamp(int(keypoints[k].pt.x) / kCell, 0, m_columns - 1);
            int cy = std::clamp(int(keypoints[k].pt.y) / kCell, 0, m_rows - 1);
            m_cells[size_t(cy * m_columns + cx)].push_back(int(k));
        }
    }

    // For each frame feature, the page point nearest in descriptor of those the pose puts within
    // a few pixels of it (picture points, frame points).
    Matches Near(const TrainedTarget& target, const cv::Matx33d& homography) const
    {
        std::vector<cv::Point2f> projected;
        cv::perspectiveTransform(target.points, projected, cv::Mat(homography));
        std::vector<std::pair<int, int>> best(m_keypoints.size(), { kGuidedDistance + 1, -1 });
        for (size_t p = 0; p < projected.size(); ++p)
        {
            const cv::Point2f at = projected[p];
            const int x0 = int(std::floor((at.x - kGuidedRadius) / kCell));
            const int y0 = int(std::floor((at.y - kGuidedRadius) / kCell));
            const int x1 = int(std::floor((at.x + kGuidedRadius) / kCell));
            const int y1 = int(std::floor((at.y + kGuidedRadius) / kCell));
            const uint8_t* descriptor = target.descriptors.ptr<uint8_t>(int(p));
            for (int cy = std::max(0, y0); cy <= std::min(m_rows - 1, y1); ++cy)
            {
                for (int cx = std::max(0, x0); cx <= std::min(m_columns - 1, x1); ++cx)
                {
                    for (int k : m_cells[size_t(cy * m_columns + cx)])
                    {
                        cv::Point2f offset = m_keypoints[size_t(k)].pt - at;
                        if (offset.dot(offset) > kGuidedRadius * kGuidedRadius)
                        {
                            continue;
                        }
                        int distance = tracking::HammingDistance(descriptor, m_descriptors.ptr<uint8_t>(k));
                        if (distance < best[size_t(k)].first)
                        {
                            best[size_t(k)] = { distance, int(p) };
                        }
                    }
                }
            }
        }
        Matches near;
        for (size_t k = 0; k < best.size(); ++k)
        {
            if (best[k].second >= 0)
            {
                near.first.push_back(target.points[size_t(best[k].second)]);
                near.second.push_back(m_keypoints[k].pt);
            }
        }
        return near;
    }

private:
    static constexpr int kCell = 16;
    const std::vector<cv::KeyPoint>& m_keypoints;
    const cv::Mat& m_descriptors;
    int m_columns;
    int m_rows;
    std::vector<std::vector<int>> m_cells;
};

// The matches RANSAC keeps, and their count.
int Inliers(const Matches& pairs, double threshold, Matches& kept, cv::Matx33d& homography)
{
    std::vector<uchar> mask;
    cv::Mat h = cv::findHomography(pairs.first, pairs.second, cv::USAC_ACCURATE, threshold, mask,
                                   kSearchRansacIterations, 0.995);
    kept = {};
    if (h.empty())
    {
        return 0;
    }
    for (size_t i = 0; i < mask.size(); ++i)
    {
        if (mask[i])
        {
            kept.first.push_back(pairs.first[i]);
            kept.second.push_back(pairs.second[i]);
        }
    }
    cv::Mat refined = cv::findHomography(kept.first, kept.second, 0);
    homography = refined.empty() ? cv::Matx33d(h) : cv::Matx33d(refined);
    return int(kept.first.size());
}

// Whether a found pose holds: one the picture barely agrees with is aligned with the page's
// picture and kept only where the alignment settles and the page is still seen there (a page's
// pose drawn half onto what lies beside it finds no alignment near it).
bool BorneOut(const TargetSet::Data& set, const cv::Mat& grey, tracking::LikenessCells cells,
              Candidate& candidate)
{
    if (candidate.likeness >= kMarginalLikeness)
    {
        return true;
    }
    const TrainedTarget& target = set.targets[size_t(candidate.target)];
    cv::Matx33d aligned = candidate.homography;
    if (!tracking::AlignToPicture(grey, target, aligned))
    {
        return false;
    }
    const float likeness = tracking::Likeness(grey, target, aligned, cells);
    if (likeness < kMinLikeness)
    {
        return false;
    }
    candidate.homography = aligned;
    candidate.likeness = likeness;
    return true;
}

Candidate Fit(const TrainedTarget& target, int index, const Matches& pairs, const cv::Mat& grey,
              tracking::LikenessCells cells, const FrameFeatures* guide)
{
    Candidate candidate;
    candidate.target = index;
    const auto& [from, to] = pairs;
    if (int(from.size()) < kMinInliers)
    {
        return candidate;
    }
    Matches kept;
    cv::Matx33d homography;
    int inliers = Inliers(pairs, 5.0, kept, homography);
    if (inliers < kMinInliers || !tracking::IsPlausiblePage(target, homography, grey.size()))
    {
        return candidate;
    }
    if (guide != nullptr)
    {
        // A pose from few matches is only roughly right: the page's own features near where it
        // puts them give more, and a closer pose; a pose they do not bear out is a wrong one.
        Matches near = guide->Near(target, homography);
        cv::Matx33d closer;
        Matches closerKept;
        int more = int(near.first.size()) >= kMinInliers ? Inliers(near, 3.0, closerKept, closer) : 0;
        if (more < kMinGuidedInliers || !tracking::IsPlausiblePage(target, closer, grey.size()))
        {
            return candidate;
        }
        // A closer pose is near the first; one far from it has been drawn to another fit of the
        // few features near it, and the first is kept.
        std::vector<cv::Point2f> first = Corners(target, homography);
        std::vector<cv::Point2f> second = Corners(target, closer);
        double shift = 0;
        for (size_t c = 0; c < 4; ++c)
        {
            shift += cv::norm(first[c] - second[c]) / 4;
        }
        if (shift < kMaxGuidedShift * cv::norm(first[0] - first[2]))
        {
            homography = closer;
            inliers = std::max(inliers, more);
        }
    }
    candidate.homography = homography;
    candidate.inliers = inliers;
    candidate.likeness = tracking::Likeness(grey, target, homography, cells);
    return candidate;
}

} // namespace

struct PageRecogniser::State
{
    cv::Ptr<cv::ORB> detector =
        cv::ORB::create(kFrameFeatures, 1.2f, 8, 15, 0, 2, cv::ORB::HARRIS_SCORE, 31, 10);
    std::vector<Followed> followed;
    cv::Mat previousGrey;
    int framesSinceSearch { 0 };
    // Pages whose checks threw: left out of every later search, so that one bad page costs one
    // error line and the others are still found.
    std::vector<int> leftOut;

    void LeaveOut(const TargetSet::Data& set, int target, const std::string& failure);
    std::vector<Candidate> Search(const TargetSet::Data& set, const cv::Mat& grey, std::vector<int> skip,
                                  const RecogniserSettings& settings);
    void Seed(const TrainedTarget& target, const Candidate& found, const cv::Mat& grey);
    bool Advance(const TrainedTarget& target, Followed& page, const cv::Mat& grey);
};

void PageRecogniser::State::LeaveOut(const TargetSet::Data& set, int target, const std::string& failure)
{
    if (std::find(leftOut.begin(), leftOut.end(), target) != leftOut.end())
    {
        return;
    }
    leftOut.push_back(target);
    // The library's messages end in a line break; the log holds one line per event.
    std::string text = failure.substr(0, failure.find_last_not_of(" \n") + 1);
    Log::Error("Page recogniser leaves out page '" + set.targets[size_t(target)].name + "': " + text);
}

std::vector<Candidate> PageRecogniser::State::Search(const TargetSet::Data& set, const cv::Mat& grey,
                                                     std::vector<int> skip,
                                                     const RecogniserSettings& settings)
{
    skip.insert(skip.end(), leftOut.begin(), leftOut.end());
    std::vector<Candidate> accepted;
    if (!set.index || set.targets.empty())
    {
        return accepted;
    }
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;
    const double longer = std::max(grey.cols, grey.rows);
    if (longer > kSearchSide)
    {
        // A large frame is searched at a smaller size: a page is still seen in plenty of
        // features, at a third of the cost; poses and checks stay in the frame's own pixels.
        const double scale = kSearchSide / longer;
        cv::Mat smaller;
        cv::resize(grey, smaller, cv::Size(), scale, scale, cv::INTER_AREA);
        detector->detectAndCompute(smaller, cv::noArray(), keypoints, descriptors);
        for (cv::KeyPoint& keypoint : keypoints)
        {
            keypoint.pt *= float(1 / scale);
        }
    }
    else
    {
        detector->detectAndCompute(grey, cv::noArray(), keypoints, descriptors);
    }
    if (keypoints.size() < size_t(kMinVotes))
    {
        return accepted;
    }
    // One pass: neighbours of every frame feature, votes, and the candidates fitted and checked.
    auto pass = [&](int widerBy) {
        std::vector<tracking::HammingIndex::Neighbours> neighbours(size_t(descriptors.rows));
        const int stripes = std::max(1, settings.threads);
        cv::parallel_for_(
            cv::Range(0, stripes),
            [&](const cv::Range& range) {
                for (int s = range.start; s < range.end; ++s)
                {
                    set.index->Search(descriptors, descriptors.rows * s / stripes,
                                      descriptors.rows * (s + 1) / stripes, neighbours, widerBy);
                }
            },
            stripes);

        // Votes: each frame feature for at most one page. A feature near descriptors of several pages
        // votes for none, but still offers each of them its match for the homography: on a steep or
        // small page most matches are of that kind, and RANSAC sorts them out.
        std::map<int, Matches> votes;
        std::map<int, Matches> shared;
        auto pictureOf = [&](const tracking::Neighbour& n) {
            int owner = set.owners[size_t(n.row)];
            return set.targets[size_t(owner)].points[size_t(set.pointOf[size_t(n.row)])];
        };
        for (int q = 0; q < descriptors.rows; ++q)
        {
            const auto& near = neighbours[size_t(q)];
            if (near[0].row < 0)
            {
                continue;
            }
            int owner = set.owners[size_t(near[0].row)];
            int other = -1;
            for (size_t k = 1; k < near.size(); ++k)
            {
                if (near[k].row >= 0 && set.owners[size_t(near[k].row)] != owner)
                {
                    other = near[k].distance;
                    break;
                }
            }
            const int best = near[0].distance;
            bool distinct =
                other < 0 ? best <= kMaxDistanceAlone : best <= kMaxDistance && best < kRatio * other;
            if (!distinct)
            {
                for (const tracking::Neighbour& n : near)
                {
                    if (n.row >= 0 && n.distance <= kMaxDistance)
                    {
                        auto& [from, to] = shared[set.owners[size_t(n.row)]];
                        from.push_back(pictureOf(n));
                        to.push_back(keypoints[size_t(q)].pt);
                    }
                }
                continue;
            }
            if (std::find(skip.begin(), skip.end(), owner) != skip.end())
            {
                continue;
            }
            auto& [from, to] = votes[owner];
            from.push_back(pictureOf(near[0]));
            to.push_back(keypoints[size_t(q)].pt);
        }
        // Candidates in two rounds: pages with votes enough to stand out, then the few-vote pages a
        // steep or covered page gives, with the matches that fall on pages found in the first round
        // spent (they are most of a few-vote page's matches when it is a look-alike of a found one).
        std::vector<std::tuple<int, int, int>> strong, weak; // (votes, shared matches, target)
        for (const auto& [target, pairs] : votes)
        {
            auto more = shared.find(target);
            auto entry = std::tuple { int(pairs.first.size()),
                                      more == shared.end() ? 0 : int(more->second.first.size()), target };
            if (int(pairs.first.size()) >= kStrongVotes)
            {
                strong.push_back(entry);
            }
            else if (int(pairs.first.size()) >= kMinVotes)
            {
                weak.push_back(entry);
            }
        }
        // The wider pass tries no more pages than may be in view: its extra fits are most of
        // its cost, and the best-voted pages are the ones it finds (more found none on our views).
        const size_t tries = widerBy > 0 ? size_t(settings.maxPages) : size_t(settings.maxPages) * 2 + 2;
        std::sort(strong.rbegin(), strong.rend());
        strong.resize(std::min(strong.size(), tries));
        std::sort(weak.rbegin(), weak.rend());
        weak.resize(std::min(weak.size(), tries - strong.size()));

        const auto cells = settings.methods.coverTolerantLikeness ? tracking::LikenessCells::SkipCovered
                                                                  : tracking::LikenessCells::CountAll;
        FrameFeatures features(keypoints, descriptors, grey.size());
        const FrameFeatures* guide = settings.methods.guidedMatching ? &features : nullptr;
        auto fit = [&](const std::vector<std::tuple<int, int, int>>& ranked) {
            std::vector<Candidate> candidates(ranked.size());
            cv::parallel_for_(
                cv::Range(0, int(ranked.size())),
                [&](const cv::Range& range) {
                    for (int c = range.start; c < range.end; ++c)
                    {
                        const int owner = std::get<2>(ranked[size_t(c)]);
                        Matches pairs = votes.at(owner);
                        if (auto more = shared.find(owner); more != shared.end())
                        {
                            pairs.first.insert(pairs.first.end(), more->second.first.begin(),
                                               more->second.first.end());
                            pairs.second.insert(pairs.second.end(), more->second.second.begin(),
                                                more->second.second.end());
                        }
                        try
                        {
                            candidates[size_t(c)] = Fit(set.targets[size_t(owner)], owner,
                                                        SpendFound(pairs, accepted, set), grey, cells, guide);
                        }
                        catch (const std::exception& failure)
                        {
                            candidates[size_t(c)] = Candidate {};
                            candidates[size_t(c)].target = owner;
                            candidates[size_t(c)].failure = failure.what();
                        }
                    }
                },
                std::max(1, settings.threads));
            for (const Candidate& candidate : candidates)
            {
                if (!candidate.failure.empty())
                {
                    LeaveOut(set, candidate.target, candidate.failure);
                }
            }
            std::sort(candidates.begin(), candidates.end(),
                      [](const Candidate& a, const Candidate& b) { return a.inliers > b.inliers; });
            std::vector<std::tuple<int, int, int>> refused;
            for (Candidate& candidate : candidates)
            {
                auto quad = Corners(set.targets[size_t(candidate.target)], candidate.homography);
                bool clash = std::any_of(accepted.begin(), accepted.end(), [&](const Candidate& other) {
                    return Overlap(quad, Corners(set.targets[size_t(other.target)], other.homography)) > 0.3;
                });
                // A marginal pose that holds has been aligned already.
                const bool marginal = candidate.likeness < kMarginalLikeness;
                if (candidate.inliers >= kMinInliers && candidate.likeness >= kMinLikeness && !clash &&
                    int(accepted.size()) < settings.maxPages &&
                    (!settings.methods.directAlignment || BorneOut(set, grey, cells, candidate)))
                {
                    accepted.push_back(candidate);
                    if (settings.methods.directAlignment && !marginal && Foreshortened(quad))
                    {
                        tracking::AlignToPicture(grey, set.targets[size_t(candidate.target)],
                                                 accepted.back().homography);
                    }
                    continue;
                }
                auto entry = std::find_if(ranked.begin(), ranked.end(),
                                          [&](const auto& r) { return std::get<2>(r) == candidate.target; });
                refused.push_back(*entry);
            }
            return refused;
        };
        // A strong page refused in the first round may have had its pose pulled onto a look-alike
        // page beside it: it is fitted again with the found pages' matches spent.
        std::vector<std::tuple<int, int, int>> again = fit(strong);
        if (settings.methods.fewVotePages && int(accepted.size()) < settings.maxPages)
        {
            if (accepted.empty())
            {
                again.clear();
            }
            again.insert(again.end(), weak.begin(), weak.end());
            fit(again);
        }
    };
    pass(0);
    // A steep page's features lie far from its own descriptors, beyond what the index's buckets
    // reach: a frame where nothing was found is searched again with buckets twice as wide.
    // Only then, so that a frame with a page in plain view costs what it did.
    if (settings.methods.widerSearch && accepted.empty())
    {
        pass(kWiderBy);
    }
    return accepted;
}

void PageRecogniser::State::Seed(const TrainedTarget& target, const Candidate& found, const cv::Mat& grey)
{
    Followed page;
    page.target = found.target;
    page.homography = found.homography;
    page.likeness = found.likeness;
    // Points well inside the page: its edges move against the table.
    auto quad = Corners(target, found.homography);
    cv::Point2f centre = (quad[0] + quad[1] + quad[2] + quad[3]) * 0.25f;
    std::vector<cv::Point> inner;
    for (const cv::Point2f& corner : quad)
    {
        inner.emplace_back(centre + (corner - centre) * 0.9f);
    }
    // Corners are looked for in the page's box only: over a whole large frame they cost more
    // than the search that found the page.
    cv::Rect box = cv::boundingRect(inner) & cv::Rect(0, 0, grey.cols, grey.rows);
    if (box.width < 8 || box.height < 8)
    {
        return;
    }
    cv::Mat mask(box.size(), CV_8U, cv::Scalar(0));
    for (cv::Point& corner : inner)
    {
        corner -= box.tl();
    }
    cv::fillConvexPoly(mask, inner, cv::Scalar(255));
    cv::goodFeaturesToTrack(grey(box), page.framePoints, kFollowPoints, 0.01, 7, mask, 5);
    for (cv::Point2f& point : page.framePoints)
    {
        point += cv::Point2f(box.tl());
    }
    if (int(page.framePoints.size()) < kMinFollowPoints)
    {
        return;
    }
    cv::perspectiveTransform(page.framePoints, page.picturePoints, cv::Mat(found.homography.inv()));
    page.seeded = int(page.framePoints.size());
    followed.push_back(std::move(page));
}

// Moves one page from the previous frame to this one and returns false when it has to be given up.
// By then its points or homography may already be changed, so a page that returned false must be
// removed, as Follow does.
bool PageRecogniser::State::Advance(const TrainedTarget& target, Followed& page, const cv::Mat& grey)
{
    std::vector<cv::Point2f> moved;
    std::vector<uchar> status;
    tracking::FollowPoints(previousGrey, grey, page.framePoints, moved, status);
    std::vector<cv::Point2f> from, to;
    for (size_t i = 0; i < status.size(); ++i)
    {
        // The status alone is not enough: FollowPoints accepts windows that hang over the border,
        // so a followed point can lie outside the frame.
        if (status[i] && moved[i].x >= 0 && moved[i].y >= 0 && moved[i].x < grey.cols &&
            moved[i].y < grey.rows)
        {
            from.push_back(page.picturePoints[i]);
            to.push_back(moved[i]);
        }
    }
    // Points are not topped up, so the count can only fall. A page seeded with 120 points is
    // dropped below 40; one seeded with 30 would be allowed 10, but the floor of 12 applies.
    if (int(from.size()) < std::max(kMinFollowPoints, page.seeded / 3))
    {
        return false;
    }
    std::vector<uchar> mask;
    cv::Mat h = cv::findHomography(from, to, cv::RANSAC, 3.0, mask, 500, 0.995);
    if (h.empty())
    {
        return false;
    }
    // Only the inliers are kept, so a point that slid off the page does not disturb later frames.
    page.framePoints.clear();
    page.picturePoints.clear();
    for (size_t i = 0; i < mask.size(); ++i)
    {
        if (mask[i])
        {
            page.picturePoints.push_back(from[i]);
            page.framePoints.push_back(to[i]);
        }
    }
    if (int(page.framePoints.size()) < std::max(kMinFollowPoints, page.seeded / 3))
    {
        return false;
    }
    page.homography = cv::Matx33d(h);
    if (!tracking::IsPlausiblePage(target, page.homography, grey.size()))
    {
        return false;
    }
    // The likeness is measured at ages 6, 12 and so on; in between, the page reports the last
    // value.
    if (++page.age % kRecheckEveryFrames == 0)
    {
        page.likeness = tracking::Likeness(grey, target, page.homography);
        if (page.likeness < kMinFollowLikeness)
        {
            return false;
        }
    }
    return true;
}

// The set must not be null, since Recognise and Follow read it without a check.
PageRecogniser::PageRecogniser(std::shared_ptr<const TargetSet> targets, RecogniserSettings settings)
    : m_targets(std::move(targets)), m_settings(settings), m_state(std::make_unique<State>())
{}

// Defined here, where State is complete, because the unique_ptr needs the full type to delete it.
PageRecogniser::~PageRecogniser() = default;

// Without a previous frame the next Follow skips Advance and starts with a search.
void PageRecogniser::Reset()
{
    m_state->followed.clear();
    m_state->previousGrey.release();
}

// Leaves the followed pages and the previous frame untouched, so a call between two calls of
// Follow does not disturb the following. A frame whose pixel data is not exactly four bytes per
// pixel gives an empty result.
std::vector<RecognisedPage> PageRecogniser::Recognise(const Texture& frame)
{
    std::vector<RecognisedPage> pages;
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.pixels.size() != size_t(frame.width) * frame.height * 4)
    {
        return pages;
    }
    tracking::UseLibraryThreads(m_settings.threads);
    const TargetSet::Data& set = m_targets->Internals();
    cv::Mat grey = Grey(frame);
    for (const Candidate& found : m_state->Search(set, grey, {}, m_settings))
    {
        RecognisedPage page = ToPage(set.targets[size_t(found.target)], found.homography, grey.size(),
                                     m_settings.fieldOfViewDegrees);
        page.inliers = found.inliers;
        page.likeness = found.likeness;
        pages.push_back(std::move(page));
    }
    return pages;
}

std::vector<RecognisedPage> PageRecogniser::Follow(const Texture& frame)
{
    std::vector<RecognisedPage> pages;
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.pixels.size() != size_t(frame.width) * frame.height * 4)
    {
        Reset();
        return pages;
    }
    tracking::UseLibraryThreads(m_settings.threads);
    const TargetSet::Data& set = m_targets->Internals();
    cv::Mat grey = Grey(frame);
    State& state = *m_state;
    if (!state.previousGrey.empty() && state.previousGrey.size() == grey.size())
    {
        // A page the follower drops is looked for again in this very frame, not a few frames on:
        // it is most likely still there, under a hand or shaken out of the flow's reach.
        const size_t before = state.followed.size();
        std::erase_if(state.followed, [&](Followed& page) {
            try
            {
                return !state.Advance(set.targets[size_t(page.target)], page, grey);
            }
            catch (const std::exception& failure)
            {
                state.LeaveOut(set, page.target, failure.what());
                return true;
            }
        });
        if (state.followed.size() < before)
        {
            state.framesSinceSearch = m_settings.searchEveryFrames;
        }
    }
    else
    {
        state.followed.clear();
    }
    ++state.framesSinceSearch;
    if (int(state.followed.size()) < m_settings.maxPages &&
        (state.followed.empty() || state.framesSinceSearch >= m_settings.searchEveryFrames))
    {
        state.framesSinceSearch = 0;
        std::vector<int> skip;
        for (const Followed& page : state.followed)
        {
            skip.push_back(page.target);
        }
        for (const Candidate& found : state.Search(set, grey, skip, m_settings))
        {
            auto quad = Corners(set.targets[size_t(found.target)], found.homography);
            bool covered =
                std::any_of(state.followed.begin(), state.followed.end(), [&](const Followed& page) {
                    return Overlap(quad, Corners(set.targets[size_t(page.target)], page.homography)) > 0.3;
                });
            if (!covered && int(state.followed.size()) < m_settings.maxPages)
            {
                try
                {
                    state.Seed(set.targets[size_t(found.target)], found, grey);
                }
                catch (const std::exception& failure)
                {
                    // Reported as found this frame; only the following is given up.
                    state.LeaveOut(set, found.target, failure.what());
                }
                if (!state.followed.empty() && state.followed.back().target == found.target)
                {
                    state.followed.back().age = 0;
                }
                RecognisedPage page = ToPage(set.targets[size_t(found.target)], found.homography, grey.size(),
                                             m_settings.fieldOfViewDegrees);
                page.inliers = found.inliers;
                page.likeness = found.likeness;
                pages.push_back(std::move(page));
            }
        }
    }
    for (const Followed& page : state.followed)
    {
        if (std::any_of(pages.begin(), pages.end(), [&](const RecognisedPage& p) {
                return p.target == set.targets[size_t(page.target)].name;
            }))
        {
            continue; // found by this frame's search: reported with its matches
        }
        RecognisedPage result = ToPage(set.targets[size_t(page.target)], page.homography, grey.size(),
                                       m_settings.fieldOfViewDegrees);
        result.likeness = page.likeness;
        result.followed = true;
        pages.push_back(std::move(result));
    }
    state.previousGrey = grey;
    return pages;
}

} // namespace engine
