// Tests of the Gerber reader's command stream: splitting lines into commands, the format test,
// coordinate numbers, the command loop's diagnostics and the errors that end a reading.
#include "exchange/artwork/gerber/GerberReader.h"
#include "exchange/artwork/gerber/GerberText.h"

#include "tests/exchange/artwork/gerber/GerberTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace Gerber;
using gerbertest::AreaMm2;
using gerbertest::Lines;
using gerbertest::MmFile;
using gerbertest::Read;

// Checks the reader from the bottom up: text lines are split into commands, digits become integer
// units, coordinate pairs move the current position, and finally whole files become polygon sets.
// The low-level tests set the format and read the position directly on a reader. The whole-file
// tests go through Read, which gives each text a fresh reader and captures its diagnostics in a
// stream, so both painted sets and messages can be checked. Those texts follow the order the
// reader relies on: format first, then an aperture definition, its selection, and the operations
// that draw with it.
TEST(GerberReaderTest, SplitCommandsFollowsBlockRules)
{
    struct Case
    {
        std::vector<std::string> lines;
        std::vector<std::string> commands;
    };
    // A word command ends at its '*', so "X100Y200D01" without one yields nothing. A '%' block may
    // span lines and hold several statements, each of which comes out wrapped in its own pair of
    // '%'. A macro is the exception: its inner '*' do not split it, and a missing last '*' is
    // supplied, as in the BOX case.
    const Case cases[] = {
        {{"%FSLAX24Y24*MOMM*%"}, {"%FSLAX24Y24*%", "%MOMM*%"}},
        {{"%FSLAX24Y24*MOIN*%"}, {"%FSLAX24Y24*%", "%MOIN*%"}},
        {{"%AMOC8*", "5,1,8,0,0,1.08239X$1,22.5*", "%"}, {"%AMOC8*5,1,8,0,0,1.08239X$1,22.5*%"}},
        {{"%AMBOX*21,1,$1,$2,0,0,0%"}, {"%AMBOX*21,1,$1,$2,0,0,0*%"}},
        {{"X0Y0D02*X100Y0D01*"}, {"X0Y0D02*", "X100Y0D01*"}},
        {{"X0Y0D02*"}, {"X0Y0D02*"}},
        {{"X100Y200D01"}, {}},
        {{"  \tG01*\r", "*", ""}, {"G01*"}},
        // The FS statement over three lines.
        {{"%", "FSLAX24Y24*", "%"}, {"%FSLAX24Y24*%"}},
        // A block never completed is lost.
        {{"%FSLAX24Y24*", "X1*"}, {}},
        // A lone '%' after a complete macro opens a new block that takes the word commands.
        {{"%AMA*1,1,1,0,0*", "%", "D10*", "%"}, {"%AMA*1,1,1,0,0*%", "%D10*%"}},
        // Several extended and word commands on one line, up to a whole file.
        {{"%FSLAX24Y24*%%MOMM*%%AMC*1,1,$1,0,0*%%ADD10C,1*%D10*X0Y0D03*M02*"},
         {"%FSLAX24Y24*%", "%MOMM*%", "%AMC*1,1,$1,0,0*%", "%ADD10C,1*%", "D10*", "X0Y0D03*",
          "M02*"}},
        {{"X0Y0D02*%LPC*%X1Y1D03*"}, {"X0Y0D02*", "%LPC*%", "X1Y1D03*"}},
        {{"%FSLAX24Y24*", "MOMM*%X5D03*"}, {"%FSLAX24Y24*%", "%MOMM*%", "X5D03*"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lines.empty() ? std::string() : c.lines.front());
        EXPECT_EQ(GerberReader::SplitCommands(c.lines), c.commands);
    }
}

TEST(GerberReaderTest, ParseCoordinateByFormat)
{
    struct Case
    {
        int units;
        int omission;
        std::string text;
        int value;
    };
    // Results are in units of 1/100000 mm. With 2.4 digits and omission 0, "15000" is read from
    // the right as 1.5, giving 150000 in millimetres or 1.5 x 25.4 x 100000 = 3810000 in inches.
    // With omission 1, "15" is filled on the right to 150000, which is 15 mm or 1500000. An
    // explicit decimal point overrides the digit counts, so "1.5" is again 150000.
    const Case cases[] = {
        {1, 0, "15000", 150000},     {1, 0, "015000", 150000}, {0, 0, "15000", 3810000},
        {1, 1, "15", 1500000},       {1, 0, "-15000", -150000}, {1, 0, "+15000", 150000},
        {1, 0, "1", 10},             {1, 0, "-1", -10},         {1, 0, "1.5", 150000},
        {0, 0, "0.1", 254000},       {1, 0, "999999", 9999990},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::ostringstream out;
        GerberReader reader(out);
        reader.format.units = c.units;
        reader.format.zeroOmission = c.omission;
        int value = 7;
        ASSERT_TRUE(reader.ParseCoordinate(c.text, 2, 4, value));
        EXPECT_EQ(value, c.value);
    }
    GerberReader reader;
    // An empty number returns false and must leave the output as it was; 7 is a marker that would
    // show a stray write.
    int unchanged = 7;
    EXPECT_FALSE(reader.ParseCoordinate("", 2, 4, unchanged));
    EXPECT_EQ(unchanged, 7);
    // Values the integer units cannot hold are refused before conversion.
    EXPECT_THROW(reader.ParseCoordinate("99999999999999", 2, 4, unchanged), ClipperLib::clipperException);
    // A 1 followed by 400 zeros is beyond the range of a double as well as of an int, so the
    // refusal must also hold when the intermediate value overflows.
    EXPECT_THROW(reader.ParseCoordinate("1" + std::string(400, '0'), 2, 4, unchanged),
                 ClipperLib::clipperException);
}

TEST(GerberReaderTest, CoordinatePairAbsoluteAndIncremental)
{
    GerberReader reader;
    reader.format.xIntegerDigits = reader.format.yIntegerDigits = 2;
    reader.ReadCoordinatePair("X15000Y-5000D02*");
    EXPECT_EQ(reader.state.x, 150000);
    EXPECT_EQ(reader.state.y, -50000);
    // An axis left out of a command keeps its previous value: Y stays at -50000 while X moves to
    // 0.01 mm, or 1000 units.
    reader.ReadCoordinatePair("X100D01*");
    EXPECT_EQ(reader.state.x, 1000);
    EXPECT_EQ(reader.state.y, -50000);
    // Notation 1 makes coordinates increments, so two steps of 1000 from X = 1000 end at 3000. The
    // missing Y adds nothing.
    reader.format.notation = 1;
    reader.ReadCoordinatePair("X100D01*");
    reader.ReadCoordinatePair("X100D01*");
    EXPECT_EQ(reader.state.x, 3000);
    EXPECT_EQ(reader.state.y, -50000);
}

TEST(GerberReaderTest, FormatTestAndReadingErrors)
{
    struct Case
    {
        const char* name;
        std::string file;
        std::string written;
        // Whether any polygon set comes back; an error is expected to leave none, even when valid
        // flashes came before it.
        bool painted;
    };
    // The two copy limits are tested apart. A grid of 2000 x 2000 is refused with nothing drawn,
    // while 1000 x 1000 is refused because two flashes make 2 x 1000000 = 2000000 copies. The huge
    // aperture is 100000 mm, or 10^10 units, more than a 32-bit int holds, although its flash
    // position is the origin. In the macro case, "$1+" lacks its right operand, and the macro's
    // own message comes before the general one.
    const Case cases[] = {
        {"no format", "%MOMM*%\n%ADD10C,1*%\nD10*\nX0Y0D03*\n", "Incorrect file format!\n",
         false},
        {"format over three lines", "%\nFSLAX24Y24*\n%\n%ADD10C,1*%\nD10*\nX0Y0D03*\n", "", true},
        {"undefined aperture after a flash",
         MmFile("%ADD10C,1*%\nD10*\nX0Y0D03*\nD12*\nX1Y1D03*\n"), "exeption Q:Aperture 12 not found!",
         false},
        {"polarity", MmFile("%ADD10C,1*%\nD10*\nX0Y0D03*\n%LPX*%\n"), "exeption Q:Polarity error!",
         false},
        {"digits", "%FSLAX28Y28*%\n", "exeption Q:Modifiers '%FSLAX28Y28*%' XY is out of bounds [0:7]",
         false},
        {"coordinate range", MmFile("%ADD10C,1*%\nD10*\nX999999999999D03*\n"),
         "exeption Q:Coordinate outside allowed range", false},
        {"huge aperture", MmFile("%ADD10C,100000*%\nD10*\nX0Y0D03*\n"),
         "exeption Q:Coordinate outside allowed range", false},
        {"too many copies", MmFile("%SRX2000Y2000I1J1*%\n"),
         "exeption Q:Step and repeat of 2000 x 2000 copies refused", false},
        {"too many copies made", MmFile("%ADD10C,0.01*%\nD10*\n%SRX1000Y1000I1J1*%\n"
                                        "X0Y0D03*\nX1Y1D03*\n%SR*%\n"),
         "exeption Q:Step and repeat of 2000000 copies refused", false},
        {"empty operand", MmFile("%AMM*1,1,$1+,0,0*%\n%ADD10M,1*%\nD10*\nX0Y0D03*\n"),
         "Macro draw error\nexeption S: ", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        const auto sets = Read(c.file, out);
        EXPECT_EQ(!sets.empty(), c.painted);
        // An empty expectation means the messages are not checked, not that there must be none.
        if (!c.written.empty())
        {
            EXPECT_NE(out.str().find(c.written), std::string::npos) << out.str();
        }
    }
}

TEST(GerberReaderTest, IgnoredCommandsAreNumberedByCommand)
{
    std::ostringstream out;
    // The fifth command, on the third line.
    const auto sets = Read("%FSLAX24Y24*MOMM*%\n%ADD10C,1*%D10*\n%IN*%\nX0Y0D03*\n", out);
    // The count runs over split commands: FS, MO, ADD and D10 are 1 to 4, which makes IN the
    // fifth. The flash after it must still paint.
    EXPECT_NE(out.str().find("\"Line ignored (5): '%IN*%'\"\n"), std::string::npos) << out.str();
    EXPECT_EQ(sets.size(), 1u);
}

TEST(GerberReaderTest, OverlongCommandIsIgnoredNotMatched)
{
    std::ostringstream out;
    const std::string longComment = "G04 " + std::string(100000, 'a') + "*";
    const std::string longCoordinate = "X" + std::string(50000, '1') + "D03*";
    const auto sets =
        Read(MmFile("%ADD10C,1*%\nD10*\n" + longComment + "\n" + longCoordinate + "\nX0Y0D03*\n"),
             out);
    // Only the last, ordinary flash paints, which shows that reading goes on after both overlong
    // commands. MmFile contributes commands 1 and 2, so these two are 5 and 6.
    EXPECT_EQ(sets.size(), 1u);
    EXPECT_NE(out.str().find("Line ignored (5): 'G04 aaa"), std::string::npos);
    EXPECT_NE(out.str().find("Line ignored (6): 'X111"), std::string::npos);
}

TEST(GerberReaderTest, ArcCommandThatFailsLateDoesNotHang)
{
    // Repeated digit groups would backtrack over every split of these digits.
    std::ostringstream out;
    // Forty digits per number leave enough possible splits that a backtracking match would
    // practically never finish. There is no time check; a regression shows as a test that does not
    // return.
    const std::string digits(40, '1');
    const auto sets = Read(MmFile("G75*\nG02*\nX" + digits + "Y" + digits + "I" + digits + "J" +
                                  digits + "D03*\n"),
                           out);
    EXPECT_TRUE(sets.empty());
    EXPECT_NE(out.str().find("Line ignored (5)"), std::string::npos) << out.str();
}

TEST(GerberReaderTest, UnfinishedPathMakesNoObject)
{
    std::ostringstream out;
    // A drawn line becomes an object only when a later command ends the path. Here the text stops
    // after D01, so nothing is returned; the closing D02 in the next reading makes the difference.
    EXPECT_TRUE(Read(MmFile("%ADD10C,1*%\nD10*\nX0Y0D02*\nX10000Y0D01*\n"), out).empty());
    const auto sets = Read(MmFile("%ADD10C,1*%\nD10*\nX0Y0D02*\nX10000Y0D01*\nD02*\n"), out);
    ASSERT_EQ(sets.size(), 1u);
    // A 1 mm line 1 mm wide with round ends: 1 + pi/4 square millimetres.
    EXPECT_NEAR(AreaMm2(sets), 1.0 + 3.14159265 / 4, 0.01);
}

TEST(GerberReaderTest, ReadFileFromDisk)
{
    // The inner scope closes the stream, so the text is flushed to disk before the reader opens
    // the file.
    const auto path = std::filesystem::temp_directory_path() / "gerber_reader_test.gbr";
    {
        std::ofstream file(path);
        file << MmFile("%ADD10R,2X2*%\nD10*\nX0Y0D03*\nX50000Y0D03*");
    }
    std::ostringstream out;
    GerberReader reader(out);
    const auto sets = reader.ReadFile(path.string());
    // Removed ahead of the assertions, because a failing ASSERT_EQ returns at once and would leave
    // the file behind.
    std::filesystem::remove(path);
    ASSERT_EQ(sets.size(), 2u);
    // Two 2 x 2 mm squares flashed 5 mm apart do not overlap, so the area is 4 + 4. Straight edges
    // allow a far tighter tolerance than the round line ends above.
    EXPECT_NEAR(AreaMm2(sets), 8.0, 1e-9);
    EXPECT_TRUE(reader.ReadFile((path.string() + ".missing")).empty());
}
