/*
 * Turns a folder of page pictures into one descriptor matrix that can be searched as a whole. The
 * folder is walked into a sorted list of names and files, and worker threads then fetch each
 * picture's features from its cache file or train them afresh. Loading merges the results on the
 * calling thread, recording for each matrix row which target and which of its points it came from.
 * Building the cache runs the same step per picture but keeps just the counts and the files
 * written.
 */
#include "platform/tracking/TargetSet.h"

#include "platform/runtime/Log.h"
#include "platform/storage/FileText.h"
#include "platform/tracking/TargetTraining.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <span>
#include <system_error>
#include <thread>

namespace engine {

namespace {

// Far more than any picture within the decoder's caps takes as a PNG.
constexpr size_t kMaxPictureFileBytes = size_t { 256 } << 20;

// Runs `work(i)` for i in [0, count) on `threads` threads.
template <class Work> void RunSpread(size_t count, int threads, Work&& work)
{
    // The threads share this counter and each claims the next free index, so no index runs twice
    // and a slow picture holds up one thread only.
    std::atomic<size_t> next { 0 };
    auto run = [&] {
        for (size_t i = next++; i < count; i = next++)
        {
            work(i);
        }
    };
    // Declared after `next` and `run`, hence destroyed first: the jthreads join before the counter
    // and lambda they use go away, and all work is done on return. An exception leaving a helper
    // thread would end the program, so `work` must not throw.
    std::vector<std::jthread> helpers;
    // Counts from 1 because the calling thread works too: 4 threads for 3 pictures start 2
    // helpers.
    for (int t = 1; t < std::min<int>(threads, int(count)); ++t)
    {
        helpers.emplace_back(run);
    }
    run();
}

// What became of one picture. Without `ok` the page is left out; `ok` without `trained` means the
// cache supplied it. Warnings are carried along so that the caller chooses when to log them.
struct Outcome
{
    tracking::TrainedTarget target;
    bool ok { false };
    bool trained { false };
    // Trained, but its cache file could not be written.
    bool unsaved { false };
    std::vector<std::string> warnings;
};

Outcome TrainOrReadOnce(const std::string& name, const std::filesystem::path& file,
                        const std::filesystem::path& cache)
{
    Outcome outcome;
    const std::string leftOut = "Target picture " + file.string() + " cannot be read; the page is left out";
    Result<std::string> read = ReadSmallFile(file, kMaxPictureFileBytes);
    if (!read)
    {
        outcome.warnings.push_back(leftOut);
        return outcome;
    }
    // A view into the string held by `read`, which must stay alive while `bytes` is used.
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(read.Value().data()),
                                         read.Value().size());
    std::optional<tracking::CacheExpectation> expected = tracking::ExpectCacheFor(bytes);
    std::filesystem::path cached = cache.empty() ? std::filesystem::path() : cache / (name + ".target");
    if (!cached.empty() && expected)
    {
        std::string reason;
        // A missing or stale file is the ordinary reason to train and passes silently; a damaged
        // one is reported first. Both ways go on to the training below.
        switch (tracking::ReadCached(cached, *expected, outcome.target, reason))
        {
        case tracking::CacheState::Usable:
            // Reading the cache fills in size, points, descriptors and thumbnail, but not the
            // name.
            outcome.target.name = name;
            outcome.ok = true;
            return outcome;
        case tracking::CacheState::Damaged:
            outcome.warnings.push_back("Target cache " + cached.string() + " is damaged (" + reason +
                                       "); the page is trained again");
            break;
        case tracking::CacheState::Missing:
        case tracking::CacheState::Stale:
            break;
        }
    }
    cv::Mat grey = tracking::DecodeGrey(bytes);
    // Checking `expected` here also covers its use for the hash below. Either side under 32 pixels
    // rejects the picture.
    if (!expected || grey.empty() || grey.cols < 32 || grey.rows < 32)
    {
        outcome.warnings.push_back(leftOut);
        return outcome;
    }
    outcome.target = tracking::Train(name, grey);
    outcome.ok = true;
    outcome.trained = true;
    // A picture with no features is never found: nothing worth keeping.
    if (!cached.empty() && !outcome.target.points.empty() &&
        !tracking::WriteCached(cached, expected->pictureHash, outcome.target))
    {
        // `ok` stays true: a load can still use the page, while a cache build counts it as failed.
        outcome.unsaved = true;
        outcome.warnings.push_back("Target cache " + cached.string() + " cannot be written");
    }
    return outcome;
}

// Whatever the picture or its cache holds, a failure leaves that one page out: the others load.
Outcome TrainOrRead(const std::string& name, const std::filesystem::path& file,
                    const std::filesystem::path& cache)
{
    // This runs on the helper threads too, where an exception that got out would end the program.
    try
    {
        return TrainOrReadOnce(name, file, cache);
    }
    catch (const std::exception& failure)
    {
        Outcome outcome;
        outcome.warnings.push_back("Target picture " + file.string() + " could not be trained (" +
                                   failure.what() + "); the page is left out");
        return outcome;
    }
}

// The cache mirrors the pictures' paths under the book beside it, so that every set cut from
// the book (an exercise, a chapter, all of it) shares the one file per page: the folder to put
// a set's files in, and the prefix of their names.
std::pair<std::filesystem::path, std::string> CachePlace(const std::filesystem::path& folder,
                                                         const std::filesystem::path& cacheFolder)
{
    // An empty folder in the result tells the training step to neither read nor write cache files.
    if (cacheFolder.empty())
    {
        return {};
    }
    std::error_code error;
    // The book is taken to be the folder "Book" next to the cache folder. With /c/TargetCache and
    // the set /c/Book/Pirate, the prefix is "Pirate/", and picture "0/3" is kept in
    // /c/TargetCache/Pirate/0/3.target.
    std::filesystem::path book = std::filesystem::absolute(cacheFolder.parent_path() / "Book", error);
    std::filesystem::path relative = std::filesystem::absolute(folder, error)
                                         .lexically_normal()
                                         .lexically_relative(book.lexically_normal());
    // A path that starts with ".." lies outside the book, so mirroring it would put files outside
    // the cache folder.
    if (error || relative.empty() || *relative.begin() == "..")
    {
        return { cacheFolder / "other", "" };
    }
    return { cacheFolder, relative == "." ? "" : relative.generic_string() + "/" };
}

// The book's folders that hold pictures but no pages: the printable sheets, the subjects'
// pictures the pages are drawn from, and our own training cache.
bool IsNotPages(const std::filesystem::path& folderName)
{
    return folderName == "Sheets" || folderName == "Subjects" || folderName == "TargetCache";
}

} // namespace

std::vector<std::pair<std::string, std::filesystem::path>>
ListPagePictures(const std::filesystem::path& folder)
{
    std::vector<std::pair<std::string, std::filesystem::path>> pictures;
    std::error_code error;
    // The error-code overloads make a missing folder end the walk at once with an empty list
    // instead of throwing.
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
    {
        if (it->is_directory(error) && IsNotPages(it->path().filename()))
        {
            // Skipping the entry alone would still visit what is inside the folder.
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(error) && it->path().extension() == ".png")
        {
            std::filesystem::path relative = std::filesystem::relative(it->path(), folder, error);
            pictures.emplace_back(relative.replace_extension().generic_string(), it->path());
        }
    }
    // Directory order is unspecified; sorting gives targets the same order on each run. It goes by
    // text, so "0/10" comes before "0/2".
    std::sort(pictures.begin(), pictures.end());
    return pictures;
}

std::filesystem::path TargetSet::DefaultCache(const std::filesystem::path& bookFolder)
{
    return bookFolder.parent_path() / "TargetCache";
}

std::filesystem::path TargetSet::CacheBesideBook(const std::filesystem::path& folder)
{
    std::error_code error;
    // Climbs from the folder itself towards the root, which has no relative path and ends the
    // loop. The nearest "Book" wins.
    for (auto at = std::filesystem::absolute(folder, error).lexically_normal(); at.has_relative_path();
         at = at.parent_path())
    {
        if (at.filename() == "Book")
        {
            return DefaultCache(at);
        }
    }
    return {};
}

std::shared_ptr<const TargetSet> TargetSet::Load(const std::filesystem::path& folder,
                                                 const TargetSetOptions& options)
{
    auto pictures = ListPagePictures(folder);
    // Sized before the threads start: each writes only its own slot, so no lock is needed and the
    // sorted order survives whichever picture finishes first.
    std::vector<Outcome> outcomes(pictures.size());
    const auto place = CachePlace(folder, options.cacheFolder);
    const std::filesystem::path& cacheBase = place.first;
    const std::string& prefix = place.second;
    RunSpread(pictures.size(), std::max(1, options.threads), [&](size_t i) {
        Outcome outcome = TrainOrRead(prefix + pictures[i].first, pictures[i].second, cacheBase);
        // The prefixed name serves the cache path only; the set knows the page by its path under
        // `folder`.
        outcome.target.name = pictures[i].first;
        outcomes[i] = std::move(outcome);
    });

    auto data = std::make_unique<Data>();
    std::vector<cv::Mat> blocks;
    for (Outcome& outcome : outcomes)
    {
        for (const std::string& warning : outcome.warnings)
        {
            Log::Warning(warning);
        }
        // A page without descriptors could never be matched, so it gets no place in the set and
        // does not count as trained.
        if (!outcome.ok || outcome.target.descriptors.empty())
        {
            continue;
        }
        data->trained += outcome.trained ? 1 : 0;
        // Taken before the target is appended, so it equals the index the target is about to get.
        int owner = int(data->targets.size());
        // Row r of the merged matrix is point `pointOf[r]` of target `owners[r]`. If the first
        // target has 500 rows, row 520 has owner 1 and point 20.
        for (int p = 0; p < outcome.target.descriptors.rows; ++p)
        {
            data->owners.push_back(owner);
            data->pointOf.push_back(p);
        }
        // Shares the descriptor data, and has to come before the move that empties
        // `outcome.target`.
        blocks.push_back(outcome.target.descriptors);
        data->targets.push_back(std::move(outcome.target));
    }
    if (!blocks.empty())
    {
        cv::vconcat(blocks, data->descriptors);
        // Built over the finished matrix, so its rows match `owners` and `pointOf`. An empty set
        // keeps a null index.
        data->index = std::make_unique<tracking::HammingIndex>(data->descriptors);
    }
    return std::make_shared<const TargetSet>(std::move(data));
}

Result<int> TargetSet::BuildCache(const std::filesystem::path& folder, const TargetSetOptions& options)
{
    if (options.cacheFolder.empty())
    {
        return Result<int>::Fail("no cache folder given");
    }
    auto pictures = ListPagePictures(folder);
    const auto place = CachePlace(folder, options.cacheFolder);
    const std::filesystem::path& cacheBase = place.first;
    const std::string& prefix = place.second;
    // Atomic because the workers add to them at the same time.
    std::atomic<int> trained { 0 };
    std::atomic<int> failed { 0 };
    RunSpread(pictures.size(), std::max(1, options.threads), [&](size_t i) {
        Outcome outcome = TrainOrRead(prefix + pictures[i].first, pictures[i].second, cacheBase);
        trained += outcome.trained ? 1 : 0;
        for (const std::string& warning : outcome.warnings)
        {
            Log::Warning(warning);
        }
        // A picture without features is no failure, though no file is written for it; it is
        // trained again by each build.
        failed += !outcome.ok || outcome.unsaved ? 1 : 0;
    });
    if (failed > 0)
    {
        // One failure does not stop the rest: the cache files already written stay and serve the
        // next run.
        return Result<int>::Fail(std::to_string(failed.load()) + " of " + std::to_string(pictures.size()) +
                                 " pictures could not be trained or cached");
    }
    return Result<int>::Ok(trained.load());
}

TargetSet::TargetSet(std::unique_ptr<Data> data) : m_data(std::move(data)) {}

TargetSet::~TargetSet() = default;

size_t TargetSet::Size() const
{
    return m_data->targets.size();
}

// The index is not checked and must be below `Size()`; the reference lives as long as the set.
const std::string& TargetSet::NameAt(size_t index) const
{
    return m_data->targets[index].name;
}

bool TargetSet::Has(std::string_view name) const
{
    return std::any_of(m_data->targets.begin(), m_data->targets.end(),
                       [&](const tracking::TrainedTarget& target) { return target.name == name; });
}

size_t TargetSet::MemoryBytes() const
{
    // Descriptor elements are single bytes, so `total()` is already a byte count.
    size_t bytes =
        m_data->descriptors.total() + (m_data->owners.size() + m_data->pointOf.size()) * sizeof(int);
    for (const auto& target : m_data->targets)
    {
        bytes += target.points.size() * sizeof(cv::Point2f) + target.thumbnail.total() + target.name.size();
    }
    bytes += m_data->index ? m_data->index->MemoryBytes() : 0;
    return bytes;
}

int TargetSet::TrainedCount() const
{
    return m_data->trained;
}

} // namespace engine
