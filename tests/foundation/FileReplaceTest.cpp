// Whole-file replacement: a new file, a replaced file keeping its permissions, and failures
// that leave the target and its folder as they were.
#include "foundation/FileReplace.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace
{
// Counts the direct entries of a folder, dot files included, without descending. A temporary file
// left beside a target therefore changes the result whatever its name is.
int EntryCount(const std::filesystem::path& folder)
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

TEST(FileReplaceTest, WritesNewFilesAndReplacesOldOnesKeepingTheirMode)
{
    TempFolder folder;
    const std::string path = folder / "data.bin";
    std::string cause;
    // The explicit length keeps the NUL byte: five bytes go in, while a plain literal would stop
    // after "a".
    const std::string bytes("a\0b\r\n", 5);
    ASSERT_TRUE(WriteFileReplacing(path, bytes, cause)) << cause;
    EXPECT_EQ(ReadTextFile(path), bytes);

    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(WriteFileReplacing(path, "second", cause)) << cause;
    EXPECT_EQ(ReadTextFile(path), "second");
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    ASSERT_TRUE(WriteFileReplacing(path, "", cause)) << cause;
    EXPECT_EQ(ReadTextFile(path), "");
    // Three writes to one path must leave one entry.
    EXPECT_EQ(EntryCount(folder.Path()), 1);
}

TEST(FileReplaceTest, FailuresSayWhyAndLeaveNoTemporaryFile)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.Path() / "taken");
    WriteTextFile(folder / "taken/inside", "kept");
    WriteTextFile(folder / "plain", "plain");
    // In order: no name, a parent folder that does not exist, a folder in the target's place, and
    // a plain file used as a parent.
    const std::string cases[] = {"", folder / "missing/file", folder / "taken",
                                 folder / "plain/file"};
    for (const std::string& path : cases)
    {
        SCOPED_TRACE(path);
        std::string cause;
        EXPECT_FALSE(WriteFileReplacing(path, "new", cause));
        EXPECT_FALSE(cause.empty());
    }
    EXPECT_EQ(ReadTextFile(folder / "taken/inside"), "kept");
    EXPECT_EQ(ReadTextFile(folder / "plain"), "plain");
    // Only "taken" and "plain" may remain.
    EXPECT_EQ(EntryCount(folder.Path()), 2);
}
} // namespace
