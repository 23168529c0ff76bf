// The geometry processor's readers and the program: the counts of good files, the first line
// that cannot be used named for damaged ones, the run folder's file names taken when the named
// files are missing, and the exit code and error output of the program.
#include "external/torvane/CTorvaneInput.h"

#include "tests/platform/TempFolder.h"

#include "platform/CProcess.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const std::string kGrid = "# Grid File \n"
                          "# Project: \"\"\n"
                          "       2               Total Number of Grids\n"
                          "       1               Number of Grid Block\n"
                          "# Grid {X:2, Y:2, Z:3}\n"
                          "#-X---------------------\n"
                          "       1\n"
                          "  0.000000000E+00\n"
                          "  1.000000000E-01\n"
                          "#-Y---------------------\n"
                          "       1\n"
                          "  0.000000000E+00\n"
                          "  1.000000000E-01\n"
                          "#-Z---------------------\n"
                          "       2\n"
                          "  0.000000000E+00\n"
                          "  5.000000000E-02\n"
                          "  1.000000000E-01\n"
                          "       2               Number of Grid Block\n"
                          "       0\n"
                          "  2.000000000E-02\n"
                          "       0\n"
                          "  2.000000000E-02\n"
                          "       0\n"
                          "  2.000000000E-02\n";

/// A block record with `solids` in the SOLIDs count and a nested-block count of 1 (which
/// counts no record).
std::string Block(int number, int solids)
{
    std::string text = "BEGINGB\n" + std::to_string(number) + "  Number of Grid Block\n";
    for (int i = 0; i < 22; ++i)
        text += std::to_string(i == 10 ? solids : i == 19 ? 1 : 0) + "  count\n";
    return text + "#\n#-001---\n#\nSOLID\n3\n/a\n1\nENDGB\n";
}

// Declares 3 solids for block 1 although the record lists a single SOLID, so the test can tell
// that the reported number comes from the count field. Block 2 has no record at all.
const std::string kElements = "# Elements File\n      34               VersionNumber\n" +
                              Block(1, 3) + "       0               Number of PROBEs\n";

TEST(CTorvaneInputTest, GoodFilesGiveTheCountsOfEveryBlock)
{
    CTorvaneInput input;
    std::string error;
    ASSERT_TRUE(input.ReadGrid(kGrid, error)) << error;
    ASSERT_TRUE(input.ReadElements(kElements, error)) << error;
    // The columns are the block number, the cells along X, Y and Z, and the solids. Block 2
    // appears with zeros because it is in the grid file but has no element record.
    EXPECT_EQ(input.FormatCounts(), "# Torvane block counts\n"
                                    "       2               Number of Grid Blocks\n"
                                    "       1         1         1         2         3\n"
                                    "       2         0         0         0         0\n");
}

TEST(CTorvaneInputTest, TheFirstLineThatCannotBeUsedIsNamed)
{
    const struct
    {
        const char* name;
        std::string grid;
        std::string elements;
        const char* error;
    } cases[] = {
        {"no grid count", "# only comments\n", "", "line 1: the file ends before the number"},
        {"a word for a count", "  two  Total\n", "", "line 1: expected the number of grids"},
        {"too many grids", "  9  Total\n  1\n", "", "line 1: the number of grids does not fit"},
        {"a line that is no number",
         kGrid.substr(0, kGrid.find("  5.000000000E-02")) + "  five\n" +
             kGrid.substr(kGrid.find("  1.000000000E-01\n       2 ")),
         "", "line 17: expected a grid line's coordinate"},
        {"a block not in the grid file", kGrid, "  34  VersionNumber\n" + Block(3, 1),
         "line 3: the block is not in the grid file"},
        {"a block twice", kGrid, "  34  VersionNumber\n" + Block(1, 1) + Block(1, 1),
         "line 35: the block is given twice"},
        {"an open block", kGrid, "  34  VersionNumber\nBEGINGB\n1\n0\n",
         "line 4: the file ends before a count"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTorvaneInput input;
        std::string error;
        // The grid has to be read first, because element blocks are checked against it. The &&
        // keeps the error of a failed ReadGrid from being overwritten by a second read.
        const bool read = input.ReadGrid(c.grid, error) && input.ReadElements(c.elements, error);
        EXPECT_FALSE(read);
        // Compares only as many characters as the case gives, so a message may continue with
        // further detail.
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << error;
    }
}

class TorvaneProgramTest : public testing::Test
{
protected:
    // Runs the program with the temporary folder as its working folder, so plain file names in the
    // arguments refer to files there. Its error output goes to stderr.txt for the tests to read,
    // and the exit code is fetched after Wait, once the process has ended.
    int Run(const std::vector<CString>& arguments)
    {
        TProcessStart start;
        start.program = SORVIK_TORVANE_PROGRAM;
        start.arguments = arguments;
        start.workingFolder = m_folder.Path().c_str();
        start.errorFile = (m_folder / "stderr.txt").c_str();
        CProcess process;
        EXPECT_TRUE(process.Start(start)) << process.GetError().GetString();
        EXPECT_TRUE(process.Wait());
        return process.GetExitCode();
    }

    TempFolder m_folder;
};

TEST_F(TorvaneProgramTest, InARunFolderItReadsGridAndElementsDat)
{
    WriteTextFile(m_folder / "grid.dat", kGrid);
    WriteTextFile(m_folder / "elements.dat", kElements);
    // The folder contains neither elements.grd nor elements.elm, so success means the program fell
    // back to grid.dat and elements.dat. The output still takes the name given as third argument.
    EXPECT_EQ(Run({"elements.grd", "elements.elm", "elements.grh"}), 0)
        << ReadTextFile(m_folder / "stderr.txt");
    EXPECT_NE(ReadTextFile(m_folder / "elements.grh").find("       2               Number"),
              std::string::npos);
}

TEST_F(TorvaneProgramTest, ADamagedFileEndsItWithTheFileAndLine)
{
    WriteTextFile(m_folder / "b.grd", kGrid);
    WriteTextFile(m_folder / "b.elm", "  34  VersionNumber\n" + Block(7, 1));
    EXPECT_NE(Run({"b.grd", "b.elm", "b.grh"}), 0);
    EXPECT_EQ(ReadTextFile(m_folder / "stderr.txt"),
              "Torvane: b.elm line 3: the block is not in the grid file\n");
    // A failed run must not leave a counts file that could be taken for a result.
    EXPECT_FALSE(std::filesystem::exists(m_folder / "b.grh"));
}
} // namespace
