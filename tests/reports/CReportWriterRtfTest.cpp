// Tests of the information page's report text: exact HTML of properties, sections, tables and
// unit links, the indentation steps, and escaping of names that carry markup.
#include "reports/CReportWriterRtf.h"

#include "reports/CProjReportElementsInfo.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include "platform/CStringTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

constexpr int kPressureQuantity = 15;
constexpr const char* kTable = "<table border=\"0\" cellspacing=\"0\" cellpadding=\"1\">";

class CReportWriterRtfTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_units.SetDefaults();
        m_writer.Begin(&m_info, &m_units);
        m_start = m_writer.GetText().GetLength();
    }
    /// What the writer added after its prologue.
    std::string Body() const { return m_writer.GetText().str().substr(m_start); }

    CUnitsTable m_units;
    CProjReportElementsInfo m_info;
    CReportWriterRtf m_writer{false};
    int m_start = 0;
};

TEST_F(CReportWriterRtfTest, PageIsAUtf8HtmlDocument)
{
    m_writer.End();
    EXPECT_EQ(m_writer.GetText().str(),
              "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
              "charset=utf-8\"></head>\n<body text=\"#202020\">\n</body></html>\n");
}

TEST_F(CReportWriterRtfTest, PropertyRowsInsideASection)
{
    m_writer.BeginSection(15);
    m_writer.BeginProperty(153);
    m_writer.WriteString("Board 1");
    m_writer.BeginProperty(187);
    m_writer.WriteInt64(42);
    m_writer.BeginProperty(118);
    m_writer.WriteBool(true);
    m_writer.EndSection();
    EXPECT_EQ(m_writer.GetIndentation(), CReportWriterRtf::kStartIndentation);
    EXPECT_EQ(Body(), std::string(kTable) +
                          "<tr><td width=\"6\"></td><td><font size=\"3\"><b>Environment "
                          "Settings</b></font></td></tr></table>\n" +
                          kTable +
                          "<tr><td width=\"26\"></td><td width=\"213\">Object Name</td>"
                          "<td><font color=\"#800000\">Board 1</font></td></tr></table>\n" +
                          kTable +
                          "<tr><td width=\"26\"></td><td width=\"213\">Grid Size (cells)</td>"
                          "<td><font color=\"#800000\">42</font></td></tr></table>\n" +
                          kTable +
                          "<tr><td width=\"26\"></td><td width=\"213\">Enable Emissivity</td>"
                          "<td><font color=\"#800000\">Yes</font></td></tr></table>\n");
}

TEST_F(CReportWriterRtfTest, UnitNamesAreLinksWithBlanksAsUnderscores)
{
    ASSERT_TRUE(m_units.GetQuantity(kPressureQuantity)->SetSelectedIndex(3)); // mm Hg
    m_writer.BeginProperty(165);
    m_writer.WriteDouble(133.32 * 2.5);
    m_writer.BeginProperty(154);
    m_writer.WriteVector(0.001, 0.5, 2.0, false);
    EXPECT_EQ(Body(), std::string(kTable) +
                          "<tr><td width=\"6\"></td><td width=\"233\">Reference Pressure (<a "
                          "href=\"www.mm_Hg\">mm Hg</a>)</td><td><font "
                          "color=\"#800000\">2.5</font></td></tr></table>\n" +
                          kTable +
                          "<tr><td width=\"6\"></td><td width=\"233\">Object Position (<a "
                          "href=\"www.mm\">mm</a>)</td><td><font color=\"#800000\">X:1; Y:500; "
                          "Z:2000</font></td></tr></table>\n");
    EXPECT_EQ(CReportWriterRtf::UnitNameFromLink("www.mm_Hg"), "mm Hg");
    EXPECT_EQ(CReportWriterRtf::UnitNameFromLink("www.W/m^2*K"), "W/m^2*K");
    EXPECT_EQ(CReportWriterRtf::UnitNameFromLink("www."), "");
}

TEST_F(CReportWriterRtfTest, NamesAndUnitsWithMarkupAreEscaped)
{
    // Unit names are user input too (the units set-up edits them).
    TQuantityDef* pressure = m_units.GetQuantity(kPressureQuantity);
    auto unit = std::make_unique<TUnitDef>();
    ASSERT_TRUE(unit->Set("<i>\"Pa\"&", nullptr, 1.0, 0.0));
    ASSERT_TRUE(pressure->AddUnit(std::move(unit)));
    ASSERT_TRUE(pressure->SetSelectedIndex(pressure->GetUnitCount() - 1));
    m_writer.BeginSectionText("Grid Zone - \"<script>alert('x')</script>\"");
    m_writer.BeginProperty(165);
    m_writer.WriteDouble(1.0);
    m_writer.BeginProperty(153);
    m_writer.WriteString("R&D <b>'fan'</b>");
    m_writer.EndSection();
    const std::string body = Body();
    EXPECT_EQ(body.find("<script>"), std::string::npos);
    EXPECT_EQ(body.find("<b>'"), std::string::npos);
    EXPECT_NE(body.find("<b>Grid Zone - &quot;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"
                        "&quot;</b>"),
              std::string::npos);
    EXPECT_NE(body.find("Reference Pressure (<a href=\"www.&lt;i&gt;&quot;Pa&quot;&amp;\">&lt;i&gt;"
                        "&quot;Pa&quot;&amp;</a>)"),
              std::string::npos);
    EXPECT_NE(body.find(">R&amp;D &lt;b&gt;&#39;fan&#39;&lt;/b&gt;</font>"), std::string::npos);
}

TEST_F(CReportWriterRtfTest, TablesWriteAHeaderAndOneLinePerRow)
{
    m_writer.BeginTable(421); // Fan Curve: pressure drop, flow rate, velocity
    for (int row = 1; row <= 2; ++row)
    {
        m_writer.WriteDouble(row);
        m_writer.WriteDouble(0.0);
        m_writer.WriteDouble(row * 0.5);
        m_writer.NextRow();
    }
    m_writer.EndTable();
    EXPECT_EQ(
        Body(),
        std::string(kTable) + "<tr><td width=\"6\"></td><td>Fan Curve</td></tr></table>\n" +
            kTable +
            "\n<tr><td width=\"6\"></td><td width=\"26\"></td>"
            "<td width=\"166\">Pressure Drop (<a href=\"www.Pa\">Pa</a>)</td>"
            "<td width=\"166\">Flow Rate (<a href=\"www.m^3/sec\">m^3/sec</a>)</td>"
            "<td width=\"166\">Velocity (<a href=\"www.m/sec\">m/sec</a>)</td></tr>\n"
            "<tr><td width=\"6\"></td><td width=\"26\"></td>"
            "<td><font color=\"#800000\">1</font></td><td><font color=\"#800000\">0</font></td>"
            "<td><font color=\"#800000\">0.5</font></td></tr>\n"
            "<tr><td width=\"6\"></td><td width=\"26\"></td>"
            "<td><font color=\"#800000\">2</font></td><td><font color=\"#800000\">0</font></td>"
            "<td><font color=\"#800000\">1</font></td></tr>\n"
            "</table>\n");
}

TEST_F(CReportWriterRtfTest, IndentationSteps)
{
    m_writer.BeginFoldingSection(7, true);
    EXPECT_EQ(m_writer.GetIndentation(), 400);
    m_writer.BeginSection(35);
    EXPECT_EQ(m_writer.GetIndentation(), 700);
    m_writer.Indent();
    EXPECT_EQ(m_writer.GetIndentation(), 900);
    m_writer.Unindent();
    m_writer.EndSection();
    m_writer.EndFoldingSection();
    EXPECT_EQ(m_writer.GetIndentation(), 100);
    // Raw marks of the report files never reach the page.
    const int before = m_writer.GetText().GetLength();
    m_writer.WriteRaw("<!--BEGIN SORVIK COMPONENT [x]-->");
    EXPECT_EQ(m_writer.GetText().GetLength(), before);
}

} // namespace
