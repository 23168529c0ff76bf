// The process snapshot over a process folder: entries whose executable's file name equals the
// program's (case-sensitive) are counted; unreadable, non-process and deleted-file entries are
// handled; a missing folder is no snapshot at all.
#include "app/ProcessSnapshot.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
namespace fs = std::filesystem;

class ProcessSnapshotTest : public ::testing::Test
{
protected:
    void SetUp() override { m_root = m_temp.Path(); }

    void AddProcess(const std::string& pid, const std::string& exe)
    {
        fs::create_directories(m_root / pid);
        if (!exe.empty())
            fs::create_symlink(exe, m_root / pid / "exe");
    }

    TempFolder m_temp{"proc-snapshot"};
    fs::path m_root;
};

TEST_F(ProcessSnapshotTest, CountsProcessesOfTheSameFileName)
{
    AddProcess("101", "/opt/sorvik/bin/sorvik");
    AddProcess("102", "/home/user/build/sorvik");
    AddProcess("103", "/opt/sorvik/bin/Sorvik");           // another name: case counts
    AddProcess("104", "/opt/sorvik/bin/sorvik (deleted)"); // replaced since it started
    AddProcess("105", "/opt/sorvik/bin/sorvik-old");
    AddProcess("106", "");                        // unreadable: no link
    AddProcess("self", "/opt/sorvik/bin/sorvik"); // not a process entry
    std::ofstream(m_root / "107") << "a file, not a folder";
    const std::optional<int> count = CountProcessesNamed("sorvik", m_root.c_str());
    ASSERT_TRUE(count.has_value());
    EXPECT_EQ(*count, 3);
    EXPECT_EQ(CountProcessesNamed("Sorvik", m_root.c_str()), 1);
    EXPECT_EQ(CountProcessesNamed("quenvale", m_root.c_str()), 0);
}

TEST_F(ProcessSnapshotTest, MissingFolderIsNoSnapshot)
{
    EXPECT_FALSE(CountProcessesNamed("sorvik", (m_root / "none").c_str()).has_value());
}

TEST(ProcessSnapshotSystemTest, FindsThisProgram)
{
    const CString own = GetOwnExecutableName();
    ASSERT_FALSE(own.IsEmpty());
    const std::optional<int> count = CountProcessesNamed(own);
    ASSERT_TRUE(count.has_value());
    EXPECT_GE(*count, 1);
}
} // namespace
