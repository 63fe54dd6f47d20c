#pragma once

#include "platform/media/Texture.h"
#include "platform/tracking/PageRecogniser.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

// The plain recogniser our own is measured against: ORB features of every target picture (1,000
// at three scales), 1,500 of the frame, brute-force Hamming matching against each target with a
// 0.8 ratio test, and a RANSAC homography that needs 15 inliers. No training views, no index, no
// second check: only for benchmarks and the command-line tool's `--plain`.
//
//   engine::PlainOrbRecogniser floor(content / "Book/Pirate/Family");
//   auto pages = floor.Recognise(frame);
class PlainOrbRecogniser
{
public:
    explicit PlainOrbRecogniser(const std::filesystem::path& folder, int maxPages = 4);
    ~PlainOrbRecogniser();

    std::vector<RecognisedPage> Recognise(const Texture& frame);
    size_t Size() const;
    size_t MemoryBytes() const;

private:
    struct Targets;

    std::unique_ptr<Targets> m_targets;
    int m_maxPages;
};

} // namespace engine
