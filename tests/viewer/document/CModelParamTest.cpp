// Tests of the model-parameter rows (escaping in both forms, units, separators) and of their
// grouping by name into titled groups.
#include "viewer/document/CModelParamGroups.h"

#include "viewer/reader/CModelParam.h"

#include "foundation/CUnitsTable.h"

#include "platform/CStringTable.h"

#include <gtest/gtest.h>

namespace
{

// Checks single parameter rows as exact HTML and RTF text, then the sorting of rows into titled
// groups. Each row is built from a name, a quantity number where it has one, and a value, and is
// formatted against the fixture's units table. The grouping tests hand a list of rows to Build and
// read the groups back through two small helpers. The rows stay owned by the test, and the groups
// point into them.
class CModelParamTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override { m_units.SetDefaults(); }
    CUnitsTable m_units;
};

TEST_F(CModelParamTest, NamesAndTextsAreEscapedForEachForm)
{
    // HTML escapes the angle bracket, ampersand and quotes, while RTF escapes braces and
    // backslashes, and each form leaves the other's characters alone: {c} is unchanged in HTML but
    // gains a backslash before each brace in RTF.
    const CStringModelParam text("a<b & {c}", "x\\y \"q\"");
    EXPECT_EQ(text.Format(false, m_units),
              "<p>a&lt;b &amp; {c} : <span class=\"value\">x\\y &quot;q&quot;</span></p>\n");
    EXPECT_EQ(text.Format(true, m_units),
              "\\par a<b & \\{c\\} :\\tab \\plain\\f2\\fs20\\cf2 x\\\\y \"q\"\\plain\\f2\\fs20\\cf0 \n");
    // With -1 in place of a quantity number the row has no unit part and the value appears as
    // given.
    const CIntModelParam count("a<b & {c}", -1, 7);
    EXPECT_EQ(count.Format(false, m_units),
              "<p>a&lt;b &amp; {c} : <span class=\"value\">7</span></p>\n");
    EXPECT_EQ(count.Format(true, m_units),
              "\\par a<b & \\{c\\} :\\tab \\plain\\f2\\fs20\\cf2 7\\plain\\f2\\fs20\\cf0 \n");
    const CVectorModelParam vector("v{1}", -1, 1.0, -2.5, 0.0);
    EXPECT_EQ(vector.Format(false, m_units),
              "<p>v{1} : <span class=\"value\">(1, -2.5, 0)</span></p>\n");
    // Vector values use colour index 1 here, where the text and integer rows above use 2.
    EXPECT_EQ(vector.Format(true, m_units),
              "\\par v\\{1\\} :\\tab \\plain\\f2\\fs20\\cf1 (1, -2.5, 0)\\plain\\f2\\fs20\\cf0 \n");
}

TEST_F(CModelParamTest, AnEmptyTextRowIsABlankLine)
{
    // With name and text both empty, the colon and the value markup disappear too.
    const CStringModelParam separator("", "");
    EXPECT_EQ(separator.Format(false, m_units), "<p><br></p>\n");
    EXPECT_EQ(separator.Format(true, m_units), "\\par\n");
}

TEST_F(CModelParamTest, ValuesWithAQuantityShowInItsSelectedUnit)
{
    // Temperature (19): 300 K shown in the selected unit, with the unit's name.
    const int kind = 19;
    const TQuantityDef* quantity = m_units.GetQuantity(kind);
    ASSERT_NE(quantity, nullptr);
    ASSERT_NE(quantity->GetSelectedUnit(), nullptr);
    const CString unit = quantity->GetSelectedUnit()->GetName();
    // The expected number comes from the same units table, so the test does not depend on which
    // unit the defaults select.
    const double shown = m_units.ToDisplay(kind, 300.0, false);
    const CScalarModelParam param("Max Temperature", kind, 300.0);
    EXPECT_EQ(param.Format(false, m_units),
              FormatString("<p>Max Temperature (<span class=\"unit\">%s</span>) : <span "
                           "class=\"value\">%g</span></p>\n",
                           static_cast<const char*>(unit), shown));
    // The RTF form puts hidden text before the unit and is expected to have underscores for the
    // unit's spaces, so a unit "a b" is searched for as "a_b".
    CString rtfUnit = unit;
    for (char& c : rtfUnit.str())
        if (c == ' ')
            c = '_';
    EXPECT_NE(param.Format(true, m_units).Find(CString("{\\v www.}") + rtfUnit), -1);
}

// The returned vector owns the rows and must outlive any groups built from it.
std::vector<std::unique_ptr<CModelParam>> Params(std::initializer_list<const char*> names)
{
    std::vector<std::unique_ptr<CModelParam>> params;
    for (const char* name : names)
        params.push_back(std::make_unique<CScalarModelParam>(name, -1, 1.0));
    return params;
}

// Reduces the groups to titles and names, so one comparison checks both the order of groups and
// the order within them.
std::vector<std::pair<CString, std::vector<CString>>> Titles(const CModelParamGroups& groups)
{
    std::vector<std::pair<CString, std::vector<CString>>> out;
    for (const CModelParamGroup& group : groups.GetGroups())
    {
        std::vector<CString> names;
        for (const CModelParam* param : group.m_params)
            names.push_back(param->m_name);
        out.emplace_back(group.m_title, names);
    }
    return out;
}

TEST_F(CModelParamTest, ParametersFallIntoTheirGroupsInTableOrder)
{
    using TGroups = std::vector<std::pair<CString, std::vector<CString>>>;
    struct TCase
    {
        const char* what;
        std::vector<const char*> names;
        TGroups groups;
    };
    // Input order does not matter: in the first case Max Temperature comes in before Min
    // Temperature but is listed after it, and the empty name moves ahead of "power".
    const TCase cases[] = {
        {"table order, unknown names to Miscellaneous, separator in its slot",
         {"Max Temperature", "power", "Min Temperature", "", "Number of Iterations"},
         {{"Temperature", {"Min Temperature", "Max Temperature"}},
          {"Miscellaneous", {"", "power"}},
          {"Convergence Parameters", {"Number of Iterations"}}}},
        {"no data-centre rows: no summary; the separator alone makes no group",
         {"", "Min Pressure"},
         {{"Pressure", {"Min Pressure"}}}},
        {"hidden parameters are grouped but not printed",
         {"x Min Temperature"},
         {{"Hidden Parameters", {"x Min Temperature"}}}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Params takes an initializer list, which a case's vector cannot be turned into, so the
        // rows are made here.
        std::vector<std::unique_ptr<CModelParam>> params;
        for (const char* name : c.names)
            params.push_back(std::make_unique<CScalarModelParam>(name, -1, 1.0));
        CModelParamGroups groups;
        groups.Build(params);
        EXPECT_EQ(Titles(groups), c.groups);
    }
    CModelParamGroups groups;
    const auto params = Params({"x Min Temperature", "Min Pressure"});
    groups.Build(params);
    // The lookup also reaches hidden parameters and returns the caller's own row, not a copy.
    EXPECT_EQ(groups.FindParam("x Min Temperature"), params[0].get());
    EXPECT_EQ(groups.FindParam("nothing"), nullptr);
    const CString html = groups.FormatAll(false, m_units);
    EXPECT_EQ(html.Find("x Min Temperature"), -1);
    // Shows that the hidden name is absent because it was skipped, not because the output is
    // empty.
    EXPECT_NE(html.Find("<h3>Pressure</h3>"), -1);
}

} // namespace
