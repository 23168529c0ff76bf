// Tests of the project settings and the report file settings they own: defaults, the
// minimum object size, and the archive forms of the newest and the older schemas against
// hand-built bytes.
#include "document/CProjectSettings.h"

#include "SettingsTestSupport.h"

#include "document/CReportFileSettings.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

using namespace settings_bytes;

namespace
{
// Builds the stored bytes of one report settings object in schema 1: file name, kind, contents 7,
// the write-with-solver-files flag 0, then the items. The count in front of the items comes from
// items.size(), so count and strings agree; a test that needs them to disagree has to spell the
// bytes out itself.
Bytes ReportBytes(int kind, std::initializer_list<const char*> items)
{
    Bytes bytes = Cat({NewClass("CReportFileSettings", 1), Text("rep.htm"), Int(kind), Int(7),
                          Int(0), Int(static_cast<int>(items.size()))});
    for (const char* item : items)
        bytes = Cat({bytes, Text(item)});
    return bytes;
}

/// Digits, digits B, radius, steps, then what the schema adds.
Bytes Head(int digits, int digitsB)
{
    // Schemas 2 and later share this opening. Schemas 0 and 1 have two more ints between the
    // digits and the radius, so their tests write these fields by hand.
    return Cat({Int(digits), Int(digitsB), Dbl(0.02), Dbl(0.005), Dbl(0.006), Dbl(0.007)});
}

// Puts a class tag with the chosen schema in front of the body. The reader picks the fields it
// expects by that number, so schema and body have to be chosen together.
Bytes Schema(std::uint16_t schema, const Bytes& body)
{
    return Cat({NewClass("CProjectSettings", schema), body});
}

/// The form of schemas 4 and later up to the minimum size.
Bytes Schema4Body(double minSize)
{
    // Schema 4 ends after the minimum size. Schema 6 goes on with the is-default byte and one
    // double, schema 7 with the byte alone, and the tests of those schemas append them to this
    // body.
    return Cat({Head(6, 8), Int(5), Dbl(0.002), Dbl(2e-7), ReportBytes(1, {"A"}), Dbl(minSize)});
}
} // namespace

// Several of these values are also what loading falls back on when an older archive lacks a field,
// for example the 1e-6 minimum size and the report contents 55 in ReadsTheOldestSchema. The close
// spacing threshold is different: 0.001 for new settings, but 0.0001 after loading schema 0.
TEST(CProjectSettingsTest, NewSettingsHaveTheDefaults)
{
    const CProjectSettings s;
    EXPECT_EQ(s.m_fSnapRadius, 0.01);
    for (double step : s.m_fSnapStep)
        EXPECT_EQ(step, 0.001);
    EXPECT_EQ(s.m_nSnapDecimals, 3);
    // Ten to the power of minus m_nSnapDecimals, here 3. EXPECT_DOUBLE_EQ allows for the rounding
    // of a computed power, as it does for m_fValueB, which is 1e-7 for 7 digits.
    EXPECT_DOUBLE_EQ(s.m_fSnapFraction, 0.001);
    EXPECT_EQ(s.fCloseSpacingThreshold, 0.001);
    EXPECT_EQ(s.fCloseSpacingMinFactor, 1e-7);
    EXPECT_EQ(s.m_nMinSizeDigits, 6);
    EXPECT_EQ(s.m_fMinObjectSize, 1e-6);
    EXPECT_TRUE(s.m_bMinSizeIsDefault);
    EXPECT_EQ(s.m_nDigitsB, 7);
    EXPECT_DOUBLE_EQ(s.m_fValueB, 1e-7);
    // The report settings exist as soon as the project settings do. The assertion on the pointer
    // stops the test before the lines below would dereference null.
    const CReportFileSettings* report = s.GetReportSettings();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->m_strFileName.IsEmpty());
    EXPECT_EQ(report->m_nReportKind, 0);
    EXPECT_EQ(report->m_nReportContents, 55);
    EXPECT_EQ(report->m_bWriteWithSolverFiles, 1);
    EXPECT_TRUE(report->m_selectedItems.empty());
    EXPECT_FALSE(report->m_bIncludeAll);
}

// The digits follow from the size by its negative decimal logarithm and are not cut off downwards:
// 2.5e-4 gives about 3.6 and so 4 digits, 1e-6 gives exactly 6.
TEST(CProjectSettingsTest, MinimumObjectSize)
{
    CProjectSettings s;
    s.SetMinObjectSize(1e-6);
    // Setting a size clears the flag even when the size equals the default. The flag tells that a
    // size was chosen, not that its value differs.
    EXPECT_FALSE(s.m_bMinSizeIsDefault);
    EXPECT_EQ(s.m_nMinSizeDigits, 6);
    s.SetMinObjectSize(2.5e-4);
    EXPECT_EQ(s.m_nMinSizeDigits, 4);
    // The size before this one had 4 digits, so the 6 expected here is a real fallback and not a
    // value left over.
    s.SetMinObjectSize(0.0);
    EXPECT_EQ(s.m_nMinSizeDigits, 6) << "no undefined conversion of an infinite digit count";
    s.ResetMinObjectSize();
    EXPECT_TRUE(s.m_bMinSizeIsDefault);
    EXPECT_EQ(s.m_fMinObjectSize, 1e-6);

    // One own member, one member of the owned report settings and the minimum size with its flag
    // are changed first, so that SetDefaults has something to undo in each of them.
    s.m_fSnapRadius = 0.5;
    s.GetReportSettings()->m_nReportContents = 3;
    s.SetMinObjectSize(1e-3);
    s.SetDefaults();
    EXPECT_TRUE(s.IsEqual(CProjectSettings()));
}

TEST(CProjectSettingsTest, StoresTheNewestFormByteForByteAndReadsItBack)
{
    CProjectSettings s;
    s.m_nMinSizeDigits = 6;
    // Set as a plain field, so m_fValueB keeps its default 1e-7 although the digits now say 8.
    // Loading computes 1e-8 from the stored 8, and the two sets differ until m_fValueB is copied
    // over below.
    s.m_nDigitsB = 8;
    s.m_fSnapRadius = 0.02;
    s.m_fSnapStep[0] = 0.005;
    s.m_fSnapStep[1] = 0.006;
    s.m_fSnapStep[2] = 0.007;
    s.m_nSnapDecimals = 3;
    s.fCloseSpacingThreshold = 0.002;
    s.fCloseSpacingMinFactor = 2e-7;
    s.GetReportSettings()->m_strFileName = "rep.htm";
    s.GetReportSettings()->m_nReportContents = 7;
    s.GetReportSettings()->m_bWriteWithSolverFiles = 0;
    s.GetReportSettings()->m_selectedItems = {"A"};
    s.m_fMinObjectSize = 1e-6;
    s.m_bMinSizeIsDefault = false;
    // The tag in front takes 22 bytes, the 16 letters of the class name and 6 more. The check with
    // schema 9 at the end cuts off exactly these and puts a new tag before the same body.
    const Bytes expected = Cat({NewClass("CProjectSettings", 7), Head(6, 8), Int(3), Dbl(0.002),
                                   Dbl(2e-7), ReportBytes(0, {"A"}), Dbl(1e-6), Byte(0)});
    // A round trip alone would still pass if writer and reader changed their field order together;
    // the comparison with hand-built bytes catches that.
    EXPECT_EQ(StoreObject(&s), expected);

    const auto loaded = LoadObject<CProjectSettings>(expected);
    EXPECT_FALSE(loaded->IsEqual(s)) << "the derived value B follows the stored digits";
    EXPECT_DOUBLE_EQ(loaded->m_fValueB, 1e-8);
    s.m_fValueB = loaded->m_fValueB;
    EXPECT_TRUE(loaded->IsEqual(s));
    // A newer schema is read like the newest.
    EXPECT_TRUE(LoadObject<CProjectSettings>(Cat({NewClass("CProjectSettings", 9),
                                                     Bytes(expected.begin() + 22, expected.end())}))
                    ->IsEqual(s));
}

TEST(CProjectSettingsTest, ReadsTheOldestSchema)
{
    // The ints 11 and 12 and the closing 99.0 belong to no member. They still have to be read
    // past: if the two ints were not skipped, the radius would be taken from the wrong bytes.
    const auto s = LoadObject<CProjectSettings>(
        Schema(0, Cat({Int(6), Int(7), Int(11), Int(12), Dbl(0.02), Dbl(0.005), Dbl(0.006),
                          Dbl(0.007), Dbl(99.0)})));
    EXPECT_EQ(s->m_fSnapRadius, 0.02);
    EXPECT_EQ(s->m_fSnapStep[2], 0.007);
    EXPECT_EQ(s->m_nSnapDecimals, 3);
    EXPECT_EQ(s->fCloseSpacingThreshold, 0.0001);
    EXPECT_EQ(s->fCloseSpacingMinFactor, 1e-7);
    EXPECT_EQ(s->m_fMinObjectSize, 1e-6);
    EXPECT_TRUE(s->m_bMinSizeIsDefault);
    // Value B is not in the archive; it comes from the stored 7 digits.
    EXPECT_DOUBLE_EQ(s->m_fValueB, 1e-7);
    ASSERT_NE(s->GetReportSettings(), nullptr);
    EXPECT_EQ(s->GetReportSettings()->m_nReportContents, 55);
}

// For each schema the test checks the value that the schema adds and the default of something it
// does not have yet, so a reader that starts a group one schema too early or too late fails.
TEST(CProjectSettingsTest, SchemasInBetween)
{
    // Schema 1: the two dropped ints, decimals (forced to 3) and threshold, no floor.
    const auto one = LoadObject<CProjectSettings>(
        Schema(1, Cat({Int(6), Int(7), Int(0), Int(0), Dbl(0.02), Dbl(0.005), Dbl(0.006),
                          Dbl(0.007), Int(5), Dbl(0.003)})));
    // The archive holds 5 decimals, but the loaded settings have 3.
    EXPECT_EQ(one->m_nSnapDecimals, 3);
    EXPECT_EQ(one->fCloseSpacingThreshold, 0.003);
    EXPECT_EQ(one->fCloseSpacingMinFactor, 1e-7);
    // Schema 2: the floor, still no report settings.
    const auto two = LoadObject<CProjectSettings>(
        Schema(2, Cat({Head(6, 7), Int(3), Dbl(0.003), Dbl(3e-7)})));
    EXPECT_EQ(two->fCloseSpacingMinFactor, 3e-7);
    EXPECT_EQ(two->GetReportSettings()->m_nReportContents, 55);
    // Schema 3: the report settings, stored as XML, come back as HTML.
    const auto three = LoadObject<CProjectSettings>(
        Schema(3, Cat({Head(6, 7), Int(3), Dbl(0.003), Dbl(3e-7), ReportBytes(1, {"A"})})));
    // Only the kind is changed on loading, from the stored 1 to 0; the contents and the file name
    // are kept as stored.
    EXPECT_EQ(three->GetReportSettings()->m_nReportKind, 0);
    EXPECT_EQ(three->GetReportSettings()->m_nReportContents, 7);
    EXPECT_EQ(three->GetReportSettings()->m_strFileName, "rep.htm");
    EXPECT_EQ(three->m_fMinObjectSize, 1e-6);
    // Schema 6: the is-default byte and one dropped double at the end.
    const auto six =
        LoadObject<CProjectSettings>(Schema(6, Cat({Schema4Body(1e-6), Byte(0), Dbl(42.0)})));
    // The size is 1e-6, which schema 4 would take for the default. Here the stored byte 0 decides
    // instead.
    EXPECT_FALSE(six->m_bMinSizeIsDefault);
}

// Schema 4 has no is-default byte, so the flag is worked out from the size. The comparison has a
// tolerance: 1.000001e-6 counts as the default, 2e-6 does not. The size itself is kept exactly as
// stored.
TEST(CProjectSettingsTest, Schema4DecidesWhetherTheSizeIsTheDefault)
{
    const struct
    {
        double size;
        bool isDefault;
        // Every case stores 6 digits in Head(6, 8), yet 1e-5 comes back with 5, so the digits are
        // computed from the size and not taken from the file.
        int digits;
    } cases[] = {{1e-6, true, 6}, {1.000001e-6, true, 6}, {1e-5, false, 5}, {2e-6, false, 6}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.size);
        const auto s = LoadObject<CProjectSettings>(Schema(4, Schema4Body(c.size)));
        EXPECT_EQ(s->m_fMinObjectSize, c.size);
        EXPECT_EQ(s->m_bMinSizeIsDefault, c.isDefault);
        EXPECT_EQ(s->m_nMinSizeDigits, c.digits);
    }
}

TEST(CProjectSettingsTest, DamagedArchivesAreRefused)
{
    // Complete but for the last byte, the is-default flag of schema 7.
    Bytes cut = Cat({NewClass("CProjectSettings", 7), Head(6, 8), Int(3), Dbl(0.002), Dbl(2e-7),
                        ReportBytes(0, {"A"}), Dbl(1e-6)});
    EXPECT_EQ(ReadFailure<CProjectSettings>(cut), CArchiveException::endOfFile);
    // A selected-items count beyond the data.
    const Bytes huge = Cat({NewClass("CProjectSettings", 7), Head(6, 8), Int(3), Dbl(0.002),
                               Dbl(2e-7), NewClass("CReportFileSettings", 1), Text(""), Int(0),
                               Int(55), Int(1), Int(1000000)});
    // The count promises 1000000 items and not one string follows it, so reading ends with the
    // same error as for the cut archive.
    EXPECT_EQ(ReadFailure<CProjectSettings>(huge), CArchiveException::endOfFile);
}

// An item is included when its exact name, case and all, is in the list, or when m_bIncludeAll is
// set, which works with an empty list too. An empty list alone includes nothing.
TEST(CReportFileSettingsTest, ItemsAndExtensions)
{
    CReportFileSettings report;
    EXPECT_FALSE(report.IsItemIncluded("Fan"));
    EXPECT_FALSE(report.IsItemIncluded(""));
    report.m_selectedItems = {"Fan", "Board"};
    EXPECT_TRUE(report.IsItemIncluded("Fan"));
    EXPECT_FALSE(report.IsItemIncluded("fan"));
    report.m_selectedItems.clear();
    report.m_bIncludeAll = true;
    EXPECT_TRUE(report.IsItemIncluded("anything"));

    EXPECT_EQ(GetReportExtension(0), "htm");
    EXPECT_EQ(GetReportExtension(1), "xml");
    // A kind without a known extension gives an empty string, not an error.
    EXPECT_EQ(GetReportExtension(2), "");
    report.m_nReportKind = 1;
    EXPECT_EQ(report.GetDefaultExtension(), "xml");

    report.m_strFileName = "x";
    report.m_nReportContents = 1;
    report.m_selectedItems = {"Fan"};
    report.m_bWriteWithSolverFiles = 0;
    report.Reset();
    EXPECT_TRUE(report.m_strFileName.IsEmpty());
    EXPECT_EQ(report.m_nReportKind, 0);
    EXPECT_EQ(report.m_nReportContents, 55);
    EXPECT_TRUE(report.m_selectedItems.empty());
    EXPECT_EQ(report.m_bWriteWithSolverFiles, 1);
}

// Schema 0 ends after the write-with-solver-files flag, with no item count. The stored kind 1
// comes back as 0 although the name keeps its .xml ending.
TEST(CReportFileSettingsTest, Schema0HasNoItemList)
{
    const auto report = LoadObject<CReportFileSettings>(
        Cat({NewClass("CReportFileSettings", 0), Text("a.xml"), Int(1), Int(3), Int(0)}));
    EXPECT_EQ(report->m_strFileName, "a.xml");
    EXPECT_EQ(report->m_nReportKind, 0);
    EXPECT_EQ(report->m_nReportContents, 3);
    EXPECT_EQ(report->m_bWriteWithSolverFiles, 0);
    EXPECT_TRUE(report->m_selectedItems.empty());
}

// An empty name gives the project's path with the extension of the report kind. A relative name is
// joined to the project's folder, an absolute one is used unchanged, and without a document the
// name comes back as it is.
TEST(CReportFileSettingsTest, FullPathBesideTheProject)
{
    CFakeSettingsDocument document;
    CReportFileSettings report(&document);
    EXPECT_EQ(report.GetFullPath(), "/p/model.htm");
    report.m_nReportKind = 1;
    EXPECT_EQ(report.GetFullPath(), "/p/model.xml");
    // The kind is still 1 here, but a name that is given keeps its own extension.
    report.m_strFileName = "reports/r.htm";
    EXPECT_EQ(report.GetFullPath(), "/p/reports/r.htm");
    report.m_strFileName = "/abs/r.htm";
    EXPECT_EQ(report.GetFullPath(), "/abs/r.htm");
    CReportFileSettings orphan;
    orphan.m_strFileName = "r.htm";
    EXPECT_EQ(orphan.GetFullPath(), "r.htm");
}

TEST(CProjectSettingsTest, TheOwnerReachesTheReportSettings)
{
    CFakeSettingsDocument document;
    // With schema 2 the report settings are made during loading, with schema 7 they are read from
    // the archive. The owner has to reach them on both ways.
    for (std::uint16_t schema : {2, 7})
    {
        SCOPED_TRACE(schema);
        const Bytes body = schema == 2 ? Cat({Head(6, 7), Int(3), Dbl(0.003), Dbl(3e-7)})
                                       : Cat({Schema4Body(1e-6), Byte(1)});
        const auto s =
            LoadObject<CProjectSettings>(Schema(schema, body), document.AsArchiveDocument());
        EXPECT_EQ(s->GetDocument(), &document);
        EXPECT_EQ(s->GetReportSettings()->GetDocument(), &document);
    }
}

// The null tag stands where the report settings object would be. New default settings take its
// place, so GetReportSettings does not return null after such a load.
TEST(CProjectSettingsTest, AFileWithoutReportSettingsGetsNewOnes)
{
    const auto s = LoadObject<CProjectSettings>(
        Schema(7, Cat({Head(6, 7), Int(3), Dbl(0.003), Dbl(3e-7), Null(), Dbl(1e-6), Byte(1)})));
    ASSERT_NE(s->GetReportSettings(), nullptr);
    EXPECT_EQ(s->GetReportSettings()->m_nReportContents, 55);
    EXPECT_TRUE(s->m_bMinSizeIsDefault);
}
