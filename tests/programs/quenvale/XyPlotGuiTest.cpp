// The XY plot in the real program: Create XY Plot opens the XY frame with a temperature graph
// along the default line, the XY bar's variable list switches it to pressure, Add Point
// extends it, the plot's path shows in the 3-D frame, and Ctrl+Z takes the point back; the XY
// frame's toolbar opens the options, and a narrowed frame offers its cut-off tools under the
// chevron.
// The toolkit's frames (with the GL surface's names) before the X server's header.
#include "CAppObj.h"
#include "CWxFloatingFrame.h"
#include "CWxMainFrame.h"

#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/WxTestApp.h"
#include "tests/programs/quenvale/ViewerGuiSupport.h"
#include "tests/viewer/xyplotdata/XyPlotTestSupport.h"

#include "viewer/commands/ViewerCommandIds.h"
#include "viewer/views/scene3d/CPlot3DViewScene.h"
#include "viewer/views/xyplot/CXyPlotViewPlot.h"
#include "viewer/views/xyplot/CXyPlotViewTable.h"
#include "viewer/views/xyplot/CXyTableGrid.h"

#include "viewer/mainframe/CFloatingFrame.h"
#include "viewer/mainframe/CPlotDocXyPlotBarSource.h"
#include "viewer/mainframe/CToolBarXyPlot.h"
#include "viewer/mainframe/CXyPlotToolBarWnd.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/ObjManRootGroups.h"

#include "platform/window/CClientDC.h"

#include <wx/app.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <utility>

namespace
{

// The document's commands used here.

/// How many pixels of the screen area are the graph line's red.
int CountRedOnScreen(const wxRect& area)
{
    int red = 0;
    for (const std::uint32_t p : quenvale_gui::GrabScreen(area))
        red += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80;
    return red;
}

class CXyPlotGuiTest : public xyplot_test::CXyPlotFixture
{
protected:
    void SetUp() override
    {
        xyplot_test::CXyPlotFixture::SetUp();
        ASSERT_TRUE(StartWxForTests());
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); }, 5);
        if (m_viewer)
            m_viewer->ExitInstance();
        xyplot_test::CXyPlotFixture::TearDown();
    }
    void Start()
    {
        quenvale::TAppObjOptions options;
        options.configFolder = m_temp.Path() / "config";
        options.crashDataFolder = m_temp.Path() / "data";
        options.installCrashHandlers = false;
        options.socketPath = m_temp.Path() / "quenvale";
        m_viewer = std::make_unique<quenvale::CAppObj>(std::move(options));
        ASSERT_TRUE(m_viewer->InitInstance());
        m_frame = new quenvale::CWxMainFrame(*m_viewer);
        m_frame->Show();
    }
    void Run(UINT command)
    {
        if (m_frame->WxIdOf(command) == wxID_NONE)
        {
            EXPECT_TRUE(m_frame->RunCommand(command)) << command;
            return;
        }
        wxCommandEvent event(wxEVT_MENU, m_frame->WxIdOf(command));
        m_frame->GetEventHandler()->ProcessEvent(event);
    }
    quenvale::CWxFloatingFrame* FindFrame(EFloatingFrameKind kind) const
    {
        for (CFloatingFrame* frame : m_frame->GetFrame().GetFrames().GetCreationOrder())
            if (frame->GetKind() == kind)
                return dynamic_cast<quenvale::CWxFloatingFrame*>(frame->GetWindow());
        return nullptr;
    }

    TempFolder m_temp;
    std::unique_ptr<quenvale::CAppObj> m_viewer;
    quenvale::CWxMainFrame* m_frame = nullptr;
};

TEST_F(CXyPlotGuiTest, CreateSwitchExtendShowInThreeDAndUndo)
{
    Start();
    ASSERT_TRUE(m_viewer->OpenDocumentFile(Write(xyplot_test::LinearModel({1.0f, 2.0f})).c_str()));
    CPlot3DDoc* doc = m_viewer->GetDocument();
    ASSERT_TRUE(doc && doc->IsDataLoaded());
    ASSERT_TRUE(m_frame->GetFrame().CreateModelFrame());

    Run(kCreateXyPlotCommand);
    quenvale::CWxFloatingFrame* xyFrame = FindFrame(EFloatingFrameKind::XyPlot);
    ASSERT_TRUE(xyFrame) << "a new plot opens the XY frame";
    CXyPlotViewPlot* view = xyFrame->GetXyPlotView();
    ASSERT_TRUE(view);
    const auto* graph =
        dynamic_cast<const CXyPlotSingleGraph*>(doc->GetXyPlotPart().GetCurrentXyPlot());
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->GetVariable(), doc->FindScalarVariable("T"));
    // The graph shows: its red line appears in the view's window.
    wxWindow* viewWindow = xyFrame->GetChildren().empty() ? nullptr : xyFrame->GetChildren()[0];
    ASSERT_TRUE(viewWindow);
    const auto redShown = [&]
    {
        return WaitFor(
            [&]
            {
                xyFrame->Refresh();
                wxYield();
                return viewWindow->IsShownOnScreen() &&
                       CountRedOnScreen(
                           wxRect(viewWindow->GetScreenPosition(), viewWindow->GetSize())) > 20;
            },
            10);
    };
    EXPECT_TRUE(redShown());
    EXPECT_EQ(view->GetShownGraph(), graph);
    ASSERT_EQ(graph->GetSamples().size(), 2u);

    // The XY bar's variable list: pressure.
    CPlotDocXyPlotBarSource source(*doc);
    CToolBarXyPlot bar(source);
    bar.Refill();
    int pressure = -1;
    for (int i = 0; i < bar.GetVariableCombo().GetCount(); ++i)
        if (bar.GetVariableCombo().GetEntry(i).data == doc->FindScalarVariable("p"))
            pressure = i;
    ASSERT_GE(pressure, 0);
    bar.OnChoose(CToolBarXyPlot::kVariableCombo, pressure);
    view->RefreshPlot();
    EXPECT_EQ(graph->GetVariable(), doc->FindScalarVariable("p"));
    EXPECT_GT(view->GetDataRange()[1], 1000.0) << "pressure is the temperature plus 1000";

    // Add Point extends the graph with a third point, current and shown.
    doc->SetCurrentObject(graph->GetPoint(1));
    Run(kAddXyPlotPointCommand);
    ASSERT_EQ(graph->GetPointCount(), 3);
    view->RefreshPlot();
    EXPECT_EQ(graph->GetSamples().size(), 3u);
    EXPECT_TRUE(redShown());

    // The 3-D frame draws the plot's path.
    quenvale::CWxFloatingFrame* modelFrame = FindFrame(EFloatingFrameKind::Model);
    ASSERT_TRUE(modelFrame && modelFrame->GetSceneView());
    const std::vector<TXyPlotPath> paths = CSceneMarkerDrawer::CollectXyPlotPaths(*doc);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].points.size(), 3u);
    EXPECT_EQ(paths[0].token, graph);
    wxYield();
    if (const char* shot = std::getenv("QUENVALE_XY_SHOT"))
        quenvale_gui::SaveWholeScreen(shot);

    // F6 and Shift+F6 take the focus over to the other pane, each time.
    CXyPlotViewTable* table = xyFrame->GetXyTableView();
    ASSERT_TRUE(table);
    const auto pressF6 = [&](bool shift)
    {
        wxKeyEvent f6(wxEVT_CHAR_HOOK);
        f6.m_keyCode = WXK_F6;
        f6.m_shiftDown = shift;
        f6.SetEventObject(xyFrame);
        xyFrame->GetEventHandler()->ProcessEvent(f6);
        wxYield();
    };
    const auto inTable = [&]
    {
        CWnd* focus = CWnd::GetFocus();
        return focus && (focus == table || table->IsChild(focus));
    };
    (void)view->SetFocus();
    wxYield();
    for (const bool shift : {false, false, true})
    {
        const bool wasInTable = inTable();
        pressF6(shift);
        EXPECT_NE(inTable(), wasInTable) << shift;
    }

    // Ctrl+Z in the XY frame takes the added point back.
    wxKeyEvent ctrlZ(wxEVT_CHAR_HOOK);
    ctrlZ.m_keyCode = 'Z';
    ctrlZ.m_controlDown = true;
    ctrlZ.SetEventObject(xyFrame);
    xyFrame->GetEventHandler()->ProcessEvent(ctrlZ);
    const auto* restored =
        dynamic_cast<const CXyPlotSingleGraph*>(doc->GetXyPlotPart().GetCurrentXyPlot());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->GetPointCount(), 2);
    view->RefreshPlot();
    EXPECT_EQ(view->GetShownGraph(), restored);
}

/// What `xclip -o` reads from the clipboard, while this program serves it.
std::string ReadClipboardWithXclip()
{
    std::future<std::string> reading =
        std::async(std::launch::async,
                   []
                   {
                       std::string text;
                       if (FILE* pipe = ::popen("xclip -o -selection clipboard 2>/dev/null", "r"))
                       {
                           char buffer[256];
                           std::size_t got = 0;
                           while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
                               text.append(buffer, got);
                           (void)::pclose(pipe);
                       }
                       return text;
                   });
    (void)WaitFor(
        [&reading]
        {
            wxYield();
            return reading.wait_for(std::chrono::milliseconds(10)) == std::future_status::ready;
        },
        10);
    return reading.get();
}

TEST_F(CXyPlotGuiTest, TheTableShowsTheSamplesCopiesRowsAndMovesAPointByItsHeading)
{
    Start();
    ASSERT_TRUE(m_viewer->OpenDocumentFile(Write(xyplot_test::LinearModel({1.0f, 2.0f})).c_str()));
    CPlot3DDoc* doc = m_viewer->GetDocument();
    ASSERT_TRUE(doc && doc->IsDataLoaded());
    Run(kCreateXyPlotCommand);
    quenvale::CWxFloatingFrame* xyFrame = FindFrame(EFloatingFrameKind::XyPlot);
    ASSERT_TRUE(xyFrame);
    xyFrame->SetSize(100, 100, 700, 560);
    CXyPlotViewTable* table = xyFrame->GetXyTableView();
    ASSERT_TRUE(table && table->IsGridCreated());
    auto* graph = dynamic_cast<CXyPlotSingleGraph*>(doc->GetXyPlotPart().GetCurrentXyPlot());
    ASSERT_TRUE(graph);
    // Four points along x.
    std::vector<CXyPlotSingleGraph::TPointData> points;
    for (double x : {0.0, 0.25, 0.5, 0.75})
        points.push_back({{x, 1.0, 1.5}, 1.0, "P"});
    bool clamped = false;
    ASSERT_TRUE(graph->ReplacePoints(points, clamped));
    doc->NotifyViews(nullptr, CPlot3DDoc::hintXyPlotData);
    table->RefreshTable();
    wxYield();
    ASSERT_EQ(table->GetRowCount(), 4);
    EXPECT_EQ(table->GetCellText(0, 1), "250");

    // Ctrl+C of two rows reaches the system clipboard.
    CXyTableGrid& grid = *table->GetGrid();
    grid.SelectRange(0, 0, CXyPlotViewTable::kColumnCount - 1, 1);
    UINT key = 'C';
    wxUIActionSimulator input;
    grid.SetFocus();
    {
        // The key handler reads Ctrl from the keyboard state.
        input.KeyDown(WXK_CONTROL);
        wxYield();
        table->OnGridKey(&key);
        input.KeyUp(WXK_CONTROL);
        wxYield();
    }
    const std::string copied = ReadClipboardWithXclip();
    EXPECT_EQ(copied, static_cast<const char*>(table->GetSelectionText()));
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), 2);

    // Drag the first point's row heading below the third row with the real pointer.
    CRect heading;
    CRect target;
    ASSERT_TRUE(grid.GetCellRect(1, 0, &heading));
    ASSERT_TRUE(grid.GetCellRect(1, 3, &target));
    CPoint from = heading.CenterPoint();
    CPoint to(target.CenterPoint().x, target.top + 3);
    grid.ClientToScreen(&from);
    grid.ClientToScreen(&to);
    input.MouseMove(from.x, from.y);
    wxYield();
    input.MouseDown();
    wxYield();
    for (int step = 1; step <= 6; ++step)
    {
        input.MouseMove(from.x, from.y + (to.y - from.y) * step / 6);
        wxYield();
    }
    input.MouseUp();
    (void)WaitFor(
        [&]
        {
            wxYield();
            return graph->GetPoint(0)->GetPosition()[0] != 0.0;
        },
        5);
    std::vector<double> xs;
    for (int p = 0; p < graph->GetPointCount(); ++p)
        xs.push_back(graph->GetPoint(p)->GetPosition()[0]);
    EXPECT_EQ(xs, (std::vector<double>{0.25, 0.5, 0.0, 0.75}));
    table->RefreshTable();
    xyFrame->GetXyPlotView()->RefreshPlot();
    EXPECT_EQ(xyFrame->GetXyPlotView()->GetShownGraph()->GetSamples().size(), 4u);

    // A double click on the X heading with the real pointer sorts the rows by X.
    CRect firstX;
    ASSERT_TRUE(grid.GetCellRect(2, 0, &firstX));
    CPoint xHeading(firstX.CenterPoint().x, firstX.top - 6);
    grid.ClientToScreen(&xHeading);
    input.MouseMove(xHeading.x, xHeading.y);
    wxYield();
    input.MouseDblClick();
    (void)WaitFor(
        [&]
        {
            wxYield();
            return table->GetSortOrder() != CXyPlotViewTable::kUnsorted;
        },
        5);
    EXPECT_EQ(table->GetSortColumn(), 0);
    EXPECT_EQ(table->GetSortOrder(), CXyPlotViewTable::kAscending);
    // Each heading fits its column, the sorted one with its mark too.
    {
        CClientDC dc(&grid);
        const std::pair<int, const char*> headings[] = {
            {0, "[v] X (mm)"},
            {CXyPlotViewTable::kTimeColumn, "Time (sec)"},
            {CXyPlotViewTable::kValueColumn, "Temperature (K)"}};
        for (const auto& [column, text] : headings)
            EXPECT_GT(grid.GetColumnWidth(column), dc.GetTextExtent(text).cx) << text;
    }
    // (The drag left the points at x 250, 500, 0 and 750 mm.)
    EXPECT_EQ(table->GetCellText(0, 0), "0");
    EXPECT_EQ(table->GetCellText(0, 3), "750");
    xyFrame->Refresh();
    wxYield();
    if (const char* shot = std::getenv("QUENVALE_XY_TABLE_SHOT"))
        quenvale_gui::SaveWholeScreen(shot);
    // The rows' markers are pictures: the heading cell holds no text.
    EXPECT_EQ(table->GetCellText(CXyPlotViewTable::kMarkerColumn, 0), "");
    const CImageList* markers = nullptr;
    EXPECT_TRUE(grid.GetCellPicture(0, 0, &markers, nullptr) && markers);
}

} // namespace

namespace
{
/// Lets the toolkit lay out and draw.
void Settle()
{
    for (int i = 0; i < 30; ++i)
    {
        wxYield();
        wxMilliSleep(10);
    }
}

// The XY frame's toolbar with the real pointer: its options button opens "XY-Plot Options";
// a narrowed frame shows the chevron, whose popup holds the cut-off buttons, and the grid
// button pressed there switches the graph's grid. The screen is saved for a look.
TEST_F(CXyPlotGuiTest, TheToolbarOpensTheOptionsAndANarrowFrameShowsTheChevron)
{
    Start();
    ASSERT_TRUE(m_viewer->OpenDocumentFile(Write(xyplot_test::LinearModel({1.0f, 2.0f})).c_str()));
    CPlot3DDoc* doc = m_viewer->GetDocument();
    ASSERT_TRUE(doc && doc->IsDataLoaded());
    Run(kCreateXyPlotCommand);
    quenvale::CWxFloatingFrame* xyFrame = FindFrame(EFloatingFrameKind::XyPlot);
    ASSERT_TRUE(xyFrame);
    CXyPlotToolBarWnd* bar = xyFrame->GetXyToolBar();
    ASSERT_TRUE(bar);
    xyFrame->SetSize(100, 100, 1000, 520);
    xyFrame->Raise();
    Settle();
    EXPECT_FALSE(bar->GetChevBar().IsChevronShown());
    EXPECT_EQ(bar->GetCombo(CToolBarXyPlot::kPlotCombo).GetCount(), 1);
    const auto onScreen = [](CWnd& window, const CRect& rect)
    {
        CPoint point = rect.CenterPoint();
        window.ClientToScreen(&point);
        return wxPoint(point.x, point.y);
    };

    // The pointer resting on a button shows the button's tip.
    {
        CChevToolBar& strip = bar->GetStrip();
        wxUIActionSimulator input;
        input.MouseMove(onScreen(strip, strip.GetItemRect(strip.CommandToIndex(33114))));
        WaitFor([&] { return !strip.GetShownTip().IsEmpty(); }, 3);
        EXPECT_EQ(strip.GetShownTip(), "Vertical Scale Options");
        for (int i = 0; i < 10; ++i)
            Settle();
        quenvale_gui::SaveWholeScreen(
            (std::filesystem::temp_directory_path() / "xy-tip.ppm").string());
    }

    // The options button: the dialog shows (the timer reads its title, then closes it).
    wxString title;
    wxTimer close;
    close.Bind(
        wxEVT_TIMER,
        [&](wxTimerEvent&)
        {
            for (wxWindow* window : wxTopLevelWindows)
                if (window->IsShown() && window->GetLabel() == "XY-Plot Options")
                {
                    title = window->GetLabel();
                    quenvale_gui::SaveWholeScreen(
                        (std::filesystem::temp_directory_path() / "xy-options.ppm").string());
                }
            wxUIActionSimulator().Char(WXK_ESCAPE);
        });
    close.StartOnce(1000);
    CChevToolBar& strip = bar->GetStrip();
    wxUIActionSimulator input;
    input.MouseMove(onScreen(strip, strip.GetItemRect(strip.CommandToIndex(33111))));
    input.MouseClick();
    WaitFor([&] { return !title.empty(); }, 5);
    EXPECT_EQ(title, "XY-Plot Options");
    Settle();

    // Narrowed: the chevron; its popup holds the grid button, which switches the grid. (The
    // closed dialog gave the main frame the top: the XY frame comes up again.)
    xyFrame->SetSize(100, 100, 330, 520);
    xyFrame->Raise();
    Settle();
    ASSERT_TRUE(bar->GetChevBar().IsChevronShown());
    input.MouseMove(onScreen(bar->GetChevBar(), bar->GetChevBar().GetChevronRect()));
    input.MouseClick();
    WaitFor(
        [&]
        { return bar->GetChevBar().GetDrop() && bar->GetChevBar().GetDrop()->IsWindowVisible(); },
        3);
    CChevDrop* drop = bar->GetChevBar().GetDrop();
    ASSERT_TRUE(drop && drop->IsWindowVisible());
    Settle();
    quenvale_gui::SaveWholeScreen(
        (std::filesystem::temp_directory_path() / "xy-chevron.ppm").string());
    CChevToolBar& inner = *drop->GetInnerBar();
    const int grid = inner.CommandToIndex(33147);
    ASSERT_GE(grid, 0);
    bool enabled = false;
    bool before = false;
    ASSERT_TRUE(doc->GetXyPlotPart().GetCommandState(33147, enabled, before));
    input.MouseMove(onScreen(inner, inner.GetItemRect(grid)));
    input.MouseClick();
    bool after = before;
    WaitFor(
        [&]
        {
            (void)doc->GetXyPlotPart().GetCommandState(33147, enabled, after);
            return after != before;
        },
        3);
    EXPECT_NE(after, before);
    EXPECT_FALSE(drop->IsWindowVisible());
}
} // namespace

namespace
{
// The keys the menus show work from the program's other windows, and the XY frame's own P, S
// and Z choose its graph's modes before the main menu's P (the probe bar) can.
TEST_F(CXyPlotGuiTest, MenuKeysAndTheXyFramesOwnKeysWorkFromItsWindow)
{
    Start();
    ASSERT_TRUE(m_viewer->OpenDocumentFile(Write(xyplot_test::LinearModel({1.0f, 2.0f})).c_str()));
    CPlot3DDoc* doc = m_viewer->GetDocument();
    ASSERT_TRUE(doc && doc->IsDataLoaded());
    Run(kCreateXyPlotCommand);
    quenvale::CWxFloatingFrame* xyFrame = FindFrame(EFloatingFrameKind::XyPlot);
    ASSERT_TRUE(xyFrame);
    CXyPlotViewPlot* view = xyFrame->GetXyPlotView();
    ASSERT_TRUE(view);
    wxWindow* viewWindow = xyFrame->GetChildren().empty() ? nullptr : xyFrame->GetChildren()[0];
    ASSERT_TRUE(viewWindow);
    xyFrame->Raise();
    viewWindow->SetFocus();
    wxYield();
    const auto checked = [&](UINT id)
    {
        bool enabled = false, on = false;
        return view->GetCommandState(id, enabled, on) && on;
    };
    const bool probeBarShown = m_frame->IsBarShown(EDialogBar::Probe);
    wxUIActionSimulator input;
    const struct
    {
        char key;
        UINT mode;
    } modes[] = {{'p', kXyPanCommand}, {'z', kXyZoomCommand}, {'s', kXySelectCommand}};
    for (const auto& mode : modes)
    {
        SCOPED_TRACE(mode.key);
        input.Char(mode.key);
        WaitFor([&] { return checked(mode.mode); }, 3);
        EXPECT_TRUE(checked(mode.mode));
    }
    EXPECT_EQ(m_frame->IsBarShown(EDialogBar::Probe), probeBarShown) << "P went to the menu";

    // The palette frame's key, L, from the XY frame shows or hides it.
    quenvale::CWxFloatingFrame* palette = FindFrame(EFloatingFrameKind::Palette);
    const bool paletteShown = palette && palette->IsShown();
    input.Char('l');
    WaitFor(
        [&]
        {
            palette = FindFrame(EFloatingFrameKind::Palette);
            return (palette && palette->IsShown()) != paletteShown;
        },
        3);
    EXPECT_NE(palette && palette->IsShown(), paletteShown);

    // Insert stays the XY view's own key: no streamline is made by the menu's Ins.
    const int streamlines = doc->GetStreamlines() ? doc->GetStreamlines()->GetChildCount() : 0;
    xyFrame->Raise();
    viewWindow->SetFocus();
    wxYield();
    input.Char(WXK_INSERT);
    for (int i = 0; i < 10; ++i)
        wxYield();
    EXPECT_EQ(doc->GetStreamlines() ? doc->GetStreamlines()->GetChildCount() : 0, streamlines);
}
} // namespace
