// Tests of the project's element table: the id ranges and the entries that break the rules.
#include "reports/CProjReportElementsInfo.h"

#include "platform/CStringTable.h"

#include <gtest/gtest.h>

namespace
{

// Looks up fixed ids in the element table and checks both the answer and what happens to the
// output arguments. Sections, properties, tables and enumerations share one row of numbers, and
// each lookup returns false for an id that belongs to another kind. The tests therefore ask at the
// edges of the ranges and in the gaps between listed entries. Callers have to go by the returned
// bool, since the text alone does not tell whether an id is known.
TEST(CProjReportElementsInfoTest, RangesAnswerOnlyTheirOwnIds)
{
    SetCurrentStringTable("sorvik");
    CProjReportElementsInfo info;
    CString title("kept");
    EXPECT_TRUE(info.GetFoldingSectionTitle(7, title));
    EXPECT_EQ(title, "Summary");
    EXPECT_FALSE(info.GetFoldingSectionTitle(12, title));
    // Section 12 is known but has no title: the call succeeds and replaces "Summary" with an empty
    // text.
    EXPECT_TRUE(info.GetSectionTitle(12, title));
    EXPECT_EQ(title, "");
    EXPECT_TRUE(info.GetSectionTitle(79, title));
    EXPECT_EQ(title, "Layer");
    // 79 is the last section; 80 is already a property, "Air Filter" in the next test.
    EXPECT_FALSE(info.GetSectionTitle(80, title));

    int kind = 0, quantity = 0, enumKind = 0;
    CString name("kept");
    // A failed lookup leaves the name alone but still sets quantity and enumKind to -1, here from
    // 0.
    EXPECT_FALSE(info.GetPropertyInfo(363, name, kind, quantity, enumKind));
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(quantity, -1);
    EXPECT_EQ(enumKind, -1);
    EXPECT_FALSE(info.GetPropertyInfo(498, name, kind, quantity, enumKind));

    info.GetReportTitle(title);
    EXPECT_EQ(title, "Sorvik Project Report");
}

TEST(CProjReportElementsInfoTest, PropertyKindsUnitsAndEnumerations)
{
    struct TCase
    {
        int id;
        const char* name;
        int kind, quantity, enumKind;
    };
    // In these rows a quantity comes only with kinds 5 and 6, and an enumKind only with kind 3;
    // otherwise both are -1.
    const TCase cases[] = {
        {80, "Air Filter", 2, -1, -1},         {93, "Baffle Angle", 5, 1, -1},
        {126, "Flow Mode", 3, -1, 454},        {154, "Object Position", 6, 9, -1},
        {187, "Grid Size (cells)", 4, -1, -1}, {339, "Volume", 5, 33, -1},
        {347, "Latent Heat", 5, 34, -1},       {417, "Solver version", 1, -1, -1},
    };
    CProjReportElementsInfo info;
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.id);
        CString name;
        int kind = 0, quantity = 0, enumKind = 0;
        ASSERT_TRUE(info.GetPropertyInfo(c.id, name, kind, quantity, enumKind));
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(quantity, c.quantity);
        EXPECT_EQ(enumKind, c.enumKind);
    }
}

TEST(CProjReportElementsInfoTest, EnumerationsAnswerOnlyListedValues)
{
    CProjReportElementsInfo info;
    CString text;
    for (int value : {1, 2, 4, 8})
        EXPECT_TRUE(info.GetEnumText(455, value, text)) << value;
    EXPECT_FALSE(info.GetEnumText(455, 0, text));
    // 3 would be 1 and 2 combined as bits. It is refused because values are looked up singly, not
    // as a set of flags.
    EXPECT_FALSE(info.GetEnumText(455, 3, text));
    // -1 is an ordinary listed value here, so it cannot serve as a mark for "no value".
    EXPECT_TRUE(info.GetEnumText(475, -1, text));
    EXPECT_EQ(text, "Negative");
    EXPECT_FALSE(info.GetEnumText(475, 0, text));
    EXPECT_TRUE(info.GetEnumText(462, 19, text));
    EXPECT_EQ(text, "Cyclic Side");
    // The listed values have gaps: 12 is missing although 19 exists, so a check against the
    // largest value would not do.
    EXPECT_FALSE(info.GetEnumText(462, 12, text));
    EXPECT_FALSE(info.GetEnumText(498, 0, text));
    EXPECT_FALSE(info.GetEnumText(453, 0, text));
}

TEST(CProjReportElementsInfoTest, TablesAndTheirColumns)
{
    CProjReportElementsInfo info;
    CString title;
    int count = 0;
    ASSERT_TRUE(info.GetTableInfo(452, title, count));
    EXPECT_EQ(title, "Temperature Dependent HT Coefficient");
    EXPECT_EQ(count, 2);
    CString name("kept");
    int kind = 0, quantity = 0, enumKind = 0;
    // The table counts two columns, yet column 1 has no entry. The count is thus no promise that
    // each column can be described, and callers must check every answer.
    EXPECT_FALSE(info.GetColumnInfo(452, 1, name, kind, quantity, enumKind));
    EXPECT_EQ(quantity, -1);
    EXPECT_EQ(name, "kept");

    // The LED's voltage table has a title and the two columns that its cells use.
    ASSERT_TRUE(info.GetTableInfo(447, title, count));
    EXPECT_EQ(title, "Temperature Dependent Voltage");
    EXPECT_EQ(count, 2);
    // Columns are numbered from 1, so 2 is the last of two; column 0 is refused further down.
    ASSERT_TRUE(info.GetColumnInfo(447, 2, name, kind, quantity, enumKind));
    EXPECT_EQ(name, "Voltage");
    EXPECT_EQ(quantity, 32);

    ASSERT_TRUE(info.GetColumnInfo(444, 1, name, kind, quantity, enumKind));
    EXPECT_EQ(name, "Server Type");
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(enumKind, 485);
    EXPECT_FALSE(info.GetColumnInfo(444, 5, name, kind, quantity, enumKind));
    EXPECT_FALSE(info.GetColumnInfo(444, 0, name, kind, quantity, enumKind));
    EXPECT_FALSE(info.GetTableInfo(454, title, count));
    // 417 is a property, "Solver version", and so no table.
    EXPECT_FALSE(info.GetTableInfo(417, title, count));
}

} // namespace
