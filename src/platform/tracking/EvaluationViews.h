#pragma once

#include "platform/media/Texture.h"
#include "platform/runtime/Math.h"
#include "platform/tracking/PageRecogniser.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The kinds of camera view the recogniser is judged on.
enum class ViewKind
{
    Tilt0To30,
    Tilt30To45,
    Tilt45To55,
    // A hand over up to a third of the page, reaching in from any side at any angle.
    Hand,
    // A page of the set with a page of another chapter beside it.
    Stranger,
    // Two pages of the set side by side.
    TwoPages,
    // Three or four cards on the table, pages of the set and others, the outer ones maybe cut
    // by the frame's edge.
    SeveralCards,
    // One page of the set reaching out of the frame: 60 to 85 % of it in view.
    CutByEdge,
    // Only pages of other chapters, or none at all.
    NoPage,
};

inline constexpr ViewKind kViewKinds[] = { ViewKind::Tilt0To30,    ViewKind::Tilt30To45, ViewKind::Tilt45To55,
                                           ViewKind::Hand,         ViewKind::Stranger,   ViewKind::TwoPages,
                                           ViewKind::SeveralCards, ViewKind::CutByEdge,  ViewKind::NoPage };

std::string_view ViewKindName(ViewKind kind);

// The tilt bands every figure is given for: 0-30, 30-45 and 45-55 degrees.
inline constexpr int kTiltBands = 3;
int TiltBand(float tiltDegrees);
std::string_view TiltBandName(int band);

struct TruePage
{
    // The target's name in the set.
    std::string target;
    // Top-left, top-right, bottom-right, bottom-left of the picture in the view.
    std::array<Vector2, 4> corners {};
    // Too little of it in the frame to be owed (a card mostly cut off by the edge): finding it
    // where it is counts neither way, finding it elsewhere is wrong.
    bool optional { false };
};

struct EvaluationView
{
    std::string id;
    ViewKind kind { ViewKind::Tilt0To30 };
    float tiltDegrees { 0 };
    // A hand lies over a page of the set.
    bool hand { false };
    Texture frame;
    // The pages of the set wholly in view; pages of other sets are not listed (finding one is wrong).
    std::vector<TruePage> pages;
};

struct EvaluationPlan
{
    // The book folder and the set's folder under it ("Pirate/Family"): targets are named
    // relative to the set's folder.
    std::filesystem::path bookFolder;
    std::string setFolder;
    // The folder under the book folder that targets are named from, when it is not the set's
    // folder: the whole book (empty path) names pages "Pirate/Family/0/3", and pages of other
    // chapters shown in a view then count as pages of the set, not as strangers.
    std::optional<std::filesystem::path> namesFrom;
    // Pages of other sets, under the book folder, for the stranger and no-page views; empty:
    // taken from the book's other chapters.
    std::vector<std::string> strangers;
    std::map<ViewKind, int> counts;
    // Only these targets of the set are shown (all when empty).
    std::vector<std::string> onlyTargets;
    int width { 640 };
    int height { 480 };
    uint32_t seed { 1 };
};

// Camera-like views of the book with the true corners: perspective up to 55 degrees, any turn,
// from close-up to a page a third of the frame's height, one to four cards, cards cut by the
// frame's edge, a hand, other pages, table textures, and the camera's and the room's faults:
// blur, motion blur, noise, low light, uneven light, glare, shadows, white balance, low JPEG
// quality. The same plan gives the same views.
std::vector<EvaluationView> MakeEvaluationViews(const EvaluationPlan& plan);

struct KindScore
{
    int pages { 0 };
    int found { 0 };
    double Recall() const { return pages == 0 ? 1.0 : double(found) / pages; }
};

struct EvaluationScore
{
    std::map<ViewKind, KindScore> kinds;
    // Over the views of every kind, by the tilt band of the view, and those with a hand.
    std::array<KindScore, kTiltBands> bands {};
    KindScore withHand;
    // Pages reported that are not in the view (or not where it is), over all views.
    int wrong { 0 };
    std::vector<std::string> wrongViews;
    // Corner error of found pages, as a share of the page's diagonal.
    double meanCornerError { 0 };
    double worstCornerError { 0 };
};

// A found page counts when its name is in the view and its corners lie within a tenth of the
// page's diagonal of the true ones; any other page reported is wrong, and so is a page reported
// twice in one view.
EvaluationScore ScoreViews(const std::vector<EvaluationView>& views,
                           const std::vector<std::vector<RecognisedPage>>& found);

} // namespace engine
