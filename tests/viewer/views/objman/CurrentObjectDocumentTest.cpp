// Tests of the current object's description and the results tables on plot files of the
// shared writer: a component's RTF and what a standard RTF reader (unrtf) and our HTML make of
// a name with RTF and HTML specials, an empty extent, the tables by object and by parameter
// over one and three steps, a missing value, and the unit links and their markers.
#include "viewer/views/objman/CurrentObjectDocument.h"
#include "viewer/views/objman/CCurrentObjectView.h"

#include "foundation/CUnitsTable.h"

#include "viewer/document/CPlot3DDoc.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/document/DataCenterModel.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "viewer/componentdata/CZuvLibraryLoader.h"

#include "viewer/fields/CProbe.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/settings/CStreamtraceSettings.h"
#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/CObjManStreamtrace.h"
#include "viewer/treenodes/CObjManTable.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CScriptedUiService.h"
#include "platform/RtfText.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace plotfile_test;

namespace
{

int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class CCurrentObjectDocumentTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override { m_folder = m_temp.Path(); }
    void Open(int steps)
    {
        const std::string path = (m_folder / "case.plt").string();
        std::string cause;
        ASSERT_TRUE(CPlotFileWriter::Write(path, RichModel(steps), cause)) << cause;
        m_doc.SetComponentDataFactory([] { return nullptr; });
        ASSERT_TRUE(m_doc.OpenDocumentFile(path.c_str()));
    }
    CObjManComp* Component(int i) const
    {
        return dynamic_cast<CObjManComp*>(m_doc.GetComponentsRoot()->GetChild(i));
    }
    /// What unrtf reads as text from the RTF.
    std::string Unrtf(const CString& rtf) const
    {
        const std::filesystem::path file = m_folder / "doc.rtf";
        std::ofstream(file, std::ios::binary) << rtf.str();
        const std::string command = "unrtf --nopict --text " + file.string() + " 2>/dev/null";
        std::string out;
        if (FILE* pipe = ::popen(command.c_str(), "r"))
        {
            std::array<char, 4096> buffer{};
            std::size_t n = 0;
            while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
                out.append(buffer.data(), n);
            ::pclose(pipe);
        }
        return out;
    }

    TempFolder m_temp{"objman-text"};
    std::filesystem::path m_folder;
    CScriptedUiService m_ui;
    TScopedRegistration<IUiService> m_uiRegistration{m_ui};
    CPlot3DDoc m_doc;
};

} // namespace

TEST_F(CCurrentObjectDocumentTest, AComponentsNameSurvivesRtfAndHtml)
{
    ASSERT_NO_FATAL_FAILURE(Open(1));
    CObjManComp* block = Component(0);
    ASSERT_NE(block, nullptr);
    block->SetName("a\\b{c}\xC3\xA9<d>");
    const CString rtf = BuildObjectDocument(m_doc, block, RGB(1, 2, 3));
    ASSERT_FALSE(rtf.IsEmpty());
    EXPECT_EQ(rtf.str().rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u);
    EXPECT_NE(rtf.str().find("{\\colortbl\\red1\\green2\\blue3;"), std::string::npos);
    const std::string read = Unrtf(rtf);
    // unrtf writes ISO 8859-1.
    EXPECT_NE(read.find("a\\b{c}\xE9<d>"), std::string::npos) << read;
    EXPECT_NE(read.find("Object position and size"), std::string::npos);
    const std::string html = RtfToHtml(rtf, kUnitLinkScheme).str();
    EXPECT_NE(html.find("a\\b{c}\xC3\xA9&lt;d&gt;"), std::string::npos) << html;
    // The length unit is a link, and nothing hidden shows.
    EXPECT_NE(html.find("<a href=\"unit:"), std::string::npos);
    EXPECT_EQ(html.find("www."), std::string::npos);
    // Copies carry no link markers, in the rich text as in the plain one.
    EXPECT_EQ(RemoveLinkMarkers(rtf).str().find("www."), std::string::npos);
    EXPECT_EQ(RtfToPlainText(RemoveLinkMarkers(rtf)).str().find("www."), std::string::npos);
    EXPECT_NE(RtfToPlainText(rtf).str().find("Name:"), std::string::npos);
}

TEST_F(CCurrentObjectDocumentTest, AComponentWithoutExtentIsDisabled)
{
    ASSERT_NO_FATAL_FAILURE(Open(1));
    auto* bare = static_cast<CObjManComp*>(
        m_doc.GetComponentsRoot()->InsertChild(std::make_unique<CObjManComp>()));
    bare->SetName("bare");
    bare->SetKind(1);
    const std::string rtf = BuildObjectDocument(m_doc, bare, 0).str();
    EXPECT_NE(rtf.find("bare (Disabled)"), std::string::npos);
    EXPECT_EQ(Count(rtf, "N/A"), 9);
    EXPECT_NE(rtf.find("Solid Block"), std::string::npos);
    // A block inside the domain has no "N/A".
    EXPECT_EQ(Count(BuildObjectDocument(m_doc, Component(0), 0).str(), "N/A"), 0);
    EXPECT_TRUE(BuildObjectDocument(m_doc, nullptr, 0).IsEmpty());
}

TEST_F(CCurrentObjectDocumentTest, ResultsTables)
{
    ASSERT_NO_FATAL_FAILURE(Open(3));
    const CString root = m_doc.GetComponentsRoot()->GetName();
    CObjManTable table(m_doc.GetTables());
    table.SetName("T<1>");
    // Power (a code not in the catalogue is left out); only the block knows a power. Values
    // the parts read with a step are there only for the loaded step: power is the node's own.
    table.SetParamCodes({24, 9999});
    table.AddObjectPath("/" + Component(0)->GetName());
    table.AddObjectPath("/" + Component(2)->GetName());
    table.AddObjectPath("/nothing");
    Component(0)->SetPower(4.0);

    struct TCase
    {
        int groupBy;
        int tables;
        int rows;
    };
    // Over three steps: a table per object or per parameter, a heading row and three steps.
    const TCase cases[] = {{CObjManTable::kByObject, 2, 2 * 4}, {CObjManTable::kByParameter, 1, 4}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.groupBy);
        table.SetGroupBy(c.groupBy);
        const std::string rtf = BuildTableDocument(m_doc, &table, 0).str();
        EXPECT_EQ(Count(rtf, "\\par\\par \\trowd\\pard"), c.tables);
        EXPECT_EQ(Count(rtf, "\\row"), c.rows);
        // The block's power in its three rows, "N/A" for the other object only.
        EXPECT_EQ(Count(rtf, "\\intbl\\tab N/A \\cell"), 3) << rtf;
        EXPECT_EQ(Count(rtf, "\\intbl\\plain\\f2\\fs20\\cf1\\tab 4\\cell"), 3);
        EXPECT_NE(rtf.find("T<1>"), std::string::npos);
        EXPECT_NE(rtf.find("Power ("), std::string::npos);
    }
    // Nothing to show: no text.
    CObjManTable empty(m_doc.GetTables());
    empty.SetParamCodes({});
    empty.AddObjectPath("/" + Component(0)->GetName());
    EXPECT_TRUE(BuildTableDocument(m_doc, &empty, 0).IsEmpty());
    CObjManTable noObjects(m_doc.GetTables());
    EXPECT_TRUE(BuildTableDocument(m_doc, &noObjects, 0).IsEmpty());
}

TEST_F(CCurrentObjectDocumentTest, ASteadyTableHasOneRowPerObject)
{
    ASSERT_NO_FATAL_FAILURE(Open(1));
    CObjManTable table(m_doc.GetTables());
    table.SetParamCodes({2});
    // A path to the group of every component lists them all.
    table.AddObjectPath("");
    const int components = m_doc.GetComponentsRoot()->GetChildCount();
    const std::string rtf = BuildTableDocument(m_doc, &table, 0).str();
    EXPECT_EQ(Count(rtf, "\\row"), 1 + components);
    EXPECT_EQ(Count(rtf, "Object Name"), 1);
    // Headings shorten "Temperature" to "T".
    EXPECT_NE(rtf.find("Max T ("), std::string::npos);
    EXPECT_EQ(rtf.find("Temperature"), std::string::npos);
    const std::string html = RtfToHtml(CString(rtf.c_str()), kUnitLinkScheme).str();
    // The rows make one ruled table; the text around it is laid out by paragraphs.
    const std::size_t begin = html.find("<table border=\"1\"");
    ASSERT_NE(begin, std::string::npos) << html;
    const std::string ruled = html.substr(begin, html.find("</table>", begin) - begin);
    EXPECT_EQ(Count(ruled, "<tr>"), 1 + components) << html;
}

namespace
{
class CFakePane : public ICurrentObjectPeer
{
public:
    void SetPageText(const CString& html) override
    {
        m_html = html;
        ++m_pages;
    }
    int TrackUnitMenu(const std::vector<CString>& names, int checked) override
    {
        m_names = names;
        m_checked = checked;
        return m_answer;
    }
    CPoint GetScrollPosition() const override { return {0, 120}; }
    void SetScrollPosition(CPoint position) override { m_restored = position; }

    CString m_html;
    int m_pages = 0;
    std::vector<CString> m_names;
    int m_checked = -1;
    int m_answer = -1;
    CPoint m_restored{-1, -1};
};

class CHintLog : public IPlotUpdateReceiver
{
public:
    void OnUpdate(IPlotUpdateReceiver*, std::uint32_t hint) override { m_hints.push_back(hint); }
    std::vector<std::uint32_t> m_hints;
};
} // namespace

TEST_F(CCurrentObjectDocumentTest, TheUnitLinkSwitchesTheUnitEverywhere)
{
    ASSERT_NO_FATAL_FAILURE(Open(1));
    CUnitsTable& units = const_cast<CUnitsTable&>(m_doc.GetUnitsTable());
    CCurrentObjectView view(m_doc, units);
    CFakePane pane;
    CHintLog log;
    m_doc.AddView(&log);
    view.Attach(&pane);
    m_doc.SetCurrentObject(Component(0));
    EXPECT_NE(pane.m_html.str().find("<a href=\"unit:mm\">mm</a>"), std::string::npos);
    // The same node with an update outside its mask is not rebuilt.
    const int rebuilds = view.GetRebuildCount();
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintSectionView);
    EXPECT_EQ(view.GetRebuildCount(), rebuilds);
    // Choosing metres in the length link's menu switches the unit and tells every view.
    const TQuantityDef* length = units.GetQuantity(9);
    pane.m_answer = length->FindUnit("m");
    ASSERT_GE(pane.m_answer, 0);
    EXPECT_TRUE(view.OnLinkClicked("unit:mm"));
    EXPECT_EQ(pane.m_names.size(), static_cast<std::size_t>(length->GetUnitCount()));
    EXPECT_EQ(length->GetSelectedUnit()->GetName(), "m");
    EXPECT_NE(std::find(log.m_hints.begin(), log.m_hints.end(), CCurrentObjectView::kUnitsHint),
              log.m_hints.end());
    EXPECT_NE(pane.m_html.str().find("<a href=\"unit:m\">m</a>"), std::string::npos);
    // Rebuilt at the same scroll position.
    EXPECT_EQ(pane.m_restored, (CPoint{0, 120}));
    // Copies have no hidden markers.
    EXPECT_EQ(view.GetCopyRtf().str().find("www."), std::string::npos);
    EXPECT_EQ(view.GetCopyText().str().find("www."), std::string::npos);
    EXPECT_FALSE(view.OnLinkClicked("http://example"));
    view.Detach();
    m_doc.RemoveView(&log);
}

TEST_F(CCurrentObjectDocumentTest, AStreamlineByItsInjectorType)
{
    ASSERT_NO_FATAL_FAILURE(Open(1));
    const TPoint3D seed{0.25, 0.5, 1.5};
    ASSERT_TRUE(
        m_doc.GetStreamlinePart().CreateStreamline("Plume", nullptr, nullptr, false, &seed, false));
    const CObjManNode* node = m_doc.GetStreamlines()->GetChild(0);
    struct TCase
    {
        int injector;
        const char* injectorText;
        const char* seedText;
    };
    // An injector type out of range reads as a source.
    const TCase cases[] = {{0, "Injector Type: Source", "Starting position"},
                           {1, "Injector Type: Sink", "Ending position"},
                           {2, "Injector Type: Source+Sink", "Intermediate position"},
                           {7, "Injector Type: Source", "Starting position"}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.injector);
        m_doc.GetStreamlinePart().GetStreamtraceSettings().m_injectorType = c.injector;
        const std::string text = RtfToPlainText(BuildObjectDocument(m_doc, node, 0)).str();
        EXPECT_NE(text.find("Streamline: Plume"), std::string::npos) << text;
        EXPECT_NE(text.find(c.injectorText), std::string::npos) << text;
        EXPECT_EQ(text.find("Source+Sink") != std::string::npos, c.injector == 2);
        EXPECT_NE(text.find(c.seedText), std::string::npos) << text;
    }
    // The seed in the length unit (millimetres by default), and the colouring variable.
    const std::string text = RtfToPlainText(BuildObjectDocument(m_doc, node, 0)).str();
    EXPECT_NE(text.find("250"), std::string::npos) << text;
    EXPECT_NE(text.find("1500"), std::string::npos) << text;
    const CSVarDescriptor* t = m_doc.FindScalarVariable("T");
    ASSERT_TRUE(t);
    EXPECT_NE(text.find("Painted by variable: " + std::string(t->m_title.str())), std::string::npos)
        << text;
    m_doc.GetStreamlinePart().SetStreamlineColorVariable(nullptr);
    EXPECT_NE(RtfToPlainText(BuildObjectDocument(m_doc, node, 0))
                  .str()
                  .find("Painted by variable: Unknown"),
              std::string::npos);
}

TEST_F(CCurrentObjectDocumentTest, DeletingTheShownStreamlineShowsTheNextCurrentObject)
{
    ASSERT_NO_FATAL_FAILURE(Open(1));
    CUnitsTable& units = const_cast<CUnitsTable&>(m_doc.GetUnitsTable());
    CCurrentObjectView view(m_doc, units);
    CFakePane pane;
    view.Attach(&pane);
    const TPoint3D seed{0.6, 0.4, 2.5};
    ASSERT_TRUE(
        m_doc.GetStreamlinePart().CreateStreamline("first", nullptr, nullptr, false, &seed, false));
    ASSERT_TRUE(
        m_doc.GetStreamlinePart().CreateStreamline("second", nullptr, nullptr, true, &seed, false));
    // The deleted node is not read when the change is told (the document made another node
    // current first); the pane is built again for the new current node each time.
    CObjManGroup* lines = m_doc.GetStreamlines();
    for (int i = 1; i >= 0; --i)
    {
        SCOPED_TRACE(i);
        const int rebuilds = view.GetRebuildCount();
        m_doc.GetStreamlinePart().DeleteStreamline(
            dynamic_cast<CObjManStreamtrace*>(lines->GetChild(i)));
        EXPECT_GT(view.GetRebuildCount(), rebuilds);
    }
    EXPECT_EQ(m_doc.GetCurrentObject(), lines);
    view.Detach();
}

TEST_F(CCurrentObjectDocumentTest, EquipmentShowsItsFiguresBesideItsPartsValues)
{
    const std::string path = (m_folder / "hall.plt").string();
    std::string cause;
    ASSERT_TRUE(WriteDataCenterFile(path, cause)) << cause;
    CScriptedUiService ui;
    TScopedRegistration<IUiService> registration(ui);
    CPlot3DDoc doc;
    doc.SetComponentDataFactory(MakeZuvLibraryFactory(ZUVDATA_FOLDER));
    ASSERT_TRUE(doc.OpenDocumentFile(path.c_str()));
    const CObjManGroup* root = doc.GetComponentsRoot();
    ASSERT_TRUE(root);
    const CObjManNode* rack = nullptr;
    const CObjManNode* tile = nullptr;
    for (int i = 0; i < root->GetChildCount(); ++i)
    {
        if (root->GetChild(i)->GetName() == "Rack-A")
            rack = root->GetChild(i);
        if (root->GetChild(i)->GetName() == "Tile-1")
            tile = root->GetChild(i);
    }
    ASSERT_TRUE(rack && tile);
    const std::string rackText = BuildObjectDocument(doc, rack, 0).GetString();
    EXPECT_NE(rackText.find("Heat Load"), std::string::npos);
    EXPECT_NE(rackText.find("6042"), std::string::npos);
    // A tile is neither rack nor CRAC: none of their figures.
    EXPECT_EQ(std::string(BuildObjectDocument(doc, tile, 0).GetString()).find("Heat Load"),
              std::string::npos);
}

TEST_F(CCurrentObjectDocumentTest, AProbeShowsItsOwnValues)
{
    ASSERT_NO_FATAL_FAILURE(Open(1));
    struct TCase
    {
        TPoint3D at;
        bool values;
    };
    // Inside the root grid, past its child: the fields there are i + 10 j + 100 k over the
    // node indices (T from 1000, p from 2000, V's components from 3000, 4000 and 5000).
    // Outside the domain nothing is located and no values are written.
    const TCase cases[] = {{{0.75, 1.5, 2.5}, true}, {{5.0, 5.0, 5.0}, false}};
    for (const TCase& c : cases)
    {
        CObjManProbe* probe = m_doc.GetSectionPart().CreateProbe(c.at, nullptr, false);
        ASSERT_NE(probe, nullptr);
        const std::string text =
            RtfToPlainText(RemoveLinkMarkers(BuildObjectDocument(m_doc, probe, 0))).str();
        EXPECT_EQ(text.find("Probe values") != std::string::npos, c.values) << text;
        if (!c.values)
            continue;
        EXPECT_NE(text.find("Temperature"), std::string::npos) << text;
        EXPECT_NE(text.find("1266.5"), std::string::npos) << text;
        EXPECT_NE(text.find("Pressure"), std::string::npos) << text;
        EXPECT_NE(text.find("2266.5"), std::string::npos) << text;
        // |V| = sqrt(3266.5^2 + 4266.5^2 + 5266.5^2).
        EXPECT_NE(text.find("7523.9"), std::string::npos) << text;
    }
}

// The pane follows its probe: a move (the probe bar's Enter or Tab) shows the new position
// and values, a rename in the tree the new name, though the rename's hint names no probes.
TEST_F(CCurrentObjectDocumentTest, TheShownProbeFollowsItsMoveAndItsRename)
{
    ASSERT_NO_FATAL_FAILURE(Open(1));
    CUnitsTable& units = const_cast<CUnitsTable&>(m_doc.GetUnitsTable());
    CCurrentObjectView view(m_doc, units);
    CFakePane pane;
    view.Attach(&pane);
    CObjManProbe* probe = m_doc.GetSectionPart().CreateProbe({0.75, 1.5, 2.5}, "Probe-1", true);
    ASSERT_TRUE(probe && probe->GetProbe());
    const auto shown = [&view] { return RtfToPlainText(RemoveLinkMarkers(view.GetText())).str(); };
    ASSERT_NE(shown().find("1266.5"), std::string::npos) << shown();

    probe->GetProbe()->SetPosition({0.25, 1.5, 2.5});
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintProbes);
    EXPECT_EQ(shown().find("1266.5"), std::string::npos) << shown();
    EXPECT_NE(shown().find("1265.5"), std::string::npos) << shown();

    probe->SetName("Inlet probe");
    m_doc.NotifyViews(nullptr, 0xC0400010);
    EXPECT_NE(shown().find("Inlet probe"), std::string::npos) << shown();
    view.Detach();
}

// A results table over several steps shows, for every step, the values made from that step's
// fields (here the block's highest temperature), not only the loaded step's; the loaded step
// stays the current one, and the views are told of it once (its fields were read anew).
TEST_F(CCurrentObjectDocumentTest, ATransientTableShowsEveryStepsOwnValues)
{
    ASSERT_NO_FATAL_FAILURE(Open(3));
    ASSERT_TRUE(m_doc.GetTimeStepPart().LoadTimeStep(1));
    CUnitsTable& units = const_cast<CUnitsTable&>(m_doc.GetUnitsTable());
    CCurrentObjectView view(m_doc, units);
    CFakePane pane;
    view.Attach(&pane);
    CHintLog log;
    m_doc.AddView(&log);
    auto table = std::make_unique<CObjManTable>(m_doc.GetTables());
    table->SetParamCodes({2});
    table->AddObjectPath("/" + Component(0)->GetName());
    table->SetGroupBy(CObjManTable::kByParameter);
    ASSERT_NE(m_doc.AddTable(std::move(table)), nullptr);
    const std::string rtf = view.GetText().str();
    EXPECT_EQ(Count(rtf, "N/A"), 0) << rtf;
    // Three rows of values, each step's own.
    std::vector<double> maxima;
    for (std::size_t at = rtf.find("\\cf1\\tab "); at != std::string::npos;
         at = rtf.find("\\cf1\\tab ", at + 1))
        maxima.push_back(std::atof(rtf.c_str() + at + 9));
    ASSERT_EQ(maxima.size(), 3u) << rtf;
    EXPECT_LT(maxima[0], maxima[1]);
    EXPECT_LT(maxima[1], maxima[2]);
    EXPECT_EQ(m_doc.GetCurrentTimeStep(), 1);
    EXPECT_EQ(std::count(log.m_hints.begin(), log.m_hints.end(), CPlot3DDoc::hintTimeStep), 1);
    // Shown again later, the table visits no step again.
    log.m_hints.clear();
    m_doc.SetCurrentObject(Component(0));
    m_doc.SetCurrentObject(m_doc.GetTables()->GetChild(0));
    EXPECT_EQ(std::count(log.m_hints.begin(), log.m_hints.end(), CPlot3DDoc::hintTimeStep), 0);
    EXPECT_EQ(Count(view.GetText().str(), "N/A"), 0);
    m_doc.RemoveView(&log);
    view.Detach();
}
