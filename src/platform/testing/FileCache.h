#pragma once

#include "platform/runtime/Result.h"

#include <cstddef>
#include <filesystem>

namespace engine::testing {

// Drops every regular file below `folder` from the operating system's file cache, so that the
// next read comes from the disk: what a "cold" benchmark measures.
//
//   if (Result<size_t> evicted = EvictFromFileCache(content); !evicted) state.SkipWithError(...);
//
// Each file is flushed first (the cache keeps pages that are not on disk yet) and then checked:
// fails, naming the file, when a page is still resident afterwards, as on a file system that
// keeps files in memory. The number of files evicted otherwise.
Result<size_t> EvictFromFileCache(const std::filesystem::path& folder);

} // namespace engine::testing
