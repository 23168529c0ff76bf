// CPrivateTempFolder: a new "~ct" folder in the parent; removal deletes exactly that folder
// with its contents and nothing else, and nothing at all when none was made.
#include "app/CPrivateTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
namespace fs = std::filesystem;

class CPrivateTempFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_parent = fs::temp_directory_path() /
                   ("private-temp-" + std::to_string(getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_parent);
        fs::create_directories(m_parent);
        std::ofstream(m_parent / "neighbour.txt") << "keep";
        fs::create_directories(m_parent / "~ctkeep");
    }
    void TearDown() override { fs::remove_all(m_parent); }

    std::size_t EntryCount() const
    {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(m_parent), fs::directory_iterator()));
    }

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
