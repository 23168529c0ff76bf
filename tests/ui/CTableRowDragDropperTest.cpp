// The row dragger over a table of our own geometry: which presses start a drag, the targets and
// the marker bar above and below the source, the refusals, the scroll periods by distance, and
// what a release does with and without a drag.
#include "ui/CTableRowDragDropper.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace row_drag_test
{
// Rows 20 pixels high under a 30-pixel heading, right of a 50-pixel row heading; ten rows show.
constexpr int kGridTop = 30;
constexpr int kGridLeft = 50;
constexpr int kGridRowHeight = 20;
constexpr int kGridWidth = 400;
constexpr int kGridVisible = 10;

class CFakeGrid : public ITableRowDragGrid
{
public:
    int m_rows = 30;
    int m_topRow = 0;
    CPoint m_pointer;
    std::vector<std::pair<UINT, UINT>> m_timers;
    int m_killed = 0;
    int m_released = 0;
    std::vector<int> m_selectedRows;
    bool m_markerVisible = false;
    CRect m_marker;

    CRect GetDataArea() const override
    {
        return CRect(kGridLeft, kGridTop, kGridWidth, kGridTop + kGridVisible * kGridRowHeight);
    }
    int GetClientWidth() const override { return kGridWidth; }
    int GetRowCount() const override { return m_rows; }
    int GetTopVisibleRow() const override { return m_rows > 0 ? m_topRow : -1; }
    int GetLastVisibleRow() const override
    {
        return m_rows > 0 ? std::min(m_rows, m_topRow + kGridVisible) - 1 : -1;
    }
    bool GetRowEdges(int row, int& top, int& bottom) const override
    {
        if (row < 0 || row >= m_rows)
            return false;
        top = kGridTop + (row - m_topRow) * kGridRowHeight;
        bottom = top + kGridRowHeight;
        return true;
    }
    void SetTopRow(int row) override { m_topRow = row; }
    void SelectWholeRow(int row) override { m_selectedRows.push_back(row); }
    CPoint GetPointerPosition() const override { return m_pointer; }
    void SetScrollTimer(UINT id, UINT milliseconds) override
    {
        m_timers.emplace_back(id, milliseconds);
    }
    void KillScrollTimer(UINT id) override
    {
        (void)id;
        ++m_killed;
    }
    void ReleaseMouse() override { ++m_released; }
    void ShowDropMarker(const CRect& rect) override
    {
        m_marker = rect;
        m_markerVisible = true;
    }
    void HideDropMarker() override { m_markerVisible = false; }
    bool IsDropMarkerVisible() const override { return m_markerVisible; }
};

/// Rows in `m_startable` may be dragged; a drop is allowed two or more rows away, and an
/// upward target snaps onto the row itself, a downward one too (no snapping).
class CFakeHost : public ITableRowDragDropper
{
public:
    std::set<int> m_startable;
    std::vector<std::pair<int, int>> m_drops;

    bool CanStartDrag(int row, CPoint point) override
    {
        (void)point;
        return m_startable.count(row) != 0;
    }
    bool CanDrop(int source, int& target) override { return std::abs(target - source) > 1; }
    void DropRow(int source, int target) override { m_drops.emplace_back(source, target); }
};

/// The point in the middle of a row's heading (the top row shown first).
CPoint RowPoint(int row, int topRow = 0)
{
    return CPoint(20, kGridTop + (row - topRow) * kGridRowHeight + kGridRowHeight / 2);
}

HCURSOR Cursor(int id)
{
    return LoadCursor(nullptr, id);
}

class CTableRowDragDropperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.m_startable = {0, 3, 6, 9, 12};
        m_dragger.Attach(&m_grid);
        m_dragger.SetHost(&m_host);
        m_dragger.SetCursors(Cursor(IDC_DRAGMOVE), Cursor(IDC_NO));
        SetCursor(Cursor(IDC_ARROW));
    }
    /// Presses the heading of `row` and moves a little inside it.
    void Press(int row)
    {
        m_dragger.SetPressedRow(row);
        m_dragger.Arm(RowPoint(row, m_grid.m_topRow));
        m_dragger.OnMouseMove(RowPoint(row, m_grid.m_topRow) + CSize(0, 1));
    }

    CFakeGrid m_grid;
    CFakeHost m_host;
    CTableRowDragDropper m_dragger;
};
} // namespace row_drag_test

using row_drag_test::CTableRowDragDropperTest;
using row_drag_test::Cursor;
using row_drag_test::kGridLeft;
using row_drag_test::kGridRowHeight;
using row_drag_test::kGridTop;
using row_drag_test::kGridVisible;
using row_drag_test::kGridWidth;
using row_drag_test::RowPoint;

TEST_F(CTableRowDragDropperTest, HitTestsPlaceAboveInsidePastTheEndAndBelow)
{
    m_grid.m_rows = 8; // ends at y 190, inside the area (bottom 230)
    struct TCase
    {
        CPoint point;
        bool horizontally;
        bool vertically;
        bool pastEnd;
        int row;
        int distance;
    };
    const TCase cases[] = {
        {{20, 25}, true, false, false, -1, -5}, {{20, 30}, true, true, false, 0, 0},
        {{100, 69}, true, true, false, 1, 0},   {{100, 70}, true, true, false, 2, 0},
        {{100, 200}, true, true, true, 8, 0},   {{100, 240}, true, false, false, 8, 11},
        {{-1, 40}, false, true, false, 0, 0},   {{kGridWidth, 40}, false, true, false, 0, 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        const CTableRowDragDropper::THit hit = m_dragger.HitTest(c.point);
        EXPECT_EQ(hit.horizontallyInside, c.horizontally);
        EXPECT_EQ(hit.verticallyInside, c.vertically);
        EXPECT_EQ(hit.pastEnd, c.pastEnd);
        EXPECT_EQ(hit.row, c.row);
        EXPECT_EQ(hit.distance, c.distance);
    }
    // A full table scrolled down: above is the row before the top, below the last shown.
    m_grid.m_rows = 30;
    m_grid.m_topRow = 5;
    EXPECT_EQ(m_dragger.HitTest({20, 10}).row, 4);
    EXPECT_EQ(m_dragger.HitTest({20, 300}).row, 14);
    EXPECT_EQ(m_dragger.HitTest({20, 300}).distance, 71);
}

TEST_F(CTableRowDragDropperTest, ADragStartsOnlyWhereTheHostAgrees)
{
    struct TCase
    {
        int row;
        CPoint move;
        bool drags;
    };
    const TCase cases[] = {
        {3, RowPoint(3), true},
        {4, RowPoint(4), false},         // the host refuses the row
        {3, CPoint(-5, 95), false},      // left of the control
        {3, CPoint(20, 10), false},      // above the data area
        {3, CPoint(20, 29 + 250), false} // below it
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.row);
        CTableRowDragDropper dragger;
        dragger.Attach(&m_grid);
        dragger.SetHost(&m_host);
        dragger.Arm(RowPoint(c.row));
        dragger.OnMouseMove(c.move);
        EXPECT_EQ(dragger.IsDragging(), c.drags);
        EXPECT_EQ(dragger.IsArmed(), c.drags);
        if (c.drags)
        {
            EXPECT_EQ(dragger.GetSourceRow(), c.row);
        }
        // A move that is not the first one after a press never starts a drag.
        dragger.CancelDrag();
        dragger.OnMouseMove(RowPoint(3));
        EXPECT_FALSE(dragger.IsDragging());
    }
}

TEST_F(CTableRowDragDropperTest, TargetsAboveAndBelowShowTheBarAndTheSourceIsRefused)
{
    Press(6);
    ASSERT_TRUE(m_dragger.IsDragging());
    struct TStep
    {
        int row;
        bool allowed;
        int markerTop; // for an allowed target
        HCURSOR cursor;
    };
    const TStep steps[] = {
        // Above the source the bar goes under the target row (top of the next row).
        {2, true, kGridTop + 3 * kGridRowHeight - 2, Cursor(IDC_DRAGMOVE)},
        {5, false, 0, Cursor(IDC_NO)},
        // Below it the bar goes over the target row.
        {9, true, kGridTop + 9 * kGridRowHeight - 2, Cursor(IDC_DRAGMOVE)},
        {6, false, 0, Cursor(IDC_NO)}, // the source row itself
        {0, true, kGridTop + 1 * kGridRowHeight - 2, Cursor(IDC_DRAGMOVE)},
    };
    for (const TStep& s : steps)
    {
        SCOPED_TRACE(s.row);
        m_dragger.OnMouseMove(RowPoint(s.row));
        EXPECT_EQ(m_dragger.IsDropAllowed(), s.allowed);
        EXPECT_EQ(m_grid.m_markerVisible, s.allowed);
        EXPECT_EQ(GetCursor(), s.cursor);
        if (s.allowed)
        {
            EXPECT_EQ(m_grid.m_marker, CRect(kGridLeft, s.markerTop, kGridWidth, s.markerTop + 3));
            // A new size keeps the bar where it is.
            m_dragger.OnSize();
            EXPECT_EQ(m_grid.m_marker.top, s.markerTop);
        }
    }
    // Past the last row the bar sits on the last row's bottom edge.
    m_grid.m_rows = 8;
    m_dragger.OnMouseMove({100, 200});
    EXPECT_EQ(m_dragger.GetTargetRow(), 8);
    EXPECT_EQ(m_grid.m_marker.top, kGridTop + 8 * kGridRowHeight - 2);
}

TEST_F(CTableRowDragDropperTest, ReleasingDropsOnlyOverAnAllowedTargetAndRestoresTheCursor)
{
    Press(6);
    m_dragger.OnMouseMove(RowPoint(5)); // refused
    m_dragger.OnLButtonUp(RowPoint(5));
    EXPECT_TRUE(m_host.m_drops.empty());
    EXPECT_FALSE(m_dragger.IsDragging());
    EXPECT_FALSE(m_grid.m_markerVisible);
    EXPECT_EQ(GetCursor(), Cursor(IDC_ARROW));
    EXPECT_EQ(m_grid.m_released, 1);
    EXPECT_TRUE(m_grid.m_selectedRows.empty()) << "a drag is no click";

    Press(6);
    m_dragger.OnMouseMove(RowPoint(1));
    m_dragger.OnLButtonUp(RowPoint(1));
    ASSERT_EQ(m_host.m_drops.size(), 1u);
    EXPECT_EQ(m_host.m_drops[0], std::make_pair(6, 1));

    // Cancel mode ends a drag without dropping.
    Press(6);
    m_dragger.OnMouseMove(RowPoint(1));
    m_dragger.CancelDrag();
    m_dragger.OnLButtonUp(RowPoint(1));
    EXPECT_EQ(m_host.m_drops.size(), 1u);
}

TEST_F(CTableRowDragDropperTest, APressAndReleaseWithoutADragSelectsTheRow)
{
    for (int row : {4 /* not draggable */, 3 /* draggable, not moved */})
    {
        m_grid.m_selectedRows.clear();
        m_dragger.SetPressedRow(row);
        m_dragger.Arm(RowPoint(row));
        m_dragger.OnLButtonUp(RowPoint(row));
        EXPECT_EQ(m_grid.m_selectedRows, std::vector<int>{row});
        EXPECT_TRUE(m_host.m_drops.empty());
    }
}

TEST_F(CTableRowDragDropperTest, TheScrollPeriodFollowsTheDistanceOutsideTheArea)
{
    m_grid.m_topRow = 10;
    Press(12);
    ASSERT_TRUE(m_dragger.IsDragging());
    const int bottom = kGridTop + kGridVisible * kGridRowHeight;
    struct TCase
    {
        int y;
        UINT period;
        int direction;
    };
    const TCase cases[] = {
        {kGridTop - 5, 500, -1}, {kGridTop - 10, 200, -1}, {kGridTop - 25, 100, -1},
        {bottom + 9, 200, 1},    {bottom + 3, 500, 1},     {bottom + 40, 100, 1},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.y);
        m_dragger.OnMouseMove({100, c.y});
        EXPECT_TRUE(m_dragger.IsScrollTimerRunning());
        EXPECT_EQ(m_dragger.GetScrollInterval(), c.period);
        EXPECT_EQ(m_dragger.GetScrollDirection(), c.direction);
    }
    // One timer was started; later moves only change the period it is re-armed with.
    ASSERT_EQ(m_grid.m_timers.size(), 1u);
    EXPECT_EQ(m_grid.m_timers[0], std::make_pair(CTableRowDragDropper::kScrollTimerId, 500u));

    // Each tick scrolls one row up while the pointer stays 25 pixels above, and re-arms.
    m_dragger.OnMouseMove({100, kGridTop - 25});
    m_grid.m_pointer = {100, kGridTop - 25};
    m_dragger.OnTimer(CTableRowDragDropper::kScrollTimerId);
    EXPECT_EQ(m_grid.m_topRow, 9);
    EXPECT_EQ(m_grid.m_timers.back(), std::make_pair(CTableRowDragDropper::kScrollTimerId, 100u));
    m_dragger.OnTimer(99); // another timer of the control
    EXPECT_EQ(m_grid.m_topRow, 9);
    for (int tick = 0; tick < 20; ++tick)
        m_dragger.OnTimer(CTableRowDragDropper::kScrollTimerId);
    EXPECT_EQ(m_grid.m_topRow, 0) << "no scrolling above the first row";
    EXPECT_EQ(m_dragger.GetTargetRow(), -1);

    // Back inside, the timer stops.
    const int killed = m_grid.m_killed;
    m_dragger.OnMouseMove(RowPoint(3));
    EXPECT_FALSE(m_dragger.IsScrollTimerRunning());
    EXPECT_EQ(m_grid.m_killed, killed + 1);
    EXPECT_EQ(m_dragger.GetScrollDirection(), 0);
}
