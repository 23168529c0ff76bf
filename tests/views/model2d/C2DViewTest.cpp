// The 2-D side view over a real document on the headless host: the sides' transforms, the
// layout with and without rulers, wheel, pan and zoom drags with their view states, the update
// hints, the paint held back by an update batch, tool tips with floor-tile labels, status
// texts, the snap grid's spacing and the selection frame's handles.
#include "tests/views/model2d/C2DViewTestSupport.h"
#include "tests/views/RecordingMeasure.h"

#include "views/model2d/C2DGridDraw.h"

#include "views/CViewUndoState.h"
#include "views/base/CRulerWnd.h"

#include "objects/datacenter/CRoomSettings.h"

#include "document/CProjectSettings.h"
#include "document/CRefPoints.h"

#include "ui/CSelectionFrame.h"

#include "model/tree/CGroupObj.h"
#include "model/tree/NodeTree.h"
#include "model/tree/RoomObjectIds.h"

#include "foundation/CUnitsTable.h"

#include <cmath>
#include <cstdio>

using namespace view2d_test;

namespace
{
class C2DViewTest : public C2DViewFixture
{
};
} // namespace

TEST_F(C2DViewTest, EachSideShowsTheAxesTheUserExpects)
{
    struct TCase
    {
        int kind;
        int h, hs, v, vs;
    };
    // Front and rear across x; top and bottom show z up or down; left and right across z.
    const TCase cases[] = {{0, 0, 1, 1, 1}, {1, 0, -1, 1, 1}, {2, 0, 1, 2, -1},
                           {3, 0, 1, 2, 1}, {4, 2, 1, 1, 1},  {5, 2, -1, 1, 1}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.kind);
        const CTransform side = C2DView::MakeSideTransform(c.kind);
        EXPECT_EQ(side, C2DDrawList::MakeViewTransform(c.h, c.hs, c.v, c.vs));
        C2DView view(c.kind);
        int h = -1, hs = 0, v = -1, vs = 0;
        view.GetScreenAxes(h, hs, v, vs);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(hs, c.hs);
        EXPECT_EQ(v, c.v);
        EXPECT_EQ(vs, c.vs);
    }
}

TEST_F(C2DViewTest, LayoutLeavesRoomForTheRulersAndNeverGoesBelow100Pixels)
{
    struct TCase
    {
        bool rulers;
        int width, height;
    };
    const TCase cases[] = {
        {true, kSize, kSize}, {false, kSize, kSize}, {false, 60, 40}, {true, 60, 40}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.rulers) + " " + std::to_string(c.width));
        m_viewHost.rulers = c.rulers;
        C2DView& view = MakeView(0, c.width, c.height);
        CRect client;
        view.GetClientRect(&client);
        const int corner = c.rulers ? CProjView::kCaptionSize : 0;
        const CRect& draw = view.GetDrawRect();
        EXPECT_EQ(draw.left, corner);
        EXPECT_EQ(draw.top, corner);
        EXPECT_EQ(draw.right, std::max(client.right, corner + C2DView::kMinDrawSize));
        EXPECT_EQ(draw.bottom, std::max(client.bottom, corner + C2DView::kMinDrawSize));
        EXPECT_EQ(view.GetContext().deviceRect, draw);
        EXPECT_EQ((static_cast<CWnd&>(view.GetRulerH()).GetStyle() & WS_VISIBLE) != 0, c.rulers);
        EXPECT_EQ((static_cast<CWnd&>(view.GetRulerV()).GetStyle() & WS_VISIBLE) != 0, c.rulers);
        // The rulers show the visible box along their axes.
        const TBox2D& box = view.GetContext().visibleBox;
        EXPECT_GT(box.max.x, box.min.x);
        EXPECT_EQ(view.GetRulerH().GetDlgCtrlID(), static_cast<int>(C2DView::kRulerHId));
        EXPECT_EQ(view.GetRulerV().GetDlgCtrlID(), static_cast<int>(C2DView::kRulerVId));
    }
}

TEST_F(C2DViewTest, WheelNotchesZoomAboutTheCursorAndPushOneStateEach)
{
    struct TCase
    {
        short delta;
        int reverse;
        double factor;
        int pushed;
    };
    const TCase cases[] = {
        {360, 0, std::pow(2.0, -0.3), 1}, // three notches forward magnify
        {360, 1, std::pow(2.0, 0.3), 1},  // turned round by the option
        {-240, 0, std::pow(2.0, 0.2), 1},
        {100, 0, 1.0, 0}, // below one notch: nothing
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.delta);
        m_viewHost.reverseWheel = c.reverse;
        C2DView& view = MakeView(0);
        const CPoint at(130, 210);
        const TPoint3D world = WorldAt(at);
        const double zoom = view.GetContext().zoom;
        const int current = view.GetUndoQueue().GetCurrent();
        Wheel(at, c.delta);
        EXPECT_NEAR(view.GetContext().zoom, zoom * c.factor, 1e-12);
        EXPECT_LE(std::abs(view.GetContext().ToDeviceX(world.x) - at.x), 1);
        EXPECT_LE(std::abs(view.GetContext().ToDeviceY(world.y) - at.y), 1);
        EXPECT_EQ(view.GetUndoQueue().GetCurrent(), current + c.pushed);
    }
    // Outside the drawing rectangle (over the rulers) the wheel is not the view's.
    C2DView& view = MakeView(0);
    const double zoom = view.GetContext().zoom;
    Wheel(CPoint(5, 5), 120);
    EXPECT_EQ(view.GetContext().zoom, zoom);
}

TEST_F(C2DViewTest, PanAndZoomDragsMoveTheViewAndEndInOneState)
{
    C2DView& view = MakeView(0);
    const CPoint from(150, 150);
    const CPoint to(200, 120);
    const TPoint3D grabbed = WorldAt(from);
    int current = view.GetUndoQueue().GetCurrent();

    m_doc->GetViewModeState().SetMode(CViewModeState::kPanRotate);
    Drag(from, to);
    EXPECT_LE(std::abs(view.GetContext().ToDeviceX(grabbed.x) - to.x), 1);
    EXPECT_LE(std::abs(view.GetContext().ToDeviceY(grabbed.y) - to.y), 1);
    EXPECT_EQ(view.GetUndoQueue().GetCurrent(), ++current);
    EXPECT_NEAR(view.GetScrollX(), view.GetContext().panX, 1e-12);

    // Down by 50 pixels doubles the visible area about the press point.
    m_doc->GetViewModeState().SetMode(CViewModeState::kZoom);
    const double zoom = view.GetContext().zoom;
    const TPoint3D pressed = WorldAt(from);
    Drag(from, CPoint(from.x, from.y + 50));
    EXPECT_NEAR(view.GetContext().zoom, 2 * zoom, 1e-12);
    EXPECT_LE(std::abs(view.GetContext().ToDeviceX(pressed.x) - from.x), 1);
    EXPECT_LE(std::abs(view.GetContext().ToDeviceY(pressed.y) - from.y), 1);
    EXPECT_EQ(view.GetUndoQueue().GetCurrent(), ++current);
    Drag(from, CPoint(from.x, from.y - 50));
    EXPECT_NEAR(view.GetContext().zoom, zoom, 1e-12);

    // View Undo steps back through the drags.
    view.UndoViewChange();
    EXPECT_NEAR(view.GetContext().zoom, 2 * zoom, 1e-12);
}

TEST_F(C2DViewTest, AStateOfOneSideLeavesAnotherSideAsItWas)
{
    C2DView& front = MakeView(0);
    Wheel(CPoint(120, 140), 240);
    CViewUndoState state;
    front.SaveViewState(state);
    EXPECT_EQ(state.m_nViewKind, 0);
    EXPECT_EQ(state.m_dZoom2D, front.GetContext().zoom);

    C2DView top(2);
    ASSERT_TRUE(top.CreateView(m_parent, 1001, m_doc.get()));
    top.MoveWindow(0, 0, kSize, kSize);
    top.OnUpdate(nullptr, kHintProjectLoaded, nullptr);
    const double zoom = top.GetContext().zoom;
    const double panX = top.GetContext().panX;
    top.RestoreViewState(state);
    EXPECT_EQ(top.GetContext().zoom, zoom);
    EXPECT_EQ(top.GetContext().panX, panX);

    // The same side takes it: zoom, pan and the bars.
    state.m_dZoom2D = 0.25;
    state.m_pan2D[0] = 0.5;
    front.RestoreViewState(state);
    EXPECT_EQ(front.GetContext().zoom, 0.25);
    EXPECT_EQ(front.GetContext().panX, 0.5);
    EXPECT_NEAR(front.GetPageX(), front.GetContext().GetZoomRatio().first, 1e-12);
}

TEST_F(C2DViewTest, UpdateHintsRebuildWhatTheyName)
{
    CCompObj* box = AddBox(TPoint3D(0.2, 0.2, 0.2), TPoint3D(0.3, 0.3, 0.3));
    C2DView& view = MakeView(0);
    struct TCase
    {
        const char* what;
        std::uint64_t hint;
        bool refit;    // the zoom back to the whole model, one state left
        bool worldBox; // the world box from the model again
        bool frame;    // the selection frame follows the current object
        bool layout;   // the drawing rectangle follows the rulers setting
    };
    const TCase cases[] = {
        {"new model", kHintProjectLoaded, true, true, true, true},
        {"reset views", kHintResetViews, true, true, false, false},
        {"view options", kHintViewOptions, false, true, false, true},
        {"current object", kHintCurrentObject, false, false, true, false},
        {"moving", kHintMoving, false, false, true, false},
        {"appearance", kHintAppearance, false, false, false, false},
        {"units", kHintUnits, false, true, false, false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Disturb everything the hints can restore.
        m_viewHost.rulers = true;
        view.OnUpdate(nullptr, kHintViewOptions, nullptr);
        view.GetContext().SetZoom(0.3);
        view.PushViewState();
        view.PushViewState();
        view.GetContext().SetWorldBox(TBox2D({5, 5}, {6, 6}));
        (void)m_doc->SetCurrentObject(nullptr, false, false, false);
        view.UpdateSelectionFrameState();
        m_viewHost.rulers = false;
        (void)m_doc->SetCurrentObject(box, false, false, false);

        view.OnUpdate(nullptr, c.hint, nullptr);
        EXPECT_EQ(view.GetContext().zoom == 1.1, c.refit);
        EXPECT_EQ(view.GetUndoQueue().GetLast() == 0, c.refit);
        EXPECT_EQ(view.GetContext().worldBox.min.x < 1, c.worldBox);
        EXPECT_EQ(view.GetSelectionFrame().IsVisible() != FALSE, c.frame);
        EXPECT_EQ(view.GetDrawRect().left == 0, c.layout);
    }
}

TEST_F(C2DViewTest, AnOpenUpdateBatchShowsOnlyTheBackground)
{
    AddBox(TPoint3D(0.2, 0.2, 0.2), TPoint3D(0.3, 0.3, 0.3));
    MakeView(0);
    HideWalls();
    EXPECT_GT(CountColor(Picture(), kBoxColor), 1000);
    m_doc->BeginUpdateBatch();
    const CBitmap& picture = Picture();
    EXPECT_EQ(CountColor(picture, kBackground), picture.GetWidth() * picture.GetHeight());
    m_doc->EndUpdateBatch(false);
    EXPECT_GT(CountColor(Picture(), kBoxColor), 1000);
}

TEST_F(C2DViewTest, PrintPreviewShowsTheModelInsideThePage)
{
    AddBox(TPoint3D(0.2, 0.2, 0.2), TPoint3D(0.6, 0.6, 0.3));
    C2DView& view = MakeView(0);
    HideWalls();
    view.OnFilePrintPreview();
    ASSERT_TRUE(m_host.WasPrintPreview());
    const CBitmap& page = m_host.GetPrintedPage();
    ASSERT_GT(page.GetWidth(), 0);
    // The block fills 0.6 of the drawing's square, which spans the page less its margins.
    int left = page.GetWidth(), right = -1, count = 0;
    for (int y = 0; y < page.GetHeight(); ++y)
        for (int x = 0; x < page.GetWidth(); ++x)
            if (page.GetPixelColor(x, y) == kBoxColor)
            {
                ++count;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GT(count, 0);
    const int width = right - left + 1;
    EXPECT_GT(width, page.GetWidth() / 3);
    EXPECT_LT(right, page.GetWidth() - 20) << "drawn inside the margin";
    EXPECT_NEAR(count, width * width, 4 * width) << "a square block";
}

TEST_F(C2DViewTest, FloorTileLabelsNameEveryColumnOnce)
{
    struct TCase
    {
        long long column;
        long long row;
        const char* label;
    };
    const TCase cases[] = {{0, 1, "A1"},     {25, 3, "Z3"},      {26, 1, "AA1"},
                           {27, 4, "AB4"},   {701, 2, "ZZ2"},    {702, 1, "AAA1"},
                           {703, 9, "AAB9"}, {18277, 1, "ZZZ1"}, {18278, 1, "AAAA1"}};
    for (const TCase& c : cases)
        EXPECT_EQ(C2DView::FloorTileLabel(c.column, c.row), CString(c.label)) << c.column;
}

TEST_F(C2DViewTest, ToolTipsNameFloorTilesInTopViewsAndObjectsElsewhere)
{
    auto* room = dynamic_cast<CRoomSettings*>(m_doc->GetRoomSettings());
    ASSERT_TRUE(room);
    room->RaisedFloor = 1;
    const double t = 0.001;
    ObjRefHolder<CCompObj> floor = CreateComponent(0, 1);
    floor->SetGuid(kRoomFloorId);
    floor->SetSize(TPoint3D(1, 0.01, 1));
    Interior().AddChild(floor.Get());
    C2DView& view = MakeView(2);
    HideWalls();
    struct TCase
    {
        double tile;
        double x, y; // view coordinates in tiles
        const char* tip;
    };
    const TCase cases[] = {
        {t, 2.7, -0.2, "C1"},     {t, 27.5, -3.5, "AB4"}, {t, 25.5, -0.5, "Z1"},
        {t, 702.5, -0.5, "AAA1"}, // past 702 columns a third letter, no repeated names
        {0.0, 2.7, -0.2, ""},     // no tile size: no label, no division by zero
        {-t, 2.7, -0.2, ""},
    };
    const CPoint at(170, 170);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.tip);
        room->TileSize = c.tile;
        view.GetContext().SetZoom(0.002);
        view.GetContext().KeepWorldPointAt(TPoint3D(c.x * t, c.y * t, 0), at);
        EXPECT_EQ(view.GetToolTipText(at), CString(c.tip));
    }
    // Another object names itself; the floor in a front view is an object too.
    room->TileSize = t;
    CCompObj* box = AddBox(TPoint3D(0.4, 0.5, 0.4), TPoint3D(0.2, 0.2, 0.2));
    box->SetName("Box");
    C2DView& front = MakeView(0);
    HideWalls();
    EXPECT_EQ(front.GetToolTipText(Pixel(TPoint3D(0.5, 0.6, 0.5))),
              front.GetToolTipObjectText(box));
    EXPECT_NE(front.GetToolTipText(Pixel(TPoint3D(0.5, 0.6, 0.5))), CString());
    EXPECT_EQ(front.GetToolTipText(Pixel(TPoint3D(0.1, 0.8, 0.5))), CString());
}

TEST_F(C2DViewTest, StatusTextsInThePackageTreeAndEachGridSubMode)
{
    CCompObj* box = AddBox(TPoint3D(0.2, 0.3, 0.4), TPoint3D(0.3, 0.2, 0.1));
    box->SetName("Box");
    C2DView& view = MakeView(0);
    HideWalls();
    T2DStatusInfo info;
    ASSERT_TRUE(view.UpdateStatusInfo(Pixel(TPoint3D(0.35, 0.4, 0)), info));
    const CUnitsTable& units = m_doc->GetUnitsTable();
    char expected[96];
    std::snprintf(expected, sizeof(expected), "Min{%g; %g; %g}", units.ToDisplay(9, 0.2, false),
                  units.ToDisplay(9, 0.3, false), units.ToDisplay(9, 0.4, false));
    EXPECT_EQ(info.panes[0], CString(expected));
    std::snprintf(expected, sizeof(expected), "Max{%g; %g; %g}", units.ToDisplay(9, 0.5, false),
                  units.ToDisplay(9, 0.5, false), units.ToDisplay(9, 0.5, false));
    EXPECT_EQ(info.panes[1], CString(expected));
    EXPECT_EQ(info.panes[2], GetNodePath(box, m_doc->GetShownRoot(), true));
    // The pointer moving over the view puts the same texts in the frame's status line.
    CHeadlessHost::MouseMove(view, Pixel(TPoint3D(0.35, 0.4, 0)));
    for (int pane = 0; pane < 3; ++pane)
        EXPECT_EQ(m_viewHost.panes[pane], info.panes[pane]) << pane;
    // Nothing under the point clears the texts; another interaction mode leaves them.
    ASSERT_TRUE(view.UpdateStatusInfo(Pixel(TPoint3D(0.9, 0.9, 0)), info));
    EXPECT_EQ(info.panes[0], CString());
    m_doc->GetViewModeState().SetMode(CViewModeState::kZoom);
    EXPECT_FALSE(view.UpdateStatusInfo(Pixel(TPoint3D(0.35, 0.4, 0)), info));
    m_doc->GetViewModeState().SetMode(CViewModeState::kSelect);

    // The grid tree: the cell counts, then the line or cells under the point by sub-mode.
    CSolverGrid* grid = ManualGrid(0.5, 0.25);
    ASSERT_TRUE(grid);
    CGridUi* ui = m_gridUi;
    // The cell at a coordinate is named by its low line.
    const auto cell = [&](int axis, double at)
    {
        int index = 0;
        while (index + 1 < grid->GetAxis(axis).GetCount() &&
               grid->GetAxis(axis).GetCoordinate(index + 1) <= at)
            ++index;
        return index;
    };
    const auto text = [](const char* format, int a, int b = 0)
    {
        char buffer[64];
        std::snprintf(buffer, sizeof(buffer), format, a, b);
        return CString(buffer);
    };
    const int xLine = ui->FindGridLine(0, 0.5);
    ASSERT_GE(xLine, 0);
    struct TCase
    {
        int subMode;
        TPoint3D at;
        CString pane1;
    };
    const TCase cases[] = {
        {0, {0.5, 0.6, 0}, text("Line X[%d]", xLine)},
        {0, {0.7, 0.6, 0}, text("Cell X[%d],Y[%d]", cell(0, 0.7), cell(1, 0.6))},
        {1, {0.7, 0.1, 0}, text("Cell X[%d],Y[%d]", cell(0, 0.7), cell(1, 0.1))},
        {2, {0.7, 0.6, 0}, text("Cell Y[%d]", cell(1, 0.6))},
        {3, {0.7, 0.6, 0}, text("Cell X[%d]", cell(0, 0.7))},
        {4, {0.3, 0.1, 0}, text("Cell Y[%d]", cell(1, 0.1))},
        {5, {0.3, 0.1, 0}, text("Cell X[%d]", cell(0, 0.3))},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.pane1.GetString());
        m_doc->GetViewModeState().SetGridMode(c.subMode);
        ASSERT_TRUE(view.UpdateStatusInfo(Pixel(c.at), info));
        EXPECT_TRUE(info.showGridSize);
        int cells[3];
        (void)ui->GetCellCounts(cells);
        EXPECT_EQ(info.cells[0], cells[0]);
        EXPECT_EQ(info.panes[1], c.pane1);
    }
}

TEST_F(C2DViewTest, SnapGridSpacingGrowsToStayReadable)
{
    struct TCase
    {
        double step, minimum, spacing;
    };
    const TCase cases[] = {
        {0.001, 0.037, 0.05}, // S = 0.1 and half of it still 8 pixels wide
        {0.001, 0.06, 0.1},   // half of S would be too dense
        {0.2, 0.037, 0.2},    // wide enough already
        {0.001, 0.001, 0.001},
    };
    for (const TCase& c : cases)
        EXPECT_NEAR(C2DView::SnapGridSpacing(c.step, c.minimum), c.spacing, 1e-12) << c.minimum;

    // Painted: dots of colour 12 only at whole multiples of the spacing from the origin.
    for (double& step : m_doc->GetProjectSettings()->m_fSnapStep)
        step = 0.1;
    m_viewHost.snapGrid = true;
    MakeView(0);
    HideWalls();
    const CBitmap& picture = Picture();
    const COLORREF dot = m_colors.GetColor(12);
    const int dots = CountColor(picture, dot);
    EXPECT_GE(dots, 81);
    const CPoint p = Pixel(TPoint3D(0.3, 0.4, 0));
    EXPECT_EQ(picture.GetPixelColor(p.x, p.y), dot);
}

TEST_F(C2DViewTest, SelectionFrameHandlesFollowTheObjectAndTheSide)
{
    // Sets with a per-axis size rule: the thermal via's, which allows every axis, and one that
    // allows only y, upright and turned a quarter about z (its y then lies along model -x).
    ObjRefHolder<CCompObj> viaHolder = CreateComponent(22, 1);
    ASSERT_NE(viaHolder.Get(), nullptr);
    CCompObj* via = viaHolder.Get();
    via->SetSize(TPoint3D(0.2, 0.2, 0.1));
    via->GetTransform().SetTranslation(TPoint3D(0.1, 0.1, 0.1));
    Interior().AddChild(via);
    const ObjRefHolder<CModelProps> yOnly(new CYOnlyProps);
    CCompObj* upright = AddBox(TPoint3D(0.4, 0.1, 0.1), TPoint3D(0.2, 0.2, 0.2));
    upright->SetProps(yOnly.Get());
    CCompObj* turned = AddBox(TPoint3D(0.9, 0.1, 0.1), TPoint3D(0.2, 0.2, 0.2));
    turned->SetProps(yOnly.Get());
    turned->GetTransform().RotateQuarterTurns(2, 1);
    ObjRefHolder<CCompObj> vent = CreateComponent(8, 0);
    vent->SetSize(TPoint3D(0.3, 0.3, 0));
    vent->GetTransform().SetTranslation(TPoint3D(0.2, 0.2, 0.5));
    Interior().AddChild(vent.Get());
    CCompObj* box = AddBox(TPoint3D(0.6, 0.6, 0.6), TPoint3D(0.2, 0.2, 0.2));
    CGroupObj& zone = AddGridZone(Interior(), "Zone", {0.1, 0.6, 0.1}, {0.2, 0.2, 0.2});
    CNodeObj* root = m_doc->GetPackageRoot();
    struct TCase
    {
        const char* what;
        int side;
        CNodeObj* node;
        std::uint32_t flags;
        bool visible;
        int kind;
        int mask;
    };
    const TCase cases[] = {
        {"a box in front", 0, box, 0, true, 1, 0xFF},
        {"a planar vent face on", 0, vent.Get(), 0, true, 1, 0xFF},
        {"the vent edge on from the left", 4, vent.Get(), 0, true, 1, 0x50},
        {"the vent edge on from above", 2, vent.Get(), 0, true, 1, 0xA0},
        {"the root in front", 0, root, 0, true, 1, 0x20 | 0x10 | 2},
        {"the root from the rear", 1, root, 0, true, 1, 0x80 | 0x10 | 1},
        {"a locked box", 0, box, NODE_POS_LOCKED, true, 1, 0x32},
        {"a box that keeps its size", 0, box, NODE_SIZE_LOCKED, true, 1, 0},
        {"a box locked both ways", 0, box, NODE_POS_LOCKED | NODE_SIZE_LOCKED, false, 1, -1},
        {"a group with an object grid", 0, &zone, 0, true, 3, 0xFF},
        // Per axis: one handle where the object's own axis points once its origin must stay,
        // none along the flat axis of a planar object, whichever resize kind it has.
        {"the root locked in place", 0, root, NODE_POS_LOCKED, true, 1, 0x20 | 0x10 | 2},
        {"the root locked from the left", 4, root, NODE_POS_LOCKED, true, 1, 0x20 | 0x10 | 2},
        {"the vent edge on and locked", 4, vent.Get(), NODE_POS_LOCKED, true, 1, 0x10},
        {"the vent edge on from above, locked", 2, vent.Get(), NODE_POS_LOCKED, true, 1, 0x20},
        // A group keeps its size from the start: its grid still resizes it, until it is
        // also locked in place.
        {"a grid zone locked in place", 0, &zone, NODE_POS_LOCKED, false, 3, -1},
        {"a grid zone from the left", 4, &zone, 0, true, 3, 0xFF},
        // Per-axis size rules of the property set: a side pair goes with its axis, and the
        // corners with either pair.
        {"a thermal via in front", 0, via, 0, true, 1, 0xFF},
        {"a thermal via from the left", 4, via, 0, true, 1, 0xFF},
        {"y only, upright in front", 0, upright, 0, true, 1, 0x50},
        {"y only, upright from the left", 4, upright, 0, true, 1, 0x50},
        {"y only, upright from above", 2, upright, 0, true, 1, 0},
        {"y only, turned in front", 0, turned, 0, true, 1, 0xA0},
        {"y only, turned from above", 2, turned, 0, true, 1, 0xA0},
        {"y only, locked in place", 0, upright, NODE_POS_LOCKED, true, 1, 0x10},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        C2DView& view = MakeView(c.side);
        const std::uint32_t old = c.node->GetFlags();
        c.node->SetFlags(old | c.flags);
        (void)m_doc->SetCurrentObject(c.node, false, false, false);
        view.OnUpdate(nullptr, kHintCurrentObject, nullptr);
        const CSelectionFrame& frame = view.GetSelectionFrame();
        EXPECT_EQ(frame.IsVisible() != FALSE, c.visible);
        if (c.visible)
        {
            EXPECT_EQ(view.GetResizeKind(), c.kind);
            EXPECT_EQ(frame.GetHandleMask(), c.mask);
        }
        c.node->SetFlags(old);
    }
}

TEST_F(C2DViewTest, WithTheMeasureOpenTheViewDrawsItsLineAndSnapsToAVertex)
{
    CRecordingTools tools;
    const TScopedRegistration<IEditToolDialogs> registration(tools);
    CCompObj* box = AddBox(TPoint3D(0.3, 0.3, 0.3), TPoint3D(0.4, 0.4, 0.4));
    MakeView(0);
    HideWalls();
    CRefPoints& points = *m_doc->GetRefPoints();
    points.m_measureStart = TPoint3D(0.05, 0.1, 0.9);
    points.m_measureEnd = TPoint3D(0.95, 0.1, 0.9);
    // Black pixels near the middle of the segment.
    const auto lineCount = [&]
    {
        CBitmap& picture = Picture();
        int black = 0;
        for (int step = 3; step <= 7; ++step)
        {
            const double t = step / 10.0;
            const CPoint p = Pixel(points.m_measureStart * (1 - t) + points.m_measureEnd * t);
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    black += picture.GetPixelColor(p.x + dx, p.y + dy) == RGB(0, 0, 0);
        }
        return black;
    };
    EXPECT_EQ(lineCount(), 0);
    m_doc->GetWindows().OpenTool(EEditTool::measure);
    ASSERT_TRUE(m_doc->GetWindows().IsMeasureActive());
    EXPECT_GT(lineCount(), 5);

    // The pointer near a corner of the box snaps to it; the click hands it to the window.
    const CPoint corner = Pixel(TPoint3D(0.3, 0.3, 0.7));
    CHeadlessHost::MouseMove(*m_view, CPoint(corner.x + 1, corner.y + 1));
    CHeadlessHost::MouseDown(*m_view, CPoint(corner.x + 1, corner.y + 1));
    CHeadlessHost::MouseUp(*m_view, CPoint(corner.x + 1, corner.y + 1));
    ASSERT_FALSE(tools.measure.vertices.empty());
    EXPECT_EQ(tools.measure.vertices.back().first, box);
    EXPECT_GE(tools.measure.vertices.back().second, 0);

    m_doc->GetWindows().CloseTool(EEditTool::measure);
    EXPECT_EQ(lineCount(), 0);
}
