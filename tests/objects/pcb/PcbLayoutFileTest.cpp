// PCB layout text files: a table of valid and invalid files of our own through the reader, the
// records of a valid file, files read from disk with either line ending, and the import into
// model objects checked part by part, with its refusals.
#include "objects/pcb/PcbLayoutFile.h"
#include "objects/pcb/PcbLayoutImport.h"

#include "model/props/CProps_HSx.h"
#include "model/props/CProps_PLT.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "foundation/CUnitsTable.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{
// The import needs the units of length and thermal conductivity: leaving out the latter or naming
// an unknown length unit is refused further down.
const std::string kUnits =
    "UNITS (\"Length\" = \"mm\", \"Power\" = \"W\", \"Thermal Conductivity\" = \"W/m*K\")\n";
const std::string kHeader = "SORVIK-PCB-LAYOUT (1)\n";
// The first three numbers are the board's size along x, y and z, the last its conductivity along
// z.
const std::string kBoard = "BOARD (\"Main\", SOLID, 100, 80, 1.6, 2, 20, 20, 0.3)\n";
// A component has ten numbers. The first four are its footprint as x from, x to, y from, y to; the
// fifth is its height, negative when it hangs below the board; the seventh to ninth are
// conductivities along x, y and z. The tenth is the conductivity of an interface plate, and 0
// means there is none: U1 has no plate, U2 has one of 4.
const std::string kValid = kHeader + "// a comment line\n" + kUnits + kBoard +
                           "COMPONENT (\"U1\", 10, 30, 10, 25, 2, 0.5, 20, 21, 22, 0)\n"
                           "COMPONENT (\"U2\", 40, 50, 5, 15, -1.5, 0.25, 1, 2, 3, 4)\n";

int Parse(const std::string& text, std::unique_ptr<PcbLayoutFile>& file)
{
    std::istringstream in(text);
    return ParsePcbLayout(in, file);
}

// Changes the first match only, so the text to look for must first occur at the place meant: "100"
// finds the board's width. A text that is not found fails the test, since the case would otherwise
// run on an unchanged file.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

const CUnitsTable& BuiltInUnits()
{
    // Built at the first call and then shared by the tests of this program run; it is handed out
    // const so that no test can change the units for another.
    static const std::unique_ptr<CUnitsTable> units = []
    {
        auto table = std::make_unique<CUnitsTable>();
        table->SetDefaults();
        return table;
    }();
    return *units;
}

CCompObj* Component(CGroupObj* group, int index)
{
    return group->GetChild(index)->AsCompObj();
}
} // namespace

TEST(PcbLayoutFileTest, FilesOfOurOwnAreReadOrRefused)
{
    struct Case
    {
        const char* what;
        std::string text;
        int result;
    };
    // One number too few and one too many, on either side of the ten that a component needs.
    const std::string nineNumbers = "COMPONENT (\"C\", 1, 2, 3, 4, 5, 6, 7, 8, 9)\n";
    const std::string elevenNumbers = "COMPONENT (\"C\", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11)\n";
    // Some cases are less plain than their names. The file with comments between all tokens has no
    // component and no final line break, so neither is required. The misspelt header shows that a
    // keyword has to match as a whole, not by its beginning. The decimal comma turns 1.6 into the
    // two numbers 1 and 6, which gives the board eight numbers instead of seven. 1e999 is well
    // formed but beyond the range of a double.
    const Case cases[] = {
        {"valid", kValid, kPcbLayoutRead},
        {"header in lower case", Replace(kValid, "SORVIK-PCB-LAYOUT", "sorvik-pcb-layout"),
         kPcbLayoutRead},
        {"header without blanks", Replace(kValid, kHeader, "SORVIK-PCB-LAYOUT(2.5)"),
         kPcbLayoutRead},
        {"comments between all tokens",
         "SORVIK-PCB-LAYOUT//c\n(//c\n1//c\n)//c\n" + kUnits +
             "BOARD//c\n(\"B\"//c\n,//c\n"
             "plate,1,2,3,4,5,6,7)//end",
         kPcbLayoutRead},
        {"CR LF line ends", Replace(Replace(kValid, "\n", "\r\n"), "U1", "V1"), kPcbLayoutRead},
        {"numbers with exponents and signs", Replace(kValid, "100, 80, 1.6", "1e2, +8.0E+1, .16e1"),
         kPcbLayoutRead},
        {"misspelt header", Replace(kValid, "SORVIK-PCB-LAYOUT", "SORVIK-PCB-LAYOUTS"),
         kPcbLayoutInvalid},
        {"underscore in a keyword", Replace(kValid, "SORVIK-PCB-LAYOUT", "SORVIK_PCB_LAYOUT"),
         kPcbLayoutInvalid},
        {"no board", kHeader + kUnits, kPcbLayoutInvalid},
        {"empty units", Replace(kValid, kUnits, "UNITS ()\n"), kPcbLayoutInvalid},
        {"trailing comma in units", Replace(kValid, "\"W/m*K\")", "\"W/m*K\",)"),
         kPcbLayoutInvalid},
        {"unknown board kind", Replace(kValid, "SOLID", "HOLLOW"), kPcbLayoutInvalid},
        {"unknown section", kValid + "WIRE (\"w\")\n", kPcbLayoutInvalid},
        {"section not an identifier", kValid + "(\n", kPcbLayoutInvalid},
        {"nine component numbers", kHeader + kUnits + kBoard + nineNumbers, kPcbLayoutInvalid},
        {"eleven component numbers", kHeader + kUnits + kBoard + elevenNumbers, kPcbLayoutInvalid},
        {"six board numbers", Replace(kValid, ", 0.3)", ")"), kPcbLayoutInvalid},
        {"string broken by a line break", Replace(kValid, "\"Main\"", "\"Ma\nin\""),
         kPcbLayoutInvalid},
        {"string open at the end", kHeader + kUnits + "BOARD (\"Main", kPcbLayoutInvalid},
        {"single slash", Replace(kValid, "// a comment", "/ a comment"), kPcbLayoutInvalid},
        {"stray character", Replace(kValid, "100", "#100"), kPcbLayoutInvalid},
        {"decimal comma", Replace(kValid, "1.6", "1,6"), kPcbLayoutInvalid},
        {"exponent without digits", Replace(kValid, "100", "1e"), kPcbLayoutInvalid},
        {"number out of range", Replace(kValid, "100", "1e999"), kPcbLayoutInvalid},
        {"empty file", "", kPcbLayoutInvalid},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new pointer for each case, so that a record left by the case before cannot pass for a
        // result of this one.
        std::unique_ptr<PcbLayoutFile> file;
        EXPECT_EQ(Parse(c.text, file), c.result);
        // Records are handed out exactly when the file was read; a refused file leaves no partly
        // filled object.
        EXPECT_EQ(file != nullptr, c.result == kPcbLayoutRead);
    }
}

TEST(PcbLayoutFileTest, RecordsHoldTheNumbersAsWritten)
{
    std::unique_ptr<PcbLayoutFile> file;
    const std::string text = Replace(Replace(kValid, kHeader, "SORVIK-PCB-LAYOUT(2.5)"), "\"Main\"",
                                     "\"Ma\\\"in\\\\\"") +
                             "BOARD (\"Second\", PLATE, 1, 2, 3, 4, 5, 6, 7)\n"
                             "COMPONENT (\"U3\", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10)\n";
    ASSERT_EQ(Parse(text, file), kPcbLayoutRead);
    // The number in the header's brackets is kept as the version, and it may have a fraction.
    EXPECT_DOUBLE_EQ(file->version, 2.5);
    ASSERT_EQ(file->units.size(), 3u);
    EXPECT_STREQ(file->units[2]->quantity, "Thermal Conductivity");
    EXPECT_STREQ(file->units[2]->unit, "W/m*K");
    // The second board wins; the components before and after it all stay.
    ASSERT_NE(file->board, nullptr);
    EXPECT_STREQ(file->board->name, "Second");
    EXPECT_EQ(file->board->kind, 1);
    // The second board was written with 1 to 7, so value i has to be i + 1; a value left over from
    // the first board would show.
    for (int i = 0; i < 7; ++i)
        EXPECT_DOUBLE_EQ(file->board->values[i], i + 1.0);
    ASSERT_EQ(file->components.size(), 3u);
    EXPECT_STREQ(file->components[0]->name, "U1");
    EXPECT_STREQ(file->components[2]->name, "U3");
    // These are still the file's own millimetres, and the negative height is kept. Conversion to
    // SI belongs to the import, not to the reader.
    const double u2[10] = {40, 50, 5, 15, -1.5, 0.25, 1, 2, 3, 4};
    for (int i = 0; i < 10; ++i)
        EXPECT_DOUBLE_EQ(file->components[1]->values[i], u2[i]);

    // Escaped quote and backslash inside the first board's name.
    ASSERT_EQ(Parse(Replace(kValid, "\"Main\"", "\"Ma\\\"in\\\\\""), file), kPcbLayoutRead);
    // This parse reuses the pointer and replaces the earlier records. Its text has no second
    // board, so the first board's name can be seen here: the backslash before the quote and the
    // one before the backslash are gone.
    EXPECT_STREQ(file->board->name, "Ma\"in\\");
}

TEST(PcbLayoutFileTest, FilesOnDiskReadAlikeWithEitherLineEnd)
{
    const TempFolder folder{"sorvik-pcbl"};
    std::unique_ptr<PcbLayoutFile> lf;
    std::unique_ptr<PcbLayoutFile> crlf;
    const std::string lfPath = (folder.Path() / "lf.pcbl").string();
    const std::string crlfPath = (folder.Path() / "crlf.pcbl").string();
    // Binary mode keeps the stream from changing line breaks on any platform. The unnamed stream
    // is closed at the end of the statement, so the file is complete before it is read.
    std::ofstream(lfPath, std::ios::binary) << kValid;
    std::ofstream(crlfPath, std::ios::binary) << Replace(kValid, "\n", "\r\n");
    ASSERT_EQ(ReadPcbLayoutFile(lfPath.c_str(), lf), kPcbLayoutRead);
    ASSERT_EQ(ReadPcbLayoutFile(crlfPath.c_str(), crlf), kPcbLayoutRead);
    ASSERT_EQ(lf->components.size(), crlf->components.size());
    EXPECT_STREQ(lf->board->name, crlf->board->name);
    // The pointer still holds the records of the file read above, so the null check that follows
    // shows that a failed open clears it.
    EXPECT_EQ(ReadPcbLayoutFile((folder.Path() / "missing.pcbl").string().c_str(), lf),
              kPcbLayoutCannotOpen);
    EXPECT_EQ(lf, nullptr);
}

TEST(PcbLayoutFileTest, ImportBuildsTheBoardAndComponentsInSI)
{
    std::unique_ptr<PcbLayoutFile> file;
    // Units in other letter case still match.
    const std::string text = Replace(kValid, kUnits,
                                     "UNITS (\"length\" = \"MM\", \"POWER\" = \"w\", "
                                     "\"Thermal conductivity\" = \"w/M*k\", \"Other\" = \"x\")\n");
    ASSERT_EQ(Parse(text, file), kPcbLayoutRead);
    // Starts at a value other than 0, so that the 0 checked below must have been written by the
    // import.
    unsigned int message = 99;
    const ObjRefHolder<CGroupObj> group =
        BuildPcbLayoutGroup(*file, "board.pcbl", BuiltInUnits(), message);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(message, 0u);
    EXPECT_STREQ(group->GetName(), "board.pcbl");
    // The board comes first and the components follow in the order of the file; the indices below
    // rely on that.
    ASSERT_EQ(group->GetChildCount(), 3);

    // The SOLID board: a box of 0.1 x 0.08 x 0.0016 at the origin.
    CCompObj* board = Component(group.Get(), 0);
    ASSERT_NE(board, nullptr);
    EXPECT_STREQ(board->GetName(), "Main");
    EXPECT_EQ(PropsCodeOf(board), PROPS_SBL);
    EXPECT_EQ(GeomCodeOf(board), GEOM_BOX);
    EXPECT_NEAR(board->GetSize().x, 0.1, 1e-12);
    EXPECT_NEAR(board->GetSize().y, 0.08, 1e-12);
    EXPECT_NEAR(board->GetSize().z, 0.0016, 1e-12);
    const auto* boardProps = dynamic_cast<CProps_SBL*>(board->GetProps());
    ASSERT_NE(boardProps, nullptr);
    EXPECT_DOUBLE_EQ(boardProps->GetConductivity(2), 0.3);

    // U1 on the top face; U2 hanging below the board with its interface plate in a group.
    CCompObj* u1 = Component(group.Get(), 1);
    ASSERT_NE(u1, nullptr);
    EXPECT_STREQ(u1->GetName(), "U1");
    // U1 runs from 10 to 30 mm in x, so it starts at 0.01 m and is 0.02 m wide. Here the board
    // stands on z = 0, so its top face, where U1 begins, is at 0.0016.
    EXPECT_NEAR(u1->GetTransform().GetTranslation().x, 0.01, 1e-12);
    EXPECT_NEAR(u1->GetTransform().GetTranslation().z, 0.0016, 1e-12);
    EXPECT_NEAR(u1->GetSize().x, 0.02, 1e-12);
    EXPECT_NEAR(u1->GetSize().z, 0.002, 1e-12);
    const auto* u1Props = dynamic_cast<CProps_SBL*>(u1->GetProps());
    ASSERT_NE(u1Props, nullptr);
    EXPECT_DOUBLE_EQ(u1Props->GetConductivity(1), 21.0);

    // A component with an interface plate becomes a group that takes over its name; one without,
    // such as U1, is a single part directly below the top group.
    CGroupObj* u2 = group->GetChild(2)->AsGroupObj();
    ASSERT_NE(u2, nullptr);
    EXPECT_STREQ(u2->GetName(), "U2");
    ASSERT_EQ(u2->GetChildCount(), 2);
    CCompObj* block = Component(u2, 0);
    CCompObj* plate = Component(u2, 1);
    EXPECT_STREQ(block->GetName(), "Component");
    EXPECT_STREQ(plate->GetName(), "Plate");
    // The height of -1.5 mm gives a block 0.0015 high that starts at -0.0015, so it ends at the
    // board's lower face, z = 0. The plate lies in that plane, between block and board.
    EXPECT_NEAR(block->GetTransform().GetTranslation().z, -0.0015, 1e-12);
    EXPECT_NEAR(block->GetSize().z, 0.0015, 1e-12);
    EXPECT_NEAR(plate->GetTransform().GetTranslation().z, 0.0, 1e-12);
    EXPECT_EQ(PropsCodeOf(plate), PROPS_PLT);
    const auto* plateProps = dynamic_cast<CProps_PLT*>(plate->GetProps());
    ASSERT_NE(plateProps, nullptr);
    // The tenth number of U2. The plate has the block's width, 50 - 40 = 10 mm.
    EXPECT_DOUBLE_EQ(plateProps->GetConductivity(0), 4.0);
    EXPECT_NEAR(plate->GetSize().x, 0.01, 1e-12);
}

TEST(PcbLayoutFileTest, ImportRefusesBadUnitsFootprintsAndBoards)
{
    struct Case
    {
        const char* what;
        std::string text;
        unsigned int message;
    };
    // The footprint cases leave U1 with x from 30 to 10 and with y from 10 to 10: a range has to
    // grow, and equal ends are refused as well.
    const Case cases[] = {
        {"conductivity unit missing", Replace(kValid, ", \"Thermal Conductivity\" = \"W/m*K\"", ""),
         kPcbLayoutBadUnitsId},
        {"unknown length unit", Replace(kValid, "\"mm\"", "\"furlong\""), kPcbLayoutBadUnitsId},
        {"inverted footprint", Replace(kValid, "\"U1\", 10, 30", "\"U1\", 30, 10"),
         kPcbLayoutBadPositionId},
        {"empty footprint", Replace(kValid, "10, 25, 2", "10, 10, 2"), kPcbLayoutBadPositionId},
        {"board of no thickness", Replace(kValid, "1.6", "0"), kPcbLayoutInvalidId},
        {"board of negative width", Replace(kValid, "100, 80", "-100, 80"), kPcbLayoutInvalidId},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<PcbLayoutFile> file;
        // The reader has to accept these files: it checks only their form, while the meaning of
        // units and numbers is judged by the import.
        ASSERT_EQ(Parse(c.text, file), kPcbLayoutRead);
        // Reset for each case, so that the id left by the one before cannot satisfy the check.
        unsigned int message = 0;
        EXPECT_EQ(BuildPcbLayoutGroup(*file, "x", BuiltInUnits(), message), nullptr);
        EXPECT_EQ(message, c.message);
    }
}
