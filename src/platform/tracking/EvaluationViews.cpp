/*
 * Builds synthetic camera views of book pages with known corner positions, and scores a
 * recogniser's results against them. Choose first gathers the pages of the set and the strangers;
 * MakeEvaluationViews then takes each view through pose, table, pages, hand and camera faults,
 * noting the true corners as it draws. One random generator, seeded from the plan, runs through
 * all the views, so an added, removed or moved draw changes the views that come after it.
 * ScoreViews pairs views with results by index, so the results must stay in the order of the
 * views.
 */
#include "platform/tracking/EvaluationViews.h"

#include "platform/tracking/TargetSet.h"
#include "platform/tracking/ViewSynthesis.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <system_error>

namespace engine {

namespace {

using tracking::Quad;

// Indexed by the enumerator's value, so the order here must match ViewKind. The names also become
// part of the view ids.
std::string_view kKindNames[] = { "tilt 0-30",       "tilt 30-45", "tilt 45-55", "hand",
                                  "stranger beside", "two pages",  "no page" };

// Returns a cv::Mat header that shares its pixels with the cached picture, so callers must not
// draw into it. A failed read leaves an empty entry, which is tried again at the next call.
cv::Mat ReadPage(const std::filesystem::path& file, std::map<std::string, cv::Mat>& cache)
{
    cv::Mat& picture = cache[file.string()];
    if (picture.empty())
    {
        picture = tracking::ReadBgrPicture(file);
    }
    return picture;
}

// True when all four corners lie at least `margin` pixels inside the frame. For a convex quad that
// puts the whole page inside.
bool Inside(const Quad& quad, cv::Size frame, float margin)
{
    return std::all_of(quad.begin(), quad.end(), [&](const cv::Point2f& p) {
        return p.x >= margin && p.y >= margin && p.x <= frame.width - margin && p.y <= frame.height - margin;
    });
}

// A hand from the frame's edge: a palm and four fingers in a skin tone, shaded.
void DrawHand(cv::Mat& frame, cv::Mat& mask, cv::RNG& rng, cv::Point2f towards, float size)
{
    // Channels are in BGR order, so the red range comes last and is the highest.
    cv::Scalar skin(rng.uniform(90, 150), rng.uniform(130, 180), rng.uniform(180, 235));
    // The direction runs from the frame's centre through `towards`, so `dir` points outwards: the
    // arm follows it off the frame and the fingers go the other way, back towards the middle.
    float angle = float(std::atan2(towards.y - frame.rows / 2.0f, towards.x - frame.cols / 2.0f));
    cv::Point2f dir(std::cos(angle), std::sin(angle));
    cv::Point2f side(-dir.y, dir.x);
    cv::Point2f palm = towards + dir * (size * 0.3f);
    // The mask must already be allocated at the frame's size. Clearing it here lets the caller
    // reuse one mask for several tries.
    mask.setTo(0);
    cv::ellipse(mask, palm, cv::Size2f(size * 0.55f, size * 0.45f), angle * 180 / CV_PI, 0, 360,
                cv::Scalar(255), cv::FILLED);
    // The arm runs from the palm off the frame.
    cv::line(mask, palm, palm + dir * (size * 4), cv::Scalar(255), int(size * 0.7f));
    for (int f = 0; f < 4; ++f)
    {
        // The four fingers start at -0.33, -0.11, 0.11 and 0.33 of the size across the palm, with
        // lengths of 0.45, 0.55, 0.65 and 0.45 of it.
        cv::Point2f base = palm - dir * (size * 0.35f) + side * (size * (-0.33f + 0.22f * f));
        cv::line(mask, base, base - dir * (size * (0.45f + 0.1f * (f % 3))), cv::Scalar(255),
                 int(size * 0.17f));
    }
    cv::Mat shaded(frame.size(), CV_8UC3, skin);
    cv::Mat noise(frame.size(), CV_8UC3);
    rng.fill(noise, cv::RNG::UNIFORM, 0, 20);
    shaded += noise;
    cv::Mat soft;
    // Only this copy is softened, to blend the hand's outline into the frame. The caller gets the
    // hard-edged mask, on which the covered share is measured.
    cv::GaussianBlur(mask, soft, cv::Size(), 1.5);
    for (int y = 0; y < frame.rows; ++y)
    {
        cv::Vec3b* out = frame.ptr<cv::Vec3b>(y);
        const cv::Vec3b* in = shaded.ptr<cv::Vec3b>(y);
        const uint8_t* a = soft.ptr<uint8_t>(y);
        for (int x = 0; x < frame.cols; ++x)
        {
            for (int c = 0; c < 3; ++c)
            {
                // A weighted mean in int arithmetic: weight 255 gives the hand's colour, 0 leaves
                // the frame as it was, and the result cannot exceed 255.
                out[x][c] = uint8_t((in[x][c] * a[x] + out[x][c] * (255 - a[x])) / 255);
            }
        }
    }
}

// Counts pixels in two masks of the frame's size, so parts of the page outside the frame count
// neither as page nor as covered. A page with no pixels in the frame gives 0 rather than a
// division by zero.
double PageShareCovered(const Quad& page, const cv::Mat& handMask)
{
    cv::Mat pageMask(handMask.size(), CV_8U, cv::Scalar(0));
    std::vector<cv::Point> points;
    for (const auto& p : page)
    {
        points.emplace_back(p);
    }
    cv::fillConvexPoly(pageMask, points, cv::Scalar(255));
    int area = cv::countNonZero(pageMask);
    cv::Mat both;
    cv::bitwise_and(pageMask, handMask, both);
    return area == 0 ? 0.0 : double(cv::countNonZero(both)) / area;
}

// The pages a plan allows: `set` holds target names with their files, `strangers` only files,
// whose names are worked out on demand.
struct Picker
{
    std::vector<std::pair<std::string, std::filesystem::path>> set;
    std::vector<std::filesystem::path> strangers;
    // Where target names start, when other chapters' pages are targets too.
    std::optional<std::filesystem::path> namesRoot;

    // A stranger's target name, or empty when it is not a target.
    std::string NameOf(const std::filesystem::path& file) const
    {
        if (!namesRoot)
        {
            return {};
        }
        std::filesystem::path relative =
            file.lexically_normal().lexically_relative(namesRoot->lexically_normal());
        // An empty result means the two paths have no relation, and a leading ".." means the file
        // lies outside the root. Inside it, root "book" and file "book/Pirate/Family/0/3.png" give
        // "Pirate/Family/0/3".
        if (relative.empty() || *relative.begin() == "..")
        {
            return {};
        }
        return relative.replace_extension().generic_string();
    }
};

Picker Choose(const EvaluationPlan& plan)
{
    Picker picker;
    for (auto& entry : ListPagePictures(plan.bookFolder / plan.setFolder))
    {
        // Compared with the names as listed from the set's folder, before namesFrom renames them
        // below. The filter must therefore use the short names even when targets are named from
        // the whole book.
        if (plan.onlyTargets.empty() || std::find(plan.onlyTargets.begin(), plan.onlyTargets.end(),
                                                  entry.first) != plan.onlyTargets.end())
        {
            picker.set.push_back(entry);
        }
    }
    if (plan.namesFrom)
    {
        picker.namesRoot = plan.bookFolder / *plan.namesFrom;
        for (auto& [name, file] : picker.set)
        {
            name = picker.NameOf(file);
        }
    }
    if (!plan.strangers.empty())
    {
        // Names come without the extension, and those with no PNG file are skipped. A list given
        // in the plan is final: even if none of its files exist, the other chapters are not used
        // in their place.
        for (const std::string& page : plan.strangers)
        {
            std::error_code error;
            if (std::filesystem::is_regular_file(plan.bookFolder / (page + ".png"), error))
            {
                picker.strangers.push_back(plan.bookFolder / (page + ".png"));
            }
        }
        return picker;
    }
    std::filesystem::path own = (plan.bookFolder / plan.setFolder).lexically_normal();
    for (auto& [name, file] : ListPagePictures(plan.bookFolder))
    {
        std::string text = file.lexically_normal().string();
        // The slash after the folder keeps a neighbour whose name merely begins the same way, such
        // as "Family2" beside "Family", among the strangers.
        if (text.rfind(own.string() + "/", 0) != 0)
        {
            picker.strangers.push_back(file);
        }
    }
    return picker;
}

} // namespace

std::string_view ViewKindName(ViewKind kind)
{
    return kKindNames[size_t(kind)];
}

std::vector<EvaluationView> MakeEvaluationViews(const EvaluationPlan& plan)
{
    std::vector<EvaluationView> views;
    Picker picker = Choose(plan);
    // Without a page of the set there are no views at all, not even of the no-page kind.
    if (picker.set.empty())
    {
        return views;
    }
    std::map<std::string, cv::Mat> pictures;
    const cv::Size size(plan.width, plan.height);
    cv::RNG rng(plan.seed);
    // Counts views across all kinds, unlike `i`, which restarts for each kind. It gives every view
    // its own seed for the table and the noise.
    int number = 0;
    for (const auto& [kind, count] : plan.counts)
    {
        for (int i = 0; i < count; ++i)
        {
            EvaluationView view;
            view.kind = kind;
            view.id = std::string(ViewKindName(kind)) + " #" + std::to_string(i);
            // The id "tilt 0-30 #0" becomes "tilt-0-30-#0".
            std::replace(view.id.begin(), view.id.end(), ' ', '-');
            float tilt = 0;
            switch (kind)
            {
            case ViewKind::Tilt30To45:
                tilt = rng.uniform(30.0f, 45.0f);
                break;
            case ViewKind::Tilt45To55:
                tilt = rng.uniform(45.0f, 55.0f);
                break;
            default:
                tilt = rng.uniform(0.0f, 30.0f);
                break;
            }
            view.tiltDegrees = tilt;
            // What lies on the table, left to right: (file, target name or empty for a stranger).
            std::vector<std::pair<std::filesystem::path, std::string>> spread;
            // The upper bound of an integer draw is exclusive, so the set's size gives a valid
            // index.
            auto ownPage = [&] {
                const auto& entry = picker.set[size_t(rng.uniform(0, int(picker.set.size())))];
                return std::pair { entry.second, entry.first };
            };
            // Needs at least one stranger; both callers check that first. The name is empty unless
            // the plan's naming root covers the file.
            auto stranger = [&] {
                const auto& file = picker.strangers[size_t(rng.uniform(0, int(picker.strangers.size())))];
                return std::pair { file, picker.NameOf(file) };
            };
            if (kind == ViewKind::NoPage)
            {
                // When strangers exist, two views in three show one and the rest show a bare
                // table.
                if (!picker.strangers.empty() && rng.uniform(0, 3) != 0)
                {
                    spread.push_back(stranger());
                }
            }
            else
            {
                spread.push_back(ownPage());
                if (kind == ViewKind::TwoPages)
                {
                    auto second = ownPage();
                    // Draws again until the names differ. The size check ends the loop for a set
                    // of one page, which is then shown twice.
                    while (second.second == spread[0].second && picker.set.size() > 1)
                    {
                        second = ownPage();
                    }
                    spread.push_back(second);
                }
                else if (kind == ViewKind::Stranger && !picker.strangers.empty())
                {
                    // Position 0 puts the stranger to the left of the page, 1 to its right.
                    spread.insert(spread.begin() + rng.uniform(0, 2), stranger());
                }
            }
            std::vector<cv::Mat> shown;
            std::vector<cv::Size> sizes;
            // Must happen before the lists below are filled: spread, shown, sizes and quads are
            // later read with the same index. A page that cannot be read is neither drawn nor
            // listed as true.
            std::erase_if(spread, [&](const auto& entry) { return ReadPage(entry.first, pictures).empty(); });
            for (const auto& [file, name] : spread)
            {
                shown.push_back(ReadPage(file, pictures));
                sizes.push_back(shown.back().size());
            }
            // Place the spread wholly in view: try poses until it fits.
            std::vector<Quad> quads;
            tracking::SpreadView pose;
            for (int attempt = 0; attempt < 60; ++attempt)
            {
                bool two = spread.size() > 1;
                pose.tiltDegrees = tilt;
                // Two pages side by side are turned by at most 25 degrees either way, while a
                // single page may take any turn.
                pose.turnDegrees = two ? rng.uniform(-25.0f, 25.0f) : rng.uniform(0.0f, 360.0f);
                pose.distance = rng.uniform(two ? 0.9f : 0.8f, 2.5f);
                pose.shiftX = rng.uniform(-0.2f, 0.2f);
                pose.shiftY = rng.uniform(-0.15f, 0.15f);
                quads = tracking::LayOutSpread(sizes, pose, size);
                if (std::all_of(quads.begin(), quads.end(),
                                [&](const Quad& q) { return Inside(q, size, 2); }))
                {
                    break;
                }
                quads.clear();
            }
            // Empty quads with pages to show mean that all 60 attempts failed. The fixed pose
            // keeps the view's tilt and takes the far end of the distance range, where the pages
            // appear smallest.
            if (quads.empty() && !sizes.empty())
            {
                pose = tracking::SpreadView { tilt, 0, 2.5f };
                quads = tracking::LayOutSpread(sizes, pose, size);
            }
            auto table = tracking::TableKind(rng.uniform(0, 3));
            // With seed 1, view number 5 gets the table seed 136.
            cv::Mat frame = tracking::MakeTable(size, plan.seed * 131u + uint32_t(number), table);
            for (size_t p = 0; p < shown.size(); ++p)
            {
                tracking::DrawPicture(frame, shown[p], quads[p]);
                // A page with a name is a true one, even if it was picked as a stranger: under a
                // naming root that covers it, finding it is right.
                if (!spread[p].second.empty())
                {
                    TruePage truth;
                    truth.target = spread[p].second;
                    for (int c = 0; c < 4; ++c)
                    {
                        truth.corners[size_t(c)] = { quads[p][size_t(c)].x, quads[p][size_t(c)].y };
                    }
                    view.pages.push_back(truth);
                }
            }
            if (kind == ViewKind::Hand && !quads.empty())
            {
                // Over 10 to 25 % of the page, reaching in from its side.
                cv::Mat hand(size, CV_8U);
                const Quad& page = quads[0];
                cv::Point2f centre = (page[0] + page[1] + page[2] + page[3]) * 0.25f;
                int side = rng.uniform(0, 4);
                // The midpoint of a random side, with the modulo joining corner 3 back to corner
                // 0. The hand then aims 10 to 50 % of the way from there to the page's centre.
                cv::Point2f edge = (page[size_t(side)] + page[size_t((side + 1) % 4)]) * 0.5f;
                cv::Point2f towards = edge + (centre - edge) * rng.uniform(0.1f, 0.5f);
                float handSize = float(cv::norm(page[0] - page[2])) * rng.uniform(0.25f, 0.4f);
                cv::Mat probe = frame.clone();
                for (int shrink = 0; shrink < 12; ++shrink)
                {
                    // Each try starts from a fresh copy, since DrawHand paints over the frame and
                    // a larger hand from an earlier try would remain. After twelve tries the last
                    // hand is kept, at about 17 % of the first size.
                    probe = frame.clone();
                    DrawHand(probe, hand, rng, towards, handSize);
                    if (PageShareCovered(page, hand) <= 0.25)
                    {
                        break;
                    }
                    handSize *= 0.85f;
                }
                frame = probe;
            }
            // The camera's faults, each in its own share of the views.
            tracking::UnevenLight(frame, rng.uniform(0.55, 1.0), rng.uniform(1.0, 1.25),
                                  rng.uniform(0.0, 360.0));
            // The order matters: noise is added after both blurs, which would otherwise smooth it
            // away, and JPEG loss comes last so that it also works on the noise.
            if (rng.uniform(0, 2) == 0)
            {
                tracking::ColourCast(
                    frame, cv::Scalar(rng.uniform(0.8, 1.2), rng.uniform(0.85, 1.15), rng.uniform(0.8, 1.2)));
            }
            if (rng.uniform(0, 2) == 0)
            {
                tracking::Blur(frame, rng.uniform(0.5, 1.4));
            }
            if (rng.uniform(0, 4) == 0)
            {
                tracking::MotionBlur(frame, rng.uniform(3, 8), rng.uniform(0.0, 180.0));
            }
            tracking::AddNoise(frame, rng.uniform(2.0, 7.0), plan.seed * 7877ull + uint64_t(number));
            if (rng.uniform(0, 2) == 0)
            {
                tracking::JpegLoss(frame, rng.uniform(40, 90));
            }
            view.frame.name = view.id;
            view.frame.width = size.width;
            view.frame.height = size.height;
            tracking::ToRgba(frame, view.frame.pixels);
            views.push_back(std::move(view));
            ++number;
        }
    }
    return views;
}

EvaluationScore ScoreViews(const std::vector<EvaluationView>& views,
                           const std::vector<std::vector<RecognisedPage>>& found)
{
    EvaluationScore score;
    double errorSum = 0;
    int errorCount = 0;
    for (size_t v = 0; v < views.size(); ++v)
    {
        const EvaluationView& view = views[v];
        // Creates the kind's entry even for views without true pages; its recall is then 1.
        KindScore& kind = score.kinds[view.kind];
        kind.pages += int(view.pages.size());
        const std::vector<RecognisedPage> none;
        // Views beyond the end of the results count as having nothing reported, so their pages
        // lower the recall.
        const auto& reported = v < found.size() ? found[v] : none;
        for (const RecognisedPage& page : reported)
        {
            auto truth = std::find_if(view.pages.begin(), view.pages.end(),
                                      [&](const TruePage& t) { return t.target == page.target; });
            // These defaults fail the distance test below, so a name that is not in the view
            // always counts as wrong.
            double error = 1e9;
            double diagonal = 1;
            if (truth != view.pages.end())
            {
                diagonal = (truth->corners[0] - truth->corners[2]).Length();
                error = 0;
                for (int c = 0; c < 4; ++c)
                {
                    // Corners are compared index by index, so the right outline with its corners
                    // in a rotated order still gives a large error. For a diagonal of 300 pixels,
                    // corner distances of 4, 6, 10 and 12 average 8, well under the limit of 30,
                    // and add 8 / 300 to the sum.
                    error += (truth->corners[size_t(c)] - page.pose.corners[size_t(c)]).Length() / 4.0;
                }
            }
            if (error > 0.1 * diagonal)
            {
                ++score.wrong;
                score.wrongViews.push_back(view.id + ": " + page.target);
                continue;
            }
            ++kind.found;
            errorSum += error / diagonal;
            ++errorCount;
            score.worstCornerError = std::max(score.worstCornerError, error / diagonal);
        }
    }
    score.meanCornerError = errorCount == 0 ? 0 : errorSum / errorCount;
    return score;
}

} // namespace engine
