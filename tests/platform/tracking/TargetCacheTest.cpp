/*
 * Damages the stored training of a book page in various ways and checks that loading the set
 * notices, trains the page anew and writes a usable file back. The tampering tests share one path:
 * a temporary book is loaded once to create its cache, the file is altered on disk, and a second
 * load is judged by its trained count and the captured log. Some damage goes through parse, change
 * and encode, the rest straight into the bytes. The last test skips the disk and assembles a set
 * by hand with one unusable thumbnail, to see how recognition copes.
 */
#include "platform/runtime/Log.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestWorld.h"
#include "platform/tracking/PageRecogniser.h"
#include "platform/tracking/TargetCacheFile.h"
#include "platform/tracking/TargetSet.h"
#include "platform/tracking/TargetTraining.h"
#include "platform/tracking/VirtualCamera.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <sys/stat.h>

namespace {

using engine::tracking::CachedTarget;

const std::filesystem::path kBook = std::filesystem::path(SG_BUILD_DIR) / "content/resources/Book";

// A file that cannot be opened gives an empty vector, because the iterator over a failed stream
// equals the end iterator at once.
std::vector<uint8_t> Bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so it is flushed and closed when the statement ends, and a load on
// the next line reads the complete new contents.
void Write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// One page of the book in a book folder of its own, trained once so that its cache file exists.
class OnePageBook
{
public:
    // The count of 1 shows that the cache began empty. Without this first load there would be no
    // file for the tests to alter.
    OnePageBook()
    {
        std::filesystem::create_directories(m_pages);
        std::filesystem::copy_file(kBook / "Pirate/Family/0/3.png", m_pages / "3.png");
        EXPECT_EQ(Load()->TrainedCount(), 1);
    }

    std::shared_ptr<const engine::TargetSet> Load() const
    {
        return engine::TargetSet::Load(m_pages, { m_cache });
    }
    std::filesystem::path CacheFile() const { return m_cache / "Pirate/Family/0/3.target"; }
    // Derived from the picture's current bytes, so it matches the cache only while 3.png stays as
    // it was when trained.
    engine::tracking::CacheExpectation Expectation() const
    {
        return *engine::tracking::ExpectCacheFor(Bytes(m_pages / "3.png"));
    }
    // The cache as written, changed by `change` and sealed again with a checksum that matches, so
    // that only the checks of what it holds can tell.
    void Reseal(const std::function<void(CachedTarget&)>& change) const
    {
        // A failed ASSERT leaves only this function, with the file untouched; the calling case
        // carries on and then fails on its trained count.
        auto read = engine::tracking::ParseTargetCache(Bytes(CacheFile()), Expectation());
        ASSERT_EQ(read.state, engine::tracking::CacheState::Usable) << read.reason;
        change(read.target);
        Write(CacheFile(), engine::tracking::EncodeTargetCache(read.target, Expectation().pictureHash));
    }

private:
    // Declaration order matters: the page folder is built from the root, and the cache path from
    // the page folder.
    engine::testing::TempFolder m_root { "book" };
    std::filesystem::path m_pages { m_root.Path() / "Book/Pirate/Family/0" };
    std::filesystem::path m_cache { engine::TargetSet::CacheBesideBook(m_pages) };
};

// Counts log lines, not occurrences: a line holding the text twice adds one.
size_t CountContaining(engine::testing::TestWorld& world, std::string_view text)
{
    size_t count = 0;
    for (const std::string& line : world.Log().Texts())
    {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

// The camera names a page by its path in the book, while the set, loaded from the page's own
// folder, knows the same page as plain "3".
bool FindsPageThree(const std::shared_ptr<const engine::TargetSet>& set)
{
    engine::VirtualCamera camera(kBook);
    EXPECT_TRUE(camera.ShowPage("Pirate/Family/0/3", { .tiltDegrees = 15 }));
    engine::PageRecogniser recogniser(set);
    for (const auto& page : recogniser.Recognise(*camera.Read(0).Value().image))
    {
        if (page.target == "3")
        {
            return true;
        }
    }
    return false;
}

struct Tampering
{
    const char* name;
    // Text that exactly one log line must contain after the damaged file is loaded.
    const char* reason;
    std::function<void(const OnePageBook&)> apply;
};

void Resealed(const OnePageBook& book, std::function<void(CachedTarget&)> change)
{
    book.Reseal(change);
}

// Each damage is trained over with one warning that names it, and the page is found again.
TEST(TargetCacheTest, EveryTamperedCacheIsTrainedAgainWithOneWarningAndThePageIsFound)
{
    const Tampering cases[] = {
        { "a one-pixel thumbnail", "thumbnail 1x1",
          [](const OnePageBook& book) {
              Resealed(book, [](CachedTarget& t) {
                  // Size and buffer are changed together, one byte for 1x1, so the pixel count
                  // still agrees and only the smallness is left to object to.
                  t.thumbnailWidth = t.thumbnailHeight = 1;
                  t.thumbnail.assign(1, 128);
              });
          } },
        { "a thumbnail of 3x3", "thumbnail 3x3",
          [](const OnePageBook& book) {
              Resealed(book, [](CachedTarget& t) {
                  t.thumbnailWidth = t.thumbnailHeight = 3;
                  t.thumbnail.assign(9, 128);
              });
          } },
        { "a NaN point", "a point off the picture",
          [](const OnePageBook& book) {
              // NaN compares false with every number, so a check that only asks whether x is below
              // 0 or above the width would let it through.
              Resealed(book,
                       [](CachedTarget& t) { t.points[7].x = std::numeric_limits<float>::quiet_NaN(); });
          } },
        { "an infinite point", "a point off the picture",
          [](const OnePageBook& book) {
              Resealed(book, [](CachedTarget& t) { t.points[0].y = std::numeric_limits<float>::infinity(); });
          } },
        { "a point far off the page", "a point off the picture",
          [](const OnePageBook& book) { Resealed(book, [](CachedTarget& t) { t.points[3].x = 1e9f; }); } },
        { "no points", "0 points",
          [](const OnePageBook& book) {
              Resealed(book, [](CachedTarget& t) {
                  // Descriptors go with the points, so the two counts still agree at zero.
                  t.points.clear();
                  t.descriptors.clear();
              });
          } },
        { "a huge picture size", "picture size 16384x16384",
          [](const OnePageBook& book) {
              Resealed(book, [](CachedTarget& t) { t.width = t.height = 16384; });
          } },
        { "more points than training makes", "points",
          [](const OnePageBook& book) {
              Resealed(book, [](CachedTarget& t) {
                  // One point over the limit, each extra a copy of a valid one, with the
                  // descriptors resized to match, so that only the number is wrong.
                  t.points.resize(engine::tracking::kMaxTrainedPoints + 1, t.points[0]);
                  t.descriptors.resize(t.points.size() * engine::tracking::kDescriptorBytes);
              });
          } },
        { "bytes past the end", "bytes past the end",
          [](const OnePageBook& book) {
              // Width and height stay the same, so the thumbnail holds one byte more than they
              // account for.
              Resealed(book, [](CachedTarget& t) { t.thumbnail.push_back(0); });
          } },
        { "one descriptor byte changed", "checksum does not match",
          [](const OnePageBook& book) {
              std::vector<uint8_t> bytes = Bytes(book.CacheFile());
              // XOR flips a single bit, so the byte is sure to differ: 0x00 becomes 0x40, and 0x40
              // becomes 0x00.
              bytes[bytes.size() / 2] ^= 0x40;
              Write(book.CacheFile(), bytes);
          } },
        { "cut short", "cut short",
          [](const OnePageBook& book) { std::filesystem::resize_file(book.CacheFile(), 30); } },
        { "not a cache file", "not a training cache file",
          [](const OnePageBook& book) { Write(book.CacheFile(), std::vector<uint8_t>(4000, 'x')); } },
    };
    for (const Tampering& tampering : cases)
    {
        SCOPED_TRACE(tampering.name);
        OnePageBook book;
        tampering.apply(book);
        // Created after the book's first training and the tampering, so the counts below cover
        // only the load that follows.
        engine::testing::TestWorld world; // captures the log
        auto set = book.Load();
        EXPECT_EQ(set->TrainedCount(), 1) << "trained again, not trusted";
        ASSERT_TRUE(set->Has("3"));
        EXPECT_EQ(CountContaining(world, "is damaged"), 1u);
        EXPECT_EQ(CountContaining(world, tampering.reason), 1u) << "the warning says what did not hold";
        EXPECT_TRUE(FindsPageThree(set)) << "the page is found on the retrained features";
        EXPECT_EQ(book.Load()->TrainedCount(), 0) << "the damaged file was replaced by a good one";
    }
}

TEST(TargetCacheTest, AnOlderTrainingVersionIsTrainedAgainQuietly)
{
    OnePageBook book;
    std::vector<uint8_t> bytes = Bytes(book.CacheFile());
    const uint32_t older = engine::tracking::kTrainingVersion - 1;
    // The version is overwritten in place at byte 8 and the file is not sealed again. A reader
    // that complained of the checksum before looking at the version would log a warning and fail
    // the zero count below.
    std::memcpy(bytes.data() + 8, &older, sizeof older);
    Write(book.CacheFile(), bytes);
    engine::testing::TestWorld world;
    EXPECT_EQ(book.Load()->TrainedCount(), 1);
    EXPECT_EQ(CountContaining(world, "Target cache"), 0u) << "an update is not damage";
}

// A FIFO opened for reading waits for a writer; the reader must neither wait nor trust it.
TEST(TargetCacheTest, AFifoAtTheCachePathNeitherBlocksNorStopsThePage)
{
    OnePageBook book;
    // mkfifo fails on a path that already exists, so the cache file has to go first.
    std::filesystem::remove(book.CacheFile());
    ASSERT_EQ(::mkfifo(book.CacheFile().c_str(), 0600), 0);
    engine::testing::TestWorld world;
    auto set = book.Load();
    EXPECT_EQ(set->TrainedCount(), 1);
    EXPECT_TRUE(set->Has("3"));
    EXPECT_EQ(CountContaining(world, "not a regular file"), 1u);
    EXPECT_TRUE(std::filesystem::is_regular_file(book.CacheFile()))
        << "the FIFO is replaced by the new cache";
    EXPECT_EQ(book.Load()->TrainedCount(), 0);
}

// Whatever a page's checks throw on the recogniser's thread, that page is left out with one error
// line and the other pages in the same frame are still found, frame after frame.
TEST(TargetCacheTest, APageWhoseChecksThrowIsLeftOutAndTheOthersAreFound)
{
    auto trained =
        engine::TargetSet::Load(kBook / "Pirate/Family/0", { engine::TargetSet::DefaultCache(kBook) });
    ASSERT_TRUE(trained->Has("3") && trained->Has("5"));
    auto data = std::make_unique<engine::TargetSet::Data>();
    std::vector<cv::Mat> blocks;
    for (const auto& source : trained->Internals().targets)
    {
        // Copying a cv::Mat shares its pixels. Descriptors are cloned to get their own memory;
        // assigning a new thumbnail only rebinds this copy, leaving the loaded set as it was.
        engine::tracking::TrainedTarget target = source;
        target.descriptors = source.descriptors.clone();
        if (target.name == "3")
        {
            // Smaller than the likeness grid: its cells are empty and the template match throws.
            target.thumbnail = cv::Mat(2, 2, CV_8U, cv::Scalar(90));
        }
        for (int p = 0; p < target.descriptors.rows; ++p)
        {
            // Both lists run parallel to the rows of the joined descriptors. With targets of 3 and
            // 2 rows, owners is 0,0,0,1,1 and pointOf is 0,1,2,0,1. The target must be pushed
            // after this loop, since the list's size serves as its index.
            data->owners.push_back(int(data->targets.size()));
            data->pointOf.push_back(p);
        }
        blocks.push_back(target.descriptors);
        data->targets.push_back(std::move(target));
    }
    // Blocks are joined in target order, which keeps row r in step with owners[r] and pointOf[r].
    // The index is built from the joined matrix, so it has to come afterwards.
    cv::vconcat(blocks, data->descriptors);
    data->index = std::make_unique<engine::tracking::HammingIndex>(data->descriptors);
    auto set = std::make_shared<const engine::TargetSet>(std::move(data));

    engine::VirtualCamera camera(kBook);
    ASSERT_TRUE(camera.ShowPages({ "Pirate/Family/0/3", "Pirate/Family/0/5" }, { .tiltDegrees = 10 }));
    engine::testing::TestWorld world;
    engine::PageRecogniser recogniser(set);
    // Three frames, because a single one could not tell a line logged once from a line logged per
    // frame.
    for (int frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE(frame);
        std::vector<std::string> found;
        ASSERT_NO_THROW(for (const auto& page
                             : recogniser.Follow(*camera.Read(frame * 0.1).Value().image)) {
            found.push_back(page.target);
        });
        EXPECT_EQ(std::count(found.begin(), found.end(), "3"), 0);
        EXPECT_EQ(std::count(found.begin(), found.end(), "5"), 1) << "the other page is still found";
    }
    EXPECT_EQ(CountContaining(world, "leaves out page '3'"), 1u) << "one line, not one a frame";
}

} // namespace
