#pragma once

#include "platform/runtime/Result.h"

#include <filesystem>

namespace engine {

// The folder of a user's own data (a parent's account, the children's names and progress, the
// log) is for that user alone: made with mode 0700 if missing, and everything already in it
// narrowed to the user (folders 0700, files 0600), so that a copy made by an older version, or a
// file another program dropped there, is not left readable by others. Symbolic links are not
// followed. The number of entries whose mode was narrowed, or why the folder cannot be made.
//
//   auto narrowed = engine::MakePrivateFolder(dataFolder);
Result<int> MakePrivateFolder(const std::filesystem::path& folder);

// The mode new files in a private folder are created with.
inline constexpr int kPrivateFileMode = 0600;

} // namespace engine
