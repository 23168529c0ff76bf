// CPrivateTempFolder: a new "~ct" folder in the parent; removal deletes exactly that folder
// with its contents and nothing else, and nothing at all when none was made.
#include "app/CPrivateTempFolder.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

class CPrivateTempFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_parent = m_temp.Path();
        std::ofstream(m_parent / "neighbour.txt") << "keep";
        fs::create_directories(m_parent / "~ctkeep");
    }

    std::size_t EntryCount() const
    {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(m_parent), fs::directory_iterator()));
    }

    TempFolder m_temp{"private-temp"};
    fs::path m_parent;
};

TEST_F(CPrivateTempFolderTest, MakesAndRemovesOnlyItsOwnFolder)
{
    CPrivateTempFolder folder;
    ASSERT_TRUE(folder.Create(m_parent.c_str()));
    const std::string path = folder.GetPath().GetString();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), '/');
    const fs::path made(path.substr(0, path.size() - 1));
    EXPECT_EQ(made.parent_path(), m_parent);
    EXPECT_EQ(made.filename().string().rfind("~ct", 0), 0u);
    EXPECT_TRUE(fs::is_directory(made));
    std::ofstream(made / "support.csi") << "report";
    fs::create_directories(made / "run" / "deep");

    // A second copy gets a folder of its own.
    CPrivateTempFolder other;
    ASSERT_TRUE(other.Create(m_parent.c_str()));
    EXPECT_NE(other.GetPath(), folder.GetPath());
    other.Remove();

    EXPECT_TRUE(folder.Remove());
    EXPECT_FALSE(fs::exists(made));
    EXPECT_TRUE(folder.GetPath().IsEmpty());
    EXPECT_TRUE(fs::exists(m_parent / "neighbour.txt"));
    EXPECT_TRUE(fs::exists(m_parent / "~ctkeep"));
    EXPECT_EQ(EntryCount(), 2u);
}

TEST_F(CPrivateTempFolderTest, RemovesNothingWhenNoneWasMade)
{
    {
        CPrivateTempFolder folder;
        EXPECT_TRUE(folder.Remove());
        // A parent that does not exist: no folder, and still nothing removed at the end.
        EXPECT_FALSE(folder.Create((m_parent / "missing").c_str()));
        EXPECT_TRUE(folder.GetPath().IsEmpty());
    }
    EXPECT_EQ(EntryCount(), 2u);
    EXPECT_TRUE(fs::exists(m_parent / "~ctkeep"));
}

TEST_F(CPrivateTempFolderTest, DestructorRemovesTheFolder)
{
    fs::path made;
    {
        CPrivateTempFolder folder;
        ASSERT_TRUE(folder.Create(m_parent.c_str()));
        made = std::string(folder.GetPath().GetString());
        EXPECT_TRUE(fs::is_directory(made));
    }
    EXPECT_FALSE(fs::exists(made));
}

/// The folder a copy made and left behind by ending without its clean-up (as a crash does).
fs::path FolderOfACopyThatEnded(const fs::path& parent)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close(channel[0]);
        auto* folder = new CPrivateTempFolder;
        if (!folder->Create(parent.c_str()))
            std::_Exit(1);
        const std::string path = folder->GetPath().GetString();
        if (::write(channel[1], path.data(), path.size()) != static_cast<ssize_t>(path.size()))
            std::_Exit(2);
        std::_Exit(0); // no destructor, no clean-up
    }
    ::close(channel[1]);
    char buffer[4096] = {};
    const ssize_t length = ::read(channel[0], buffer, sizeof buffer - 1);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (length <= 1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return fs::path(std::string(buffer, static_cast<std::size_t>(length - 1)));
}

TEST_F(CPrivateTempFolderTest, FoldersOfCopiesThatEndedGoAtTheNextStart)
{
    const fs::path left = FolderOfACopyThatEnded(m_parent);
    ASSERT_FALSE(left.empty());
    ASSERT_TRUE(fs::is_directory(left));
    std::ofstream(left / "result.dat") << "68 MB of a solver run";
    CPrivateTempFolder running;
    ASSERT_TRUE(running.Create(m_parent.c_str()));
    const std::string runningPath = running.GetPath().GetString();
    // A folder of this prefix that is somebody else's, or was made by an older version, has
    // no owner file; a link is never followed.
    fs::create_directory_symlink(left, m_parent / "~ctlink");

    EXPECT_EQ(CPrivateTempFolder::RemoveStaleFolders(m_parent.c_str()), 1);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::is_directory(runningPath));
    EXPECT_TRUE(fs::is_directory(m_parent / "~ctkeep"));
    EXPECT_TRUE(fs::is_symlink(m_parent / "~ctlink"));
    EXPECT_TRUE(fs::exists(m_parent / "neighbour.txt"));
    // Nothing more at a second look.
    EXPECT_EQ(CPrivateTempFolder::RemoveStaleFolders(m_parent.c_str()), 0);
}

TEST(CPrivateTempFolderSystemTest, SystemTempFolderFromTmpdir)
{
    const char* saved = std::getenv("TMPDIR");
    const std::string previous = saved ? saved : "";
    setenv("TMPDIR", "/var/tmp/x", 1);
    EXPECT_EQ(CPrivateTempFolder::GetSystemTempFolder(), "/var/tmp/x");
    setenv("TMPDIR", "", 1);
    EXPECT_EQ(CPrivateTempFolder::GetSystemTempFolder(), "/tmp");
    unsetenv("TMPDIR");
    EXPECT_EQ(CPrivateTempFolder::GetSystemTempFolder(), "/tmp");
    if (saved)
        setenv("TMPDIR", previous.c_str(), 1);
}
} // namespace
