// The solver's status line: the last non-empty line of the console output's last 1024 bytes,
// whatever mix of CR, LF and Ctrl-Z ends its lines, and a file that cannot be read told apart
// from an empty one.
#include "solver/run/SolverStatusLine.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

const std::string kConverged = ">>>>>  Case converged";

class SolverStatusLineFileTest : public ::testing::Test
{
protected:
    void SetUp() override { m_folder = m_temp.Path(); }

    std::string Write(const std::string& bytes)
    {
        const fs::path path = m_folder / "output.dat";
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    TempFolder m_temp{"sorvik-status-line"};
    fs::path m_folder;
};
} // namespace

TEST(SolverStatusLineTest, LastNonEmptyLineWhateverEndsTheLines)
{
    const struct
    {
        const char* name;
        std::string tail;
        std::string line;
    } cases[] = {
        {"empty", "", ""},
        {"only terminators", "\r\n\x1a\n\r", ""},
        {"no line end", "x\n" + kConverged, kConverged},
        {"LF", "  100  T 1e-3\n" + kConverged + "\n", kConverged},
        {"CR LF and two empty lines", "  100\r\n" + kConverged + "\r\n\r\n\r\n", kConverged},
        {"Ctrl-Z after it", "100\n" + kConverged + "\r\n\x1a", kConverged},
        {"Ctrl-Z inside a line ends it",
         "100\n>>>>>  Case\x1a"
         "converged\n",
         "converged"},
        {"bare CR ends a line", kConverged + "\rlast", "last"},
        {"blanks trimmed, inner ones kept", "\t " + kConverged + " \t\r\n", kConverged},
        {"a blank line after it is no line", kConverged + "\n   \n\t\n", kConverged},
        {"a single character", "\n7", "7"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindSolverStatusLine(c.tail), c.line);
    }
}

TEST_F(SolverStatusLineFileTest, OnlyTheLastBytesAreRead)
{
    std::string line;
    // The status line whole within the tail, after a long output.
    const std::string longOutput(5000, 'x');
    ASSERT_TRUE(ReadSolverStatusLine(Write(longOutput + "\n" + kConverged + "\n"), line));
    EXPECT_EQ(line, kConverged);

    // A last line longer than the tail is seen cut to the tail's bytes.
    const std::string longLine = "A" + std::string(kSolverStatusTailBytes - 1, 'b') + "Z";
    ASSERT_TRUE(ReadSolverStatusLine(Write("before\n" + longLine + "\r\n"), line));
    EXPECT_EQ(line, longLine.substr(longLine.size() - (kSolverStatusTailBytes - 2)));

    // Exactly the tail's size: nothing is cut.
    const std::string exact = std::string(kSolverStatusTailBytes - 1, 'c') + "\n";
    ASSERT_TRUE(ReadSolverStatusLine(Write(exact), line));
    EXPECT_EQ(line, exact.substr(0, kSolverStatusTailBytes - 1));

    ASSERT_TRUE(ReadSolverStatusLine(Write(""), line));
    EXPECT_EQ(line, "");
}

TEST_F(SolverStatusLineFileTest, MissingOrUnreadableOutputIsNoStatus)
{
    std::string line = "stale";
    EXPECT_FALSE(ReadSolverStatusLine((m_folder / "none.dat").string(), line));
    EXPECT_EQ(line, "");
    // A folder where the file should be cannot be read as one.
    fs::create_directories(m_folder / "output.dir");
    line = "stale";
    EXPECT_FALSE(ReadSolverStatusLine((m_folder / "output.dir").string(), line));
    EXPECT_EQ(line, "");
}
