// The graph editor on the headless host: fitted ranges, picking by distance, dragging with the
// axes growing while the pointer is beyond them, Escape, insert and delete, a view-only table,
// and the painted picture (markers, curve, ring and read-out).
#include "ui/CGraphEditorWnd.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include "tests/platform/paint/PaintTestCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace
{
// Drives a graph window with mouse presses, keys and timer ticks, then checks the table it edits,
// its axis ranges and the pixels it paints. SetUp installs the host, creates a dialog around the
// graph, hands over a three-point table and paints once. That paint matters, since painting fits
// the ranges and Screen() converts points to pixels through them. The graph keeps a pointer to the
// table, so tests change m_points directly and paint again to see the effect.
constexpr int IDC_GRAPH = 100;

/// The owner's table: kept sorted by x, as the function dialog keeps it.
class CTable : public IGraphPointEditor
{
public:
    std::vector<std::pair<double, double>> m_points;
    int m_selected = -1;
    // Counts calls of MovePoint, so a move that was made and later undone still shows.
    int m_moves = 0;

    int GetCount() override { return static_cast<int>(m_points.size()); }
    void GetPoint(int index, double& x, double& y) override
    {
        x = m_points.at(static_cast<size_t>(index)).first;
        y = m_points.at(static_cast<size_t>(index)).second;
    }
    int GetSelectedIndex() override { return m_selected; }
    void SelectPoint(int index) override { m_selected = index; }
    // Writes the new place first and sorts afterwards, so the returned index can differ from the
    // one passed in. With x values 0, 50 and 100, moving index 1 to 105 gives 0, 105, 100, then 0,
    // 100, 105, and returns 2.
    int MovePoint(int index, double x, double y) override
    {
        ++m_moves;
        m_points.at(static_cast<size_t>(index)) = {x, y};
        return Sort(index);
    }
    int InsertPoint(double x, double y) override
    {
        m_points.emplace_back(x, y);
        return Sort(GetCount() - 1);
    }
    // Needs a valid index, as erase does not check it. Later points shift down by one, so the
    // choice is dropped whichever point goes.
    void DeletePoint(int index) override
    {
        m_points.erase(m_points.begin() + index);
        m_selected = -1;
    }

private:
    // Finds the entry again by value, since its old index no longer names it after sorting; of two
    // identical points the first is reported. The sort is stable, so points with equal x keep
    // their order.
    int Sort(int index)
    {
        const auto moved = m_points[static_cast<size_t>(index)];
        std::stable_sort(m_points.begin(), m_points.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        const auto it = std::find(m_points.begin(), m_points.end(), moved);
        const int now = static_cast<int>(it - m_points.begin());
        // The choice follows a point only when the moved point is the chosen one.
        if (m_selected == index)
            m_selected = now;
        return now;
    }
};

class CGraphDlg : public CDialog
{
public:
    CGraphEditorWnd m_graph;

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // A fixed pixel size replaces the template's, so the pixel positions used in the tests do
        // not depend on how template units are scaled.
        GetDlgItem(IDC_GRAPH)->MoveWindow(0, 0, 320, 220);
        return m_graph.Attach(this, IDC_GRAPH);
    }
};

class CGraphEditorWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.Install();
        const CDialogTemplate tpl = CDialogTemplate::Parse(
            R"({"id": 9300, "grid": {"columns": 1}, "controls": [
                  {"id": 100, "kind": "custom", "size": [200, 140]}]})",
            "inline");
        ASSERT_TRUE(m_dlg.CreateIndirect(tpl));
        m_table.m_points = {{0, 10}, {50, 30}, {100, 20}};
        Graph().SetEditTable(&m_table);
        Graph().SetAxisNames("Temperature", "Conductivity");
        Graph().SetAxisUnits("K", "W/(m K)");
        Render();
    }
    void TearDown() override
    {
        // The window goes while its host is still installed and while m_table, which the graph
        // points to, still exists.
        m_dlg.DestroyWindow();
        m_host.Uninstall();
    }

    CGraphEditorWnd& Graph() { return m_dlg.m_graph; }
    /// Paints the window (which also fits the ranges) into m_picture.
    void Render() { ASSERT_TRUE(CHeadlessHost::RenderWindow(Graph(), m_picture, RGB(1, 2, 3))); }
    CPoint Screen(int index)
    {
        return Graph().ToScreen(m_table.m_points[static_cast<size_t>(index)].first,
                                m_table.m_points[static_cast<size_t>(index)].second);
    }
    int CountColor(COLORREF color) const { return CountPixels(m_picture, color); }
    struct CRanges
    {
        double xMin, xMax, yMin, yMax;
    };
    CRanges Ranges()
    {
        CRanges r{};
        Graph().GetRanges(r.xMin, r.xMax, r.yMin, r.yMax);
        return r;
    }

    CHeadlessHost m_host;
    CGraphDlg m_dlg;
    CTable m_table;
    CBitmap m_picture;
};

// A single value v has no spread, so its axis runs between 0 and 2v: 3 gives 0 to 6, and -5 gives
// -10 to 0. A single 0 would still have no width and gives 0 to 1, like an empty table. Several
// values give exactly the smallest to the largest.
TEST_F(CGraphEditorWndTest, RangesFitTheData)
{
    const struct
    {
        std::vector<std::pair<double, double>> points;
        CRanges expected;
    } cases[] = {
        {{}, {0, 1, 0, 1}},
        {{{3, 0}}, {0, 6, 0, 1}},
        {{{-2, -5}}, {-4, 0, -10, 0}},
        {{{0, 10}, {50, 30}, {100, 20}}, {0, 100, 10, 30}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.points.size());
        m_table.m_points = c.points;
        Render();
        const CRanges r = Ranges();
        EXPECT_DOUBLE_EQ(r.xMin, c.expected.xMin);
        EXPECT_DOUBLE_EQ(r.xMax, c.expected.xMax);
        EXPECT_DOUBLE_EQ(r.yMin, c.expected.yMin);
        EXPECT_DOUBLE_EQ(r.yMax, c.expected.yMax);
    }
    EXPECT_EQ(Graph().GetXLabel(), CString("Temperature (K)"));
    // A null unit and an empty one are treated alike: the label is the bare name without brackets.
    Graph().SetAxisUnits(nullptr, "");
    EXPECT_EQ(Graph().GetXLabel(), CString("Temperature"));
    EXPECT_EQ(Graph().GetYLabel(), CString("Conductivity"));
}

TEST_F(CGraphEditorWndTest, PictureShowsCurveMarkersAndTheChosenPoint)
{
    const COLORREF curve = RGB(128, 0, 0);
    const COLORREF marker = RGB(0, 128, 0);
    const COLORREF ring = RGB(255, 0, 0);
    EXPECT_GT(CountColor(curve), 100);
    EXPECT_GT(CountColor(marker), 3 * 10);
    EXPECT_EQ(CountColor(ring), 0) << "nothing chosen yet";
    EXPECT_EQ(m_picture.GetPixelColor(Screen(1).x, Screen(1).y), RGB(255, 255, 255))
        << "markers are filled white";
    EXPECT_EQ(m_picture.GetPixelColor(Screen(1).x - 4, Screen(1).y), marker);

    CHeadlessHost::MouseDown(Graph(), Screen(1));
    CHeadlessHost::MouseUp(Graph(), Screen(1));
    // The ring shows only in a new picture; m_picture still holds the one painted in SetUp.
    Render();
    EXPECT_EQ(m_table.m_selected, 1);
    EXPECT_GT(CountColor(ring), 20);
    EXPECT_EQ(m_picture.GetPixelColor(Screen(1).x - 6, Screen(1).y), ring);
    // The focus frame, two pixels in from the edge.
    EXPECT_EQ(m_picture.GetPixelColor(2, 40), GetSysColor(COLOR_WINDOWFRAME));

    if (const char* folder = std::getenv("SORVIK_SAVE_PICTURES"))
    {
        // A picture for a person to look at, as PPM.
        const std::string path = std::string(folder) + "/graph-editor.ppm";
        if (FILE* f = std::fopen(path.c_str(), "wb"))
        {
            std::fprintf(f, "P6\n%d %d\n255\n", m_picture.GetWidth(), m_picture.GetHeight());
            for (int y = 0; y < m_picture.GetHeight(); ++y)
                for (int x = 0; x < m_picture.GetWidth(); ++x)
                {
                    const COLORREF c = m_picture.GetPixelColor(x, y);
                    // COLORREF keeps red in its lowest byte, so the channels are taken out one by
                    // one into the order PPM wants.
                    const unsigned char rgb[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
                    std::fwrite(rgb, 1, 3, f);
                }
            std::fclose(f);
        }
    }

    // One point: a marker and no line; an empty table: no marker and no read-out.
    m_table.m_points = {{3, 0}};
    // Index 1 is outside the one-point table set above, so the choice is cleared before painting.
    m_table.m_selected = -1;
    Render();
    EXPECT_EQ(CountColor(curve), 0);
    EXPECT_GT(CountColor(marker), 10);
    m_table.m_points.clear();
    Render();
    EXPECT_EQ(CountColor(marker), 0);
    EXPECT_EQ(CountColor(ring), 0);
}

// The distance is the straight line to the point, and 4 itself is already too far. An offset of
// (2, 3) is about 3.6 pixels and picks; (3, 3) is about 4.2 and does not, though each part is
// below 4.
TEST_F(CGraphEditorWndTest, PicksOnlyCloserThanFourPixels)
{
    const struct
    {
        CPoint offset;
        int expected;
    } cases[] = {
        {CPoint(4, 0), -1}, {CPoint(0, -4), -1}, {CPoint(3, 0), 1},
        {CPoint(2, 3), 1},  {CPoint(3, 3), -1},  {CPoint(0, 0), 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
        m_table.m_selected = -1;
        const CPoint at(Screen(1).x + c.offset.x, Screen(1).y + c.offset.y);
        CHeadlessHost::MouseDown(Graph(), at);
        CHeadlessHost::MouseUp(Graph(), at);
        EXPECT_EQ(m_table.m_selected, c.expected);
    }
}

// Each tick adds 1% of the span the axis has at that moment, so the steps grow: from 0 to 100 the
// first tick gives 101 and the second 102.01. The dragged point is set to the new maximum each
// time.
TEST_F(CGraphEditorWndTest, DraggingBeyondTheRightEdgeKeepsExtendingTheAxis)
{
    const CRect plot = Graph().GetPlotRect();
    CHeadlessHost::MouseDown(Graph(), Screen(1));
    // Within the plot the point follows the pointer (and the table re-sorts).
    CHeadlessHost::MouseMove(Graph(), CPoint(plot.right + 5, Screen(1).y), MK_LBUTTON);
    EXPECT_FALSE(Graph().IsScrolling()) << "within the margin";
    // Index 2 proves that x went above 100: at exactly 100 the stable sort would have left the
    // point at index 1.
    EXPECT_EQ(m_table.m_selected, 2) << "the point moved past the last one";
    // 10 pixels right of the plot: the extension timer runs.
    CHeadlessHost::MouseMove(Graph(), CPoint(plot.right + 10, Screen(1).y), MK_LBUTTON);
    EXPECT_TRUE(Graph().IsScrolling());
    double expectedMax = Ranges().xMax;
    for (int tick = 0; tick < 5; ++tick)
    {
        const double span = Ranges().xMax - Ranges().xMin;
        m_host.AdvanceTime(CGraphEditorWnd::kExtendPeriod);
        expectedMax += 0.01 * span;
        EXPECT_DOUBLE_EQ(Ranges().xMax, expectedMax) << tick;
        EXPECT_DOUBLE_EQ(m_table.m_points.back().first, expectedMax) << "the point goes along";
    }
    // Painting while the axes grow keeps the grown ranges.
    Render();
    EXPECT_DOUBLE_EQ(Ranges().xMax, expectedMax);
    // Back inside: the next tick stops the extension without growing.
    CHeadlessHost::MouseMove(Graph(), CPoint(plot.right - 20, Screen(2).y), MK_LBUTTON);
    m_host.AdvanceTime(CGraphEditorWnd::kExtendPeriod);
    EXPECT_FALSE(Graph().IsScrolling());
    EXPECT_DOUBLE_EQ(Ranges().xMax, expectedMax);
    CHeadlessHost::MouseUp(Graph(), CPoint(plot.right - 20, Screen(2).y));
    EXPECT_FALSE(Graph().IsDragging());
    EXPECT_EQ(m_host.m_capture, nullptr);
    Render();
    // The fit takes the largest x in the table, whichever point that is; the dragged one ended 20
    // pixels inside the grown axis and may no longer be last.
    EXPECT_DOUBLE_EQ(Ranges().xMax, m_table.m_points.back().first) << "fitted to the data again";
}

// The tables are compared with exact equality, so the old coordinates have to come back unchanged;
// values converted from pixels could differ slightly.
TEST_F(CGraphEditorWndTest, EscapeAndLostFocusPutThePointBack)
{
    const auto before = m_table.m_points;
    CHeadlessHost::MouseDown(Graph(), Screen(0));
    // Lands 3 pixels left of the last point, hence past the middle one, so the dragged point goes
    // from index 0 to 1 and has to be put back from there.
    CHeadlessHost::MouseMove(Graph(), Screen(2) + CSize(-3, 7), MK_LBUTTON);
    ASSERT_NE(m_table.m_points, before);
    // KeyDown names no window, so Esc reaches the graph only if the mouse press gave it the focus.
    ASSERT_EQ(CWnd::GetFocus(), &Graph());
    m_host.KeyDown(VK_ESCAPE);
    EXPECT_EQ(m_table.m_points, before) << "restored exactly, in the same order";
    EXPECT_FALSE(Graph().IsDragging());

    CHeadlessHost::MouseDown(Graph(), Screen(1));
    CHeadlessHost::MouseMove(Graph(), Screen(1) + CSize(20, 20), MK_LBUTTON);
    m_dlg.SetFocus();
    EXPECT_EQ(m_table.m_points, before);
    EXPECT_FALSE(Graph().IsDragging());
}

// Left and Up step back, Right and Down step forward, and both stop at the ends: the second Down
// stays on index 2.
TEST_F(CGraphEditorWndTest, KeysChooseInsertAndDelete)
{
    CHeadlessHost::MouseDown(Graph(), Screen(0));
    CHeadlessHost::MouseUp(Graph(), Screen(0));
    m_host.KeyDown(VK_LEFT);
    EXPECT_EQ(m_table.m_selected, 0) << "nothing before the first point";
    m_host.KeyDown(VK_RIGHT);
    m_host.KeyDown(VK_DOWN);
    m_host.KeyDown(VK_DOWN);
    EXPECT_EQ(m_table.m_selected, 2);
    m_host.KeyDown(VK_UP);
    EXPECT_EQ(m_table.m_selected, 1);
    m_host.KeyDown(VK_DELETE);
    EXPECT_EQ(m_table.GetCount(), 2);

    // A right click inside the plot inserts a point there and chooses it.
    const CPoint at((Screen(0).x + Screen(1).x) / 2, Graph().GetPlotRect().top + 30);
    // The pixel is halfway between the remaining points (0, 10) and (100, 20), so the new point
    // sorts in at index 1.
    CHeadlessHost::RightDown(Graph(), at);
    ASSERT_EQ(m_table.GetCount(), 3);
    EXPECT_EQ(m_table.m_selected, 1);
    EXPECT_EQ(Screen(1), at);
    // Outside the plot nothing is inserted.
    CHeadlessHost::RightDown(Graph(), CPoint(2, 2));
    EXPECT_EQ(m_table.GetCount(), 3);
}

TEST_F(CGraphEditorWndTest, ViewOnlyTableIsNeverChanged)
{
    Graph().SetViewTable(&m_table);
    const auto before = m_table.m_points;
    CHeadlessHost::MouseDown(Graph(), Screen(1));
    CHeadlessHost::MouseMove(Graph(), Screen(1) + CSize(30, 30), MK_LBUTTON);
    CHeadlessHost::MouseUp(Graph(), Screen(1) + CSize(30, 30));
    EXPECT_EQ(m_table.m_selected, 1) << "clicks still choose";
    CHeadlessHost::RightDown(Graph(), Screen(0) + CSize(10, 10));
    m_host.KeyDown(VK_DELETE);
    EXPECT_EQ(m_table.m_points, before);
    // Equal points alone would not reveal a drag that moved the point and put it back; the counter
    // does.
    EXPECT_EQ(m_table.m_moves, 0);
}
} // namespace
