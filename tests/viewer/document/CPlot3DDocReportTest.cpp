// The project report merge over embedded reports of our own carrying every marker: sections
// switched off dropped whole, the statistics and component blocks replaced or emptied, the
// total power lines rewritten in the display unit, the pictures written beside the report,
// components the user did not choose left out; and the bad input: no version line, a block
// left open, a file that cannot be written, a picture that cannot be saved.
#include "viewer/document/CPlot3DDoc.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/document/ReportModel.h"

#include "viewer/componentdata/CZuvLibraryLoader.h"

#include "viewer/treenodes/CObjManComp.h"

#include "platform/CStringTable.h"
#include "platform/image/ImageExport.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace plotfile_test;

namespace
{

/// The escaped marker name of the block with HTML's special characters in its name.
const std::string kSpecialKey = "/Interior/&60;b&62;&38;\"x\"";

std::string Report(const std::string& body, bool version = true)
{
    return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
           "charset=iso-8859-1\"><title>r</title></head><body>\n" +
           std::string(version ? "<!--SORVIK REPORT VERSION 1-->\n" : "") + body +
           "</body></html>\n";
}

/// A report with every marker.
const std::string kFullBody =
    "<!-- Begin Section [Global Settings]-->\n<div id=\"Global Settings\"><p>gs</p></div>\n"
    "<!-- End Section -->\n"
    "<!-- Begin Section [Grid]-->\n<div id=\"Grid\"><p>grid text</p></div>\n"
    "<!-- End Section -->\n"
    "<!-- Begin Section [Notes]-->\n<p>notes kept</p>\n<!-- End Section -->\n"
    "<!--BEGIN QUENVALE MODEL STATISTICS-->\n<p>old statistics</p>\n"
    "<!--END QUENVALE MODEL STATISTICS-->\n"
    "<p>Total Power (W) : 1</p>\n<p>Total Interior Power (W) : 1</p>\n"
    "<p>Total Enclosure Power (W) : 1</p>\n"
    "<!--BEGIN SORVIK COMPONENT [/Interior/Block-A]-->\n<h2>Block-A kept</h2>\n"
    "<!--BEGIN QUENVALE COMPONENT [/Interior/Block-A]-->\n<p>old block</p>\n"
    "<!--END QUENVALE COMPONENT [/Interior/Block-A]-->\n"
    "<!--END SORVIK COMPONENT [/Interior/Block-A]-->\n"
    "<!--BEGIN SORVIK COMPONENT [/Interior/Fan-1]-->\n<h2>Fan-1 dropped</h2>\n"
    "<!-- Begin Section [Grid]-->\n<p>fan grid dropped</p>\n<!-- End Section -->\n"
    "<!-- Begin Section [Notes]-->\n<p>fan notes dropped</p>\n<!-- End Section -->\n"
    "<!--BEGIN QUENVALE COMPONENT [/Interior/Fan-1]-->\n<p>old fan</p>\n"
    "<!--END QUENVALE COMPONENT [/Interior/Fan-1]-->\n"
    "<!--BEGIN QUENVALE MODEL STATISTICS-->\n<p>old fan statistics</p>\n"
    "<!--END QUENVALE MODEL STATISTICS-->\n"
    "<!--END SORVIK COMPONENT [/Interior/Fan-1]-->\n"
    "<!--BEGIN SORVIK COMPONENT [" +
    kSpecialKey +
    "]-->\n<h2>special kept</h2>\n"
    "<!--BEGIN QUENVALE COMPONENT [" +
    kSpecialKey +
    "]-->\n"
    "<!--END QUENVALE COMPONENT [" +
    kSpecialKey +
    "]-->\n"
    "<!--END SORVIK COMPONENT [" +
    kSpecialKey +
    "]-->\n"
    "<!--BEGIN QUENVALE COMPONENT [/Nowhere]-->\n<p>nothing for it</p>\n"
    "<!--END QUENVALE COMPONENT [/Nowhere]-->\n"
    "<!-- Begin Section [3D Screenshot]-->\n<p><img src=\"report-3d.png\" alt=\"3d\"></p>\n"
    "<!-- End Section -->\n"
    "<!-- Begin Section [Section Screenshot]-->\n<p><img src=\"report-2d.png\" alt=\"2d\"></p>\n"
    "<!-- End Section -->\n";

class CPlot3DDocReportTest : public ::testing::Test
{
protected:
    // Set before the first fixture is built, as the tests also load their expected messages from
    // this table.
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }

    void SetUp() override
    {
        // Message boxes go to this host from here until TearDown, which is where Messages() finds
        // them.
        m_host.Install();
        m_doc.SetComponentDataFactory(MakeZuvLibraryFactory(ZUVDATA_FOLDER));
        TReportDialogFactories factories;
        // Captures the fixture and reads m_picturesWork at each call, so a test can make saving
        // fail long after SetUp has handed the function over.
        factories.saveImage = [this](int view, const char* path, CSize size)
        {
            // Noted before the failure switch is looked at, so refused pictures are recorded as
            // well.
            m_pictures.push_back(view);
            if (!m_picturesWork)
                return false;
            // A picture of the asked size in the view's own colour.
            std::vector<std::uint8_t> rgb(static_cast<std::size_t>(size.cx * size.cy * 3),
                                          static_cast<std::uint8_t>(view == 0 ? 200 : 50));
            std::string png;
            // The buffer holds three bytes for each pixel: a picture of 120 by 80 needs 28800
            // bytes.
            if (!EncodePng(rgb.data(), size.cx, size.cy, png))
                return false;
            // The temporary stream is closed at the end of this statement, so the picture is
            // complete on disk before success is reported. Binary mode keeps the PNG bytes
            // unchanged.
            std::ofstream(path, std::ios::binary) << png;
            return true;
        };
        m_doc.GetReportWindowPart().SetReportDialogFactories(std::move(factories));
    }
    void TearDown() override { m_host.Uninstall(); }

    void Open(const std::string& report)
    {
        // The same name is used on each call, so a test can open several reports in turn, each
        // overwriting the last model file.
        const std::string path = (m_folder.Path() / "model.plt").string();
        std::string cause;
        ASSERT_TRUE(WriteReportModelFile(path, report, 1, cause)) << cause;
        ASSERT_TRUE(m_doc.OpenDocumentFile(path.c_str()));
        // The merge works on the embedded report, so a model that came back without one would make
        // the later checks meaningless.
        ASSERT_TRUE(m_doc.HasEmbeddedReport());
        CReportSettings& settings = m_doc.GetReportPart().GetReportSettings();
        // Puts all settings back to their defaults, so nothing carries over from an earlier case.
        // A change such as m_bGrid = 0 must therefore come after Open.
        settings = CReportSettings();
        settings.m_reportFile = Output().c_str();
        // The four sizes all differ, so exchanged views or an exchanged width and height would
        // show in the pictures.
        settings.m_width3D = 120;
        settings.m_height3D = 80;
        settings.m_width2D = 60;
        settings.m_height2D = 40;
    }
    // Only forms the path. The "out" folder has to be created by the test, or left out on purpose
    // to make writing fail.
    std::string Output() const { return (m_folder.Path() / "out" / "report.htm").string(); }
    static std::string Read(const std::string& path)
    {
        // Binary mode keeps line ends as they are, so a comparison is byte for byte. A file that
        // cannot be opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> Messages() const
    {
        // Holds the boxes in the order the host lists them, so comparing the whole vector catches
        // extra messages as well as missing ones.
        std::vector<std::string> texts;
        for (const auto& box : m_host.GetMessageBoxes())
            texts.emplace_back(box.text.GetString());
        return texts;
    }
    /// The text between the line `from` and the next line `to` (both excluded).
    static std::string Between(const std::string& text, const std::string& from,
                               const std::string& to)
    {
        // A missing marker gives a telling word and not an empty string; otherwise a check that
        // expects an empty block would also pass when the block is not there.
        const std::size_t start = text.find(from);
        if (start == std::string::npos)
            return "<missing>";
        // The search starts behind the opening text, so an earlier occurrence of the closing text
        // is not taken for the end.
        const std::size_t end = text.find(to, start + from.size());
        if (end == std::string::npos)
            return "<unclosed>";
        return text.substr(start + from.size(), end - start - from.size());
    }

    // Declared before the document, and so destroyed after it, as is the temporary folder.
    CHeadlessHost m_host;
    TempFolder m_folder;
    CPlot3DDoc m_doc;
    std::vector<int> m_pictures;
    // Tests clear this to make the image writer refuse each picture.
    bool m_picturesWork = true;
};

// One merge with every marker in play: one section switched off, two components chosen and one
// left out. The single output is then checked piece by piece.
TEST_F(CPlot3DDocReportTest, MergesTheViewersResultsAtTheMarkers)
{
    Open(Report(kFullBody));
    std::filesystem::create_directories(m_folder.Path() / "out");
    // Must follow Open, which resets the settings. It switches off the "Grid" sections, both the
    // general one and the one inside Fan-1.
    m_doc.GetReportPart().GetReportSettings().m_bGrid = 0;
    m_doc.GetReportPart().AddReportItem("/Interior/Block-A");
    // Given in plain form, while the report's markers carry the name escaped as in kSpecialKey.
    // The component is kept only if the merge escapes the item before comparing.
    m_doc.GetReportPart().AddReportItem("/Interior/<b>&\"x\"");
    // On failure the collected messages are printed, as they tell why the merge gave up.
    ASSERT_TRUE(m_doc.GetReportPart().MergeProjectReport()) << ::testing::PrintToString(Messages());
    EXPECT_TRUE(Messages().empty());
    const std::string out = Read(Output());

    struct TCase
    {
        const char* name;
        const char* text;
        bool present;
    };
    // The body gives 1 for all three totals, so a line left as it was cannot match. The expected
    // values agree with each other: interior 5.5 plus enclosure 4 makes 9.5.
    const TCase cases[] = {
        {"a switched-off section goes whole", "grid text", false},
        {"its markers too", "<!-- Begin Section [Grid]-->", false},
        {"other sections stay", "<p>notes kept</p>", true},
        {"the statistics are the viewer's", "old statistics", false},
        {"with the step's parameters", "Heat Sum", true},
        {"names only in their escaped form", "<b>", false},
        {"a chosen component's own lines stay", "<h2>Block-A kept</h2>", true},
        {"its viewer block is replaced", "old block", false},
        {"a component not chosen loses its lines", "Fan-1 dropped", false},
        {"and its viewer block's content", "old fan", false},
        {"and its sections' content", "fan notes dropped", false},
        {"but keeps its viewer markers", "<!--BEGIN QUENVALE COMPONENT [/Interior/Fan-1]-->", true},
        {"a chosen component found by its escaped name", "<h2>special kept</h2>", true},
        {"a block without results is emptied", "nothing for it", false},
        {"the total in the display unit",
         "<p>Total Power (<span class=\"unit\">W</span>) : "
         "<span class=\"value\">9.5</span></p>",
         true},
        {"the interior's total",
         "<p>Total Interior Power (<span class=\"unit\">W</span>) : "
         "<span class=\"value\">5.5</span></p>",
         true},
        {"the enclosure's total",
         "<p>Total Enclosure Power (<span class=\"unit\">W</span>) : "
         "<span class=\"value\">4</span></p>",
         true},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The whole output is searched, so a text expected to be absent must not occur anywhere.
        // That is why each block of kFullBody has wording of its own, such as "old fan" and "old
        // block".
        EXPECT_EQ(out.find(c.text) != std::string::npos, c.present);
    }
    // The absence of "old block" would also hold for an emptied block; finding "Max Temperature"
    // between the markers shows that results were put in.
    EXPECT_NE(Between(out, "<!--BEGIN QUENVALE COMPONENT [/Interior/Block-A]-->\n",
                      "<!--END QUENVALE COMPONENT [/Interior/Block-A]-->")
                  .find("Max Temperature"),
              std::string::npos);
    // The opening text includes its line end, so an empty result means that the closing marker
    // follows on the very next line: the markers stay and the content goes.
    EXPECT_EQ(Between(out, "<!--BEGIN QUENVALE COMPONENT [/Nowhere]-->\n",
                      "<!--END QUENVALE COMPONENT [/Nowhere]-->"),
              "");
    // The component not chosen keeps a statistics block with the viewer's statistics.
    EXPECT_EQ(Between(out, "<!--BEGIN SORVIK COMPONENT [/Interior/Fan-1]-->\n",
                      "<!--END SORVIK COMPONENT [/Interior/Fan-1]-->")
                  .find("<!-- End Section -->"),
              std::string::npos);
    // Each view is asked for exactly once, 0 before 1.
    EXPECT_EQ(m_pictures, (std::vector<int>{0, 1}));

    const std::string folder = (m_folder.Path() / "out").string();
    // The HTML check runs only where xmllint is installed; elsewhere it is passed over without
    // failing the test.
    if (std::system("command -v xmllint >/dev/null 2>&1") == 0)
    {
        EXPECT_EQ(std::system(("xmllint --html --noout " + Output() + " 2>/dev/null").c_str()), 0);
    }
    if (std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") == 0)
    {
        // The script exits with 0 only if both pictures have the sizes set in Open, 120 by 80 and
        // 60 by 40.
        const std::string check =
            "/usr/bin/python3 -c \"from PIL import Image; import sys; "
            "a = Image.open(sys.argv[1]); b = Image.open(sys.argv[2]); "
            "sys.exit(0 if a.size == (120, 80) and b.size == (60, 40) else 1)\" " +
            folder + "/report-3d.png " + folder + "/report-2d.png";
        EXPECT_EQ(std::system(check.c_str()), 0);
    }
}

// Each case gives one report and one condition of the disk or the image writer, then compares the
// return value, the messages and what is left in the output folder.
TEST_F(CPlot3DDocReportTest, BadInputWritesWhatItCanAndSaysSo)
{
    // Kept in a variable because the first case uses it twice: as the report and, through a
    // pointer, as the expected file.
    const std::string noVersion = Report(kFullBody, false);
    // Expected messages come from the string table and are not spelled out, so rewording a message
    // there does not break the test.
    const std::string cannotWrite = LoadResString(349).GetString();
    const std::string incompatible = LoadResString(353).GetString();
    struct TCase
    {
        const char* name;
        std::string report;
        // Whether "out" exists before the merge. It also decides whether a report file is expected
        // afterwards.
        bool folder;
        bool picturesWork;
        bool result;
        std::vector<std::string> messages;
        /// The file written; null when none is left.
        const std::string* expected;
    };
    // Carries the version line, so the block without its end marker is the only reason for the
    // refusal.
    const std::string openBlock =
        Report("<!--BEGIN QUENVALE COMPONENT [/Interior/Block-A]-->\n<p>x</p>\n");
    // Only the failed pictures still give true: the report itself is written, and each picture
    // adds a message with its own path, which shows that the merge goes on after the first
    // failure.
    const TCase cases[] = {
        {"no version line: the report as it was",
         noVersion,
         true,
         true,
         false,
         {incompatible},
         &noVersion},
        {"a block left open", openBlock, true, true, false, {incompatible}, nullptr},
        {"a folder that does not exist",
         Report(kFullBody),
         false,
         true,
         false,
         {cannotWrite},
         nullptr},
        {"pictures that cannot be saved",
         Report(kFullBody),
         true,
         false,
         true,
         {FormatString(LoadResString(364).GetString(),
                       (m_folder.Path() / "out" / "report-3d.png").string().c_str())
              .GetString(),
          FormatString(LoadResString(364).GetString(),
                       (m_folder.Path() / "out" / "report-2d.png").string().c_str())
              .GetString()},
         nullptr},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this, the folder of an earlier round would still exist in the case that needs it
        // missing.
        std::filesystem::remove_all(m_folder.Path() / "out");
        Open(c.report);
        if (c.folder)
            std::filesystem::create_directories(m_folder.Path() / "out");
        m_picturesWork = c.picturesWork;
        // Clears anything shown during Open, so only the messages of the merge are compared.
        m_host.ClearMessageBoxes();
        EXPECT_EQ(m_doc.GetReportPart().MergeProjectReport(), c.result);
        EXPECT_EQ(Messages(), c.messages);
        // Even the open block leaves a report file when the folder exists, although the merge
        // returns false.
        EXPECT_EQ(std::filesystem::exists(Output()), c.folder);
        // A null pointer only skips the comparison of the content; whether the file exists was
        // checked just above.
        if (c.expected)
        {
            EXPECT_EQ(Read(Output()), *c.expected);
        }
        // Nothing half-written is left beside it.
        if (c.folder)
        {
            // Iterating a folder that does not exist would throw, hence the condition around the
            // loop.
            for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path() / "out"))
            {
                EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
            }
        }
    }
}

TEST_F(CPlot3DDocReportTest, CommandsFollowTheEmbeddedReport)
{
    bool enabled = false;
    bool checked = false;
    // The return value stays true while the command is disabled; whether it can be used comes back
    // in enabled.
    ASSERT_TRUE(
        m_doc.GetReportWindowPart().GetReportCommandState(kProjectReportCommand, enabled, checked));
    EXPECT_FALSE(enabled) << "no file, no report";
    Open(Report(kFullBody));
    // Needed because the command below really writes the report; with no folder there would be no
    // file to find.
    std::filesystem::create_directories(m_folder.Path() / "out");
    ASSERT_TRUE(
        m_doc.GetReportWindowPart().GetReportCommandState(kProjectReportCommand, enabled, checked));
    EXPECT_TRUE(enabled);
    // The dialog's OK runs the merge; the view frames are disabled around the dialog only.
    std::vector<std::string> calls;
    m_doc.SetViewFramesEnabler([&](bool enable) { calls.push_back(enable ? "on" : "off"); });
    TReportDialogFactories factories;
    // Stands in for the dialog: it notes when it is shown, and returning true acts as OK.
    factories.projectReport = [&]
    {
        calls.push_back("dialog");
        return true;
    };
    m_doc.GetReportWindowPart().SetReportDialogFactories(std::move(factories));
    EXPECT_TRUE(m_doc.GetReportWindowPart().RunReportCommand(kProjectReportCommand, nullptr));
    // The full list is compared, so the frames are switched off once before the dialog and on once
    // after it, and the dialog is shown a single time.
    EXPECT_EQ(calls, (std::vector<std::string>{"off", "dialog", "on"}));
    // Nothing before the command writes this file, so its presence shows that the merge ran after
    // the dialog.
    EXPECT_TRUE(std::filesystem::exists(Output()));
}

} // namespace
