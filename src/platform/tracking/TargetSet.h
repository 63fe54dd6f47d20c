#pragma once

#include "platform/runtime/Result.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct TargetSetOptions
{
    // Where trained targets are kept between runs (one file per picture, rebuilt when the
    // picture's bytes change); empty: every load trains afresh.
    std::filesystem::path cacheFolder;
    // Pictures trained side by side.
    int threads { 1 };
};

// The page pictures a recogniser looks for, trained. Immutable once loaded, shared between the
// main thread and the tracker's worker.
//
//   auto set = engine::TargetSet::Load(content / "Book/Pirate/Family",
//                                      { .cacheFolder = engine::TargetSet::DefaultCache(content / "Book") });
//   engine::PageRecogniser recogniser(set);
class TargetSet
{
public:
    struct Data;

    // Every "*.png" under `folder`, named by its path relative to it without the extension
    // ("0/3"); the book's sheets and subject pictures ("Sheets/", "Subjects/") are not pages and are left
    // out. A damaged or unreadable picture is skipped with one warning in the log. Never fails: a missing
    // folder gives an empty set, which recognises nothing.
    static std::shared_ptr<const TargetSet> Load(const std::filesystem::path& folder,
                                                 const TargetSetOptions& options = {});
    // The training cache for the pictures under `bookFolder`: beside it, in "TargetCache".
    static std::filesystem::path DefaultCache(const std::filesystem::path& bookFolder);
    // The default cache of a folder under a book folder (any ancestor named "Book"); empty
    // for a folder outside a book.
    static std::filesystem::path CacheBesideBook(const std::filesystem::path& folder);
    // Trains and caches every page picture under `folder`; the number trained anew (the others
    // were up to date).
    static Result<int> BuildCache(const std::filesystem::path& folder, const TargetSetOptions& options);

    explicit TargetSet(std::unique_ptr<Data> data);
    ~TargetSet();

    size_t Size() const;
    bool IsEmpty() const { return Size() == 0; }
    const std::string& NameAt(size_t index) const;
    bool Has(std::string_view name) const;
    // Bytes held for recognition: features, index, verification pictures.
    size_t MemoryBytes() const;
    // Pictures trained rather than read from the cache in this load.
    int TrainedCount() const;

    const Data& Internals() const { return *m_data; }

private:
    std::unique_ptr<Data> m_data;
};

// The page pictures under a folder, as (name, file), sorted by name; sheets and subject pictures left out.
std::vector<std::pair<std::string, std::filesystem::path>>
ListPagePictures(const std::filesystem::path& folder);

} // namespace engine
