// storyglass-views make --book BOOK --set Pirate/Family --out DIR [--per-kind N] [--seed S] [--names book]
//   writes camera-like views of the set's pages (DIR/<id>.png) and their truth (DIR/truth.json);
//   with --names book the truth names pages from the book's folder ("Pirate/Family/0/3"), for a
//   run with the whole book as targets.
// storyglass-views score --truth DIR/truth.json RESULTS
//   scores the output lines of storyglass-recognise run on those views (targets named as in
//   the set) and prints recall per kind of view, wrong pages and corner error.

#include "platform/tracking/EvaluationViews.h"
#include "platform/tracking/FramePictures.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// Prints the two command forms to stderr and hands back 2, so a caller can tell a malformed
// command line from a run that failed, which ends with 1.
int Usage()
{
    std::cerr << "usage: storyglass-views make --book BOOK --set FOLDER --out DIR [--per-kind N] [--seed S] "
                 "[--names book]\n"
                 "       storyglass-views score --truth TRUTH.json RESULTS.jsonl\n";
    return 2;
}

// Needs "--book", "--set" and "--out" present, because at() throws on a missing key; Run checks
// all three before calling. The truth list grows alongside the pictures and is written last.
int Make(const std::map<std::string, std::string>& options)
{
    engine::EvaluationPlan plan;
    plan.bookFolder = options.at("--book");
    plan.setFolder = options.at("--set");
    int perKind = options.contains("--per-kind") ? std::atoi(options.at("--per-kind").c_str()) : 20;
    // A fixed default of 1 gives runs without --seed the same seed. The cast wraps negative input:
    // -1 becomes 4294967295.
    plan.seed = options.contains("--seed") ? uint32_t(std::atoi(options.at("--seed").c_str())) : 1;
    if (options.contains("--names") && options.at("--names") == "book")
    {
        // Targets named from the book's folder, for a run with the whole book as the target set.
        plan.namesFrom = std::filesystem::path();
    }
    for (engine::ViewKind kind : engine::kViewKinds)
    {
        // The count applies to each kind separately, so --per-kind 5 asks for five views of every
        // kind, not five in total.
        plan.counts[kind] = perKind;
    }
    std::filesystem::path out = options.at("--out");
    // Creates missing parent folders as well and accepts a folder that already exists. Failure
    // throws and is reported by main.
    std::filesystem::create_directories(out);
    nlohmann::json truth = nlohmann::json::array();
    for (const auto& view : engine::MakeEvaluationViews(plan))
    {
        std::string file = view.id + ".png";
        // The first picture that cannot be written ends the run before truth.json is touched, so
        // this run never writes a truth file naming pictures it failed to save.
        if (auto written = engine::WriteFramePicture(view.frame, out / file); !written)
        {
            std::cerr << written.Error() << "\n";
            return 1;
        }
        nlohmann::json pages = nlohmann::json::array();
        for (const auto& page : view.pages)
        {
            nlohmann::json corners = nlohmann::json::array();
            for (const auto& corner : page.corners)
            {
                corners.push_back({ corner.x, corner.y });
            }
            // Inner braces that each pair a string with a value make nlohmann build an object
            // here, whereas the two bare numbers of a corner above become an array [x, y].
            pages.push_back(
                { { "target", page.target }, { "corners", corners }, { "optional", page.optional } });
        }
        // The image path doubles as the key Score joins on, compared as plain text. With --out
        // views the key is "views/<id>.png", so the recogniser must be given that spelling;
        // "./views/<id>.png" would not match.
        truth.push_back({ { "image", (out / file).string() },
                          { "kind", std::string(engine::ViewKindName(view.kind)) },
                          { "tilt_deg", view.tiltDegrees },
                          { "hand", view.hand },
                          { "pages", pages } });
    }
    std::ofstream(out / "truth.json") << truth.dump(1) << "\n";
    std::cerr << truth.size() << " views in " << out << "\n";
    return 0;
}

// Joins truth and results by image path and prints the scores. The status says only whether the
// truth could be read: poor recall still returns 0.
int Score(const std::filesystem::path& truthFile, const std::filesystem::path& resultsFile)
{
    // With exceptions turned off, a missing file or broken JSON comes back as a discarded value,
    // which the next check turns into a message.
    nlohmann::json truth = nlohmann::json::parse(std::ifstream(truthFile), nullptr, false);
    if (truth.is_discarded() || !truth.is_array())
    {
        std::cerr << "cannot read " << truthFile << "\n";
        return 1;
    }
    std::map<std::string, std::vector<engine::RecognisedPage>> results;
    std::ifstream lines(resultsFile);
    for (std::string line; std::getline(lines, line);)
    {
        // Lets other output share the file. The test is on exact text, so it relies on
        // storyglass-recognise writing "image" first, with no space after the brace.
        if (!line.starts_with("{\"image\""))
        {
            continue;
        }
        nlohmann::json result = nlohmann::json::parse(line, nullptr, false);
        if (result.is_discarded())
        {
            continue;
        }
        // Looking up the path creates an empty list, so an image reported with an error counts as
        // one where nothing was found. Two lines for the same image add to one list.
        auto& pages = results[result.value("image", "")];
        for (const auto& found : result["found"])
        {
            engine::RecognisedPage page;
            page.target = found.value("target", "");
            for (size_t c = 0; c < 4; ++c)
            {
                page.pose.corners[c] = { found["corners"][c][0].get<float>(),
                                         found["corners"][c][1].get<float>() };
            }
            pages.push_back(page);
        }
    }
    std::vector<engine::EvaluationView> views;
    std::vector<std::vector<engine::RecognisedPage>> found;
    for (const auto& entry : truth)
    {
        engine::EvaluationView view;
        view.id = entry.value("image", "");
        view.tiltDegrees = entry.value("tilt_deg", 0.0f);
        view.hand = entry.value("hand", false);
        for (engine::ViewKind kind : engine::kViewKinds)
        {
            // Turns the name written by Make back into its kind; a name that matches none leaves
            // the view's initial kind in place.
            if (engine::ViewKindName(kind) == entry.value("kind", ""))
            {
                view.kind = kind;
            }
        }
        for (const auto& page : entry["pages"])
        {
            engine::TruePage truePage;
            truePage.target = page.value("target", "");
            truePage.optional = page.value("optional", false);
            for (size_t c = 0; c < 4; ++c)
            {
                truePage.corners[c] = { page["corners"][c][0].get<float>(),
                                        page["corners"][c][1].get<float>() };
            }
            view.pages.push_back(truePage);
        }
        // Keeps found[i] paired with views[i]: an image without a result line gets an empty list
        // instead of being skipped. This must come before the move below, which may empty view.id.
        found.push_back(results[view.id]);
        views.push_back(std::move(view));
    }
    engine::EvaluationScore score = engine::ScoreViews(views, found);
    for (const auto& [kind, counts] : score.kinds)
    {
        // The name is copied into a std::string because %s needs a terminated string; the
        // temporary lives until printf returns.
        std::printf("%-16s %4d / %4d pages  %6.1f %%\n", std::string(engine::ViewKindName(kind)).c_str(),
                    counts.found, counts.pages, 100 * counts.Recall());
    }
    for (int band = 0; band < engine::kTiltBands; ++band)
    {
        std::printf("tilt %-11s %4d / %4d pages  %6.1f %%  (every kind)\n",
                    std::string(engine::TiltBandName(band)).c_str(), score.bands[size_t(band)].found,
                    score.bands[size_t(band)].pages, 100 * score.bands[size_t(band)].Recall());
    }
    std::printf("with a hand      %4d / %4d pages  %6.1f %%\n", score.withHand.found, score.withHand.pages,
                100 * score.withHand.Recall());
    std::printf("wrong pages      %d\n", score.wrong);
    for (const std::string& wrong : score.wrongViews)
    {
        std::printf("  %s\n", wrong.c_str());
    }
    std::printf("corner error     mean %.2f %%, worst %.2f %% of the diagonal\n", 100 * score.meanCornerError,
                100 * score.worstCornerError);
    return 0;
}

} // namespace

static int Run(int argc, char** argv)
{
    if (argc < 2)
    {
        return Usage();
    }
    std::string command = argv[1];
    std::map<std::string, std::string> options;
    std::vector<std::string> rest;
    for (int i = 2; i < argc; ++i)
    {
        std::string arg = argv[i];
        // Every "--" argument takes the next one as its value, whatever it looks like, and a
        // repeated option keeps the last value. A trailing "--" argument with nothing after it
        // lands in rest.
        if (arg.starts_with("--") && i + 1 < argc)
        {
            options[arg] = argv[++i];
        }
        else
        {
            rest.push_back(arg);
        }
    }
    if (command == "make" && options.contains("--book") && options.contains("--set") &&
        options.contains("--out"))
    {
        return Make(options);
    }
    // Exactly one results file is accepted; none or several lead to the usage text.
    if (command == "score" && options.contains("--truth") && rest.size() == 1)
    {
        return Score(options.at("--truth"), rest[0]);
    }
    return Usage();
}

// Whatever escapes the run ends it with one clear line instead of an abort.
int main(int argc, char** argv)
{
    try
    {
        return Run(argc, argv);
    }
    catch (const std::exception& error)
    {
        std::cerr << "views: stopped: " << error.what() << "\n";
        return 1;
    }
}
