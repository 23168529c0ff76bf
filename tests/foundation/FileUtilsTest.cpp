// File and folder helpers on real files in a temporary folder: kind and permission tests,
// free space, deleting trees that hold links to the outside, paths longer than any fixed
// buffer, and moving files over others.
#include "foundation/FileUtils.h"

#include "platform/CFileReplacement.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <string>
#include <type_traits>

namespace fs = std::filesystem;

namespace
{
// Gives each test a temporary folder of its own, since GoogleTest builds a new fixture object per
// test. Both helpers take names relative to that folder and return full paths, which the tests
// hand to the functions as C strings.
class FileUtilsTest : public ::testing::Test
{
protected:
    std::string Make(const std::string& name, const std::string& text = "data")
    {
        const std::string path = m_temp / name;
        // Parents are made first, so a test can name a file such as "tree/sub/deeper/b.txt"
        // without making its folders.
        fs::create_directories(fs::path(path).parent_path());
        WriteTextFile(path, text);
        return path;
    }
    std::string Folder(const std::string& name)
    {
        const std::string path = m_temp / name;
        fs::create_directories(path);
        return path;
    }

    TempFolder m_temp;
};
} // namespace

TEST_F(FileUtilsTest, KindsOfPaths)
{
    const std::string file = Make("plain.txt", "12345");
    const std::string readOnly = Make("locked.txt");
    // This replaces the whole mode instead of adding to it, so no write bit is left for owner,
    // group or others.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
    const std::string folder = Folder("sub");
    const std::string fileLink = m_temp / "file-link";
    fs::create_symlink(file, fileLink);
    const std::string folderLink = m_temp / "folder-link";
    fs::create_directory_symlink(folder, folderLink);
    const std::string dangling = m_temp / "dangling";
    fs::create_symlink(m_temp / "gone", dangling);
    const std::string pipe = m_temp / "pipe";
    // Opening a pipe for reading waits for a writer, so a helper that opened the path to learn its
    // kind would hang here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    // The expected answers for one path. FileExists and IsFolder exclude each other: a folder does
    // not count as an existing file. Links answer for what they point to, so a dangling link
    // answers like a missing path.
    struct Case
    {
        std::string path;
        bool exists;
        bool folder;
        bool writable;
        bool regular;
    };
    const Case cases[] = {
        {file, true, false, true, true},
        // Without any write bit a file is read-only, whoever asks.
        {readOnly, true, false, false, true},
        {folder, false, true, false, false},
        {fileLink, true, false, true, true},
        {folderLink, false, true, false, false},
        {dangling, false, false, false, false},
        {pipe, true, false, false, false},
        {"/dev/null", true, false, false, false},
        {m_temp / "missing", false, false, false, false},
        {"", false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileExists(c.path.c_str()), c.exists);
        EXPECT_EQ(IsFolder(c.path.c_str()), c.folder);
        EXPECT_EQ(IsWritableFile(c.path.c_str()), c.writable);
        EXPECT_EQ(IsRegularFile(c.path.c_str()), c.regular);
    }
    EXPECT_FALSE(IsRegularFile(nullptr));
    EXPECT_FALSE(FileExists(nullptr));
    EXPECT_EQ(GetFileSize64(file.c_str()), 5);
    // A missing file also reads as size 0, so the size alone cannot tell it from an empty one.
    EXPECT_EQ(GetFileSize64((m_temp / "missing").c_str()), 0);
}

TEST_F(FileUtilsTest, FileSizeBeyondFourGigabytes)
{
    // A sparse file: its size, not its blocks, is what counts.
    const std::string path = m_temp / "sparse.bin";
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    // The shift is done in off_t because 1 << 32 does not fit an int. The size is 4294967303
    // bytes; cut to 32 bits it would read as 7, which the comparison below would catch.
    const off_t size = (off_t{1} << 32) + 7;
    // The outcome is kept in a variable so that the descriptor is closed before the test may skip.
    const bool sized = ::ftruncate(fd, size) == 0;
    ::close(fd);
    if (!sized)
        GTEST_SKIP() << "the file system refuses sparse files of this size";
    EXPECT_EQ(GetFileSize64(path.c_str()), static_cast<std::int64_t>(size));
}

TEST_F(FileUtilsTest, FreeDiskSpaceIsCountedIn64Bits)
{
    // Checked at compile time: a narrower output parameter would change the function's type and
    // stop the build, even on a disk too small to overflow it.
    static_assert(
        std::is_same_v<decltype(&GetFreeDiskSpaceKB), bool (*)(const char*, std::uint64_t&)>);
    struct statvfs st;
    ASSERT_EQ(::statvfs(m_temp.Path().c_str(), &st), 0);
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize bytes. Widening
    // comes before the multiplication so the product cannot overflow 32 bits, and the shift turns
    // bytes into KB: 1048576 blocks of 4096 bytes give 4194304 KB.
    const std::uint64_t expected = (std::uint64_t{st.f_bavail} * st.f_frsize) >> 10;
    // 65536 KB, or 64 MB, allowed in both directions. The checks below add it to the smaller side,
    // as subtracting it from an unsigned value could wrap around on a nearly full disk.
    const std::uint64_t slack = 64 * 1024; // others may write meanwhile

    struct Case
    {
        std::string path;
        bool answers;
    };
    const Case cases[] = {
        {m_temp.Path().string(), true},
        // A file or folder not made yet: the nearest existing folder tells.
        {m_temp / "not/made/yet.hcc", true},
        {m_temp.Path().string() + "/", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        std::uint64_t kb = 0;
        ASSERT_EQ(GetFreeDiskSpaceKB(c.path.c_str(), kb), c.answers);
        EXPECT_LE(kb, expected + slack);
        EXPECT_GE(kb + slack, expected);
    }
    // A recognisable start value shows that a refused path leaves the output as it was. The second
    // path has backslashes and no leading slash, so here it is just another relative name.
    std::uint64_t kb = 12345;
    EXPECT_FALSE(GetFreeDiskSpaceKB("relative/path", kb));
    EXPECT_FALSE(GetFreeDiskSpaceKB("C:\\no\\such\\drive", kb));
    EXPECT_EQ(kb, 12345u);
    EXPECT_TRUE(GetFreeDiskSpaceKB("/", kb));
}

TEST_F(FileUtilsTest, DeleteFolderTreeLeavesLinkTargetsAlone)
{
    const std::string outside = Folder("outside");
    const std::string outsideFile = Make("outside/keep.txt", "keep");
    const std::string loneFile = Make("lone.txt", "lone");

    // The tree mixes plain, hidden and nested files and an empty folder with four links: to a
    // folder outside, to a file outside, to a folder within the tree, and to nothing. Each link
    // has to be removed as an entry, without following it.
    const std::string tree = Folder("tree");
    Make("tree/a.txt");
    Make("tree/.hidden");
    Make("tree/sub/deeper/b.txt");
    Folder("tree/empty");
    fs::create_directory_symlink(outside, tree + "/sub/to-outside");
    fs::create_symlink(loneFile, tree + "/to-file");
    fs::create_symlink(tree + "/sub", tree + "/loop");
    fs::create_symlink(m_temp / "gone", tree + "/dangling");

    ASSERT_TRUE(DeleteFolderTree(tree.c_str()));
    // symlink_status looks at the entry itself, so even a dangling link left under this name would
    // count as existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
    EXPECT_EQ(ReadTextFile(outsideFile), "keep");
    EXPECT_EQ(ReadTextFile(loneFile), "lone");
    EXPECT_TRUE(fs::is_directory(outside));
}

TEST_F(FileUtilsTest, DeleteFolderTreeRefusesWhatIsNoFolder)
{
    const std::string outside = Folder("outside");
    const std::string kept = Make("outside/keep.txt", "keep");
    const std::string link = m_temp / "link";
    fs::create_directory_symlink(outside, link);
    const std::string file = Make("file.txt");

    // A trailing slash makes the system resolve a link to the folder behind it, so a plain check
    // of "link/" would see a real folder. All three spellings must be refused, or the contents of
    // "outside" would be deleted.
    const std::string paths[] = {link, link + "/", link + "//", file, m_temp / "missing", ""};
    for (const std::string& path : paths)
    {
        SCOPED_TRACE(path);
        EXPECT_FALSE(DeleteFolderTree(path.c_str()));
    }
    EXPECT_FALSE(DeleteFolderTree(nullptr));
    EXPECT_EQ(ReadTextFile(kept), "keep");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(FileUtilsTest, DeleteFolderTreeReachesBeyondThePathLimit)
{
    // A chain of folders whose full path is longer than PATH_MAX, made level by level.
    const std::string tree = Folder("deep");
    // Each name stays below the usual limit of 255 bytes for one component, so only the length of
    // the whole path is put to the test.
    const std::string name(200, 'n');
    int fd = ::open(tree.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    // With a PATH_MAX of 4096 this is 20 + 3 = 23 levels; at 201 characters each, slash included,
    // the chain alone takes 4623.
    const int levels = PATH_MAX / 200 + 3;
    for (int i = 0; i < levels; ++i)
    {
        // Relative to the open parent folder, so each call passes only a 200-character name. The
        // full path could not be given to mkdir.
        ASSERT_EQ(::mkdirat(fd, name.c_str(), 0700), 0);
        // The child is opened before its parent is closed, and the result is checked only after
        // that close, so a failure here leaks no descriptor.
        const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        ASSERT_GE(next, 0);
        fd = next;
    }
    const int file = ::openat(fd, "leaf.txt", O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(file, 0);
    ::close(file);
    ::close(fd);

    EXPECT_TRUE(DeleteFolderTree(tree.c_str()));
    EXPECT_FALSE(fs::exists(tree));
}

TEST_F(FileUtilsTest, MoveFileReplacing)
{
    const std::string source = Make("new.hcc", "new");
    const std::string target = Make("model.hcc", "old");
    // Success means both halves: the target has the new contents and the source name is gone. The
    // next call relies on that missing source.
    ASSERT_TRUE(MoveFileReplacing(source.c_str(), target.c_str()));
    EXPECT_EQ(ReadTextFile(target), "new");
    EXPECT_FALSE(fs::exists(source));

    // No source: nothing to do.
    EXPECT_TRUE(MoveFileReplacing(source.c_str(), target.c_str()));
    EXPECT_EQ(ReadTextFile(target), "new");

    // A folder in the way is not replaced, and the source stays.
    const std::string again = Make("again.hcc", "again");
    const std::string folder = Folder("taken");
    Make("taken/inside.txt");
    EXPECT_FALSE(MoveFileReplacing(again.c_str(), folder.c_str()));
    EXPECT_EQ(ReadTextFile(again), "again");
    EXPECT_TRUE(fs::exists(folder + "/inside.txt"));

    // A target that does not exist yet is accepted too; replacing is not a condition.
    EXPECT_TRUE(MoveFileReplacing(again.c_str(), (m_temp / "fresh.hcc").c_str()));
    EXPECT_EQ(ReadTextFile(m_temp / "fresh.hcc"), "again");
}

TEST_F(FileUtilsTest, CopyFileReplacingIsWholeOrNothing)
{
    const std::string source = Make("a.hcc", std::string(200000, 'n'));
    ::chmod(source.c_str(), 0600);
    const std::string target = Make("a.Backup.hcc", "older backup");
    int error = 0;
    {
        // A disk that fills half-way through the copy: the old copy stays, nothing else.
        const CReplacementFailurePoint full(CFileReplacement::Step::Write, ENOSPC);
        // The failure point lives only inside this block, so the copy after it can run to its end.
        EXPECT_FALSE(CopyFileReplacing(source.c_str(), target.c_str(), error));
        EXPECT_EQ(error, ENOSPC);
    }
    EXPECT_EQ(ReadTextFile(target), "older backup");
    // Source and target only; a partial temporary file would be a third entry. The count has to
    // come before the pipe and the folder are made below.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_temp.Path()), {}), 2);

    ASSERT_TRUE(CopyFileReplacing(source.c_str(), target.c_str(), error)) << error;
    EXPECT_EQ(ReadTextFile(target), ReadTextFile(source));
    // A private project keeps a private backup.
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mode comes from the source, not from the backup being replaced. WriteFileReplacing
    // differs here: it keeps the mode of the old target.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadTextFile(source), std::string(200000, 'n'));

    // No source, a source that is no file (a pipe would make the copy wait for a writer), and a
    // target whose name a folder takes: refused with the reason, the target untouched.
    const std::string pipe = m_temp / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = Folder("taken");
    Make("taken/inside", "kept");
    // Each row expects a different error code, so a value left in the shared variable by the row
    // before cannot pass for the right one.
    const struct
    {
        std::string from;
        std::string to;
        int error;
    } failures[] = {
        {m_temp / "missing", target, ENOENT},
        {pipe, target, EINVAL},
        {source, folder, EISDIR},
    };
    for (const auto& f : failures)
    {
        SCOPED_TRACE(f.from + " -> " + f.to);
        EXPECT_FALSE(CopyFileReplacing(f.from.c_str(), f.to.c_str(), error));
        EXPECT_EQ(error, f.error);
    }
    EXPECT_EQ(ReadTextFile(target), ReadTextFile(source));
    EXPECT_EQ(ReadTextFile(folder + "/inside"), "kept");
}

TEST_F(FileUtilsTest, MoveFileReplacingAcrossFileSystems)
{
    struct stat here;
    struct stat shm;
    // Different device numbers mean different file systems. A rename cannot cross them, so the
    // move has to copy the contents and then remove the source. Without a writable second file
    // system there is nothing to test.
    if (::stat(m_temp.Path().c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 ||
        here.st_dev == shm.st_dev || ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second file system to move to";
    // mkdtemp writes the generated name over the six X characters, so this must be a writable
    // array.
    char pattern[] = "/dev/shm/sorvik-move-XXXXXX";
    ASSERT_TRUE(::mkdtemp(pattern));
    const std::string other = pattern;
    const std::string target = other + "/model.hcc";
    WriteTextFile(target, "old");
    const std::string source = Make("new.hcc", "new contents");
    ::chmod(source.c_str(), 0640);

    // Results are collected first and checked after the clean-up, because this folder lies outside
    // m_temp and the fixture does not remove it.
    const bool moved = MoveFileReplacing(source.c_str(), target.c_str());
    const std::string text = ReadTextFile(target);
    struct stat st;
    ::stat(target.c_str(), &st);
    // The empty braces stand for the end iterator. One entry means only model.hcc is left, without
    // the intermediate copy.
    const bool onlyTarget = std::distance(fs::directory_iterator(other), {}) == 1;
    fs::remove_all(other);

    EXPECT_TRUE(moved);
    EXPECT_EQ(text, "new contents");
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_FALSE(fs::exists(source));
    EXPECT_TRUE(onlyTarget) << "the temporary copy was left behind";
}
