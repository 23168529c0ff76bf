// Whole-file replacement: a new file, a replaced file keeping its permissions, commits and
// abandoned replacements, and failures that leave the target and its folder as they were.
#include "platform/CFileReplacement.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <sys/stat.h>

namespace
{
int EntryCount(const std::filesystem::path& folder)
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

TEST(CFileReplacementTest, WritesNewFilesAndReplacesOldOnesKeepingTheirMode)
{
    TempFolder folder;
    const std::string path = folder / "data.bin";
    std::string cause;
    const std::string bytes("a\0b\r\n", 5);
    ASSERT_TRUE(WriteFileReplacing(path, bytes, cause)) << cause;
    EXPECT_EQ(ReadTextFile(path), bytes);

    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(WriteFileReplacing(path, "second", cause)) << cause;
    EXPECT_EQ(ReadTextFile(path), "second");
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    ASSERT_TRUE(WriteFileReplacing(path, "", cause)) << cause;
    EXPECT_EQ(ReadTextFile(path), "");
    EXPECT_EQ(EntryCount(folder.Path()), 1);
}

TEST(CFileReplacementTest, FailuresSayWhyAndLeaveNoTemporaryFile)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.Path() / "taken");
    WriteTextFile(folder / "taken/inside", "kept");
    WriteTextFile(folder / "plain", "plain");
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
    EXPECT_EQ(EntryCount(folder.Path()), 2);
}

TEST(CFileReplacementTest, TheTargetChangesOnlyOnCommit)
{
    TempFolder folder;
    const std::string path = folder / "project.bin";
    WriteTextFile(path, "old");
    {
        // Abandoned half-way, as by an exception: the old file stays, the new one goes.
        CFileReplacement replacement(path);
        ASSERT_TRUE(replacement.IsOpen()) << replacement.GetCause();
        ASSERT_TRUE(replacement.Write("half"));
        EXPECT_EQ(ReadTextFile(path), "old");
        EXPECT_EQ(EntryCount(folder.Path()), 2);
    }
    EXPECT_EQ(ReadTextFile(path), "old");
    EXPECT_EQ(EntryCount(folder.Path()), 1);

    // A writer with a file object of its own writes through the new file's name.
    CFileReplacement replacement(path);
    ASSERT_TRUE(replacement.IsOpen());
    std::FILE* own = std::fopen(replacement.GetTemporaryPath().c_str(), "wb");
    ASSERT_NE(own, nullptr);
    std::fputs("whole", own);
    ASSERT_EQ(std::fclose(own), 0);
    EXPECT_EQ(ReadTextFile(path), "old");
    ASSERT_TRUE(replacement.Commit()) << replacement.GetCause();
    EXPECT_EQ(ReadTextFile(path), "whole");
    EXPECT_EQ(EntryCount(folder.Path()), 1);
}

TEST(CFileReplacementTest, ACommitThatCannotRenameKeepsTheTarget)
{
    TempFolder folder;
    const std::string path = folder / "target";
    CFileReplacement replacement(path);
    ASSERT_TRUE(replacement.Write("new"));
    // The target's name is taken by a folder with contents, which no rename replaces.
    std::filesystem::create_directory(path);
    WriteTextFile(path + "/inside", "kept");
    EXPECT_FALSE(replacement.Commit());
    EXPECT_NE(replacement.GetErrorCode(), 0);
    EXPECT_FALSE(replacement.GetCause().empty());
    EXPECT_EQ(ReadTextFile(path + "/inside"), "kept");
    EXPECT_EQ(EntryCount(folder.Path()), 1);
}
} // namespace
