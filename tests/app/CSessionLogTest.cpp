// CSessionLog: lines stamped with the local time and a tab; a flush appends them to the file and
// forgets them, and a flush that cannot open the file keeps them for the next attempt.
#include "app/CSessionLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

// The whole file as one string; empty when it cannot be opened.
std::string ReadLog(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CSessionLogTest : public ::testing::Test
{
protected:
    // The stamps use local time, so the zone is fixed to UTC. It is process-wide state, which
    // TearDown restores.
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        // Tells an unset TZ from an empty one.
        m_hadTz = tz != nullptr;
        m_tz = tz ? tz : "";
        setenv("TZ", "UTC", 1);
        // Makes the C library take up the changed TZ.
        tzset();
        // The process id keeps parallel runs apart; a leftover file must go because Flush appends.
        m_path = fs::temp_directory_path() / ("session-log-" + std::to_string(getpid()) + ".log");
        fs::remove(m_path);
    }
    void TearDown() override
    {
        fs::remove(m_path);
        if (m_hadTz)
            setenv("TZ", m_tz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    bool m_hadTz = false;
    std::string m_tz;
    fs::path m_path;
};

TEST_F(CSessionLogTest, LineFormat)
{
    CSessionLog log;
    log.Append("The document 'a/b' was opened.", static_cast<std::time_t>(1700000000));
    // An empty text still gets its stamp, tab and line end.
    log.Append("", static_cast<std::time_t>(0));
    EXPECT_EQ(log.GetText(),
              "2023-11-14 22:13:20\tThe document 'a/b' was opened.\n1970-01-01 00:00:00\t\n");
}

TEST_F(CSessionLogTest, FlushAppendsAndEmpties)
{
    // The temporary stream closes with the statement, before Flush opens the file.
    std::ofstream(m_path) << "earlier\n";
    CSessionLog log;
    log.Append("one", static_cast<std::time_t>(60));
    ASSERT_TRUE(log.Flush(m_path.c_str()));
    EXPECT_TRUE(log.GetText().IsEmpty());
    log.Append("two", static_cast<std::time_t>(120));
    ASSERT_TRUE(log.Flush(m_path.c_str()));
    // "one" appears once: the second flush no longer had it.
    EXPECT_EQ(ReadLog(m_path), "earlier\n1970-01-01 00:01:00\tone\n1970-01-01 00:02:00\ttwo\n");
}

TEST_F(CSessionLogTest, FailedFlushKeepsTheLines)
{
    CSessionLog log;
    log.Append("kept", static_cast<std::time_t>(0));
    // Two ways to fail, a missing folder and an empty path; the line must survive both.
    EXPECT_FALSE(log.Flush((m_path.parent_path() / "no-such-folder" / "x.log").c_str()));
    EXPECT_FALSE(log.Flush(""));
    EXPECT_EQ(log.GetText(), "1970-01-01 00:00:00\tkept\n");
    ASSERT_TRUE(log.Flush(m_path.c_str()));
    EXPECT_EQ(ReadLog(m_path), "1970-01-01 00:00:00\tkept\n");
}
} // namespace
