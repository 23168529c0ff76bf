// Tests of the reader of the report's rich text: the HTML the information page shows (laid out
// as the page has always looked), the link made of a hidden prefix, the characters of the code
// page and of Unicode, plain text for the clipboard, and text the writer never makes.
#include "platform/RtfText.h"

#include "reports/CProjReportElementsInfo.h"
#include "reports/CReportWriterRtf.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"

#include "platform/CStringTable.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

constexpr const char* kTable = "<table border=\"0\" cellspacing=\"0\" cellpadding=\"1\"><tr>";
constexpr const char* kHead = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                              "charset=utf-8\"></head>\n<body text=\"#202020\">\n";
constexpr const char* kFoot = "</body></html>\n";

int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class RtfTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_units.SetDefaults();
        m_writer.Begin(&m_info, &m_units);
    }
    std::string Html()
    {
        m_writer.End();
        return RtfToHtml(m_writer.GetText()).str();
    }

    CUnitsTable m_units;
    CProjReportElementsInfo m_info;
    CReportWriterRtf m_writer{false};
};

TEST_F(RtfTextTest, PropertiesAndSectionsLookAsThePageAlwaysShowedThem)
{
    m_writer.BeginSection(15);
    m_writer.BeginProperty(153);
    m_writer.WriteString("Board <1> & \"co\"");
    m_writer.BeginProperty(187);
    m_writer.WriteInt64(42);
    m_writer.BeginProperty(154);
    m_writer.WriteVector(0.001, 0.5, 2.0, false);
    m_writer.EndSection();
    m_writer.BeginFoldingSection(7, true);
    m_writer.EndFoldingSection();
    CString folding;
    ASSERT_TRUE(m_info.GetFoldingSectionTitle(7, folding));
    EXPECT_EQ(Html(), std::string(kHead) + kTable +
                          "<td width=\"6\"></td><td><font size=\"3\"><b>Environment "
                          "Settings</b></font></td></tr></table>\n" +
                          kTable +
                          "<td width=\"26\"></td><td width=\"213\">Object Name</td>"
                          "<td><font color=\"#800000\">Board &lt;1&gt; &amp; &quot;co&quot;</font>"
                          "</td></tr></table>\n" +
                          kTable +
                          "<td width=\"26\"></td><td width=\"213\">Grid Size (cells)</td>"
                          "<td><font color=\"#800000\">42</font></td></tr></table>\n" +
                          kTable +
                          "<td width=\"26\"></td><td width=\"213\">Object Position (<a "
                          "href=\"www.mm\">mm</a>)</td><td><font color=\"#800000\">X:1; Y:500; "
                          "Z:2000</font></td></tr></table>\n" +
                          kTable + "<td width=\"6\"></td><td><font size=\"4\"><b>" + folding.str() +
                          "</b></font></td></tr></table>\n" + kFoot);
}

TEST_F(RtfTextTest, TableRowsKeepTheirColumnsAligned)
{
    m_writer.BeginTable(421); // Fan Curve: pressure drop, flow rate, velocity
    m_writer.WriteDouble(1.0);
    m_writer.WriteDouble(0.0);
    m_writer.WriteDouble(0.5);
    m_writer.NextRow();
    m_writer.EndTable();
    // The closing empty paragraph only spaces the rich text.
    const std::string cells = "<td width=\"6\"></td><td width=\"26\"></td>";
    EXPECT_EQ(Html(), std::string(kHead) + kTable +
                          "<td width=\"6\"></td><td>Fan Curve</td></tr></table>\n" + kTable +
                          cells +
                          "<td width=\"166\">Pressure Drop (<a href=\"www.Pa\">Pa</a>)</td>"
                          "<td width=\"166\">Flow Rate (<a href=\"www.m^3/sec\">m^3/sec</a>)</td>"
                          "<td>Velocity (<a href=\"www.m/sec\">m/sec</a>)</td></tr></table>\n" +
                          kTable + cells +
                          "<td width=\"166\"><font color=\"#800000\">1</font></td>"
                          "<td width=\"166\"><font color=\"#800000\">0</font></td>"
                          "<td><font color=\"#800000\">0.5</font></td></tr></table>\n" +
                          kFoot);
}

TEST_F(RtfTextTest, AUnitLinkNamesItsQuantitysSelectedUnit)
{
    ASSERT_TRUE(m_units.GetQuantity(15)->SetSelectedIndex(3)); // mm Hg
    m_writer.BeginProperty(165);
    m_writer.WriteDouble(133.32);
    const std::string html = Html();
    const std::string link = "<a href=\"www.mm_Hg\">mm_Hg</a>";
    ASSERT_NE(html.find("Reference Pressure (" + link + ")</td>"), std::string::npos) << html;
    const CString name = CReportWriterRtf::UnitNameFromLink("www.mm_Hg");
    EXPECT_EQ(m_units.FindQuantityBySelectedUnit(name), m_units.GetQuantity(15));
}

TEST(RtfTextReadTest, CharactersAndLinks)
{
    struct TCase
    {
        const char* rtf;
        const char* html;
        const char* text;
    };
    const TCase cases[] = {
        {"{\\rtf1 a\\\\b\\{c\\}}", "a\\b{c}", "a\\b{c}"},
        {"{\\rtf1 caf\\'e9 \\'80}", "caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
        {"{\\rtf1 \\u937?\\u-10179?\\u-8704?!}", "\xce\xa9\xf0\x9f\x98\x80!",
         "\xce\xa9\xf0\x9f\x98\x80!"},
        // A lone low surrogate is dropped with its fallback.
        {"{\\rtf1 a\\u-8704?b}", "ab", "ab"},
        {"{\\rtf1 <&>}", "&lt;&amp;&gt;", "<&>"},
        // Hidden text is not shown; a hidden "www." makes the label behind it a link up to a
        // blank or the next change of format.
        {"{\\rtf1 {\\v secret}shown}", "shown", "shown"},
        {"{\\rtf1 ({\\v www.}W/m^2*K\\plain )}", "(<a href=\"www.W/m^2*K\">W/m^2*K</a>)",
         "(W/m^2*K)"},
        {"{\\rtf1 {\\v www.}a b}", "<a href=\"www.a\">a</a> b", "a b"},
        {"{\\rtf1 {\\v www.}\"x\"}", "<a href=\"www.&quot;x&quot;\">&quot;x&quot;</a>", "\"x\""},
        // The font and colour tables and "\*" groups hold no text.
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}{\\*\\x y}"
         "\\cf1 z}",
         "<font color=\"#010203\">z</font>", "z"},
        {"{\\rtf1{\\colortbl;}\\cf7 z}", "z", "z"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(RtfToHtml(c.rtf).str(),
                  std::string(kHead) + kTable + "<td>" + c.html + "</td></tr></table>\n" + kFoot);
        EXPECT_EQ(RtfToPlainText(c.rtf).str(), std::string(c.text) + "\n");
    }
}

TEST(RtfTextReadTest, PlainTextHasALinePerParagraphAndATabPerTab)
{
    EXPECT_EQ(RtfToPlainText("{\\rtf1\\pard\\tx100\\tab Name\\tab\\b Value\\par\n"
                             "\\par\n\\pard\\tab {\\v www.}mm\\par}")
                  .str(),
              "\tName\tValue\n\n\tmm\n");
}

// The descriptions' forms: table rows gathered into one ruled table, underlined runs, and
// links whose target is a scheme and the label when the caller names one.
TEST(RtfTextReadTest, TablesUnderlineAndLinkSchemes)
{
    const char* rtf = "{\\rtf1 Head\\par\n"
                      "\\trowd\\cellx100\\cellx200 {\\b Name}\\cell T ({\\v www.}K\\plain )\\cell\\row\n"
                      "\\trowd\\cellx100\\cellx200 a<b\\cell 1\\cell\\row\n"
                      "\\pard\\ul Tail\\ulnone  end\\par}";
    const std::string html = RtfToHtml(rtf, "unit:").str();
    EXPECT_NE(html.find("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n"
                        "<tr><td><b>Name</b></td><td>T (<a href=\"unit:K\">K</a>)</td></tr>\n"
                        "<tr><td>a&lt;b</td><td>1</td></tr>\n</table>\n"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("<u>Tail</u>"), std::string::npos) << html;
    EXPECT_EQ(html.find("www."), std::string::npos) << html;
    // Without a scheme the link keeps the prefix, as the report pages use it.
    EXPECT_NE(RtfToHtml(rtf).Find("<a href=\"www.K\">K</a>"), -1);
    EXPECT_EQ(RtfToPlainText(rtf).str(), "Head\nName\tT (K)\na<b\t1\nTail end\n");
}

// A picture group (the descriptions draw their rules as one) shows none of its data; the
// text after it does.
TEST(RtfTextReadTest, APicturesDataIsNoText)
{
    const char* rtf = "{\\rtf1 Size\\par\\plain\\fs2 {\\pict\\emfblip\\picw100\\pich2 "
                      "0100000064000000}\n\\par Min\\tab Max\\par}";
    EXPECT_EQ(RtfToPlainText(rtf).str(), "Size\n\nMin\tMax\n");
    EXPECT_EQ(RtfToHtml(rtf).Find("0100"), -1);
}

// A row begun and left by \pard before any cell (as the results tables' headings do) makes
// no table; \intbl after \pard puts the paragraph back into the row.
TEST(RtfTextReadTest, AParagraphAfterARowBegunIsNoTable)
{
    const char* heading = "{\\rtf1\\par\\par \\trowd\\pard\\li300 Parameter :\\tab T\\par\\par "
                          "\\trowd\\cellx100 \\intbl a\\cell\\row}";
    const std::string html = RtfToHtml(heading).str();
    EXPECT_EQ(Count(html, "<table border=\"1\""), 1) << html;
    EXPECT_EQ(Count(html, "<td>a</td>"), 1) << html;
    EXPECT_EQ(Count(html, "<tr>"), 2) << html; // the heading's line and the row
    const char* word = "{\\rtf1\\trowd\\cellx100\\pard\\intbl x\\cell\\row}";
    EXPECT_NE(RtfToHtml(word).Find("<table border=\"1\""), -1);
}

// Text the writer never makes reads as far as it can: no crash, no reading past the end.
TEST(RtfTextReadTest, BrokenTextReadsAsFarAsItCan)
{
    const char* cases[] = {"",
                           "}}}}",
                           "{{{{{{",
                           "\\",
                           "abc\\",
                           "\\'",
                           "\\'4",
                           "\\'zz",
                           "\\u",
                           "\\u99999999999999999999",
                           "\\tx-99999999999\\tab x\\par",
                           "\\tab\\tab\\tab",
                           "{\\colortbl;\\red999;}\\cf1 a",
                           "\\u-1",
                           "\\*",
                           "\\pard\\tx5\\tx3\\tab a\\tab b",
                           "\\row\\row",
                           "\\cell\\cell\\row\\par",
                           "\\trowd a\\cell",
                           "\\trowd\\row\\tab x"};
    for (const char* rtf : cases)
    {
        SCOPED_TRACE(rtf);
        const std::string html = RtfToHtml(rtf).str();
        EXPECT_EQ(html.rfind(kHead, 0), 0u);
        EXPECT_EQ(html.substr(html.size() - std::string(kFoot).size()), kFoot);
        RtfToPlainText(rtf);
    }
    EXPECT_NE(RtfToHtml("{\\colortbl;\\red999;}\\cf1 a").Find("#FF0000"), -1);
}

} // namespace
