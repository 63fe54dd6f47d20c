/*
 * Checks the two guards that keep file access within a folder: one judges a relative path by its
 * text alone, the other follows symlinks on a real temporary folder tree.
 */
#include "platform/storage/FolderPath.h"

#include "platform/testing/ContentFixtures.h"
#include "platform/testing/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(FolderPathTest, ConfinedRelativePaths)
{
    // A part that is exactly ".." is refused even where the path would end up inside, as in
    // "a/../b", while names that merely start or end with dots pass. The last case states its
    // length because a plain literal would end at the NUL.
    const std::vector<std::pair<std::string, bool>> cases {
        { "Learning/English/Commons/success", true },
        { "a", true },
        { "./a", true },
        { "..a/b", true },
        { "a/..b", true },
        { "a/b..", true },
        { "", false },
        { "/a", false },
        { "..", false },
        { "../a", false },
        { "a/../b", false },
        { "a/..", false },
        { std::string("a\0b", 3), false },
    };
    for (const auto& [path, confined] : cases)
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(engine::IsConfinedRelativePath(path), confined);
    }
}

TEST(FolderPathTest, InsideMeansBelowTheFolderAfterSymlinks)
{
    engine::testing::TempFolder root("folder");
    ASSERT_TRUE(engine::testing::WriteBytes(root / "content/a.txt", "a").IsOk());
    ASSERT_TRUE(engine::testing::WriteBytes(root / "content-old/b.txt", "b").IsOk());
    // The two links cross the border in opposite directions, so the answer must come from where a
    // link leads and not from where it lies.
    fs::create_symlink(root / "content-old/b.txt", root / "content/b.txt");
    fs::create_symlink(root / "content/a.txt", root / "elsewhere.txt");
    const fs::path folder = engine::CanonicalFolder(root / "content");

    EXPECT_TRUE(engine::ResolvesInside(folder, root / "content/a.txt"));
    EXPECT_TRUE(engine::ResolvesInside(folder, root / "elsewhere.txt")) << "a link from outside to inside";
    EXPECT_FALSE(engine::ResolvesInside(folder, root / "content-old/b.txt"))
        << "a sibling sharing the prefix";
    EXPECT_FALSE(engine::ResolvesInside(folder, root / "content/b.txt"));
    EXPECT_FALSE(engine::ResolvesInside(folder, root / "content")) << "the folder itself is not inside";
    EXPECT_FALSE(engine::ResolvesInside(folder, root / "content/none.txt"));
    EXPECT_EQ(engine::CanonicalFolder(root / "content/"), folder);
    // "sub" does not exist, yet the path must still reduce to the same folder.
    EXPECT_EQ(engine::CanonicalFolder(root / "content/sub/../"), folder);
}

} // namespace
