// Tests of device-parameter lists: insertion order, merging, and the RTF and HTML rows.
#include "viewer/fields/CDeviceParamValues.h"

#include "viewer/fields/CDeviceParamTable.h"

#include "foundation/CUnitsTable.h"

#include "platform/CStringTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

// These match the unit-kind column of the catalogue: code 11 has kind 15, and codes 1 and 2 have
// kind 19. SelectUnit needs them to change the unit in which such rows are written.
constexpr int kPressureKind = 15;
constexpr int kTemperatureKind = 19;

class CDeviceParamValuesTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, because the string table is selected through a
    // free function and is not a member of the fixture.
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }

    void SetUp() override
    {
        catalogue.Build();
        // The tests rely on this for Pa, K, W/m*K and m^3/sec in the expected rows. A test that
        // selects another unit changes only its own table, so the choice does not reach the next
        // test.
        units.SetDefaults(); // SI units selected
    }

    // Builds a list through Add without replacement, so the pairs may come in any order and the
    // first value given for a repeated code stays.
    CDeviceParamValues List(std::initializer_list<std::pair<int, double>> values)
    {
        CDeviceParamValues list;
        for (const auto& [code, value] : values)
            list.Add(catalogue, code, value, false);
        return list;
    }
    static std::vector<int> Codes(const CDeviceParamValues& list)
    {
        std::vector<int> codes;
        for (int i = 0; i < list.GetCount(); ++i)
            codes.push_back(list.GetAt(i).m_desc->m_code);
        return codes;
    }
    // The rows of `list` in one group, for comparing row texts alone.
    std::string Html(const CDeviceParamValues& list) const
    {
        return list.Format(false, catalogue, units).str();
    }
    // Returns void because gtest's fatal assertions can only be used in functions that do. The
    // selection affects formatted text alone; the values in a list stay in SI units.
    void SelectUnit(int kind, const char* name)
    {
        TQuantityDef* q = units.GetQuantity(kind);
        ASSERT_TRUE(q->SetSelectedIndex(q->FindUnit(name))) << name;
    }

    CDeviceParamTable catalogue;
    CUnitsTable units;
};

// The rows must bring their own line ends, as HtmlValue does. One heading and one indented block
// enclose all the rows of a group.
std::string HtmlGroup(const std::string& heading, const std::string& rows)
{
    return "<h3>" + heading + "</h3><div class=\"indent\">\n" + rows + "</div>\n";
}

// Inserts its arguments as they are, so a caller expecting special characters in a unit name must
// pass them already escaped.
std::string HtmlValue(const std::string& label, const std::string& unit, const std::string& v)
{
    return "<p>" + label + " (<span class=\"unit\">" + unit + "</span>) : <span class=\"value\">" +
           v + "</span></p>\n";
}

} // namespace

TEST_F(CDeviceParamValuesTest, InsertKeepsDisplayOrderAndOneItemPerCode)
{
    CDeviceParamValues list;
    // Codes go in as 2, 1, 38, 11 and must come out as 1, 2, 11, 38, following their display
    // positions 31, 32, 52 and 59. The unknown code 999 leaves no item behind.
    list.Add(catalogue, CDeviceParamTable::kMaxTemperature, 350, false);
    list.Add(catalogue, CDeviceParamTable::kMinTemperature, 300, false);
    list.Add(catalogue, CDeviceParamTable::kOperatingPointQ, 0.1, false);
    list.Add(catalogue, CDeviceParamTable::kPressureDrop, 5, false);
    list.Add(catalogue, 999, 1, false); // not in the catalogue
    EXPECT_EQ(Codes(list), (std::vector<int>{1, 2, 11, 38}));

    list.Add(catalogue, CDeviceParamTable::kMinSurfaceTemperature, 310, false);
    list.Add(catalogue, CDeviceParamTable::kMinSurfaceTemperature, 320, false);
    double v = 0;
    ASSERT_TRUE(list.FindValue(CDeviceParamTable::kMinSurfaceTemperature, v));
    EXPECT_EQ(v, 310); // kept without replace
    list.Add(catalogue, CDeviceParamTable::kMinSurfaceTemperature, 330, true);
    ASSERT_TRUE(list.FindValue(CDeviceParamTable::kMinSurfaceTemperature, v));
    EXPECT_EQ(v, 330);
    EXPECT_EQ(Codes(list), (std::vector<int>{1, 2, 15, 11, 38}));
    EXPECT_EQ(list.IndexOf(15), 2);
    EXPECT_EQ(list.IndexOf(16), -1);
    // The odd starting value proves that a failed lookup leaves the caller's variable alone.
    v = -7;
    EXPECT_FALSE(list.FindValue(16, v));
    EXPECT_EQ(v, -7);

    // Another code of the same display order takes the old one's place.
    const CDeviceParamDesc other{100, 0, "other", -1, catalogue.Find(2)->m_order, 3, 3};
    // Here the last argument is false and code 2 is displaced all the same: the flag protects an
    // existing item only from a new value of its own code. The item stores the descriptor's
    // address, so the descriptor must outlive its use in the list.
    list.Insert(std::make_unique<TDeviceParamValue>(TDeviceParamValue{4, &other}), false);
    EXPECT_EQ(Codes(list), (std::vector<int>{1, 100, 15, 11, 38}));

    CDeviceParamValues copy;
    copy.AppendCopy(list);
    copy.AppendCopy(list); // unchecked: duplicates stay
    // Twice five items, appended as they come, with no sorting and no check for codes already
    // present.
    EXPECT_EQ(copy.GetCount(), 10);
    // Non-zero weights are set first so that the zeros after Clear prove a reset.
    list.SetWeights(2, 3);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetFirstWeight(), 0);
    EXPECT_EQ(list.GetSecondWeight(), 0);
    // Index 5 is the first item of the second batch. It can still be read after the source list
    // was cleared, so AppendCopy must have made items of its own.
    EXPECT_EQ(copy.GetAt(5).m_desc->m_code, 1);
}

TEST_F(CDeviceParamValuesTest, MergeKeepsCommonParametersByTheirModes)
{
    // Code 1 occurs only in the first list and 17 only in the second, so neither survives; a
    // merged list describes what both sides have.
    CDeviceParamValues a = List({{1, 300}, {2, 350}, {11, 10}});
    CDeviceParamValues b = List({{2, 370}, {11, 20}, {17, 330}});
    a.SetWeights(1, 1);
    b.SetWeights(3, 3);
    // Passing false applies the part modes. With the group modes, code 11 would be dropped, as its
    // group mode is 0.
    a.Merge(b, false);
    EXPECT_EQ(Codes(a), (std::vector<int>{2, 11}));
    double v = 0;
    ASSERT_TRUE(a.FindValue(2, v));
    EXPECT_EQ(v, 370); // maximum
    ASSERT_TRUE(a.FindValue(11, v));
    EXPECT_EQ(v, 17.5); // (10 x 1 + 20 x 3) / 4
    // The weights add up, 1 + 3 = 4, so a further merge would count this result with the weight of
    // everything already in it.
    EXPECT_EQ(a.GetFirstWeight(), 4);
    EXPECT_EQ(a.GetSecondWeight(), 4);
}

TEST_F(CDeviceParamValuesTest, WeightedAverageFallsBackToTheSecondWeights)
{
    struct TCase
    {
        const char* name;
        double a1, a2, b1, b2;
        double expected;
    };
    // The first weights decide as long as their sum is not zero. Volumes 1 and 3 give (10 x 1 + 20
    // x 3) / 4 = 17.5. With both at zero the second weights 3 and 1 give (10 x 3 + 20 x 1) / 4 =
    // 12.5. In the third case the sum is 2, so the part without volume does not count and 20
    // remains. With no weight at all the item stays, with value 0.
    const TCase cases[] = {
        {"volumes", 1, 9, 3, 9, 17.5},
        {"flat parts: areas", 0, 3, 0, 1, 12.5},
        {"one flat part among volumes", 0, 5, 2, 2, 20},
        {"no weights", 0, 0, 0, 0, 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDeviceParamValues a = List({{CDeviceParamTable::kPressureDrop, 10}});
        CDeviceParamValues b = List({{CDeviceParamTable::kPressureDrop, 20}});
        a.SetWeights(c.a1, c.a2);
        b.SetWeights(c.b1, c.b2);
        a.Merge(b, false);
        double v = -1;
        ASSERT_TRUE(a.FindValue(CDeviceParamTable::kPressureDrop, v));
        EXPECT_DOUBLE_EQ(v, c.expected);
        // Both sums are carried on whichever pair decided the average, since a later merge may
        // need either.
        EXPECT_EQ(a.GetFirstWeight(), c.a1 + c.b1);
        EXPECT_EQ(a.GetSecondWeight(), c.a2 + c.b2);
    }
}

TEST_F(CDeviceParamValuesTest, MergeModesOfGroupsAndParts)
{
    // Codes 1 and 2 take the minimum and maximum, 13 the sum, in groups and parts alike; the
    // surface temperatures 15 and 17 combine over the parts of a component only.
    for (const bool group : {true, false})
    {
        SCOPED_TRACE(group);
        // Each code has a different pair of values, so the result tells which mode was applied: 10
        // is the minimum of 10 and 15, 25 the maximum of 20 and 25, and 3 the sum of 1 and 2.
        CDeviceParamValues a = List({{1, 10}, {2, 20}, {13, 1}, {15, 30}, {17, 40}});
        CDeviceParamValues b = List({{1, 15}, {2, 25}, {13, 2}, {15, 35}, {17, 60}});
        a.SetWeights(1, 1);
        b.SetWeights(3, 3);
        a.Merge(b, group);
        // Code 17 precedes 15 because it stands at display position 33 and 15 at 34; the numeric
        // order of codes plays no part.
        EXPECT_EQ(Codes(a), (group ? std::vector<int>{1, 2, 13}
                                   : std::vector<int>{1, 2, 17, 15, 13}));
        double v = 0;
        ASSERT_TRUE(a.FindValue(1, v));
        EXPECT_EQ(v, 10);
        ASSERT_TRUE(a.FindValue(2, v));
        EXPECT_EQ(v, 25);
        ASSERT_TRUE(a.FindValue(13, v));
        EXPECT_EQ(v, 3);
        if (!group)
        {
            // Code 15 keeps the minimum of 30 and 35. Code 17 is averaged by weight: (40 x 1 + 60
            // x 3) / 4 = 55.
            ASSERT_TRUE(a.FindValue(15, v));
            EXPECT_EQ(v, 30);
            ASSERT_TRUE(a.FindValue(17, v));
            EXPECT_EQ(v, 55);
        }
    }
}

TEST_F(CDeviceParamValuesTest, HtmlRowsGroupedUnderHeadings)
{
    SelectUnit(kTemperatureKind, "C");
    const CDeviceParamValues list = List({{1, 300}, {2, 373.15}, {11, 12.5}});
    // Conversion happens while formatting: 300 K becomes 26.85 C and 373.15 K becomes 100 C, while
    // the pressure stays in Pa. Both temperatures share one heading, and the change of group
    // closes the block and opens the next.
    EXPECT_EQ(Html(list), HtmlGroup("Temperature", HtmlValue("Min Temperature", "C", "26.85") +
                                                       HtmlValue("Max Temperature", "C", "100")) +
                              HtmlGroup("Pressure", HtmlValue("Pressure Drop", "Pa", "12.5")));
    EXPECT_EQ(Html(CDeviceParamValues()), "");
}

TEST_F(CDeviceParamValuesTest, OperatingPointRows)
{
    // When code 38 directly follows 37, the two items are written as one row with both units and
    // both values. Their display positions, 58 and 59, make them neighbours whenever both are
    // present.
    const std::string both = "<p>(dP (<span class=\"unit\">Pa</span>), Q (<span class=\"unit\">"
                             "m^3/sec</span>)) : <span class=\"value\">(50, 0.01)</span></p>\n";
    EXPECT_EQ(Html(List({{37, 50}, {38, 0.01}})), HtmlGroup("Operating Point", both));
    // The dP value alone when its Q does not follow: last in the list ...
    const std::string alone = HtmlValue("Operating Point (dP)", "Pa", "50");
    EXPECT_EQ(Html(List({{37, 50}})), HtmlGroup("Operating Point", alone));
    // ... or followed by another parameter.
    EXPECT_EQ(Html(List({{37, 50}, {57, 300}})),
              HtmlGroup("Operating Point", alone) +
                  HtmlGroup("Probe values", HtmlValue("Temperature", "K", "300")));
}

TEST_F(CDeviceParamValuesTest, ConductivityRows)
{
    const std::string unit = "W/m*K";
    // Combined rows carry the X label, because combining starts at the X item and takes in the Y
    // and Z items behind it.
    const auto triple = [&](const std::string& v)
    {
        return "<p>Thermal Conductivity X (<span class=\"unit\">" + unit +
               "</span>) : <span class=\"value\">" + v + "</span></p>\n";
    };
    struct TCase
    {
        const char* name;
        std::vector<std::pair<int, double>> items;
        std::string rows;
    };
    // Three neighbouring items collapse to a single value if Y and Z each lie within 0.001 of X.
    // In the second case Y and Z are 0.0014 apart and still collapse, so they are not compared
    // with each other. An X of -1 is written as "Table defined" in place of numbers. If one of the
    // three is absent, each item gets its own row.
    const TCase cases[] = {
        {"equal", {{39, 1}, {40, 1}, {41, 1}}, triple("1")},
        {"within 0.001: the Z value", {{39, 1}, {40, 1.0009}, {41, 0.9995}}, triple("0.9995")},
        {"Y differs", {{39, 1}, {40, 1.1}, {41, 1}}, triple("(1, 1.1, 1)")},
        {"Z differs", {{39, 1}, {40, 1}, {41, 1.002}}, triple("(1, 1, 1.002)")},
        {"table defined", {{39, -1}, {40, 0}, {41, 0}}, triple("Table defined")},
        {"X alone", {{39, 5}}, triple("5")},
        {"X and Y only",
         {{39, 5}, {40, 6}},
         triple("5") + HtmlValue("Thermal Conductivity Y", unit, "6")},
        {"Y and Z without X",
         {{40, 6}, {41, 7}},
         HtmlValue("Thermal Conductivity Y", unit, "6") +
             HtmlValue("Thermal Conductivity Z", unit, "7")},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDeviceParamValues list;
        for (const auto& [code, value] : c.items)
            list.Add(catalogue, code, value, false);
        EXPECT_EQ(Html(list), HtmlGroup("Miscellaneous", c.rows));
    }
}

TEST_F(CDeviceParamValuesTest, RtfRowsWriteUnitNamesAsLinks)
{
    SelectUnit(kPressureKind, "mm Hg");
    const CDeviceParamValues list = List({{11, 133.32}});
    const std::string group = "\\par\\pard\\li300\\tx3500\\plain\\f2\\fs20\\cf0 \\par\\plain\\f2"
                              "\\fs20\\cf0\\b\\ul Pressure \\plain\\f2\\fs20\\cf0\n";
    const std::string row = "\\par Pressure Drop (\\plain\\f2\\fs20\\cf2 {\\v www.}mm_Hg\\plain"
                            "\\f2\\fs20\\cf0 ) :\\tab \\plain\\f2\\fs20\\cf2 1\\plain\\f2\\fs20"
                            "\\cf0 \n";
    EXPECT_EQ(list.Format(true, catalogue, units).str(), group + row);
    EXPECT_EQ(Html(list), HtmlGroup("Pressure", HtmlValue("Pressure Drop", "mm Hg", "1")));

    const std::string op = "\\par(dP (\\plain\\f2\\fs20\\cf2 {\\v www.}mm_Hg\\plain\\f2\\fs20"
                           "\\cf0 ), Q (\\plain\\f2\\fs20\\cf2 {\\v www.}m^3/sec\\plain\\f2\\fs20"
                           "\\cf0 ) ) : \\tab \\plain\\f2\\fs20\\cf2 (1,  0.5) \\plain\\f2\\fs20"
                           "\\cf0 \n";
    const std::string rtf = List({{37, 133.32}, {38, 0.5}}).Format(true, catalogue, units).str();
    // Searches for the row alone, since the heading is written before it. The spacing inside the
    // row, such as the two blanks after the comma, must match exactly.
    EXPECT_NE(rtf.find(op), std::string::npos) << rtf;
}

TEST_F(CDeviceParamValuesTest, UnitNamesAreEscapedForTheFormat)
{
    TQuantityDef* pressure = units.GetQuantity(kPressureKind);
    auto odd = std::make_unique<TUnitDef>();
    // The name holds the characters special to RTF (braces and backslash) and to HTML (angle
    // brackets, ampersand and quotes), so each format must escape its own set and leave the
    // other's alone. The factor 1000 turns 2000 into 2.
    ASSERT_TRUE(odd->Set("{k} <Pa> & \"x\"\\", nullptr, 1000, 0));
    ASSERT_TRUE(pressure->AddUnit(std::move(odd)));
    // The added unit goes to the end of the list, so the last index selects it.
    ASSERT_TRUE(pressure->SetSelectedIndex(pressure->GetUnitCount() - 1));
    const CDeviceParamValues list = List({{11, 2000}});
    EXPECT_EQ(Html(list),
              HtmlGroup("Pressure",
                        HtmlValue("Pressure Drop", "{k} &lt;Pa&gt; &amp; &quot;x&quot;\\", "2")));
    const std::string rtf = list.Format(true, catalogue, units).str();
    // Braces and the backslash each gain a backslash, and blanks become underscores. The three
    // backslashes before "plain" are the escaped one from the name followed by the start of the
    // next control word.
    EXPECT_NE(rtf.find("{\\v www.}\\{k\\}_<Pa>_&_\"x\"\\\\\\plain"), std::string::npos) << rtf;
}
