// Whole-file replacement: a new file, a replaced file keeping its permissions, commits and
// abandoned replacements, failures (real ones and those of the failure point) that leave the
// target and its folder as they were, and the clean-up of new files that killed writers left.
#include "platform/CFileReplacement.h"

#include "platform/CArchive.h"
#include "platform/CFile.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
int EntryCount(const std::filesystem::path& folder)
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

std::set<std::string> EntryNames(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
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

TEST(CFileReplacementTest, EveryStepFailsAtTheFailurePointKeepingTheTarget)
{
    const struct
    {
        CFileReplacement::Step step;
        int error;
    } cases[] = {
        {CFileReplacement::Step::Create, EACCES},
        {CFileReplacement::Step::Write, ENOSPC},
        {CFileReplacement::Step::Sync, EIO},
        {CFileReplacement::Step::Rename, EXDEV},
    };
    TempFolder folder;
    const std::string path = folder / "kept.bin";
    WriteTextFile(path, "old");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.step));
        std::string cause;
        {
            const CReplacementFailurePoint failure(c.step, c.error);
            CFileReplacement replacement(path);
            EXPECT_FALSE(replacement.Write("new") && replacement.Commit());
            EXPECT_EQ(replacement.GetErrorCode(), c.error);
            EXPECT_EQ(replacement.GetCause(), std::strerror(c.error));
            EXPECT_FALSE(WriteFileReplacing(path, "new", cause));
            EXPECT_EQ(cause, std::strerror(c.error));
        }
        EXPECT_EQ(ReadTextFile(path), "old");
        EXPECT_EQ(EntryCount(folder.Path()), 1);
        // Cleared with its scope.
        ASSERT_TRUE(WriteFileReplacing(path, "old", cause)) << cause;
    }
}

TEST(CFileReplacementTest, ArchivesStoreThroughTheNewFileAndAFailedStoreKeepsTheTarget)
{
    TempFolder folder;
    const std::string path = folder / "state.bin";
    std::string cause;
    ASSERT_TRUE(WriteFileReplacing(path, "older", cause)) << cause;
    const auto openDescriptors = []
    { return EntryCount(std::filesystem::path("/proc/self/fd")); };
    const int descriptors = openDescriptors();
    // Several buffers' worth, with the file's position and length seen from inside the store.
    std::string bytes(300001, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 131 + i / 977);
    std::uint64_t position = 0;
    std::uint64_t length = 0;
    ASSERT_TRUE(StoreArchiveReplacing(path,
                                      [&](CArchive& ar)
                                      {
                                          ar.Write(bytes.data(), 200000);
                                          ar.Flush();
                                          position = ar.GetFile()->GetPosition();
                                          ar.Write(bytes.data() + 200000, 100001);
                                          ar.Flush();
                                          length = ar.GetFile()->GetLength();
                                      }));
    EXPECT_EQ(position, 200000u);
    EXPECT_EQ(length, bytes.size());
    EXPECT_TRUE(ReadTextFile(path) == bytes);
    EXPECT_EQ(EntryCount(folder.Path()), 1);
    EXPECT_EQ(openDescriptors(), descriptors);

    // A store that throws halfway, and one whose flush fails, keep what was there.
    EXPECT_FALSE(StoreArchiveReplacing(path,
                                       [&](CArchive& ar)
                                       {
                                           ar.Write(bytes.data(), 150000);
                                           throw std::runtime_error("cut short");
                                       }));
    {
        const CReplacementFailurePoint failing(CFileReplacement::Step::Sync, EIO);
        EXPECT_FALSE(StoreArchiveReplacing(path, [&](CArchive& ar) { ar.Write("new", 3); }));
    }
    EXPECT_TRUE(ReadTextFile(path) == bytes);
    EXPECT_EQ(EntryCount(folder.Path()), 1);
    EXPECT_EQ(openDescriptors(), descriptors);
}

TEST(CFileReplacementTest, NewFilesThatKilledWritersLeftGoAtTheNextReplacement)
{
    TempFolder folder;
    const std::string path = folder / "a.hcc";
    WriteTextFile(path, "old");
    // Left by writers that were killed: the whole new file, of this target.
    WriteTextFile(folder / "a.hcc.~4242-0", std::string(1 << 16, 'x'));
    WriteTextFile(folder / "a.hcc.~1-17", "");
    // Not of this class's form, or of another target: never touched.
    const std::set<std::string> others = {"a.hcc.~write",   "a.hcc.~1-",   "a.hcc.~-1",
                                          "a.hcc.~1-2.bak", "a.hcc.~x-1",  "a.Backup.hcc",
                                          "b.hcc.~4242-0",  "xa.hcc.~1-1", "a.hcc.~12345678901-1"};
    for (const std::string& name : others)
        WriteTextFile(folder / name, "other");
    // A pipe of that form is no file of ours (and opening it must not wait for a writer).
    ASSERT_EQ(mkfifo((folder / "a.hcc.~7-7").c_str(), 0600), 0);
    // Neither is a link to a file, whatever its name.
    std::filesystem::create_symlink(folder / "a.Backup.hcc", folder / "a.hcc.~8-8");

    // A replacement of the same target still being written, here or in another process,
    // keeps its file.
    CFileReplacement inProgress(path);
    ASSERT_TRUE(inProgress.IsOpen());
    ASSERT_TRUE(inProgress.Write("second"));
    const std::string pending =
        std::filesystem::path(inProgress.GetTemporaryPath()).filename().string();

    std::string cause;
    ASSERT_TRUE(WriteFileReplacing(path, "first", cause)) << cause;
    std::set<std::string> expected = others;
    expected.insert({"a.hcc", "a.hcc.~7-7", "a.hcc.~8-8", pending});
    EXPECT_EQ(EntryNames(folder.Path()), expected);
    EXPECT_EQ(ReadTextFile(path), "first");

    ASSERT_TRUE(inProgress.Commit()) << inProgress.GetCause();
    EXPECT_EQ(ReadTextFile(path), "second");
}

TEST(CFileReplacementTest, ADeviceOrAPipeIsWrittenInPlaceAndKeepsItsNode)
{
    TempFolder folder;
    // The null device stays a device: writing to it must not put a plain file in its place.
    struct stat before;
    ASSERT_EQ(stat("/dev/null", &before), 0);
    std::string cause;
    EXPECT_TRUE(WriteFileReplacing("/dev/null", "discarded", cause)) << cause;
    struct stat after;
    ASSERT_EQ(stat("/dev/null", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_EQ(after.st_ino, before.st_ino);

    // A pipe with a reader gets the bytes; the node stays a pipe and nothing else appears.
    const std::string pipe = folder / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(WriteFileReplacing(pipe, "through", cause)) << cause;
    char buffer[16] = {};
    EXPECT_EQ(read(reader, buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "through");
    close(reader);
    struct stat node;
    ASSERT_EQ(lstat(pipe.c_str(), &node), 0);
    EXPECT_TRUE(S_ISFIFO(node.st_mode));
    EXPECT_EQ(EntryNames(folder.Path()), std::set<std::string>{"pipe"});

    // A pipe nobody reads is refused at once instead of hanging the writer.
    EXPECT_FALSE(WriteFileReplacing(pipe, "nobody", cause));
    EXPECT_FALSE(cause.empty());
    ASSERT_EQ(lstat(pipe.c_str(), &node), 0);
    EXPECT_TRUE(S_ISFIFO(node.st_mode));
}
} // namespace
