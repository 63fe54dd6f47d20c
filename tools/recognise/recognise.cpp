// storyglass-recognise --targets DIR [--threads N] [--sequence] [--cache DIR] [--plain] IMAGE...
// storyglass-recognise --train BOOK [--threads N]
//
// Prints one JSON object per line per image:
//   {"image": "<path as given>", "ms": 4.1, "found": [{"target": "0/3", "corners": [[x,y],...]}]}
// with corners in image pixels, top-left, top-right, bottom-right, bottom-left of the target
// picture. An image that cannot be read gets a line with an "error" too, and the exit status is 1.
// --plain recognises with the plain ORB recogniser ours is measured against, instead of ours.
// --train builds the training cache of every page under BOOK and exits.

#include "platform/runtime/Log.h"
#include "platform/tracking/FramePictures.h"
#include "platform/tracking/PageRecogniser.h"
#include "platform/tracking/PlainOrbRecogniser.h"
#include "platform/tracking/TargetSet.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

int Usage()
{
    std::cerr << "usage: storyglass-recognise --targets DIR [--threads N] [--sequence] [--cache DIR] "
                 "[--plain] IMAGE...\n"
                 "       storyglass-recognise --train BOOK [--threads N]\n";
    return 2;
}

// The JSON string of a path: quotes and backslashes escaped, control characters as \u00XX.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text)
    {
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += char(c);
        }
        else if (c < 0x20)
        {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        }
        else
        {
            out += char(c);
        }
    }
    return out + "\"";
}

} // namespace

int main(int argc, char** argv)
{
    std::filesystem::path targets;
    std::filesystem::path train;
    std::filesystem::path cache;
    int threads = 1;
    bool sequence = false;
    bool plain = false;
    std::vector<std::string> images;
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        if (arg == "--targets" && i + 1 < argc)
        {
            targets = argv[++i];
        }
        else if (arg == "--train" && i + 1 < argc)
        {
            train = argv[++i];
        }
        else if (arg == "--cache" && i + 1 < argc)
        {
            cache = argv[++i];
        }
        else if (arg == "--threads" && i + 1 < argc)
        {
            threads = std::max(1, std::atoi(argv[++i]));
        }
        else if (arg == "--plain")
        {
            plain = true;
        }
        else if (arg == "--sequence")
        {
            sequence = true;
        }
        else if (arg.starts_with("--"))
        {
            return Usage();
        }
        else
        {
            images.push_back(arg);
        }
    }
    // Log lines go to stderr: stdout carries only the results.
    engine::Log::SetStderrEnabled(true);
    if (!train.empty())
    {
        auto start = std::chrono::steady_clock::now();
        auto built = engine::TargetSet::BuildCache(
            train, { cache.empty() ? engine::TargetSet::CacheBesideBook(train) : cache, threads });
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!built)
        {
            std::cerr << "training: " << built.Error() << "\n";
            return 1;
        }
        std::cerr << "training: " << built.Value() << " page(s) trained in " << seconds
                  << " s, the others up to date\n";
        return 0;
    }
    if (targets.empty())
    {
        return Usage();
    }
    if (cache.empty())
    {
        // Pages of the generated book share the book's cache; other folders train afresh.
        cache = engine::TargetSet::CacheBesideBook(targets);
    }
    auto set = engine::TargetSet::Load(targets, { cache, threads });
    if (set->IsEmpty())
    {
        std::cerr << "no target pictures under " << targets << "\n";
    }
    engine::PageRecogniser recogniser(set, { .threads = threads });
    std::unique_ptr<engine::PlainOrbRecogniser> floor;
    if (plain)
    {
        floor = std::make_unique<engine::PlainOrbRecogniser>(targets);
    }
    int unreadable = 0;
    for (const std::string& image : images)
    {
        auto frame = engine::ReadFramePicture(image);
        std::ostringstream line;
        line << "{\"image\": " << Quoted(image);
        if (!frame)
        {
            std::cerr << frame.Error() << "\n";
            ++unreadable;
            line << ", \"ms\": 0, \"found\": [], \"error\": " << Quoted(frame.Error()) << "}";
            std::cout << line.str() << std::endl;
            recogniser.Reset();
            continue;
        }
        auto start = std::chrono::steady_clock::now();
        auto pages = plain      ? floor->Recognise(frame.Value())
                     : sequence ? recogniser.Follow(frame.Value())
                                : recogniser.Recognise(frame.Value());
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        char timing[32];
        std::snprintf(timing, sizeof timing, "%.2f", ms);
        line << ", \"ms\": " << timing << ", \"found\": [";
        for (size_t p = 0; p < pages.size(); ++p)
        {
            line << (p ? ", " : "") << "{\"target\": " << Quoted(pages[p].target) << ", \"corners\": [";
            for (size_t c = 0; c < 4; ++c)
            {
                char corner[64];
                std::snprintf(corner, sizeof corner, "%s[%.2f, %.2f]", c ? ", " : "",
                              pages[p].pose.corners[c].x, pages[p].pose.corners[c].y);
                line << corner;
            }
            line << "]}";
        }
        line << "]}";
        std::cout << line.str() << std::endl;
    }
    // An image that could not be read is not an image without pages: the caller hears of it.
    return unreadable == 0 ? 0 : 1;
}
