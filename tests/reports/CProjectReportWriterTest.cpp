// Tests of the project report of a document: the order of its sections as the report settings
// choose them, the component marks the viewer's copy relies on, the document's way to it, and
// what real readers make of the files.
#include "reports/CProjectReportWriter.h"

#include "reports/CProjReportElementsInfo.h"
#include "reports/CReportWriterRtf.h"
#include "reports/GridReport.h"

#include "solver/run/CRunPreparation.h"
#include "solver/run/CSolverCommands.h"

#include "platform/RtfText.h"

#include "grid/CGridAndElements.h"
#include "grid/CObjectGridFactory.h"
#include "grid/lines/CObjectGrid.h"
#include "grid/lines/CSolverGrid.h"

#include "check/CPreprocModelData.h"
#include "document/CProjectSettings.h"
#include "document/IProjectReportWriter.h"
#include "document/CSorvikDoc.h"
#include "model/props/CModelProps.h"
#include "model/props/IDependentProp.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/CUnitsTable.h"
#include "foundation/ModuleVersion.h"
#include "foundation/TObjRef.h"

#include "platform/CFileReplacement.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"
#include "platform/IUiService.h"
#include "platform/NumberText.h"

#include "tests/document/DocCommandTestSupport.h"
#include "tests/reports/ReportReaders.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <locale>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace
{

class CProjectReportWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_doc.InitNewDocument();
        CPackageObj* package = m_doc.GetPackageRoot();
        CInteriorObj* interior = package->GetInterior();
        CCompObj* block = Add(interior, CreateComponent(PROPS_SBL, 1), "Block");
        block->GetGeometry()->SetSize({0.01, 0.02, 0.03});
        block->SetTransform(CTransform({0.1, 0.2, 0.3}, {}));
        CGroupObj* group = Add(interior, ObjRefHolder<CGroupObj>(new CGroupObj), "Group");
        Add(group, CreateComponent(PROPS_SBL, 1), "Inner");
        CCompObj* chip = Add(group, CreateComponent(PROPS_HS3, 1), "Chip");
        TObjRef<IDependentProp> power;
        ASSERT_TRUE(chip->GetProps()->GetHeatPowerProp(power));
        power->SetIndependentValue(2.5);
        CGroupObj* off = Add(interior, ObjRefHolder<CGroupObj>(new CGroupObj), "Off");
        off->ModifyFlags(NODE_DISABLED, 0);
        Add(off, CreateComponent(PROPS_SBL, 1), "Left Out");
        CCompObj* source = Add(interior, CreateComponent(PROPS_HS3, 1), "Source");
        ASSERT_TRUE(source->GetProps()->GetHeatPowerProp(power));
        power->SetIndependentValue(4.0);
        // An object mounted on the min X side, after the side's own component.
        CESideObj* side = package->GetEnclosure()->GetSide(0);
        ASSERT_NE(side, nullptr);
        Add(side, CreateComponent(PROPS_SBL, 1), "On Side");
        Settings().m_bIncludeAll = true;
    }

    template <class T> T* Add(CGroupObj* parent, const ObjRefHolder<T>& node, const char* name)
    {
        node->SetName(name);
        parent->AddChild(node.Get());
        return node.Get();
    }

    CReportFileSettings& Settings() { return *m_doc.GetProjectSettings()->GetReportSettings(); }

    /// The report of the document in `kind`, read back.
    std::string Report(int kind = 0)
    {
        const std::string path = m_folder / (kind == 0 ? "report.htm" : "report.xml");
        EXPECT_TRUE(m_writer.WriteProjectReport(m_doc, path.c_str(), kind));
        return ReadTextFile(path);
    }

    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    /// The titles of the collapsible sections, in order.
    static std::vector<std::string> Sections(const std::string& html)
    {
        std::vector<std::string> titles;
        const std::string begin = "<!-- Begin Section [";
        for (const std::string& line : Lines(html))
            if (line.rfind(begin, 0) == 0)
                titles.push_back(line.substr(begin.size(), line.size() - begin.size() - 4));
        return titles;
    }
    /// The component marks and section headings between `from` and `to` (section titles).
    static std::vector<std::string> Marks(const std::string& html)
    {
        std::vector<std::string> marks;
        for (const std::string& line : Lines(html))
            if (line.rfind("<!--BEGIN", 0) == 0 || line.rfind("<!--END", 0) == 0 ||
                line.rfind("<h3>", 0) == 0)
                marks.push_back(line);
        return marks;
    }

    // The model's groups get their object grids as they are made: the factory comes first.
    CObjectGridFactory m_gridFactory;
    TScopedRegistration<IObjectGridFactory> m_grids{m_gridFactory};
    CPreprocModelDataFactory m_preprocFactory;
    TScopedRegistration<const IPreprocModelDataFactory> m_preproc{m_preprocFactory};
    CSorvikDoc m_doc;
    CProjectReportWriter m_writer;
    TempFolder m_folder{"project-report"};
};

/// The section a solid block's property set opens.
constexpr const char* kBlockRows = "Properties";

const std::vector<std::string> kAllSections = {"Summary",
                                               "Global Settings",
                                               "Model Statistics",
                                               "Enclosure Objects",
                                               "Interior Objects",
                                               "Solver Settings",
                                               "Grid",
                                               "3D Screenshot",
                                               "Section Screenshot"};

/// The marks and headings of one object: begin mark, heading, the heading of its property
/// set's section when it has one, viewer block, end mark.
std::vector<std::string> ObjectMarks(const std::string& path, const char* heading, bool viewerBlock,
                                     const char* propsSection = nullptr)
{
    std::vector<std::string> marks = {"<!--BEGIN SORVIK COMPONENT [" + path + "]-->",
                                      std::string("<h3>") + heading + "</h3>"};
    if (propsSection)
        marks.push_back(std::string("<h3>") + propsSection + "</h3>");
    if (viewerBlock)
    {
        marks.push_back("<!--BEGIN QUENVALE COMPONENT [" + path + "]-->");
        marks.push_back("<!--END QUENVALE COMPONENT [" + path + "]-->");
    }
    marks.push_back("<!--END SORVIK COMPONENT [" + path + "]-->");
    return marks;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

/// The part of the report from the begin line of the section to its end line.
std::string SectionText(const std::string& html, const std::string& title)
{
    const std::size_t begin = html.find("<!-- Begin Section [" + title + "]-->");
    const std::size_t end = html.find("<!-- End Section -->", begin);
    if (begin == std::string::npos || end == std::string::npos)
        return std::string();
    return html.substr(begin, end - begin);
}

TEST_F(CProjectReportWriterTest, EverythingInOrderWithAll)
{
    const std::string html = Report();
    EXPECT_EQ(Sections(html), kAllSections);

    // Groups end before their children begin; every component has an empty viewer block.
    EXPECT_EQ(Marks(SectionText(html, "Interior Objects")),
              Join({ObjectMarks("/Interior/Block", "Component Object", true, kBlockRows),
                    ObjectMarks("/Interior/Group", "Assembly Object", false),
                    ObjectMarks("/Interior/Group/Inner", "Component Object", true, kBlockRows),
                    ObjectMarks("/Interior/Group/Chip", "Component Object", true),
                    ObjectMarks("/Interior/Off", "Assembly Object", false),
                    ObjectMarks("/Interior/Off/Left Out", "Component Object", true, kBlockRows),
                    ObjectMarks("/Interior/Source", "Component Object", true)}));

    // Each side has its section; the objects on a side follow its own component, inside it.
    const std::string wall = "&91;Enclosure Wall Patch&93;";
    const auto side =
        [&](const char* name, const char* heading, const std::vector<std::string>& objects)
    {
        const std::string path = std::string("/Enclosure/") + name + "/" + wall;
        return Join({{"<!--BEGIN SORVIK COMPONENT [" + path + "]-->",
                      std::string("<h3>") + heading + "</h3>",
                      "<!--BEGIN QUENVALE COMPONENT [" + path + "]-->",
                      "<!--END QUENVALE COMPONENT [" + path + "]-->"},
                     objects,
                     {"<!--END SORVIK COMPONENT [" + path + "]-->"}});
    };
    EXPECT_EQ(
        Marks(SectionText(html, "Enclosure Objects")),
        Join({side("X min", "Min X Side",
                   ObjectMarks("/Enclosure/X min/On Side", "Component Object", true, kBlockRows)),
              side("X max", "Max X Side", {}), side("Y min", "Min Y Side", {}),
              side("Y max", "Max Y Side", {}), side("Z min", "Min Z Side", {}),
              side("Z max", "Max Z Side", {})}));

    // Values of the rows: the block's placement and size in mm, the powers in W.
    for (const char* row :
         {"<p>Object Name : <span class=\"value\">\"/Interior/Block\"</span></p>\n",
          "<p>Object Position (<span class=\"unit\">mm</span>) : X:<span class=\"value\">100"
          "</span>; Y:<span class=\"value\">200</span>; Z:<span class=\"value\">300</span>; "
          "</p>\n",
          "<p>Object Size (<span class=\"unit\">mm</span>) : X:<span class=\"value\">10</span>; "
          "Y:<span class=\"value\">20</span>; Z:<span class=\"value\">30</span>; </p>\n",
          "<p>Bounding Box Max (<span class=\"unit\">mm</span>) : X:<span class=\"value\">110"
          "</span>; Y:<span class=\"value\">220</span>; Z:<span class=\"value\">330</span>; "
          "</p>\n",
          "<p>Total Number Of Components : <span class=\"value\">5</span></p>\n",
          "<p>Total Power (<span class=\"unit\">W</span>) : <span class=\"value\">6.5</span>"
          "</p>\n",
          "<p>Total Number of Components With Power : <span class=\"value\">2</span></p>\n",
          "<p>Power (<span class=\"unit\">W</span>) : <span class=\"value\">2.5</span></p>\n"})
        EXPECT_NE(html.find(row), std::string::npos) << row;
    // The interior's total heads its section.
    EXPECT_NE(SectionText(html, "Interior Objects")
                  .find("<p>Total Interior Power (<span class=\"unit\">W</span>) : "
                        "<span class=\"value\">6.5</span></p>\n"),
              std::string::npos);
}

// Every mark the viewer's copy relies on stands on a line of its own.
TEST_F(CProjectReportWriterTest, MarksStandOnLinesOfTheirOwn)
{
    const std::string html = Report();
    int marks = 0;
    // The style block's comment is the header's; the marks are all in the body.
    const std::string body = html.substr(html.find("<body"));
    for (const std::string& line : Lines(body))
    {
        const std::size_t at = line.find("<!--");
        if (at == std::string::npos)
            continue;
        ++marks;
        EXPECT_EQ(at, 0u) << line;
        EXPECT_EQ(line.find("-->"), line.size() - 3) << line;
    }
    EXPECT_GT(marks, 0);
    for (const char* line :
         {"<!--SORVIK REPORT VERSION 1-->", "<!--BEGIN QUENVALE MODEL STATISTICS-->",
          "<!--END QUENVALE MODEL STATISTICS-->"})
        EXPECT_NE(html.find(std::string("\n") + line + "\n"), std::string::npos) << line;
    // The rows the viewer replaces fill lines of their own.
    for (const char* title : {"Total Power", "Total Interior Power", "Total Enclosure Power"})
    {
        bool found = false;
        for (const std::string& line : Lines(html))
            found = found || (line.rfind(std::string("<p>") + title + " (", 0) == 0 &&
                              line.size() > 4 && line.substr(line.size() - 4) == "</p>");
        EXPECT_TRUE(found) << title;
    }
}

// The sections the contents bits choose, and the objects the items choose.
TEST_F(CProjectReportWriterTest, SettingsChooseSectionsAndObjects)
{
    Settings().m_bIncludeAll = false;
    struct TCase
    {
        int contents;
        std::vector<std::string> sections;
    };
    const TCase cases[] = {
        {0x01,
         {"Summary", "Model Statistics", "Interior Objects", "3D Screenshot",
          "Section Screenshot"}},
        {0x02, {"Summary", "Enclosure Objects", "3D Screenshot", "Section Screenshot"}},
        {0x04, {"Summary", "Grid", "3D Screenshot", "Section Screenshot"}},
        {0x30,
         {"Summary", "Global Settings", "Solver Settings", "3D Screenshot", "Section Screenshot"}},
        {0, {"Summary", "3D Screenshot", "Section Screenshot"}},
        {CReportFileSettings::kDefaultContents, kAllSections},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.contents);
        Settings().m_nReportContents = c.contents;
        EXPECT_EQ(Sections(Report()), c.sections);
    }

    // No items: the sections hold no objects.
    std::string html = Report();
    EXPECT_EQ(Marks(SectionText(html, "Interior Objects")), std::vector<std::string>{});
    EXPECT_EQ(Marks(SectionText(html, "Enclosure Objects")), std::vector<std::string>{});

    // An object inside an unchosen group is found; so is one on an unchosen side, which
    // writes no section or marks of its own.
    Settings().m_selectedItems = {"/Interior/Group/Chip", "/Enclosure/X min/On Side",
                                  "/Enclosure/Y max"};
    html = Report();
    EXPECT_EQ(Marks(SectionText(html, "Interior Objects")),
              ObjectMarks("/Interior/Group/Chip", "Component Object", true));
    const std::string wall = "/Enclosure/Y max/&91;Enclosure Wall Patch&93;";
    EXPECT_EQ(Marks(SectionText(html, "Enclosure Objects")),
              Join({ObjectMarks("/Enclosure/X min/On Side", "Component Object", true, kBlockRows),
                    {"<!--BEGIN SORVIK COMPONENT [" + wall + "]-->", "<h3>Max Y Side</h3>",
                     "<!--BEGIN QUENVALE COMPONENT [" + wall + "]-->",
                     "<!--END QUENVALE COMPONENT [" + wall + "]-->",
                     "<!--END SORVIK COMPONENT [" + wall + "]-->"}}));
}

TEST_F(CProjectReportWriterTest, XmlHasTheSectionsWithoutMarksOrPictures)
{
    const std::string xml = Report(1);
    std::vector<std::string> titles;
    for (std::size_t at = 0; (at = xml.find("<section><title>", at)) != std::string::npos;)
    {
        at += 16;
        titles.push_back(xml.substr(at, xml.find("</title>", at) - at));
    }
    EXPECT_EQ(titles, kAllSections);
    EXPECT_EQ(xml.find("<!--"), std::string::npos);
    EXPECT_EQ(xml.find("<img"), std::string::npos);
    EXPECT_NE(xml.find("<property><name>Object Name</name><value>/Interior/Block</value>"),
              std::string::npos);
    EXPECT_EQ(std::system(("xmllint --noout " + (m_folder / "report.xml")).c_str()), 0);
}

// The HTML report as a parser and a renderer see it.
TEST_F(CProjectReportWriterTest, RealReadersShowEverySection)
{
    Report();
    const std::string html = m_folder / "report.htm";
    EXPECT_TRUE(HtmlParsesCleanly(m_folder, html));
    const std::string shown = RenderedText(m_folder, html);
    ASSERT_FALSE(shown.empty());
    for (const std::string& title : kAllSections)
        EXPECT_NE(shown.find(title), std::string::npos) << title;
    EXPECT_NE(shown.find("File Name : \"" + m_doc.GetPathName().str() + "\""), std::string::npos)
        << shown;
}

// The document reaches the report through its seam: headless there is none; an empty path
// takes the report settings' own file and kind; a kind of neither form writes nothing.
TEST_F(CProjectReportWriterTest, DocumentWritesThroughTheRegisteredWriter)
{
    const std::string path = m_folder / "project.htm";
    EXPECT_FALSE(CRunPreparation::WriteProjectReport(m_doc, path.c_str(), 0));
    EXPECT_FALSE(std::filesystem::exists(path));

    const TScopedRegistration<IProjectReportWriter> registration(m_writer);
    EXPECT_TRUE(CRunPreparation::WriteProjectReport(m_doc, path.c_str(), 0));
    EXPECT_EQ(ReadTextFile(path).rfind("<html>\n", 0), 0u);
    EXPECT_FALSE(CRunPreparation::WriteProjectReport(m_doc, (m_folder / "other.htm").c_str(), 2));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "other.htm"));

    const std::string chosen = m_folder / "chosen.xml";
    Settings().m_strFileName = chosen.c_str();
    Settings().m_nReportKind = 1;
    EXPECT_TRUE(CRunPreparation::WriteProjectReport(m_doc, CString(), 0));
    EXPECT_EQ(ReadTextFile(chosen).rfind("<?xml version=\"1.0\"?>\n", 0), 0u);
}

// A folder that does not exist, or a disk that fills: false, and the old report stays whole.
TEST_F(CProjectReportWriterTest, FailuresKeepTheOldReport)
{
    EXPECT_FALSE(m_writer.WriteProjectReport(m_doc, (m_folder / "missing/r.htm").c_str(), 0));
    const std::string path = m_folder / "report.htm";
    WriteTextFile(path, "old");
    {
        CReplacementFailurePoint full(CFileReplacement::Step::Write, ENOSPC);
        EXPECT_FALSE(m_writer.WriteProjectReport(m_doc, path.c_str(), 0));
    }
    EXPECT_EQ(ReadTextFile(path), "old");
    EXPECT_FALSE(m_writer.WriteProjectReport(m_doc, path.c_str(), 2));
    EXPECT_EQ(ReadTextFile(path), "old");
}

// The widths of cells: half the distance between a line's neighbours, over the three axes.
TEST(GridReportTest, CellWidthRange)
{
    struct TCase
    {
        std::vector<double> lines[3];
        bool any;
        double smallest;
        double largest;
    };
    const TCase cases[] = {
        {{{0, 1, 3, 6}, {}, {}}, true, 1.5, 2.5},
        {{{0, 1}, {0, 4, 8}, {0, 0.5, 1.5}}, true, 0.75, 4},
        {{{0, 1}, {2, 3}, {}}, false, 0, 0},
    };
    for (const TCase& c : cases)
    {
        CSolverGrid grid;
        for (int axis = 0; axis < 3; ++axis)
            for (const double line : c.lines[axis])
                ASSERT_GE(grid.AddEditableLine(axis, line), 0);
        double smallest = 0;
        double largest = 0;
        EXPECT_EQ(GetCellWidthRange(grid, smallest, largest), c.any);
        EXPECT_DOUBLE_EQ(smallest, c.smallest);
        EXPECT_DOUBLE_EQ(largest, c.largest);
    }
}

// The grid section generates the grids and writes each block with its lines and cells.
TEST_F(CProjectReportWriterTest, GridSectionWritesTheGeneratedGrid)
{
    auto* pipeline = dynamic_cast<CGridAndElements*>(m_doc.GetGridShift());
    ASSERT_NE(pipeline, nullptr);
    pipeline->SetDocument(&m_doc);
    Settings().m_bIncludeAll = false;
    Settings().m_nReportContents = 0x04;
    const std::string html = Report();
    const CSolverGrid* root = pipeline->GetRootGrid();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->m_children.size(), 1u);
    const CSolverGrid& main = *root->m_children[0];
    const std::string grid = SectionText(html, "Grid");
    const std::vector<std::string> lines = Lines(grid);
    const auto count = [&](const std::string& start)
    {
        int n = 0;
        for (const std::string& line : lines)
            n += line.rfind(start, 0) == 0 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(count("<h3>Grid Size</h3>"), 1);
    long long nodes = 1;
    long long cells = 1;
    int rows = 0;
    for (int axis = 0; axis < 3; ++axis)
    {
        const int n = main.GetAxis(axis).GetCount();
        ASSERT_GT(n, 2);
        nodes *= n;
        cells *= n - 1;
        rows += n + (n - 1);
    }
    EXPECT_NE(grid.find("<p>Grid Size (nodes) : <span class=\"value\">" + std::to_string(nodes) +
                        "</span></p>"),
              std::string::npos);
    EXPECT_NE(grid.find("<p>Grid Size (cells) : <span class=\"value\">" + std::to_string(cells) +
                        "</span></p>"),
              std::string::npos);
    for (const char* axis :
         {"<h3>Grid Axis X</h3>", "<h3>Grid Axis Y</h3>", "<h3>Grid Axis Z</h3>"})
        EXPECT_EQ(count(axis), 1) << axis;
    EXPECT_EQ(count("<h3>Nodes</h3>"), 3);
    EXPECT_EQ(count("<h3>Cells</h3>"), 3);
    // One row per line and one per cell, each numbered from 1.
    EXPECT_EQ(count("<tr><td bgcolor=\"#FFFFFF\">"), rows);
    // The first line of the x axis and its kind.
    const std::string first = FormatString("%g", main.GetAxis(0).GetCoordinate(0) * 1000).str();
    EXPECT_NE(grid.find("<tr><td bgcolor=\"#FFFFFF\">1</td><td bgcolor=\"#FFFFFF\"><span "
                        "class=\"value\">" +
                        first +
                        "</span></td>\n<td bgcolor=\"#FFFFFF\">"
                        "<span class=\"value\">Anchor</span></td>\n</tr>\n"),
              std::string::npos)
        << grid;
}

/// The user at the report's save dialog: answers with the path and form the test chose, and
/// keeps what the dialog started from and the messages shown.
class CReportDialogHost : public CFakeDocumentHost
{
public:
    bool ChooseReportFile(CString& path, int& kind) override
    {
        offered = path.str();
        offeredKind = kind;
        if (chosen.empty())
            return false;
        path = chosen.c_str();
        kind = chosenKind;
        return true;
    }
    int ShowMessageBox(const CString& text, UINT) override
    {
        boxes.push_back(text.str());
        return IDOK;
    }

    std::string offered;
    int offeredKind = -2;
    std::string chosen;
    int chosenKind = 0;
    std::vector<std::string> boxes;
};

// The report command asks where, starting from the report settings, and writes the form
// chosen; a report it cannot write is said so, and a cancelled dialog writes nothing.
TEST_F(CProjectReportWriterTest, WriteReportCommand)
{
    CReportDialogHost host;
    const TScopedRegistration<IDocumentHost> hostRegistration(host);
    const TScopedRegistration<IProjectReportWriter> registration(m_writer);
    CSolverCommands solverCommands;
    const CDocCommandSetScope solverScope(EDocFeature::solverRun, solverCommands);
    Settings().m_strFileName = (m_folder / "settings.xml").c_str();
    Settings().m_nReportKind = 1;
    const auto run = [&] { return m_doc.OnCmdMsg(32885, CN_COMMAND, nullptr, nullptr); };

    ASSERT_TRUE(run());
    EXPECT_EQ(host.offered, m_folder / "settings.xml");
    EXPECT_EQ(host.offeredKind, 1);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_FALSE(std::filesystem::exists(m_folder / "settings.xml"));

    struct TCase
    {
        std::string path;
        int kind;
        const char* starts; // null: not written, the failure shown
    };
    const TCase cases[] = {
        {m_folder / "chosen.htm", 0, "<html>\n"},
        {m_folder / "chosen.xml", 1, "<?xml version=\"1.0\"?>\n"},
        {m_folder / "no-such-folder/r.htm", 0, nullptr},
        {m_folder / "other.txt", -1, nullptr},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.path);
        host.boxes.clear();
        host.chosen = c.path;
        host.chosenKind = c.kind;
        ASSERT_TRUE(run());
        if (c.starts)
        {
            EXPECT_TRUE(host.boxes.empty());
            EXPECT_EQ(ReadTextFile(c.path).rfind(c.starts, 0), 0u);
        }
        else
        {
            EXPECT_EQ(host.boxes,
                      std::vector<std::string>{"Unable to write the project report file."});
            EXPECT_FALSE(std::filesystem::exists(c.path));
        }
    }
}

// The report of the model above is kept as a fixture for the viewer's merge of reports. It is
// this report, line for line, but for the rows of the moment and the machine (file name, date,
// time, program versions), which the fixture keeps as they were when it was made.
// The model's document is not the program's active one (there is no program here): its grid
// section is there all the same, as the grids know their document from its start.
TEST_F(CProjectReportWriterTest, SharedFixtureIsThisReport)
{
    const std::string fixturePath = REPORTS_TEST_DATA "/ProjectReport.htm";
    const std::vector<std::string> fixture = Lines(ReadTextFile(fixturePath));
    const std::vector<std::string> fresh = Lines(Report());
    ASSERT_FALSE(fixture.empty()) << fixturePath;
    ASSERT_EQ(fixture.size(), fresh.size());
    for (std::size_t i = 0; i < fresh.size(); ++i)
    {
        bool ofTheMoment = false;
        for (const char* title : {"File Name", "Date", "Time", "Sorvik version", "Quenvale version",
                                  "Solver version", "Plot File Name"})
            ofTheMoment = ofTheMoment || fresh[i].rfind(std::string("<p>") + title + " : ", 0) == 0;
        if (!ofTheMoment)
        {
            EXPECT_EQ(fixture[i], fresh[i]) << "line " << i + 1;
        }
    }
}

TEST(ProjectReportRowsTest, VersionAndTimeTexts)
{
    EXPECT_EQ(CProjectReportWriter::FormatVersionRow(kNoVersion), "");
    EXPECT_EQ(CProjectReportWriter::FormatVersionRow(0x05370500u), "5.55.1280");
    // Under the classic locale the long date names the day and month in English.
    setenv("TZ", "UTC", 1);
    tzset();
    const std::time_t when = 86400 * 3 + 3600 * 13 + 60 * 4 + 5; // 4 January 1970, 13:04:05
    const std::locale previous = std::locale::global(std::locale::classic());
    const char* lang = std::getenv("LC_ALL");
    const std::string kept = lang ? lang : "";
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(CProjectReportWriter::FormatReportDate(when), "Sunday, 04 January 1970");
    EXPECT_EQ(CProjectReportWriter::FormatReportTime(when), "13:04:05");
    if (lang)
        setenv("LC_ALL", kept.c_str(), 1);
    else
        unsetenv("LC_ALL");
    std::locale::global(previous);
    unsetenv("TZ");
    tzset();
}

// The grid rows of the information page: a "Grid Size" section around one section per zone
// with its cells, or the zones' distribution or parameters alone.
TEST_F(CProjectReportWriterTest, GridZoneReportOfTheInformationPage)
{
    auto* pipeline = dynamic_cast<CGridAndElements*>(m_doc.GetGridShift());
    ASSERT_NE(pipeline, nullptr);
    pipeline->SetDocument(&m_doc);
    auto* group =
        static_cast<CGroupObj*>(FindNodeByPath(m_doc.GetPackageRoot(), "/Interior/Group"));
    ASSERT_NE(group, nullptr);
    auto* zone = static_cast<CObjectGrid*>(CreateObjectGrid(group, GRID_ZONE));
    ASSERT_NE(zone, nullptr);
    zone->GetSettings().MinCellsInSolids = 3;
    const auto page = [&](int section)
    {
        CProjReportElementsInfo info;
        CUnitsTable units;
        units.SetDefaults();
        CReportWriterRtf writer(false);
        writer.Begin(&info, &units);
        WriteGridZoneReport(&m_doc, &writer, section);
        writer.End();
        return RtfToPlainText(writer.GetText()).str();
    };

    const std::string sizes = page(-1);
    const CSolverGrid* root = pipeline->GetRootGrid();
    ASSERT_NE(root, nullptr);
    // The model's zone: its cells and the range of their widths, converted to mm.
    ASSERT_FALSE(root->m_children.empty());
    const CSolverGrid& model = *root->m_children[0];
    long long cells = 1;
    for (int axis = 0; axis < 3; ++axis)
        cells *= model.GetAxis(axis).GetCount() - 1;
    double smallest = 0;
    double largest = 0;
    ASSERT_TRUE(GetCellWidthRange(model, smallest, largest));
    EXPECT_EQ(sizes.rfind("\tGrid Size\n\tGrid Zone - \"Package\"\n\tGrid Size (cells)\t" +
                              FormatGroupedInteger(cells, UserDefaultLocale()).str() +
                              "\n\tMinimum Cell Size (mm)\t" +
                              FormatString("%g", smallest * 1000).str() +
                              "\n\tMaximum Cell Size (mm)\t" +
                              FormatString("%g", largest * 1000).str() + "\n",
                          0),
              0u)
        << sizes;
    ASSERT_NE(CGridAndElements::FindGridByZone(const_cast<CSolverGrid*>(root), zone), nullptr);
    EXPECT_NE(sizes.find("\tGrid Zone - \"/Interior/Group\"\n\tGrid Size (cells)\t"),
              std::string::npos)
        << sizes;
    // The model's zone and the group's, one section each.
    size_t zones = 0;
    for (size_t at = sizes.find("Grid Zone - "); at != std::string::npos;
         at = sizes.find("Grid Zone - ", at + 1))
        ++zones;
    EXPECT_EQ(zones, 2u);

    // A zone whose grid is not automatic shows that alone; an automatic one its factors.
    zone->GetSettings().AutomaticGrid = 0;
    const std::string distribution = page(0);
    EXPECT_NE(distribution.find("\tGrid Zone - \"/Interior/Group\"\n\tAutomatic Grid\tNo\n"),
              std::string::npos)
        << distribution;
    EXPECT_EQ(distribution.find("Grid Size"), std::string::npos);
    EXPECT_NE(distribution.find("\tAutomatic Grid\tYes\n\tCells Distribution\n\tX axis\n"
                                "\tChange Factor\t1.2\n\tY axis\n"),
              std::string::npos)
        << distribution;

    const std::string parameters = page(1);
    EXPECT_NE(parameters.find("\tGrid Zone - \"/Interior/Group\"\n\tParameters\n"
                              "\tAnchor Grid Tolerance (mm)\t"),
              std::string::npos)
        << parameters;
    EXPECT_NE(parameters.find("\tDo Not Join Components\tYes\n\tMinimum Cells in Channels\t1\n"
                              "\tMinimum Cells in Solids\t3\n\tMaximum Cell Stretch Ratio\t5\n"
                              "\tMaximum Cell Aspect Ratio\t100\n"),
              std::string::npos)
        << parameters;
}

} // namespace
