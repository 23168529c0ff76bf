// The workbook reader and writer: every kind of cell through a file and back, the C-locale
// numbers and shared strings of the written parts, workbooks made by hand as other programs
// write them, and damaged files that must fail with a cause instead of crashing or guessing.
#include "foundation/xlsx/CXlsxWorkbook.h"

#include "tests/foundation/xlsx/ZipTestBytes.h"
#include "tests/platform/CDecimalCommaLocale.h"
#include "tests/platform/TempFolder.h"

#include "foundation/xlsx/CXlsxException.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Makes workbooks in two ways, through CXlsxWorkbook itself and by hand from zip parts, then reads
// them and compares cells, XML text or the cause in the exception. The constants are the
// unchanging parts of a package; Sheet and Strings wrap a test's own rows and shared strings, and
// HandMade joins them all into one archive. Where the written form matters, a test takes single
// parts out with ZipPart and searches their XML, because a round trip alone would not show a
// mistake that writer and reader share.
constexpr const char* kContentTypes =
    R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)";
constexpr const char* kPackageRels =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
// The r:id must equal an Id in kWorkbookRels, since that relation is what leads from the sheet's
// name to its part.
constexpr const char* kWorkbook =
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="Data" sheetId="1" r:id="rId1"/></sheets></workbook>)";
// Targets are relative to the xl folder, so worksheets/sheet1.xml means the part
// xl/worksheets/sheet1.xml that HandMade adds.
constexpr const char* kWorkbookRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
    R"(</Relationships>)";

// The rows go in unescaped and unchecked, which lets a test pass broken XML through.
std::string Sheet(const std::string& rows)
{
    return R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
           rows + "</sheetData></worksheet>";
}

std::string Strings(const std::string& items)
{
    return R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" + items +
           "</sst>";
}

/// A hand-made workbook of one worksheet with these rows and shared strings.
std::string HandMade(const std::string& rows, const std::string& strings = "<si><t>a</t></si>")
{
    // The default strings hold one item, so index 0 is the only shared string that rows can use
    // unless the caller passes more.
    return ZipBytes({{"[Content_Types].xml", kContentTypes},
                     {"_rels/.rels", kPackageRels},
                     {"xl/workbook.xml", kWorkbook},
                     {"xl/_rels/workbook.xml.rels", kWorkbookRels},
                     {"xl/worksheets/sheet1.xml", Sheet(rows)},
                     {"xl/sharedStrings.xml", Strings(strings)}});
}

// The formula is given without its "="; left empty, it means a cell that holds a plain value.
TXlsxCell Cell(TXlsxCell::EKind kind, double number, std::string text, std::string formula = {})
{
    TXlsxCell cell;
    cell.kind = kind;
    cell.number = number;
    cell.text = std::move(text);
    cell.formula = std::move(formula);
    return cell;
}

// Whole cell collections are compared at the end, so a cell lost or added on the way fails the
// test as well as a changed one.
TEST(CXlsxWorkbookTest, EveryKindOfCellComesBackFromAFile)
{
    using K = TXlsxCell::EKind;
    CXlsxWorkbook book;
    // This reference is used again after the second AddWorksheet, so adding a worksheet must leave
    // the earlier ones where they are.
    CXlsxWorksheet& first = book.AddWorksheet("Sheet1");
    CXlsxWorksheet& second = book.AddWorksheet("Zweite Tabelle");
    // The values are chosen to break weak conversions. 1.10000002384185791015625 is the float 1.1
    // widened to double and needs more than a few digits to survive. The characters 1 and 1F are
    // not allowed in XML 1.0 and need an escape, while the literal _x0041_ looks like such an
    // escape and must not come back as "A". The UTF-8 bytes stand apart from "ber" because the hex
    // escape would otherwise swallow the "b" and "e". The last place is the worksheet's limit,
    // XFD1048576.
    const std::vector<std::pair<TCellRef, TXlsxCell>> cells = {
        {{1, 1}, Cell(K::Number, 0.1, "")},
        {{1, 2}, Cell(K::Number, 1.10000002384185791015625, "")},
        {{1, 3}, Cell(K::Number, 1e-300, "")},
        {{1, 4}, Cell(K::Number, -2.5e20, "")},
        {{1, 5}, Cell(K::Number, 123456789, "")},
        {{2, 1}, Cell(K::Text, 0, "plain")},
        {{2, 2}, Cell(K::Text, 0, " padded ")},
        {{2, 3}, Cell(K::Text, 0, "tab\tand\nline")},
        {{2, 4}, Cell(K::Text, 0, "bell\x01 and \x1F")},
        {{2, 5}, Cell(K::Text, 0, "literal _x0041_ stays")},
        {{2, 6},
         Cell(K::Text, 0,
              "\xC3\xBC"
              "ber <&> \"'")},
        {{2, 7}, Cell(K::Text, 0, "plain")},
        {{3, 1}, Cell(K::Text, 0, "Table 1", "D1")},
        {{3, 2}, Cell(K::Number, 3, "", "1+2")},
        {{3, 3}, Cell(K::Boolean, 1, "")},
        {{3, 4}, Cell(K::Error, 0, "#REF!")},
        {{1048576, 16384}, Cell(K::Text, 0, "far corner")},
    };
    for (const auto& [place, cell] : cells)
        first.SetCell(place, cell);
    second.SetNumber({2, 2}, 42);

    TempFolder folder;
    const std::string path = folder / "book.xlsx";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before LoadFile opens it. Binary mode keeps the zip bytes from newline translation.
    std::ofstream(path, std::ios::binary) << book.ToZipBytes();
    const CXlsxWorkbook read = CXlsxWorkbook::LoadFile(path);

    // Asserted, because the next lines index both worksheets.
    ASSERT_EQ(read.GetWorksheetCount(), 2u);
    EXPECT_EQ(read.GetWorksheet(0).GetName(), "Sheet1");
    EXPECT_EQ(read.GetWorksheet(1).GetName(), "Zweite Tabelle");
    EXPECT_EQ(read.GetWorksheet(0).GetCells(), first.GetCells());
    EXPECT_EQ(read.GetWorksheet(1).GetCells(), second.GetCells());
}

TEST(CXlsxWorkbookTest, TextsAreSharedAndNumbersHaveADecimalPoint)
{
    // Must be alive while ToZipBytes runs: a conversion that follows the locale would then write
    // 1,5 instead of 1.5.
    const CDecimalCommaLocale comma;
    CXlsxWorkbook book;
    CXlsxWorksheet& sheet = book.AddWorksheet("Sheet1");
    sheet.SetText({1, 1}, "/Block");
    sheet.SetText({2, 1}, "/Block");
    sheet.SetNumber({1, 2}, 1.5);
    // The formula's result is stored in the cell itself as t="str" and stays out of the shared
    // strings, which is why their count below is 2 and not 3.
    sheet.SetFormula({2, 2}, "D1", "Table 1");
    const std::string bytes = book.ToZipBytes();

    const std::string xml = ZipPart(bytes, "xl/worksheets/sheet1.xml");
    EXPECT_NE(xml.find(R"(<c r="A1" t="s"><v>0</v></c>)"), std::string::npos) << xml;
    EXPECT_NE(xml.find(R"(<c r="A2" t="s"><v>0</v></c>)"), std::string::npos) << xml;
    EXPECT_NE(xml.find(R"(<c r="B1"><v>1.5</v></c>)"), std::string::npos) << xml;
    EXPECT_NE(xml.find(R"(<c r="B2" t="str"><f>D1</f><v>Table 1</v></c>)"), std::string::npos)
        << xml;
    const std::string strings = ZipPart(bytes, "xl/sharedStrings.xml");
    // count is the number of cells that use the table, uniqueCount the number of different texts:
    // two cells, one "/Block".
    EXPECT_NE(strings.find(R"(count="2" uniqueCount="1")"), std::string::npos) << strings;
    EXPECT_NE(strings.find("<si><t>/Block</t></si>"), std::string::npos) << strings;
    EXPECT_NE(ZipPart(bytes, "xl/workbook.xml").find(R"(name="Sheet1")"), std::string::npos);
}

TEST(CXlsxWorkbookTest, NumbersThatAreNoNumbersBecomeErrorCells)
{
    CXlsxWorkbook book;
    // A worksheet has no way to write NaN as a number, so the cell has to change its kind instead
    // of carrying "nan" in its value.
    book.AddWorksheet("Sheet1").SetNumber({1, 1}, std::nan(""));
    const CXlsxWorkbook read = CXlsxWorkbook::FromZipBytes(book.ToZipBytes());
    const TXlsxCell* cell = read.GetWorksheet(0).Find({1, 1});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->kind, TXlsxCell::EKind::Error);
}

TEST(CXlsxWorkbookTest, ReadsWorkbooksWrittenByOtherPrograms)
{
    // Prefixed elements, rich text with a phonetic hint, an inline string, places left out,
    // a formula with "=", a formula never calculated and a worksheet part of another name
    // found through the relations.
    const std::string sheet =
        R"(<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>)"
        R"(<x:row r="2"><x:c t="s"><x:v>1</x:v></x:c><x:c><x:v>2.5E-3</x:v></x:c>)"
        R"(<x:c r="E2" t="inlineStr"><x:is><x:t>inline</x:t></x:is></x:c></x:row>)"
        R"(<x:row><x:c t="str"><x:f>=$D$1</x:f><x:v>Table 1</x:v></x:c><x:c t="b"><x:v>1</x:v></x:c>)"
        R"(<x:c r="D3"><x:f>E2</x:f><x:v></x:v></x:c></x:row>)"
        R"(</x:sheetData></x:worksheet>)";
    // Item 1 is joined from its runs, "ri" and "ch", to "rich"; the "x" of the phonetic hint must
    // not be added to it.
    const std::string strings =
        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>zero</t></si>)"
        R"(<si><r><t>ri</t></r><r><rPr><b/></rPr><t>ch</t></r><rPh><t>x</t></rPh></si></sst>)";
    // One target starts at the package root, the other climbs out of xl and back in:
    // ../xl/texts.xml resolves to xl/texts.xml.
    const std::string rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rIdS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/data/first.xml"/>)"
        R"(<Relationship Id="rIdT" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="../xl/texts.xml"/>)"
        R"(</Relationships>)";
    // The relations namespace has the prefix rel here, so the id must be found by something other
    // than the literal name r:id. The sheetId of 7 has no part in finding the worksheet.
    const std::string workbook =
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:rel="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        R"(<sheets><sheet name="Powers" sheetId="7" rel:id="rIdS"/></sheets></workbook>)";
    // There is no [Content_Types].xml in this archive, and the reader has to manage without it.
    const CXlsxWorkbook book =
        CXlsxWorkbook::FromZipBytes(ZipBytes({{"_rels/.rels", kPackageRels},
                                              {"xl/workbook.xml", workbook},
                                              {"xl/_rels/workbook.xml.rels", rels},
                                              {"xl/data/first.xml", sheet},
                                              {"xl/texts.xml", strings}}));

    ASSERT_EQ(book.GetWorksheetCount(), 1u);
    const CXlsxWorksheet& read = book.GetWorksheet(0);
    EXPECT_EQ(read.GetName(), "Powers");
    using K = TXlsxCell::EKind;
    EXPECT_EQ(*read.Find({2, 1}), Cell(K::Text, 0, "rich"));
    EXPECT_EQ(*read.Find({2, 2}), Cell(K::Number, 2.5e-3, ""));
    EXPECT_EQ(*read.Find({2, 5}), Cell(K::Text, 0, "inline"));
    EXPECT_EQ(*read.Find({3, 1}), Cell(K::Text, 0, "Table 1", "$D$1"));
    EXPECT_EQ(*read.Find({3, 2}), Cell(K::Boolean, 1, ""));
    // An empty value gives an Empty cell, but the cell is kept because it has a formula.
    EXPECT_EQ(*read.Find({3, 4}), Cell(K::Empty, 0, "", "E2"));
    // The skipped places C2, D2 and C3 get no cells.
    EXPECT_EQ(read.GetCells().size(), 6u);
}

TEST(CXlsxWorkbookTest, DamagedFilesFailWithACause)
{
    CXlsxWorkbook good;
    good.AddWorksheet("Sheet1").SetText({1, 1}, "/Block");
    const std::string bytes = good.ToZipBytes();

    struct Case
    {
        const char* what;
        std::string bytes;
        // A fragment that the exception's message must contain, not the whole message.
        const char* cause;
    };
    // A zip archive's directory stands at its end, so both cuts lose it, even the one of five
    // bytes. Shared string 1 is just beyond HandMade's default table of one item, and XFE is
    // column 16385, one past the last column XFD. Rows count from 1, which makes row 0 an error.
    const std::vector<Case> cases = {
        {"empty file", "", "not a zip archive"},
        {"text file", "name,1.5\n", "not a zip archive"},
        {"cut in the middle", bytes.substr(0, bytes.size() / 2), "not a zip archive"},
        {"cut before the directory's end", bytes.substr(0, bytes.size() - 5), "not a zip archive"},
        {"no workbook part", ZipBytes({{"_rels/.rels", kPackageRels}}), "no workbook part"},
        {"workbook without worksheets",
         ZipBytes({{"xl/workbook.xml", R"(<workbook><sheets/></workbook>)"}}), "no worksheet"},
        {"missing worksheet part",
         ZipBytes({{"xl/workbook.xml", kWorkbook}, {"xl/_rels/workbook.xml.rels", kWorkbookRels}}),
         "is missing"},
        {"malformed worksheet", HandMade("<row r=\"1\"><c r=\"A1\"><v>1</v></row>"),
         "not well-formed"},
        {"shared string beyond the table",
         HandMade(R"(<row r="1"><c r="A1" t="s"><v>1</v></c></row>)"), "shared string"},
        {"negative shared string", HandMade(R"(<row r="1"><c r="A1" t="s"><v>-1</v></c></row>)"),
         "shared string"},
        {"decimal comma", HandMade(R"(<row r="1"><c r="A1"><v>1,5</v></c></row>)"), "no number"},
        {"place beyond the limits", HandMade(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)"),
         "bad place"},
        {"row zero", HandMade(R"(<row r="0"><c><v>1</v></c></row>)"), "bad number"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        try
        {
            (void)CXlsxWorkbook::FromZipBytes(c.bytes);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "read without complaint";
        }
        catch (const CXlsxException& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.cause), std::string::npos) << e.what();
        }
    }
}

TEST(CXlsxWorkbookTest, FilesThatCannotBeOpenedFail)
{
    TempFolder folder;
    EXPECT_THROW((void)CXlsxWorkbook::LoadFile(folder / "missing.xlsx"), CXlsxException);
    // A folder is tried too, because on Linux opening one for reading can succeed and fail only at
    // the first read.
    EXPECT_THROW((void)CXlsxWorkbook::LoadFile(folder.Path().string()), CXlsxException);
}
} // namespace
