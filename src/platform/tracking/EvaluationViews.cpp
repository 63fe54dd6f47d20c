/*
 * Makes artificial camera frames of book pages with known corners, and scores a recogniser's
 * answers against them. MakeEvaluationViews lets Choose sort the pictures into targets and
 * strangers, then for each view picks cards, places them, draws them on a table, notes the true
 * pages, adds a hand if the kind asks for one and spoils the picture last. One random generator,
 * seeded from the plan, runs through all these steps, so adding, removing or reordering a draw
 * changes every view after it. ScoreViews matches its two lists by position, so the answers must
 * be in the order of the views.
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

// ViewKindName indexes this by the value of the kind, so the order here has to follow ViewKind.
std::string_view kKindNames[] = { "tilt 0-30", "tilt 30-45",    "tilt 45-55",  "hand",   "stranger beside",
                                  "two pages", "several cards", "cut by edge", "no page" };
std::string_view kBandNames[] = { "0-30", "30-45", "45-55" };

// Below this share of a card in the frame it is not owed; cut-by-edge views keep more in view.
constexpr double kOwedShare = 0.6;

cv::Mat ReadPage(const std::filesystem::path& file, std::map<std::string, cv::Mat>& cache)
{
    // Makes an empty entry for a file not seen before. The Mat handed back shares its pixels with
    // the cache, so callers must not draw on it. A picture that came back empty is tried again at
    // the next call.
    cv::Mat& picture = cache[file.string()];
    if (picture.empty())
    {
        picture = tracking::ReadBgrPicture(file);
    }
    return picture;
}

bool Inside(const Quad& quad, cv::Size frame, float margin)
{
    // Testing the corners is enough: when all four lie in the rectangle, so does the whole card.
    return std::all_of(quad.begin(), quad.end(), [&](const cv::Point2f& p) {
        return p.x >= margin && p.y >= margin && p.x <= frame.width - margin && p.y <= frame.height - margin;
    });
}

// A hand with its palm at `palm`, the arm running off at `angle` (radians) and the fingers
// pointing the other way: a palm and four fingers in a skin tone, shaded.
void DrawHand(cv::Mat& frame, cv::Mat& mask, cv::RNG& rng, cv::Point2f palm, float angle, float size)
{
    // Channels are in blue, green, red order, so red is the strongest.
    cv::Scalar skin(rng.uniform(90, 150), rng.uniform(130, 180), rng.uniform(180, 235));
    // `dir` points along the arm and `side` across it; the fingers are laid out along `side` and
    // run against `dir`.
    cv::Point2f dir(std::cos(angle), std::sin(angle));
    cv::Point2f side(-dir.y, dir.x);
    // PutHand passes the same mask for each try, so the last hand has to be wiped first.
    mask.setTo(0);
    cv::ellipse(mask, palm, cv::Size2f(size * 0.55f, size * 0.45f), angle * 180 / CV_PI, 0, 360,
                cv::Scalar(255), cv::FILLED);
    // The arm runs from the palm off the frame.
    cv::line(mask, palm, palm + dir * float(frame.cols + frame.rows), cv::Scalar(255), int(size * 0.7f));
    for (int f = 0; f < 4; ++f)
    {
        // The four fingers sit at -0.33, -0.11, 0.11 and 0.33 of the hand's size across the palm,
        // with lengths of 0.45, 0.55, 0.65 and 0.45.
        cv::Point2f base = palm - dir * (size * 0.35f) + side * (size * (-0.33f + 0.22f * f));
        cv::line(mask, base, base - dir * (size * (0.45f + 0.1f * (f % 3))), cv::Scalar(255),
                 int(size * 0.17f));
    }
    cv::Mat shaded(frame.size(), CV_8UC3, skin);
    cv::Mat noise(frame.size(), CV_8UC3);
    rng.fill(noise, cv::RNG::UNIFORM, 0, 20);
    shaded += noise;
    cv::Mat soft;
    // Only the copy is softened, for blending the edge. `mask` stays hard, and PageShareCovered
    // counts its pixels.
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
                // Weighted mean by the soft mask: 255 gives pure skin, 0 leaves the frame as it
                // was, and 128 over a value of 100 with skin at 200 gives 150.
                out[x][c] = uint8_t((in[x][c] * a[x] + out[x][c] * (255 - a[x])) / 255);
            }
        }
    }
}

// Share of a card's area inside the frame.
double ShareInFrame(const Quad& quad, cv::Size frame)
{
    std::vector<cv::Point2f> card(quad.begin(), quad.end());
    std::vector<cv::Point2f> rect { { 0, 0 },
                                    { float(frame.width), 0 },
                                    { float(frame.width), float(frame.height) },
                                    { 0, float(frame.height) } };
    std::vector<cv::Point2f> common;
    double area = cv::contourArea(card);
    // Both outlines must be convex for this call. A card with no area counts as out of the frame,
    // which also avoids a division by zero.
    return area <= 0 ? 0.0 : cv::intersectConvexConvex(card, rect, common, true) / area;
}

// A point of a card: (u, v) from 0 to 1 across and down its picture.
cv::Point2f OnCard(const Quad& quad, float u, float v)
{
    // Goes evenly along the edges as they appear in the frame and takes no account of perspective:
    // (0.5, 0.5) is the mean of the four corners, which on a tilted card is not quite the middle
    // of its picture.
    cv::Point2f top = quad[0] + (quad[1] - quad[0]) * u;
    cv::Point2f bottom = quad[3] + (quad[2] - quad[3]) * u;
    return top + (bottom - top) * v;
}

// Share of the page's pixels under the hand. The page is filled into a mask of the frame's size,
// so a part outside the frame counts neither as page nor as covered.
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

// The pictures that views are drawn from. Choose fills it once, and ChooseSpread then picks from
// it for every view.
struct Picker
{
    // Pairs of target name and file. ChooseSpread picks by index, so this must not be empty when
    // it is called.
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
        // Compares the paths as text, without touching the disk. With the root "Book",
        // "Book/1/2.png" becomes "1/2"; a file outside the root gives a path starting with ".."
        // and so gets no name.
        std::filesystem::path relative =
            file.lexically_normal().lexically_relative(namesRoot->lexically_normal());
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
        // An empty `onlyTargets` lets every page in. The names compared are those inside the set's
        // folder, so this has to happen before they are rewritten below.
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
    // A given list replaces the search of the book: files that do not exist are left out, and no
    // others are added in their place.
    if (!plan.strangers.empty())
    {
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
        // The added slash keeps the folder "Book/1" from also claiming "Book/10/2.png".
        if (text.rfind(own.string() + "/", 0) != 0)
        {
            picker.strangers.push_back(file);
        }
    }
    return picker;
}

// The cards of one view, left to right: (file, target name or empty for a stranger).
using Spread = std::vector<std::pair<std::filesystem::path, std::string>>;

Spread ChooseSpread(ViewKind kind, const Picker& picker, cv::RNG& rng)
{
    Spread spread;
    // The upper bound of an integer `uniform` is left out, so the index stays within the set.
    auto ownPage = [&] {
        const auto& entry = picker.set[size_t(rng.uniform(0, int(picker.set.size())))];
        return std::pair { entry.second, entry.first };
    };
    auto stranger = [&] {
        const auto& file = picker.strangers[size_t(rng.uniform(0, int(picker.strangers.size())))];
        return std::pair { file, picker.NameOf(file) };
    };
    // Another page of the set than those already on the table, when there is one.
    auto otherOwnPage = [&] {
        auto page = ownPage();
        // Gives up after 50 draws, so a set with a single page ends with that page on the table
        // twice rather than in an endless loop.
        for (int attempt = 0;
             attempt < 50 && std::any_of(spread.begin(), spread.end(),
                                         [&](const auto& on) { return on.first == page.first; });
             ++attempt)
        {
            page = ownPage();
        }
        return page;
    };
    if (kind == ViewKind::NoPage)
    {
        // Two views in three show a stranger and the rest a bare table. With a `namesRoot` the
        // stranger can itself be a named target, and is then noted as a true page like any other.
        if (!picker.strangers.empty() && rng.uniform(0, 3) != 0)
        {
            spread.push_back(stranger());
        }
        return spread;
    }
    spread.push_back(ownPage());
    if (kind == ViewKind::TwoPages)
    {
        spread.push_back(otherOwnPage());
    }
    else if (kind == ViewKind::Stranger && !picker.strangers.empty())
    {
        // Position 0 or 1, so the stranger lies to the left or to the right of the page.
        spread.insert(spread.begin() + rng.uniform(0, 2), stranger());
    }
    else if (kind == ViewKind::SeveralCards)
    {
        // Three or four cards, of which one or two are from the set. With 4 and 2, the page
        // already there is joined by one more of the set and then by two strangers. Without
        // strangers, the set fills all the places.
        const int cards = rng.uniform(3, 5);
        const int own = rng.uniform(1, 3);
        while (int(spread.size()) < cards)
        {
            bool strange = int(spread.size()) >= own && !picker.strangers.empty();
            auto card = strange ? stranger() : otherOwnPage();
            // The bound is one past the size, so a card can also go in at the right end.
            spread.insert(spread.begin() + rng.uniform(0, int(spread.size()) + 1), card);
        }
    }
    return spread;
}

float TiltOf(ViewKind kind, cv::RNG& rng)
{
    switch (kind)
    {
    case ViewKind::Tilt0To30:
        return rng.uniform(0.0f, 30.0f);
    case ViewKind::Tilt30To45:
        return rng.uniform(30.0f, 45.0f);
    case ViewKind::Tilt45To55:
        return rng.uniform(45.0f, 55.0f);
    // The kinds not named for a tilt mix the two lower bands, and ScoreViews sorts them by the
    // tilt they got.
    default:
        return rng.uniform(0.0f, 45.0f);
    }
}

// Where the cards lie: wholly in view, except that several cards may run off the edge (the
// first card of the set kept owed) and a cut-by-edge page has 60 to 85 % of it in view.
std::vector<Quad> PlaceSpread(ViewKind kind, const std::vector<cv::Size>& sizes, float tilt, cv::Size size,
                              cv::RNG& rng)
{
    std::vector<Quad> quads;
    // A single card may lie at any turn; a row is turned by at most 25 degrees, so its cards keep
    // their left-to-right order.
    const bool row = sizes.size() > 1;
    // Draws a new pose until the kind's test passes. The tilt is fixed by the caller and is the
    // same in every try.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        tracking::SpreadView pose;
        pose.tiltDegrees = tilt;
        pose.turnDegrees = row ? rng.uniform(-25.0f, 25.0f) : rng.uniform(0.0f, 360.0f);
        switch (kind)
        {
        case ViewKind::SeveralCards:
            pose.distance = rng.uniform(0.6f, 1.1f);
            pose.shiftX = rng.uniform(-0.25f, 0.25f);
            pose.shiftY = rng.uniform(-0.1f, 0.1f);
            break;
        case ViewKind::CutByEdge:
            pose.distance = rng.uniform(0.8f, 1.6f);
            pose.shiftX = rng.uniform(-0.6f, 0.6f);
            pose.shiftY = rng.uniform(-0.5f, 0.5f);
            break;
        default:
            pose.distance = rng.uniform(row ? 0.9f : 0.8f, 2.5f);
            pose.shiftX = rng.uniform(-0.2f, 0.2f);
            pose.shiftY = rng.uniform(-0.15f, 0.15f);
            break;
        }
        quads = tracking::LayOutSpread(sizes, pose, size);
        bool fits = false;
        if (kind == ViewKind::SeveralCards)
        {
            fits = std::any_of(quads.begin(), quads.end(),
                               [&](const Quad& q) { return ShareInFrame(q, size) >= 0.95; });
        }
        else if (kind == ViewKind::CutByEdge)
        {
            double share = quads.empty() ? 0 : ShareInFrame(quads[0], size);
            // The lower limit equals kOwedShare, so a page cut by the edge is still one that the
            // recogniser has to find.
            fits = share >= 0.6 && share <= 0.85;
        }
        else
        {
            // True for an empty table as well, so a view without cards is done at the first try.
            fits = std::all_of(quads.begin(), quads.end(), [&](const Quad& q) { return Inside(q, size, 2); });
        }
        if (fits)
        {
            return quads;
        }
    }
    // After 100 tries without a fit, a fixed pose with the same tilt is used, and the tests above
    // are not applied to it.
    return sizes.empty() ? quads
                         : tracking::LayOutSpread(sizes, tracking::SpreadView { tilt, 0, 2.5f }, size);
}

// A hand over the first card of the set: its palm anywhere on the card, the arm at any angle,
// covering up to a third of the card.
void PutHand(cv::Mat& frame, const Quad& page, cv::RNG& rng)
{
    cv::Mat hand(frame.size(), CV_8U);
    cv::Point2f palm = OnCard(page, rng.uniform(0.1f, 0.9f), rng.uniform(0.1f, 0.9f));
    float angle = rng.uniform(0.0f, float(2 * CV_PI));
    // Between 0.3 and 0.5 of the card's diagonal, so the hand keeps its proportion to the card at
    // any distance.
    float handSize = float(cv::norm(page[0] - page[2])) * rng.uniform(0.3f, 0.5f);
    cv::Mat probe;
    for (int shrink = 0; shrink < 14; ++shrink)
    {
        // Each try starts from the untouched frame, or the larger hands already rejected would
        // show under the smaller one.
        probe = frame.clone();
        DrawHand(probe, hand, rng, palm, angle, handSize);
        if (PageShareCovered(page, hand) <= 1.0 / 3.0)
        {
            break;
        }
        // Shrinks about the same palm and angle; by the fourteenth try the hand is at about 0.19
        // of its first size.
        handSize *= 0.88f;
    }
    frame = probe;
}

// The room's light and the camera's faults, each in its own share of the views.
void SpoilFrame(cv::Mat& frame, const std::vector<Quad>& quads, cv::RNG& rng, uint64_t noiseSeed)
{
    // One view in four gets a glare on a random card. Without cards the test stops before the
    // draw.
    if (!quads.empty() && rng.uniform(0, 4) == 0)
    {
        const Quad& card = quads[size_t(rng.uniform(0, int(quads.size())))];
        float diagonal = float(cv::norm(card[0] - card[2]));
        tracking::Glare(frame, OnCard(card, rng.uniform(0.1f, 0.9f), rng.uniform(0.1f, 0.9f)),
                        diagonal * rng.uniform(0.05f, 0.15f), rng.uniform(0.6, 0.95));
    }
    if (!quads.empty() && rng.uniform(0, 4) == 0)
    {
        // Of a head or an arm between the lamp and the table.
        const Quad& card = quads[size_t(rng.uniform(0, int(quads.size())))];
        float diagonal = float(cv::norm(card[0] - card[2]));
        cv::Point2f edge = OnCard(card, rng.uniform(0.0f, 1.0f), rng.uniform(0.0f, 1.0f));
        tracking::Shadow(frame,
                         cv::RotatedRect(edge,
                                         cv::Size2f(diagonal * rng.uniform(0.4f, 0.9f),
                                                    diagonal * rng.uniform(0.3f, 0.6f)),
                                         rng.uniform(0.0f, 180.0f)),
                         rng.uniform(0.3, 0.6));
    }
    // One view in five is dim. The choice is kept because it also sets the strength of the noise
    // further down.
    const bool dim = rng.uniform(0, 5) == 0;
    if (dim)
    {
        tracking::UnevenLight(frame, rng.uniform(0.3, 0.45), rng.uniform(0.45, 0.6), rng.uniform(0.0, 360.0));
    }
    else
    {
        tracking::UnevenLight(frame, rng.uniform(0.55, 1.0), rng.uniform(1.0, 1.25), rng.uniform(0.0, 360.0));
    }
    if (rng.uniform(0, 2) == 0)
    {
        // White balance off: warm lamps, cold daylight.
        tracking::ColourCast(
            frame, cv::Scalar(rng.uniform(0.7, 1.3), rng.uniform(0.85, 1.15), rng.uniform(0.7, 1.3)));
    }
    // Blur comes after the light and before the noise: the other way round it would smooth the
    // noise away.
    if (rng.uniform(0, 2) == 0)
    {
        tracking::Blur(frame, rng.uniform(0.5, 1.6));
    }
    if (rng.uniform(0, 4) == 0)
    {
        tracking::MotionBlur(frame, rng.uniform(3, 10), rng.uniform(0.0, 180.0));
    }
    // A dim room is a noisy picture: the camera turns its gain up.
    tracking::AddNoise(frame, dim ? rng.uniform(5.0, 10.0) : rng.uniform(2.0, 7.0), noiseSeed);
    // Compression comes last, as in a camera, so that it also works on the noise.
    if (rng.uniform(0, 2) == 0)
    {
        tracking::JpegLoss(frame, rng.uniform(20, 90));
    }
}

} // namespace

std::string_view ViewKindName(ViewKind kind)
{
    // There is no range check, so `kind` must be one of the declared values.
    return kKindNames[size_t(kind)];
}

int TiltBand(float tiltDegrees)
{
    // A limit belongs to the band above it: 29.9 gives 0, 30 gives 1 and 45 gives 2, as does
    // everything steeper.
    return tiltDegrees < 30 ? 0 : tiltDegrees < 45 ? 1 : 2;
}

std::string_view TiltBandName(int band)
{
    // A band out of range takes the nearest name: -1 reads "0-30".
    return kBandNames[size_t(std::clamp(band, 0, kTiltBands - 1))];
}

std::vector<EvaluationView> MakeEvaluationViews(const EvaluationPlan& plan)
{
    std::vector<EvaluationView> views;
    Picker picker = Choose(plan);
    // ChooseSpread draws from the set without checking it, so an empty set has to end here.
    if (picker.set.empty())
    {
        return views;
    }
    std::map<std::string, cv::Mat> pictures;
    const cv::Size size(plan.width, plan.height);
    cv::RNG rng(plan.seed);
    // Counts on across the kinds and goes into the seeds of the table and the noise, so that two
    // views do not share them.
    int number = 0;
    for (const auto& [kind, count] : plan.counts)
    {
        for (int i = 0; i < count; ++i)
        {
            EvaluationView view;
            view.kind = kind;
            view.id = std::string(ViewKindName(kind)) + " #" + std::to_string(i);
            // The third view of the first kind, "tilt 0-30 #2", becomes "tilt-0-30-#2".
            std::replace(view.id.begin(), view.id.end(), ' ', '-');
            view.tiltDegrees = TiltOf(kind, rng);
            Spread spread = ChooseSpread(kind, picker, rng);
            std::vector<cv::Mat> shown;
            std::vector<cv::Size> sizes;
            // Unreadable pictures go before anything is measured, so that `spread`, `shown`,
            // `sizes` and `quads` can share one index below.
            std::erase_if(spread, [&](const auto& entry) { return ReadPage(entry.first, pictures).empty(); });
            for (const auto& [file, name] : spread)
            {
                shown.push_back(ReadPage(file, pictures));
                sizes.push_back(shown.back().size());
            }
            std::vector<Quad> quads = PlaceSpread(kind, sizes, view.tiltDegrees, size, rng);
            auto table = tracking::TableKind(rng.uniform(0, 3));
            cv::Mat frame = tracking::MakeTable(size, plan.seed * 131u + uint32_t(number), table);
            int firstOwn = -1;
            for (size_t p = 0; p < shown.size(); ++p)
            {
                tracking::DrawPicture(frame, shown[p], quads[p]);
                // The card has been drawn by now, so strangers and mere slivers are seen in the
                // frame; they are only left out of the list of true pages.
                if (spread[p].second.empty() || ShareInFrame(quads[p], size) <= 0.02)
                {
                    continue;
                }
                TruePage truth;
                truth.target = spread[p].second;
                // A page with 0.4 of it in view is optional: finding it is no mistake, and missing
                // it costs nothing.
                truth.optional = ShareInFrame(quads[p], size) < kOwedShare;
                for (int c = 0; c < 4; ++c)
                {
                    // The corners of the whole card, even where they lie outside the frame.
                    truth.corners[size_t(c)] = { quads[p][size_t(c)].x, quads[p][size_t(c)].y };
                }
                // Remembers the first card that is both a target and owed, which is the one the
                // hand goes over.
                if (firstOwn < 0 && !truth.optional)
                {
                    firstOwn = int(p);
                }
                view.pages.push_back(truth);
            }
            // After all the cards, so that the hand lies on top, and before SpoilFrame, so that it
            // gets the same light and blur.
            if (kind == ViewKind::Hand && firstOwn >= 0)
            {
                PutHand(frame, quads[size_t(firstOwn)], rng);
                view.hand = true;
            }
            SpoilFrame(frame, quads, rng, plan.seed * 7877ull + uint64_t(number));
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

// Tallies the pages owed and found by kind, by tilt band and for views with a hand; wrong reports
// are counted for the whole run. A page that was missed shows only as the gap between `pages` and
// `found`.
EvaluationScore ScoreViews(const std::vector<EvaluationView>& views,
                           const std::vector<std::vector<RecognisedPage>>& found)
{
    EvaluationScore score;
    double errorSum = 0;
    int errorCount = 0;
    for (size_t v = 0; v < views.size(); ++v)
    {
        const EvaluationView& view = views[v];
        // Every count below goes to each of these, so one page is counted under its kind and its
        // tilt band, and again under `withHand` if there is a hand.
        std::vector<KindScore*> tallies { &score.kinds[view.kind],
                                          &score.bands[size_t(TiltBand(view.tiltDegrees))] };
        if (view.hand)
        {
            tallies.push_back(&score.withHand);
        }
        const int owed = int(std::count_if(view.pages.begin(), view.pages.end(),
                                           [](const TruePage& t) { return !t.optional; }));
        for (KindScore* tally : tallies)
        {
            tally->pages += owed;
        }
        const std::vector<RecognisedPage> none;
        // Views beyond the end of `found` count as having no reports, so their pages are still
        // owed.
        const auto& reported = v < found.size() ? found[v] : none;
        // A true page can be matched once; a second report of it counts as wrong.
        std::vector<bool> taken(view.pages.size(), false);
        for (const RecognisedPage& page : reported)
        {
            auto truth = std::find_if(view.pages.begin(), view.pages.end(),
                                      [&](const TruePage& t) { return t.target == page.target; });
            // Stands for no match: with a diagonal of 1 it fails the limit below, so an unknown or
            // repeated target goes the same way as a misplaced one.
            double error = 1e9;
            double diagonal = 1;
            const size_t at = size_t(truth - view.pages.begin());
            if (truth != view.pages.end() && !taken[at])
            {
                diagonal = (truth->corners[0] - truth->corners[2]).Length();
                error = 0;
                for (int c = 0; c < 4; ++c)
                {
                    // Mean distance over the four corners, compared by index. A page in the right
                    // place but turned by 180 degrees is therefore off by about its whole
                    // diagonal.
                    error += (truth->corners[size_t(c)] - page.pose.corners[size_t(c)]).Length() / 4.0;
                }
            }
            // On a card with a diagonal of 200 pixels, a mean error of 10 is 0.05 and passes,
            // while 25 is 0.125 and is wrong. Past this point `truth` and `at` are known to be
            // valid.
            if (error > 0.1 * diagonal)
            {
                ++score.wrong;
                score.wrongViews.push_back(view.id + ": " + page.target);
                continue;
            }
            taken[at] = true;
            errorSum += error / diagonal;
            ++errorCount;
            score.worstCornerError = std::max(score.worstCornerError, error / diagonal);
            // Optional pages were not added to `pages`, so counting them as found could push the
            // result over 100 %. Their corner error has already been included.
            if (truth->optional)
            {
                continue;
            }
            for (KindScore* tally : tallies)
            {
                ++tally->found;
            }
        }
    }
    // The mean covers the accepted pages, optional ones included, as a share of each card's
    // diagonal; with none accepted it is 0.
    score.meanCornerError = errorCount == 0 ? 0 : errorSum / errorCount;
    return score;
}

} // namespace engine
