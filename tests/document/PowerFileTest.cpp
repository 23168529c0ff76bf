// Power files: the workbook layout of constant and table powers, the text table and the
// user's separator, reading workbooks and text tables made by hand, the rounding of imported
// numbers, files that cannot be written or read, and matching rows with objects. One test
// opens an exported workbook in a real spreadsheet reader when the machine has one.
#include "document/PowerFile.h"

#include "document/IUserNumberFormat.h"

#include "tests/platform/SourceFolder.h"
#include "tests/platform/TempFolder.h"

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "foundation/xlsx/CXlsxWorkbook.h"
#include "foundation/xlsx/TCellRef.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace
{
// Stands in for the user's number settings. Each test creates one and then registers it through
// TScopedRegistration, and that registration is what GetUserListSeparator follows. The separator
// object is declared before its registration, so it outlives the registration at the end of the
// scope.
class CFixedDecimalSeparator : public IUserNumberFormat
{
public:
    explicit CFixedDecimalSeparator(char separator) : m_separator(separator) {}
    char GetDecimalSeparator() const override { return m_separator; }

private:
    char m_separator;
};

// Builds a power with both a constant and a table. The constant 7.0 is unlike the table values
// used with it, so a test can tell which of the two was written: the workbook shows the points,
// the text table shows 7.000000e+00. The function has to be set before SetDependent(true), because
// that switch is refused while there is no table.
CDependentPropImpl Table(std::initializer_list<CPieceLinearFunc::TPoint> points)
{
    Array<CPieceLinearFunc::TPoint> array;
    for (const CPieceLinearFunc::TPoint& point : points)
        array.Add(point);
    const ObjRefHolder<CPieceLinearFunc> func(new CPieceLinearFunc(std::move(array)));
    CDependentPropImpl value(7.0);
    value.SetDependenceFunc(func.Get());
    value.SetDependent(true);
    return value;
}

TPowerObject Object(const char* path, const CDependentPropImpl& power)
{
    TPowerObject object;
    object.path = path;
    object.power = power;
    return object;
}

// Shared sample: a constant, a table of four points and a negative constant. The table sits in the
// second row, so its power cell is B2 while its points start beside the first rows. The last path
// contains a space, which has to survive both formats.
std::vector<TPowerObject> ThreeObjects()
{
    return {Object("/Block", CDependentPropImpl(1.5)),
            Object("/Boards/Chip", Table({{20, 0.5}, {40, 0.75}, {60, 1.0}, {80, 1.25}})),
            Object("/Fan Tray", CDependentPropImpl(-3.25))};
}

// Returns a shared empty cell when nothing is stored at the place, so a missing cell shows up as a
// failed comparison and not as a null access. The place must be a valid reference such as "B2",
// since the parse result is dereferenced unchecked.
const TXlsxCell& At(const CXlsxWorksheet& sheet, const char* place)
{
    static const TXlsxCell empty;
    const TXlsxCell* cell = sheet.Find(*TCellRef::Parse(place));
    return cell ? *cell : empty;
}

// Copies the points out for comparison with a plain vector. The result is empty when the constant
// is in force, so comparing with expected points also checks that the entry depends on its table.
std::vector<CPieceLinearFunc::TPoint> Points(const CDependentPropImpl& value)
{
    const CPieceLinearFunc* table = value.GetTableInForce();
    if (!table)
        return {};
    const Array<CPieceLinearFunc::TPoint>& points = table->GetPoints();
    return {points.begin(), points.end()};
}

/// A file of the hand-made samples beside this source, wherever the test runs from.
std::string TestData(const char* name)
{
    return (SourceFolderOf(__FILE__) / "powerfiles" / name).string();
}

TEST(PowerFileTest, WorkbookHoldsNamesConstantsAndTablesInTheirCells)
{
    const CXlsxWorkbook book = MakePowerWorkbook(ThreeObjects());
    ASSERT_EQ(book.GetWorksheetCount(), 1u);
    const CXlsxWorksheet& sheet = book.GetWorksheet(0);
    EXPECT_EQ(sheet.GetName(), "Sheet1");

    EXPECT_EQ(At(sheet, "A1").text, "/Block");
    EXPECT_EQ(At(sheet, "A2").text, "/Boards/Chip");
    EXPECT_EQ(At(sheet, "A3").text, "/Fan Tray");
    EXPECT_TRUE(At(sheet, "B1").IsNumber());
    EXPECT_EQ(At(sheet, "B1").number, 1.5);
    EXPECT_EQ(At(sheet, "B3").number, -3.25);
    // The power of a table row is a formula pointing at the table's title cell, with the title
    // kept as the cell's text. The reader follows that reference to find the points, which start
    // one row below the title.
    EXPECT_EQ(At(sheet, "B2").formula, "D1");
    EXPECT_EQ(At(sheet, "B2").text, "Table 1");
    EXPECT_EQ(At(sheet, "D1").text, "Table 1");
    // Points go down from row 2, with the first coordinate in column 4 (D) and the second in
    // column 5 (E). For i = 3 the loop looks at D5 and E5 and expects 80 and 1.25.
    const double points[4][2] = {{20, 0.5}, {40, 0.75}, {60, 1.0}, {80, 1.25}};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(sheet.Find({static_cast<std::uint32_t>(i + 2), 4})->number, points[i][0]);
        EXPECT_EQ(sheet.Find({static_cast<std::uint32_t>(i + 2), 5})->number, points[i][1]);
    }
    // Exactly these cells: names, powers, the title and the points.
    EXPECT_EQ(sheet.GetCells().size(), 3u + 3u + 1u + 8u);
}

TEST(PowerFileTest, FurtherTablesTakeEveryThirdColumnAndEmptyTablesTheirConstant)
{
    CDependentPropImpl noPoints(2.0);
    noPoints.SetDependent(true); // refused without a table: the constant is in force
    // The middle object has no table, which shows that tables are numbered by themselves and not
    // by row: "/C" stands in row 3, yet gets "Table 2".
    const CXlsxWorkbook book =
        MakePowerWorkbook({Object("/A", Table({{1, 2}})), Object("/B", noPoints),
                           Object("/C", Table({{3, 4}, {5, 6}}))});
    const CXlsxWorksheet& sheet = book.GetWorksheet(0);
    EXPECT_EQ(At(sheet, "B1").formula, "D1");
    EXPECT_EQ(At(sheet, "B2").number, 2.0);
    EXPECT_FALSE(At(sheet, "B2").HasFormula());
    // The first table takes D and E, F stays free, and the next title goes to column 4 + 3 = 7,
    // which is G. The second point of "/C" is therefore in G3 and H3.
    EXPECT_EQ(At(sheet, "B3").formula, "G1");
    EXPECT_EQ(At(sheet, "B3").text, "Table 2");
    EXPECT_EQ(At(sheet, "G1").text, "Table 2");
    EXPECT_EQ(At(sheet, "G3").number, 5.0);
    EXPECT_EQ(At(sheet, "H3").number, 6.0);
}

TEST(PowerFileTest, ExportedWorkbookImportsTheSinglePrecisionPowers)
{
    TempFolder folder;
    // The capital extension checks that the format is chosen without regard to case, both when
    // writing and when reading.
    const CString path = (folder / "powers.XLSX").c_str();
    const std::vector<TPowerObject> objects = {
        Object("/Block", CDependentPropImpl(1.1)),
        Object("/Boards/Chip", Table({{20.1, 0.3}, {80, 1.7}})),
        Object("/Big", CDependentPropImpl(123456789.0)), Object("/Tiny", CDependentPropImpl(1e-9))};
    CString message;
    ASSERT_TRUE(WritePowerFile(path, objects, message)) << message.GetString();

    std::vector<TPowerEntry> entries;
    const TPowerReadResult result = ReadPowerFile(path, entries);
    ASSERT_TRUE(result.ok) << result.cause.GetString();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, "/Block");
    // This is 1.1 rounded to single precision and widened again. The entry's text below still
    // reads "1.1", so the display does not show the rounding.
    EXPECT_EQ(entries[0].value.GetIndependentValue(), 1.10000002384185791015625);
    EXPECT_FALSE(entries[0].value.IsDependent());
    EXPECT_EQ(entries[0].text, "1.1");
    EXPECT_EQ(entries[1].name, "/Boards/Chip");
    EXPECT_TRUE(entries[1].value.IsDependent());
    EXPECT_EQ(entries[1].text, "Table 1");
    // Both coordinates of a table point are rounded, not just the power: 20.1 becomes
    // double(20.1f), while 80 is a whole number and stays as it is.
    const std::vector<CPieceLinearFunc::TPoint> expected = {{double(20.1f), double(0.3f)},
                                                            {80, double(1.7f)}};
    EXPECT_EQ(Points(entries[1].value), expected);
    EXPECT_EQ(entries[2].value.GetIndependentValue(), 123456789.0); // an integer stays exact
    EXPECT_EQ(entries[3].value.GetIndependentValue(), double(1e-9f));
    // Reading leaves the object pointer null; matching a row with an object is a separate step.
    EXPECT_EQ(entries[0].object, nullptr);
}

TEST(PowerFileTest, ImportedNumbersAreIntegersOrSinglePrecision)
{
    // Whole numbers up to 2147483647 pass unchanged, although single precision could not hold them
    // all: 123456789 would turn into 123456792. Beyond that limit even a whole number is rounded,
    // so 2147483649 comes back as 2147483648.
    const std::pair<double, double> cases[] = {
        {1.1, 1.10000002384185791015625},
        {5.0, 5.0},
        {-7.0, -7.0},
        {123456789.0, 123456789.0},
        {2147483647.0, 2147483647.0},
        {2147483649.0, double(2147483649.0f)},
        {0.1, double(0.1f)},
        {1e39, 1e39}, // beyond single precision: kept rather than made infinite
    };
    for (const auto& [value, imported] : cases)
    {
        SCOPED_TRACE(value);
        EXPECT_EQ(RoundImportedPower(value), imported);
    }
    // NaN is unequal to itself, so it cannot be a row of the table above and needs its own check.
    EXPECT_TRUE(std::isnan(RoundImportedPower(std::nan(""))));
}

TEST(PowerFileTest, ReadsAHandMadeWorkbookUpToTheFirstRowWithoutATable)
{
    std::vector<TPowerEntry> entries;
    const TPowerReadResult result = ReadPowerFile(TestData("handmade.xlsx").c_str(), entries);
    ASSERT_TRUE(result.ok) << result.cause.GetString();
    // Row 4 names a table whose first point is no number: the list ends there.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "/Block");
    EXPECT_EQ(entries[0].value.GetIndependentValue(), double(1.1f));
    EXPECT_EQ(entries[1].name, "/Chip");
    EXPECT_EQ(entries[1].text, "Table 1");
    // 80.25 has an exact single-precision form and stays the same, whereas 1.1 does not and is
    // expected in its rounded form.
    const std::vector<CPieceLinearFunc::TPoint> expected = {{20, 0.5}, {80.25, double(1.1f)}};
    EXPECT_EQ(Points(entries[1].value), expected);
    EXPECT_EQ(entries[2].name, "/BOARD/Part");
    EXPECT_EQ(entries[2].value.GetIndependentValue(), 5.0);
    EXPECT_EQ(entries[2].text, "5");
}

TEST(PowerFileTest, WorksheetRowsEndAtTheFirstRowThatIsNoPowerRow)
{
    // Each case fills a fresh sheet and gives the number of rows that should be read before the
    // list ends. The lambdas capture nothing, which lets them convert to the plain function
    // pointer.
    struct Case
    {
        const char* what;
        void (*fill)(CXlsxWorksheet&);
        std::size_t count;
    };
    const Case cases[] = {
        {"empty first name",
         [](CXlsxWorksheet& s)
         {
             // Row 2 is complete, but the unnamed row 1 already ends the list. Skipping the bad
             // row would give 1 instead of 0.
             s.SetNumber({1, 2}, 1);
             s.SetText({2, 1}, "/B");
             s.SetNumber({2, 2}, 2);
         },
         0},
        {"name that is a number",
         [](CXlsxWorksheet& s)
         {
             s.SetNumber({1, 1}, 3);
             s.SetNumber({1, 2}, 1);
         },
         0},
        {"empty text as name",
         [](CXlsxWorksheet& s)
         {
             s.SetText({1, 1}, "");
             s.SetNumber({1, 2}, 1);
         },
         0},
        {"text power",
         [](CXlsxWorksheet& s)
         {
             s.SetText({1, 1}, "/A");
             s.SetNumber({1, 2}, 1);
             s.SetText({2, 1}, "/B");
             // A text cell is not taken as a number even when its characters form one, so the list
             // ends after "/A".
             s.SetText({2, 2}, "5");
         },
         1},
        {"formula that is no reference reads below A1",
         [](CXlsxWorksheet& s)
         {
             s.SetText({1, 1}, "/A");
             // With A1 as the fallback title, the points would have to start in A2 and B2. Both
             // are empty, so there is no table and the row is not counted, whatever result the
             // formula has stored.
             s.SetFormula({1, 2}, "SUM(1,2)", "3");
         },
         0},
        {"reference with sheet and dollars",
         [](CXlsxWorksheet& s)
         {
             s.SetText({1, 1}, "/A");
             // The leading equals sign, the sheet name and the dollar signs must all be accepted.
             // The reference then leads to D1, and the pair in D2 and E2 makes the table.
             s.SetFormula({1, 2}, "=Sheet1!$D$1", "T");
             s.SetNumber({2, 4}, 1);
             s.SetNumber({2, 5}, 2);
         },
         1},
        {"table in the last columns",
         [](CXlsxWorksheet& s)
         {
             s.SetText({1, 1}, "/A");
             // XFD is the last column a worksheet can have, so the second column of this table
             // would lie outside the sheet. The reader has to end the list there without failing.
             s.SetFormula({1, 2}, "XFD1", "T");
         },
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CXlsxWorkbook book;
        CXlsxWorksheet& sheet = book.AddWorksheet("Sheet1");
        c.fill(sheet);
        std::vector<TPowerEntry> entries;
        ReadPowerWorksheet(sheet, entries);
        EXPECT_EQ(entries.size(), c.count);
    }
}

TEST(PowerFileTest, TableReadingStopsAtTheFirstRowWithoutTwoNumbers)
{
    CXlsxWorkbook book;
    CXlsxWorksheet& sheet = book.AddWorksheet("Sheet1");
    // The title is at G3, so reading starts in row 4. The place passed to ReadPowerTable is the
    // title cell, not the first point.
    sheet.SetText({3, 7}, "Title");
    sheet.SetNumber({4, 7}, 1);
    sheet.SetNumber({4, 8}, 2);
    sheet.SetNumber({5, 7}, 3);
    sheet.SetFormula({5, 8}, "1+3", "");
    // Replaces the cell with one that has both a formula and a stored number. Such a cell counts
    // as a number, which makes (3, 4) the second point.
    sheet.SetCell({5, 8},
                  []
                  {
                      TXlsxCell cell;
                      cell.kind = TXlsxCell::EKind::Number;
                      cell.number = 4;
                      cell.formula = "1+3";
                      return cell;
                  }());
    // Row 6 lacks its second number and ends the table. The full pair in row 7 is there to show
    // that reading does not resume after a gap.
    sheet.SetNumber({6, 7}, 5);
    sheet.SetNumber({7, 7}, 7);
    sheet.SetNumber({7, 8}, 8);
    const std::vector<std::pair<double, double>> expected = {{1, 2}, {3, 4}};
    EXPECT_EQ(ReadPowerTable(sheet, {3, 7}), expected);
    EXPECT_TRUE(ReadPowerTable(sheet, {1, 1}).empty());
}

TEST(PowerFileTest, TextTableSeparatorFollowsTheUserDecimalSeparator)
{
    const std::vector<TPowerObject> objects = ThreeObjects();
    {
        // With a decimal comma the list separator becomes a semicolon, so the two cannot be
        // confused. The inner block ends this registration before the one for the decimal point
        // begins.
        const CFixedDecimalSeparator comma(',');
        const TScopedRegistration<const IUserNumberFormat> registration(comma);
        EXPECT_EQ(GetUserListSeparator(), ";");
        TempFolder folder;
        CString message;
        ASSERT_TRUE(WritePowerFile((folder / "p.Csv").c_str(), objects, message));
        // Numbers in the C locale always; tables by their constant.
        EXPECT_EQ(ReadTextFile(folder / "p.Csv"), "/Block;1.500000e+00\n"
                                                  "/Boards/Chip;7.000000e+00\n"
                                                  "/Fan Tray;-3.250000e+00\n");
    }
    const CFixedDecimalSeparator point('.');
    const TScopedRegistration<const IUserNumberFormat> registration(point);
    EXPECT_EQ(MakePowerCsv(objects, GetUserListSeparator()),
              "/Block,1.500000e+00\n/Boards/Chip,7.000000e+00\n/Fan Tray,-3.250000e+00\n");
}

TEST(PowerFileTest, ReadsAHandMadeTextTable)
{
    const CFixedDecimalSeparator comma(',');
    const TScopedRegistration<const IUserNumberFormat> registration(comma);
    std::vector<TPowerEntry> entries;
    const TPowerReadResult result = ReadPowerFile(TestData("semicolon.csv").c_str(), entries);
    ASSERT_TRUE(result.ok);
    // The title line, the over-long line and the line without separator are left out.
    EXPECT_EQ(result.skippedLines, 3);
    ASSERT_EQ(entries.size(), 4u);
    // Names and texts are kept as typed. With a decimal comma set, both "2,5" and "3.25" are read
    // as numbers. Unlike workbook numbers, these are not rounded to single precision: the last
    // value equals 1e-3 itself, not double(1e-3f).
    const std::tuple<const char*, double, const char*> expected[] = {{"/Block", 5.0, "5"},
                                                                     {"/chip", 2.5, "2,5"},
                                                                     {"/Board", 3.25, "3.25"},
                                                                     {"/Last", 1e-3, "1e-3"}};
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].name, std::get<0>(expected[i]));
        EXPECT_EQ(entries[i].value.GetIndependentValue(), std::get<1>(expected[i]));
        EXPECT_EQ(entries[i].text, std::get<2>(expected[i]));
        EXPECT_FALSE(entries[i].value.IsDependent());
    }
}

TEST(PowerFileTest, TextTableLinesWithTheirSeparators)
{
    struct Case
    {
        const char* separator;
        const char* text;
        std::size_t count;
        const char* name;
        double value;
    };
    // The line "/a/b,1,5" also shows where lines are split: at the last separator it would give
    // the number 5 and one entry. The other cases cover a separator of two characters, a last line
    // without a line end, an empty power, and blanks and a carriage return around the number.
    const Case cases[] = {
        {";", "/a/b;5\n", 1, "/a/b", 5.0}, {",", "/a/b,1.5e+00", 1, "/a/b", 1.5},
        {",", "/a/b,1,5\n", 0, "", 0.0}, // a decimal comma is no number where commas separate
        {";", "/a,b;2\n", 1, "/a,b", 2.0}, {";;", "/x;;4\n", 1, "/x", 4.0},
        {",", "/x,\n", 0, "", 0.0},        {",", "/x, 6 \r\n", 1, "/x", 6.0},
        {",", "\n\n\n", 0, "", 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::istringstream in(c.text);
        std::vector<TPowerEntry> entries;
        ReadPowerCsv(in, c.separator, entries);
        ASSERT_EQ(entries.size(), c.count);
        // When no entry is expected the list is empty, so its first element must not be touched.
        if (c.count)
        {
            EXPECT_EQ(entries[0].name, c.name);
            EXPECT_EQ(entries[0].value.GetIndependentValue(), c.value);
        }
    }
}

TEST(PowerFileTest, TextTableRoundTripKeepsSevenDigits)
{
    const CFixedDecimalSeparator point('.');
    const TScopedRegistration<const IUserNumberFormat> registration(point);
    TempFolder folder;
    const CString path = (folder / "p.csv").c_str();
    CString message;
    // The text format has six decimals after the leading digit, seven digits in all. 1234567 is
    // written as 1.234567e+06 and comes back exactly; an eighth digit would be lost.
    ASSERT_TRUE(WritePowerFile(
        path,
        {Object("/A", CDependentPropImpl(0.125)), Object("/B", CDependentPropImpl(1234567.0))},
        message));
    std::vector<TPowerEntry> entries;
    ASSERT_TRUE(ReadPowerFile(path, entries).ok);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].value.GetIndependentValue(), 0.125);
    EXPECT_EQ(entries[1].value.GetIndependentValue(), 1234567.0);
}

TEST(PowerFileTest, AFileThatCannotBeWrittenIsReportedAndLeavesNothingBehind)
{
    TempFolder folder;
    // Folders that already bear the target names cannot be replaced by a file. One of them holds a
    // file, so the test can check that a failed export leaves its content alone.
    std::filesystem::create_directory(folder.Path() / "taken.xlsx");
    std::filesystem::create_directory(folder.Path() / "taken.csv");
    WriteTextFile(folder / "taken.xlsx/inside", "kept");
    WriteTextFile(folder / "plain", "a file, not a folder");
    // Three reasons to fail, for both formats where possible: the parent folder does not exist,
    // the target is itself a folder, or the parent is a plain file.
    const std::string cases[] = {folder / "missing/powers.xlsx", folder / "missing/powers.csv",
                                 folder / "taken.xlsx", folder / "taken.csv",
                                 folder / "plain/powers.xlsx"};
    for (const std::string& path : cases)
    {
        SCOPED_TRACE(path);
        CString message;
        EXPECT_FALSE(WritePowerFile(path.c_str(), ThreeObjects(), message));
        EXPECT_NE(message.Find(path.c_str()), -1) << message.GetString();
        EXPECT_NE(message.Find("could not be written"), -1);
    }
    EXPECT_EQ(ReadTextFile(folder / "taken.xlsx/inside"), "kept");
    // Counts the top level only, since the iterator does not go into subfolders; the file inside
    // taken.xlsx is not part of the 3.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++files;
    EXPECT_EQ(files, 3); // the two folders and the plain file: no temporary files left
}

TEST(PowerFileTest, AnExportReplacesAnOlderFile)
{
    TempFolder folder;
    const std::string path = folder / "powers.xlsx";
    // The old content is no workbook, so reading three entries afterwards proves that it was
    // replaced as a whole.
    WriteTextFile(path, "old");
    CString message;
    ASSERT_TRUE(WritePowerFile(path.c_str(), ThreeObjects(), message));
    std::vector<TPowerEntry> entries;
    ASSERT_TRUE(ReadPowerFile(path.c_str(), entries).ok);
    EXPECT_EQ(entries.size(), 3u);
}

TEST(PowerFileTest, DamagedFilesReportTheErrorAndKeepTheListSoFar)
{
    TempFolder folder;
    const std::string good = MakePowerWorkbook(ThreeObjects()).ToZipBytes();
    // A zip archive keeps its directory at the end, so dropping the last 30 bytes makes the whole
    // file unreadable, although the data before it is intact.
    WriteTextFile(folder / "cut.xlsx", good.substr(0, good.size() - 30));
    // Valid as a text table, but the extension decides which reader is used, so it must fail as a
    // workbook.
    WriteTextFile(folder / "text.xlsx", "/Block,1\n");
    const std::pair<std::string, std::string> cases[] = {
        {folder / "cut.xlsx", "Error loading XLSX file '" + (folder / "cut.xlsx") + "'."},
        {folder / "text.xlsx", "Error loading XLSX file '" + (folder / "text.xlsx") + "'."},
        {folder / "missing.xlsx", "Error loading XLSX file '" + (folder / "missing.xlsx") + "'."},
        {folder / "missing.csv", "Error loading CSV file '" + (folder / "missing.csv") + "'."},
        {folder.Path().string() + "/.csv",
         "Error loading CSV file '" + folder.Path().string() + "/.csv'."},
    };
    // A folder whose path ends in ".csv" passes the extension check and then fails on reading,
    // which must be reported just like a missing file.
    std::filesystem::create_directory(folder.Path() / ".csv");
    for (const auto& [path, message] : cases)
    {
        SCOPED_TRACE(path);
        // The list starts with an entry from an earlier read; a failed read must neither clear it
        // nor add to it.
        std::vector<TPowerEntry> entries(1);
        entries[0].name = "earlier";
        const TPowerReadResult result = ReadPowerFile(path.c_str(), entries);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, message.c_str());
        EXPECT_FALSE(result.cause.IsEmpty());
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].name, "earlier");
    }
}

TEST(PowerFileTest, CsvPathsByTheirLastFourCharacters)
{
    // The extension alone is enough for a match, while "csv" and the empty path are shorter than
    // four characters and must give false.
    const std::pair<const char*, bool> cases[] = {
        {"p.csv", true},       {"P.CSV", true}, {".csv", true},    {"p.cs", false},
        {"p.csv.xlsx", false}, {"csv", false},  {"p.xlsx", false}, {"", false}};
    for (const auto& [path, csv] : cases)
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(IsCsvPowerPath(path), csv);
    }
}

// A real spreadsheet reader sees the names, numbers, formula and table: the system's python3
// with openpyxl (installed with the build's packages), else LibreOffice converting to text.
TEST(PowerFileTest, ExportedWorkbookOpensInASpreadsheetReader)
{
    TempFolder folder;
    const std::string path = folder / "powers.xlsx";
    CString message;
    ASSERT_TRUE(WritePowerFile(path.c_str(), ThreeObjects(), message));
    const std::string output = folder / "seen.txt";
    // The system's interpreter first: a python3 earlier on the path may lack the module.
    std::string python;
    // Takes the first interpreter that can import openpyxl, judged by the exit code. If neither
    // can, the name stays empty and LibreOffice is tried.
    for (const char* candidate : {"/usr/bin/python3", "python3"})
        if (python.empty() &&
            std::system(
                (std::string(candidate) + " -c 'import openpyxl' >/dev/null 2>&1").c_str()) == 0)
            python = candidate;
    if (!python.empty())
    {
        const std::string script =
            "import openpyxl,sys\n"
            "ws=openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
            "out=open(sys.argv[2],'w')\n"
            "out.write(ws.title+'\\n')\n"
            "for c in ['A1','B1','A2','B2','A3','B3','D1','D2','E2','D5','E5']:\n"
            "    out.write('%s=%s\\n'%(c,ws[c].value))\n";
        WriteTextFile(folder / "read.py", script);
        ASSERT_EQ(
            std::system((python + " " + (folder / "read.py") + " " + path + " " + output).c_str()),
            0);
        // openpyxl returns the formula itself and not its stored result, so B2 has the value "=D1"
        // and its line reads "B2==D1".
        EXPECT_EQ(ReadTextFile(output), "Sheet1\nA1=/Block\nB1=1.5\nA2=/Boards/Chip\nB2==D1\n"
                                        "A3=/Fan Tray\nB3=-3.25\nD1=Table 1\nD2=20\nE2=0.5\n"
                                        "D5=80\nE5=1.25\n");
        return;
    }
    if (std::system("command -v soffice >/dev/null 2>&1") == 0)
    {
        // The converter writes to the current folder, hence the change into the temporary one
        // first.
        const std::string command = "cd " + folder.Path().string() +
                                    " && soffice --headless --convert-to csv powers.xlsx "
                                    ">/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const std::string csv = ReadTextFile(folder / "powers.csv");
        // Here the formula appears by its result, "Table 1". Whole sheet rows are compared, so the
        // points stand beside unrelated objects: row 3 pairs "/Fan Tray" with the second point, 40
        // and 0.75.
        EXPECT_NE(csv.find("/Block,1.5,,Table 1"), std::string::npos) << csv;
        EXPECT_NE(csv.find("/Boards/Chip,Table 1,,20,0.5"), std::string::npos) << csv;
        EXPECT_NE(csv.find("/Fan Tray,-3.25,,40,0.75"), std::string::npos) << csv;
        return;
    }
    GTEST_SKIP() << "no spreadsheet reader here: neither python3-openpyxl nor LibreOffice";
}
} // namespace
