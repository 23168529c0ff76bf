// Tests of the device-parameter catalogue: every row, lookups of codes it lacks, and the group
// headings a listing prints.
#include "viewer/fields/CDeviceParamTable.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

// gtest constructs a fresh fixture for each test, so each one works on its own catalogue. The
// descriptor pointers that Find and GetAt return are used only while that catalogue is alive.
class CDeviceParamTableTest : public ::testing::Test
{
protected:
    void SetUp() override { catalogue.Build(); }
    CDeviceParamTable catalogue;
};

} // namespace

TEST_F(CDeviceParamTableTest, EveryRowInDisplayOrder)
{
    // One expected row, checked field by field against the descriptor at the same position. Moving
    // a row therefore changes the display order the test demands, even if its other columns stay
    // as they are.
    struct TRow
    {
        int code, labelId;
        const char* label;
        // unitKind selects a quantity of the units table, as 15 does for pressures and 19 for
        // temperatures; code 30 carries -1 instead. The merge columns hold modes: 1 keeps the
        // smaller value, 2 the larger, 3 the sum, 4 the weighted average, and 0 drops the
        // parameter from the merged list. Code 15 with modes 0 and 1 thus vanishes when groups
        // merge but yields a minimum over the parts of a component.
        int unitKind, groupMerge, partMerge;
    };
    // code, label, unit kind, group and part merge; the display order is the row's index.
    const TRow rows[] = {
        {52, 447, "Heat Load", 14, 0, 4},
        {48, 443, "Volum. Flow Rate", 28, 0, 4},
        {53, 448, "Maximum Allowed T Inlet", 19, 0, 4},
        {54, 449, "Maximum Inlet Temperature", 19, 0, 4},
        {55, 450, "Maximum Outlet Temperature", 19, 0, 4},
        {49, 444, "T Supply", 19, 0, 4},
        {50, 445, "T Return", 19, 0, 4},
        {51, 446, "Cooling Capacity", 14, 0, 4},
        {31, 397, "Case Temperature", 19, 0, 4},
        {63, 500, "Bottom/Leads Temperature", 19, 0, 4},
        {32, 398, "Junction Temperature", 19, 0, 4},
        {33, 399, "Junction-To-Case Power", 14, 0, 4},
        {64, 501, "Junction-To-Board Power", 14, 0, 4},
        {34, 403, "Resistance, Junction-To-Board", 22, 0, 0},
        {35, 404, "Resistance, Junction-To-Case", 22, 0, 0},
        {42, 434, "Bottom Outer Temperature", 19, 0, 0},
        {43, 435, "Bottom Inner Temperature", 19, 0, 0},
        {44, 436, "Package Side Temperature", 19, 0, 0},
        {45, 437, "Junction Temperature", 19, 0, 0},
        {46, 438, "Top Outer Temperature", 19, 0, 0},
        {47, 439, "Top Inner Temperature", 19, 0, 0},
        {25, 369, "Current", 31, 0, 0},
        {26, 380, "Cold Side Temperature", 19, 0, 0},
        {27, 381, "Hot Side Temperature", 19, 0, 0},
        {28, 382, "Q_c", 14, 0, 0},
        {29, 383, "Q_h", 14, 0, 0},
        {30, 384, "COP", -1, 0, 0},
        {36, 405, "Voltage", 32, 0, 0},
        {61, 488, "Inlet Temperature", 19, 0, 0},
        {62, 489, "Outlet Temperature", 19, 0, 0},
        {3, 217, "Average Temperature", 19, 4, 4},
        {1, 235, "Min Temperature", 19, 1, 1},
        {2, 233, "Max Temperature", 19, 2, 2},
        {17, 237, "Average Surface Temperature", 19, 0, 4},
        {15, 239, "Min Surface Temperature", 19, 0, 1},
        {16, 238, "Max Surface Temperature", 19, 0, 2},
        {20, 355, "(-) Average Surface Temperature", 19, 0, 4},
        {18, 356, "(-) Min Surface Temperature", 19, 0, 1},
        {19, 357, "(-) Max Surface Temperature", 19, 0, 2},
        {23, 358, "(+) Average Surface Temperature", 19, 0, 4},
        {21, 359, "(+) Min Surface Temperature", 19, 0, 1},
        {22, 360, "(+) Max Surface Temperature", 19, 0, 2},
        {59, 467, "Bulk Temperature", 19, 0, 0},
        {4, 228, "Total Heat Transfer Rate", 14, 0, 3},
        {6, 230, "Convective Heat Transfer Rate", 14, 0, 3},
        {5, 229, "Conductive Heat Transfer Rate", 14, 0, 3},
        {7, 231, "Radiative Heat Transfer Rate", 14, 0, 3},
        {13, 220, "Mass Flow Rate", 11, 3, 3},
        {14, 221, "Volum. Flow Rate", 28, 3, 3},
        {10, 216, "Average Pressure", 15, 0, 4},
        {8, 234, "Min Pressure", 15, 1, 1},
        {9, 232, "Max Pressure", 15, 2, 2},
        {11, 218, "Pressure Drop", 15, 0, 4},
        {12, 222, "Pressure Gradient", 16, 0, 4},
        {24, 236, "Power", 14, 3, 3},
        {39, 497, "Thermal Conductivity X", 20, 0, 4},
        {40, 498, "Thermal Conductivity Y", 20, 0, 4},
        {41, 499, "Thermal Conductivity Z", 20, 0, 4},
        {37, 512, "Operating Point (dP)", 15, 0, 4},
        {38, 513, "Operating Point (Q)", 28, 0, 3},
        {57, 454, "Temperature", 19, 0, 4},
        {56, 453, "Pressure", 15, 0, 4},
        {58, 455, "Velocity", 25, 0, 2},
    };
    // This has to be a fatal assertion: the loop is bounded by the catalogue's count but also
    // indexes rows, so a catalogue with more entries would read past the end of the array.
    ASSERT_EQ(catalogue.GetCount(), static_cast<int>(std::size(rows)));
    for (int i = 0; i < catalogue.GetCount(); ++i)
    {
        const TRow& row = rows[i];
        const CDeviceParamDesc& desc = *catalogue.GetAt(i);
        SCOPED_TRACE(row.label);
        EXPECT_EQ(desc.m_code, row.code);
        EXPECT_EQ(desc.m_labelId, row.labelId);
        EXPECT_EQ(desc.GetLabel(), row.label);
        EXPECT_EQ(desc.m_unitKind, row.unitKind);
        // Position and stored order must agree, without gaps. Code 52 is at 0, code 3 at 30 and
        // code 58 at 62, and value lists sort by this number.
        EXPECT_EQ(desc.m_order, i);
        EXPECT_EQ(desc.m_groupMerge, row.groupMerge);
        EXPECT_EQ(desc.m_partMerge, row.partMerge);
        // Comparing addresses, not contents, requires Find to return the very entry that GetAt
        // exposes. It also rules out a repeated code, since one lookup could not match two rows.
        EXPECT_EQ(catalogue.Find(row.code), &desc);
    }
    EXPECT_EQ(catalogue.GetHeadingCount(), 12);
    // Building again adds nothing.
    catalogue.Build();
    // 63 entries are the codes 1 to 64 without 60. A Build that appended to the existing rows
    // would give 126 here.
    EXPECT_EQ(catalogue.GetCount(), 63);
}

TEST_F(CDeviceParamTableTest, FindKnowsCodesOneToSixtyFourButSixty)
{
    std::set<int> codes;
    // The scan starts below 1 and runs past 64, so negative codes, zero and codes beyond the last
    // one must all come back as null.
    for (int code = -2; code <= 70; ++code)
        if (catalogue.Find(code))
            codes.insert(code);
    std::set<int> expected;
    for (int code = 1; code <= 64; ++code)
        if (code != 60)
            expected.insert(code);
    // Comparing whole sets catches a missing code and an unexpected one alike, and a failure
    // prints both sets.
    EXPECT_EQ(codes, expected);
}

TEST_F(CDeviceParamTableTest, GroupHeadings)
{
    // Codes 3, 1 and 2 stand at display positions 30, 31 and 32 and share the group Temperature;
    // the other three come from different groups.
    const CDeviceParamDesc* average = catalogue.Find(3);
    const CDeviceParamDesc* minT = catalogue.Find(1);
    const CDeviceParamDesc* maxT = catalogue.Find(2);
    const CDeviceParamDesc* heatLoad = catalogue.Find(52);
    const CDeviceParamDesc* velocity = catalogue.Find(58);
    const CDeviceParamDesc* drop = catalogue.Find(11);
    struct TCase
    {
        const char* name;
        const CDeviceParamDesc* previous;
        const CDeviceParamDesc* desc;
        const char* heading; // null: none
    };
    // A heading is due when there is no previous row or when the previous row belongs to another
    // group. The third case goes backwards, from position 32 to 31, and still gets none, so what
    // counts is group membership and not whether the order rises.
    const TCase cases[] = {
        {"first of a listing", nullptr, average, "Temperature"},
        {"listed after its group's first", average, minT, nullptr},
        {"same group, listed out of order", maxT, minT, nullptr},
        {"next group", maxT, drop, "Pressure"},
        {"the first group", nullptr, heatLoad, "Device Parameters"},
        {"the last group", drop, velocity, "Probe values"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The preset text shows that the output argument is written only when a heading is due;
        // after a false result it must still read "unchanged".
        CString text = "unchanged";
        EXPECT_EQ(catalogue.GetGroupHeading(c.previous, *c.desc, text), c.heading != nullptr);
        EXPECT_EQ(text, c.heading ? c.heading : "unchanged");
    }
}
