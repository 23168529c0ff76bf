// Tests of the report files: the exact bytes of the HTML and XML formats against texts built
// by hand, escaping of user text and its code page, and how a report file is replaced.
#include "reports/CReportWriterHtml.h"
#include "reports/CReportWriterXml.h"

#include "reports/CProjReportElementsInfo.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"

#include "platform/CFileReplacement.h"
#include "platform/CStringTable.h"

#include "tests/platform/TempFolder.h"
#include "tests/reports/ReportReaders.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace
{

// Index of the temperature quantity in the units table; SetUp selects Celsius for it, which the
// "C" units and the value 26.85 below rely on.
constexpr int kCelsiusQuantity = 19;

// The expected texts below write line ends as "\n": the files hold them so.
std::string StyleBlock()
{
    // The path is joined to the macro as adjacent literals, so REPORTS_TEST_DATA has to be defined
    // as a string literal by the build. The text runs from the line end after the version mark up
    // to the opening tag of the page heading, and it includes the folding script.
    return ReadTextFile(REPORTS_TEST_DATA "/ReportStyleBlock.html");
}

// Runs a piece of writing code through a real writer into a temporary file and hands back the
// bytes. Html and Xml check the fixed header and footer and cut them off, so a test compares only
// what its own calls produced. Google Test builds a new fixture object for each test, so a change
// of units or files in one does not reach the next.
class CReportWriterToFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_units.SetDefaults();
        TQuantityDef* temperature = m_units.GetQuantity(kCelsiusQuantity);
        ASSERT_TRUE(temperature);
        ASSERT_TRUE(temperature->SetSelectedIndex(1)); // C
        // Fetched once and reused by HtmlHeader, so the header checks follow whatever title the
        // element table gives. Its literal wording is pinned in one place, the test of empty
        // reports.
        m_info.GetReportTitle(m_title);
    }

    /// The whole file that `write` fills between Open and Close.
    template <class TWriter> std::string Report(const std::function<void(TWriter&)>& write)
    {
        // The same name serves every call, so a later report in a test replaces the earlier one.
        // That does no harm, since the text is read back before the function returns.
        const std::string path = m_folder / "report";
        TWriter writer;
        // EXPECT rather than ASSERT, because the fatal assertions of Google Test return without a
        // value and cannot be used in a function that returns a string.
        EXPECT_TRUE(writer.Open(path.c_str(), &m_info, &m_units));
        write(writer);
        // Close has to come before the read: only then does the finished report stand under its
        // path.
        EXPECT_TRUE(writer.Close());
        return ReadTextFile(path);
    }
    /// The body of an HTML report: what `write` adds between header and footer.
    std::string Html(const std::function<void(CReportWriter&)>& write)
    {
        // The lambda bridges the types: Report passes the concrete writer, while the callers' code
        // takes the common base, so one piece of writing code can drive both formats.
        const std::string file =
            Report<CReportWriterHtml>([&](CReportWriterHtml& w) { write(w); });
        const std::string header = HtmlHeader();
        const std::string footer = "</body>\n</html>\n";
        EXPECT_EQ(file.substr(0, header.size()), header);
        // Header and footer must fit side by side; otherwise the same bytes could satisfy both
        // comparisons.
        EXPECT_GE(file.size(), header.size() + footer.size());
        EXPECT_EQ(file.substr(file.size() - footer.size()), footer);
        // What is left between the two, which is an empty string for a report without content.
        return file.substr(header.size(), file.size() - header.size() - footer.size());
    }
    std::string Xml(const std::function<void(CReportWriter&)>& write)
    {
        const std::string file = Report<CReportWriterXml>([&](CReportWriterXml& w) { write(w); });
        // Unlike the HTML header, this one carries no title, so it can be a constant.
        const std::string header = "<?xml version=\"1.0\"?>\n<report>\n";
        const std::string footer = "</report>\n";
        EXPECT_EQ(file.substr(0, header.size()), header);
        EXPECT_GE(file.size(), header.size() + footer.size());
        EXPECT_EQ(file.substr(file.size() - footer.size()), footer);
        return file.substr(header.size(), file.size() - header.size() - footer.size());
    }
    // The title appears twice, in the title element and in the page heading. The opening tag of
    // the heading is the end of the style block, which is why only the closing tag is written
    // here.
    std::string HtmlHeader() const
    {
        return "<html>\n<head>\n<title>" + m_title.str() +
               "</title>\n<!--SORVIK REPORT VERSION 1-->" + StyleBlock() + m_title.str() +
               "</h1>\n";
    }

    TempFolder m_folder{"report-writer"};
    CUnitsTable m_units;
    CProjReportElementsInfo m_info;
    CString m_title;
};

// Compares whole files through Report instead of Html and Xml, so that header and footer are
// checked with nothing between them.
TEST_F(CReportWriterToFileTest, EmptyReportsHaveHeaderAndFooterOnly)
{
    EXPECT_EQ(m_title, "Sorvik Project Report");
    const std::string html = Report<CReportWriterHtml>([](CReportWriterHtml&) {});
    EXPECT_EQ(html, HtmlHeader() + "</body>\n</html>\n");
    // The version mark stands on a line of its own.
    EXPECT_NE(html.find("\n<!--SORVIK REPORT VERSION 1-->\n"), std::string::npos);
    EXPECT_EQ(Report<CReportWriterXml>([](CReportWriterXml&) {}),
              "<?xml version=\"1.0\"?>\n<report>\n</report>\n");
}

// The other HTML tests build their expected header from the same fixture file, so a change to the
// style or the script needs the fixture changed along with it.
TEST_F(CReportWriterToFileTest, StyleBlockIsTheFixture)
{
    EXPECT_EQ(CReportWriterHtml::GetStyleBlock(), StyleBlock());
}

// One property row of each value kind, in both formats.
TEST_F(CReportWriterToFileTest, ValueKinds)
{
    // One call sequence with its result in each format. The write function runs once per format,
    // each time on a new writer, so it has to set up everything it needs, such as the difference
    // flag.
    struct TCase
    {
        const char* what;
        std::function<void(CReportWriter&)> write;
        const char* html;
        const char* xml;
    };
    const TCase cases[] = {
        {"text",
         [](CReportWriter& w) {
             w.BeginProperty(153); // Object Name
             // HTML puts quotation marks around a string value and XML does not. Enumeration texts
             // and yes/no values have no quotes in either format.
             w.WriteString("Block 1");
         },
         "<p>Object Name : <span class=\"value\">\"Block 1\"</span></p>\n",
         "<property><name>Object Name</name><value>Block 1</value></property>"},
        {"yes",
         [](CReportWriter& w) {
             w.BeginProperty(80); // Air Filter
             w.WriteBool(true);
         },
         "<p>Air Filter : <span class=\"value\">Yes</span></p>\n",
         "<property><name>Air Filter</name><value>Yes</value></property>"},
        {"no",
         [](CReportWriter& w) {
             w.BeginProperty(80);
             w.WriteBool(false);
         },
         "<p>Air Filter : <span class=\"value\">No</span></p>\n",
         "<property><name>Air Filter</name><value>No</value></property>"},
        {"enumeration with a suffix",
         [](CReportWriter& w) {
             w.BeginProperty(185); // Side Type
             // The text for 9 is "Fan", and the suffix follows it directly, so the blank between
             // them has to come with the suffix.
             w.WriteEnum(9, " (2)");
         },
         "<p>Side Type : <span class=\"value\">Fan (2)</span></p>\n",
         "<property><name>Side Type</name><value>Fan (2)</value></property>"},
        {"integer",
         [](CReportWriter& w) {
             w.BeginProperty(85); // Number of Component X
             w.WriteInt(-12345);
         },
         "<p>Number of Component X : <span class=\"value\">-12345</span></p>\n",
         "<property><name>Number of Component X</name><value>-12345</value></property>"},
        {"64-bit integer",
         [](CReportWriter& w) {
             w.BeginProperty(85);
             // Needs more than 32 bits, so a narrowed value would show up as different digits.
             w.WriteInt64(1234567890123LL);
         },
         "<p>Number of Component X : <span class=\"value\">1234567890123</span></p>\n",
         "<property><name>Number of Component X</name><value>1234567890123</value></property>"},
        {"real with a unit",
         [](CReportWriter& w) {
             w.BeginProperty(172); // Temperature
             w.WriteDouble(300.0);
         },
         "<p>Temperature (<span class=\"unit\">C</span>) : <span class=\"value\">26.85</span></p>\n",
         "<property><name>Temperature</name><unit>C</unit><value>26.85</value></property>"},
        {"difference",
         [](CReportWriter& w) {
             w.SetDifference(true);
             w.BeginProperty(172);
             // With the flag on, the 273.15 offset is left out and 300 stays 300, while the unit
             // is still shown as C.
             w.WriteDouble(300.0);
             w.SetDifference(false);
         },
         "<p>Temperature (<span class=\"unit\">C</span>) : <span class=\"value\">300</span></p>\n",
         "<property><name>Temperature</name><unit>C</unit><value>300</value></property>"},
        {"vector",
         [](CReportWriter& w) {
             w.BeginProperty(156); // Object Size
             // In millimetres these are 500, 0.0001 and 2000. The middle one checks that a small
             // value neither turns into 0 nor gets an exponent.
             w.WriteVector(0.5, 1e-7, 2, false);
         },
         "<p>Object Size (<span class=\"unit\">mm</span>) : X:<span class=\"value\">500</span>; "
         "Y:<span class=\"value\">0.0001</span>; Z:<span class=\"value\">2000</span>; </p>\n",
         "<property><name>Object Size</name><unit>mm</unit><value>500</value><value>0.0001</value>"
         "<value>2000</value></property>"},
        {"lowercase vector",
         [](CReportWriter& w) {
             w.BeginProperty(156);
             // The last argument only changes the axis letters of the HTML to lower case. XML has
             // no axis letters, so its form is the same either way.
             w.WriteVector(1, 2, 3, true);
         },
         "<p>Object Size (<span class=\"unit\">mm</span>) : x:<span class=\"value\">1000</span>; "
         "y:<span class=\"value\">2000</span>; z:<span class=\"value\">3000</span>; </p>\n",
         "<property><name>Object Size</name><unit>mm</unit><value>1000</value><value>2000</value>"
         "<value>3000</value></property>"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Html(c.write), c.html);
        EXPECT_EQ(Xml(c.write), c.xml);
    }
}

// Checks a plain section nested in a folding one, in both starting states. The section title
// doubles as the id of the block, and the sign in front of it gets the same id with "span_" before
// it; the folding script finds the block through that pairing.
TEST_F(CReportWriterToFileTest, FoldingSectionsAndSections)
{
    const auto write = [](bool expanded)
    {
        // Captures the flag by value, because this lambda is returned and runs after the parameter
        // of the outer one is gone.
        return [expanded](CReportWriter& w)
        {
            w.BeginFoldingSection(7, expanded); // Summary
            w.BeginSection(13);                 // Assembly Object
            w.EndSection();
            w.EndFoldingSection();
        };
    };
    const std::string section = "<h3>Assembly Object</h3>\n<div class=\"indent\">\n</div>\n";
    // An expanded section shows "-" and its block has no style attribute. The folded one below
    // shows "+" and starts with display:none; the sign's class is "plus" in both.
    EXPECT_EQ(Html(write(true)),
              "<!-- Begin Section [Summary]-->\n<br><table>\n\t<tr>\n"
              "\t\t<td><span id=\"span_Summary\" class=\"plus\" onclick=\"Switch(this)\">-"
              "</span></td>\n"
              "\t\t<td valign=\"center\"><span class=\"h2\">Summary</td>\n\t</tr>\n"
              "</table>\n<div class=\"indent\" id=\"Summary\">\n" +
                  section + "</div>\n<!-- End Section -->\n");
    EXPECT_EQ(Html(write(false)),
              "<!-- Begin Section [Summary]-->\n<br><table>\n\t<tr>\n"
              "\t\t<td><span id=\"span_Summary\" class=\"plus\" onclick=\"Switch(this)\">+"
              "</span></td>\n"
              "\t\t<td valign=\"center\"><span class=\"h2\">Summary</td>\n\t</tr>\n"
              "</table>\n<div class=\"indent\" id=\"Summary\" style=\"display:none;\">\n" +
                  section + "</div>\n<!-- End Section -->\n");
    // XML keeps no folding state, so both calls must give the same text. The two kinds of section
    // still differ there: a folding one is a section element, a plain one a group.
    const std::string xml = "<section><title>Summary</title>\n"
                            "<group><title>Assembly Object</title>\n</group>\n</section>";
    EXPECT_EQ(Xml(write(true)), xml);
    EXPECT_EQ(Xml(write(false)), xml);
}

// A table with a temperature-difference argument: only its first column is a difference.
TEST_F(CReportWriterToFileTest, TableWithUnitsAndDifference)
{
    const auto write = [](CReportWriter& w)
    {
        // Set before the table begins and cleared after it ends, so that the first column is a
        // difference for the whole table: 10 and 20 pass through without the offset.
        w.SetDifference(true);
        w.BeginTable(436); // T1 - T2 against power
        w.WriteDouble(10);
        w.WriteDouble(5);
        w.NextRow();
        w.WriteDouble(20);
        w.WriteDouble(7.5);
        w.NextRow();
        w.EndTable();
        w.SetDifference(false);
    };
    const std::string cell = "<td bgcolor=\"#FFFFFF\">";
    // The writer adds the leading "#" column itself: its cells hold the row number, counted from
    // 1, and are not written by the caller. Units stand in the header row only, so the data cells
    // hold bare values.
    EXPECT_EQ(Html(write),
              "<h3>Temperature Dependent Power</h3>\n"
              "<table class=\"pcb\" bgcolor=\"#000000\" border=\"0\" cellspacing=\"1\" "
              "cellpadding=\"4\">\n"
              "<tr bgcolor=\"#EEEEDD\"><td width=\"20%\">#</td>"
              "<td width=\"30%\">T1 - T2 (<span class=\"unit\">C</span>)</td>"
              "<td width=\"50%\">Power (<span class=\"unit\">W</span>)</td></tr>\n"
              "<tr>" + cell + "1</td>" + cell + "<span class=\"value\">10</span></td>\n" + cell +
                  "<span class=\"value\">5</span></td>\n</tr>\n"
                  "<tr>" + cell + "2</td>" + cell + "<span class=\"value\">20</span></td>\n" +
                  cell + "<span class=\"value\">7.5</span></td>\n</tr>\n"
                  "</table><br>\n");
    // XML has no header row, so each cell repeats the name and unit of its column, and the row
    // number is left out. In a table a line end follows the name element, which a property outside
    // a table does not have.
    EXPECT_EQ(Xml(write),
              "<group><title>Temperature Dependent Power</title>\n"
              "<group>\n"
              "<property><name>T1 - T2</name>\n<unit>C</unit><value>10</value></property>"
              "<property><name>Power</name>\n<unit>W</unit><value>5</value></property>"
              "</group>\n"
              "<group>\n"
              "<property><name>T1 - T2</name>\n<unit>C</unit><value>20</value></property>"
              "<property><name>Power</name>\n<unit>W</unit><value>7.5</value></property>"
              "</group>\n"
              "</group>\n");
}

// The header row of each table family: the widths come with the table id, the cells with its
// columns (tables of three columns get three header cells).
TEST_F(CReportWriterToFileTest, TableHeaderRows)
{
    const std::string open = "<tr bgcolor=\"#EEEEDD\">";
    struct TCase
    {
        int table;
        std::string header;
    };
    const std::string pressure = "Pressure Drop (<span class=\"unit\">Pa</span>)";
    const std::string flow = "Flow Rate (<span class=\"unit\">m^3/sec</span>)";
    const std::string velocity = "Velocity (<span class=\"unit\">m/sec</span>)";
    const std::string time = "Time (<span class=\"unit\">sec</span>)";
    const std::string power = "Power (<span class=\"unit\">W</span>)";
    const std::string flux = "Heat Flux (<span class=\"unit\">W/m^2</span>)";
    // Only the unit part, because the columns that use it have different titles: Position, Height,
    // and A to D.
    const std::string length = "(<span class=\"unit\">mm</span>)";
    // The first width belongs to the "#" column and the rest to the data columns. Table 421 has 10
    // + 3 * 30 = 100 percent and table 444 has 12 + 4 * 22 = 100. Tables 434 and 435 hold the same
    // three quantities but differ in order and widths, so the id decides and not the kind of data.
    // Columns without a unit, as in 426, show the bare title.
    const TCase cases[] = {
        {421, "<td width=\"10%\">#</td><td width=\"30%\">" + pressure + "</td><td width=\"30%\">" +
                  flow + "</td><td width=\"30%\">" + velocity + "</td>"},
        {422, "<td width=\"10%\">#</td><td width=\"30%\">T1 - T2 (<span class=\"unit\">C</span>)"
              "</td><td width=\"30%\">" + flow + "</td><td width=\"30%\">" + velocity + "</td>"},
        {426, "<td width=\"10%\">#</td><td width=\"30%\">Variable Name</td><td width=\"30%\">"
              "Unit Name</td><td width=\"30%\">Conversion to SI</td>"},
        {434, "<td width=\"10%\">#</td><td width=\"30%\">" + time + "</td><td width=\"30%\">" +
                  flux + "</td><td width=\"30%\">" + power + "</td>"},
        {435, "<td width=\"10%\">#</td><td width=\"20%\">" + time + "</td><td width=\"30%\">" +
                  power + "</td><td width=\"50%\">" + flux + "</td>"},
        {424, "<td width=\"20%\">#</td><td width=\"50%\">Position " + length +
                  "</td><td width=\"30%\">Type</td>"},
        {425, "<td width=\"20%\">#</td><td width=\"80%\">Position " + length + "</td>"},
        {448, "<td width=\"20%\">#</td><td width=\"80%\">" + time + "</td>"},
        {444, "<td width=\"12%\">#</td><td width=\"22%\">Server Type</td><td width=\"22%\">"
              "Height " + length + "</td><td width=\"22%\">" + flow +
                  "</td><td width=\"22%\">Heat Load (<span class=\"unit\">W</span>)</td>"},
        {445, "<td width=\"12%\">#</td><td width=\"22%\">Side</td><td width=\"22%\">A " + length +
                  "</td><td width=\"22%\">B " + length + "</td><td width=\"22%\">C " + length +
                  "</td><td width=\"22%\">D " + length + "</td>"},
        {450, "<td width=\"20%\">#</td><td width=\"80%\">Planes</td>"},
        {432, "<td width=\"20%\">#</td><td width=\"30%\">" + time + "</td><td width=\"50%\">" +
                  power + "</td>"},
        {447, "<td width=\"20%\">#</td><td width=\"30%\">Temperature (<span class=\"unit\">C"
              "</span>)</td><td width=\"50%\">Voltage (<span class=\"unit\">Volt</span>)</td>"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.table);
        CString title;
        int columns = 0;
        // An id that the element table does not know stops the test here. The title it returns is
        // the heading expected above the table.
        ASSERT_TRUE(m_info.GetTableInfo(c.table, title, columns));
        // Capturing by reference is enough, as Html runs the lambda before it returns.
        const std::string body = Html(
            [&](CReportWriter& w)
            {
                w.BeginTable(c.table);
                // No rows are written, so the body is just the heading, the header row and the
                // closing tag.
                w.EndTable();
            });
        EXPECT_EQ(body, "<h3>" + title.str() +
                            "</h3>\n<table class=\"pcb\" bgcolor=\"#000000\" border=\"0\" "
                            "cellspacing=\"1\" cellpadding=\"4\">\n" +
                            open + c.header + "</tr>\n</table><br>\n");
    }
}

// User text is escaped for the markup and written in Windows-1252; what that code page cannot
// hold becomes a character reference. Marks pass unchanged.
TEST_F(CReportWriterToFileTest, UserTextIsEscapedAndEncoded)
{
    const auto write = [](CReportWriter& w)
    {
        // Takes the title as text instead of an element id, so it can hold markup characters and
        // has to be escaped like a value.
        w.BeginSectionText("<a & \"b\">");
        w.BeginProperty(153);
        // A value that looks like the report's own end mark. Escaping its angle brackets keeps it
        // from being read as one.
        w.WriteString("<!-- End Section --> it's");
        w.BeginProperty(153);
        w.WriteString("\xE2\x82\xAC 5 \xC3\xA9 \xCE\xA9"); // euro sign, e acute, omega
        w.EndSection();
        // Raw text keeps its angle brackets and its "&60;" as they are, but it is still converted
        // to the code page, so the omega becomes a reference here too. The XML format writes
        // nothing for this call.
        w.WriteRaw("\n<!--BEGIN SORVIK COMPONENT [&60;a&62;/\xCE\xA9]-->\n");
    };
    // The euro sign and the accented e have places in Windows-1252 and become the single bytes 80
    // and E9. Omega has none and becomes &#937;, its decimal code point. The apostrophe stays as
    // it is.
    EXPECT_EQ(Html(write),
              "<h3>&lt;a &amp; &quot;b&quot;&gt;</h3>\n<div class=\"indent\">\n"
              "<p>Object Name : <span class=\"value\">\"&lt;!-- End Section --&gt; it's\"</span>"
              "</p>\n"
              "<p>Object Name : <span class=\"value\">\"\x80 5 \xE9 &#937;\"</span></p>\n"
              "</div>\n"
              "\n<!--BEGIN SORVIK COMPONENT [&60;a&62;/&#937;]-->\n");
    // Here the apostrophe is escaped as well, and characters beyond ASCII become references even
    // where Windows-1252 has them. The XML header names no encoding, which means UTF-8 to a
    // reader, and plain ASCII is valid as that.
    EXPECT_EQ(Xml(write),
              "<group><title>&lt;a &amp; &quot;b&quot;&gt;</title>\n"
              "<property><name>Object Name</name><value>&lt;!-- End Section --&gt; it&apos;s"
              "</value></property>"
              "<property><name>Object Name</name><value>&#8364; 5 &#233; &#937;</value>"
              "</property>"
              "</group>\n");
}

TEST_F(CReportWriterToFileTest, TextFormsOfAwkwardCharacters)
{
    struct TCase
    {
        const char* text;
        CReportWriterToFile::TextForm form;
        const char* expected;
    };
    using F = CReportWriterToFile::TextForm;
    // Some literals are split after a hex escape because the escape takes in every hex digit that
    // follows: "\x01b" would be the single character 1B. The references are decimal code points:
    // 65533 is U+FFFD, the replacement character, and 128512 is U+1F600.
    const TCase cases[] = {
        {"a\x01" "b\tc", F::Xml, "a&#65533;b\tc"},   // no control characters in XML
        {"a\x01" "b", F::Html, "a\x01" "b"},
        {"\xFF" "x", F::Html, "&#65533;x"},          // malformed UTF-8
        {"\xF0\x9F\x98\x80", F::Html, "&#128512;"},  // beyond the basic plane
        {"?", F::Html, "?"},
        {"<&>\"'", F::Raw, "<&>\"'"},
        {"\xC2\x81", F::Html, "\x81"},               // a byte the code page leaves undefined
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string out;
        // The function appends to its first argument, so each case starts with a new, empty
        // string.
        CReportWriterToFile::AppendText(out, c.text, c.form);
        EXPECT_EQ(out, c.expected);
    }
}

// Uses one writer throughout: a failed Open must leave it closed, with a cause to report, and
// still fit for a later Open.
TEST_F(CReportWriterToFileTest, OpenFailsWithoutWritingAnything)
{
    CReportWriterHtml writer;
    const std::string missing = m_folder / "no-such-folder/report.htm";
    EXPECT_FALSE(writer.Open(missing.c_str(), &m_info, &m_units));
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_FALSE(writer.GetCause().empty());
    // Close reports failure when nothing is open.
    EXPECT_FALSE(writer.Close());
    // Open must not create the folders that are lacking on the way to the file.
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "no-such-folder"));

    const std::string path = m_folder / "report.htm";
    ASSERT_TRUE(writer.Open(path.c_str(), &m_info, &m_units));
    // A second Open is refused and must not disturb the report in progress. The Close after it
    // succeeds, and the file holds exactly one header and one footer.
    EXPECT_FALSE(writer.Open(path.c_str(), &m_info, &m_units)); // already open
    EXPECT_TRUE(writer.Close());
    EXPECT_EQ(ReadTextFile(path), HtmlHeader() + "</body>\n</html>\n");
}

// The old report stays whole until the new one is complete, and whenever writing it fails.
TEST_F(CReportWriterToFileTest, OldReportStaysUntilTheNewOneIsWhole)
{
    const std::string path = m_folder / "report.htm";
    WriteTextFile(path, "old report");
    {
        CReportWriterXml writer;
        ASSERT_TRUE(writer.Open(path.c_str(), &m_info, &m_units));
        writer.BeginProperty(153);
        writer.WriteString("x");
        // The property has been written by now, yet the path still shows the old text: the new
        // report takes its place only when the writer is closed.
        EXPECT_EQ(ReadTextFile(path), "old report");
    } // destroyed open: closed and put in place
    EXPECT_EQ(ReadTextFile(path),
              "<?xml version=\"1.0\"?>\n<report>\n<property><name>Object Name</name>"
              "<value>x</value></property></report>\n");

    // The block above has replaced the file, so the old text is put back for the failure cases.
    WriteTextFile(path, "old report");
    // The steps that come after a successful Open. A failure of the Create step makes Open itself
    // fail and has its own test below.
    for (const CFileReplacement::Step step : {CFileReplacement::Step::Write,
                                              CFileReplacement::Step::Sync,
                                              CFileReplacement::Step::Rename})
    {
        SCOPED_TRACE(static_cast<int>(step));
        // Makes the chosen step fail as if the disk were full. It lives for one pass of the loop,
        // so each step is tried on its own.
        CReplacementFailurePoint full(step, ENOSPC);
        CReportWriterHtml writer;
        ASSERT_TRUE(writer.Open(path.c_str(), &m_info, &m_units));
        // More than one buffer's worth, so that some of it goes out before Close.
        for (int i = 0; i < 5000; ++i)
        {
            writer.BeginProperty(153);
            // The text has 36 characters, so 5000 of them come to 180000 bytes even before the
            // markup around them.
            writer.WriteString("a name that fills the buffer quickly");
        }
        // Whichever step failed, Close is where the caller learns of it, and the cause can still
        // be read afterwards.
        EXPECT_FALSE(writer.Close());
        EXPECT_FALSE(writer.GetCause().empty());
        EXPECT_EQ(ReadTextFile(path), "old report");
    }
    // Nothing of the failed reports is left beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        ++files;
    // The one file is report.htm itself. Three failed reports have gone by, and none may leave a
    // temporary file in the folder.
    EXPECT_EQ(files, 1);
}

TEST_F(CReportWriterToFileTest, ReadOnlyFolderFailsOpen)
{
    // The failure is injected instead of taking away write permission on the folder, since
    // permission bits would not stop a test run as root.
    CReplacementFailurePoint readOnly(CFileReplacement::Step::Create, EACCES);
    CReportWriterHtml writer;
    const std::string path = m_folder / "report.htm";
    EXPECT_FALSE(writer.Open(path.c_str(), &m_info, &m_units));
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A report with every kind of element, as the real readers see it: the HTML parses without
// complaint and renders to a PDF that shows its texts, the XML is well formed, and the
// folding script folds and unfolds a section in a script engine.
TEST_F(CReportWriterToFileTest, RealReadersAcceptTheFiles)
{
    // Shared by both writers, so the two files hold the same content: an expanded section with
    // text, a real and a vector, and a folded one with a table and raw marks.
    const auto write = [](CReportWriter& w)
    {
        w.BeginFoldingSection(7, true); // Summary
        w.BeginProperty(125);           // File Name
        // Holds the characters that need escaping and the ohm sign U+2126, which Windows-1252
        // lacks. It goes out as a reference and has to come back as the same UTF-8 bytes in the
        // rendered text.
        w.WriteString("/tmp/a <b> & \"c\".hcc \xE2\x84\xA6");
        w.BeginSection(13);
        w.BeginProperty(172);
        w.WriteDouble(300);
        w.BeginProperty(156);
        w.WriteVector(1, 2, 3, false);
        w.EndSection();
        w.EndFoldingSection();
        w.BeginFoldingSection(3, false); // Grid
        w.BeginTable(421);
        for (int row = 0; row < 2; ++row)
        {
            // Table 421 has three columns, so three values go before each NextRow.
            w.WriteDouble(10.0 * row);
            w.WriteDouble(0.5);
            w.WriteDouble(1.5);
            w.NextRow();
        }
        w.EndTable();
        // The raw marks are HTML comments, so the parser has to accept them between the other
        // elements.
        w.WriteRaw("\n<!--BEGIN QUENVALE COMPONENT [a]-->\n");
        w.WriteRaw("\n<!--END QUENVALE COMPONENT [a]-->\n");
        w.EndFoldingSection();
    };
    const std::string html = m_folder / "report.htm";
    const std::string xml = m_folder / "report.xml";
    {
        CReportWriterHtml writer;
        ASSERT_TRUE(writer.Open(html.c_str(), &m_info, &m_units));
        write(writer);
        ASSERT_TRUE(writer.Close());
        CReportWriterXml xmlWriter;
        ASSERT_TRUE(xmlWriter.Open(xml.c_str(), &m_info, &m_units));
        write(xmlWriter);
        ASSERT_TRUE(xmlWriter.Close());
    }
    // xmllint --noout prints no document and exits with 0 when the file is well formed. The tool
    // has to be on the path of the machine that runs the tests.
    EXPECT_EQ(std::system(("xmllint --noout " + xml).c_str()), 0);

    EXPECT_TRUE(HtmlParsesCleanly(m_folder, html));
    const std::string shown = RenderedText(m_folder, html, "-layout");
    // Stops here when rendering gave nothing, instead of reporting each text below as not found.
    ASSERT_FALSE(shown.empty());
    // The folded section's block is hidden; its title is not.
    for (const char* seen : {"Summary", "Grid", "File Name", "/tmp/a <b> & \"c\".hcc \xE2\x84\xA6",
                             "Assembly Object", "Temperature (C) : 26.85", "X:1000; Y:2000;"})
        EXPECT_NE(shown.find(seen), std::string::npos) << seen << "\n" << shown;

    // The folding script on a minimal stand-in of the page: a sign and its block.
    WriteTextFile(m_folder / "switch.js",
                  "const fs = require('fs');\n"
                  "const page = fs.readFileSync(process.argv[2], 'latin1');\n"
                  "const script = page.match(/<script[^>]*>([\\s\\S]*?)<\\/script>/)[1];\n"
                  "const block = { style: { display: 'none' } };\n"
                  "const document = { getElementById: (id) => id === 'Grid' ? block : null };\n"
                  "const Switch = new Function('document', script + '\\nreturn Switch;')(document);\n"
                  "const sign = { id: 'span_Grid', innerHTML: '+' };\n"
                  "const seen = [];\n"
                  "Switch(sign); seen.push(block.style.display + sign.innerHTML);\n"
                  "Switch(sign); seen.push(block.style.display + sign.innerHTML);\n"
                  "console.log(seen.join(','));\n"
                  "process.exit(seen.join(',') === '-,none+' ? 0 : 1);\n");
    // Runs the script taken from the written report, with the page and then the report as
    // arguments. The block starts hidden with a "+" sign: the first Switch clears the display
    // style and sets "-", the second sets "none" and "+" again, which joins to "-,none+". Node
    // exits with 0 only for exactly that sequence.
    EXPECT_EQ(std::system(("node " + (m_folder / "switch.js") + " " + html).c_str()), 0);
}

} // namespace
