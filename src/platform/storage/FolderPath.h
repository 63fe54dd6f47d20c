#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// Keeping file access inside one folder (the content tree, the shipped files), for paths that
// come from data rather than from code.

// True when `relative` can only name something below a folder: not empty, not absolute, and no
// ".." segment (refused even where it would come back inside, so a path has one spelling).
bool IsConfinedRelativePath(std::string_view relative);

// The folder with every symlink resolved, or the absolute lexical form when it does not exist.
std::filesystem::path CanonicalFolder(const std::filesystem::path& folder);

// True when the existing `file`, with every symlink followed, lies below `canonicalFolder`
// (a result of CanonicalFolder).
bool ResolvesInside(const std::filesystem::path& canonicalFolder, const std::filesystem::path& file);

} // namespace engine
