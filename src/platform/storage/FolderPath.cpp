/*
 * Decides whether a path stays inside a folder, by its spelling and by where it leads on disk. The
 * spelling check touches no file; the disk check follows symlinks, which the spelling cannot
 * reveal. The latter matches segments one for one, so its folder must first go through
 * CanonicalFolder.
 */
#include "platform/storage/FolderPath.h"

#include <algorithm>
#include <system_error>

namespace engine {

bool IsConfinedRelativePath(std::string_view relative)
{
    if (relative.empty() || relative.front() == '/' || relative.find('\0') != std::string_view::npos)
    {
        return false;
    }
    size_t start = 0;
    // "a/b" starts segments at 0 and 2, then 4 exceeds the size 3 and ends the loop.
    while (start <= relative.size())
    {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos)
        {
            end = relative.size();
        }
        // Whole segments are compared, so a name like "..a" passes.
        if (relative.substr(start, end - start) == "..")
        {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::filesystem::path CanonicalFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, error);
    if (error)
    {
        canonical = std::filesystem::absolute(folder, error).lexically_normal();
    }
    // "content/" would otherwise keep an empty last segment that no file path shares.
    if (!canonical.has_filename() && canonical.has_parent_path() && canonical != canonical.root_path())
    {
        canonical = canonical.parent_path();
    }
    return canonical;
}

bool ResolvesInside(const std::filesystem::path& canonicalFolder, const std::filesystem::path& file)
{
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(file, error);
    if (error)
    {
        return false;
    }
    // Compared segment by segment: "/content-old/x" is not inside "/content".
    auto [folderEnd, fileAt] =
        std::mismatch(canonicalFolder.begin(), canonicalFolder.end(), resolved.begin(), resolved.end());
    // The folder must be used up with at least one segment left over: the folder itself does not
    // count as inside.
    return folderEnd == canonicalFolder.end() && fileAt != resolved.end();
}

} // namespace engine
