// The fourteen interaction-mode rows, as constant tables of the base's handlers.
#include "views/base/ViewModeRows.h"

#include "views/base/TViewModeRow.h"

#include <iterator>

namespace
{
using V = CProjView;

// Columns: cursor, left down, double click, begin drag, drag, end drag, hover, key down, key up.
constexpr TViewModeRow k3DRows[] = {
    // 0 select: picking, opening and moving objects need the 3-D view's picking.
    {&V::MeasureCursor, &V::StockNothing, &V::StockNothing, &V::StockRefuse, &V::StockNothing,
     &V::StockNothing, &V::StockNothing, &V::NavigationKey, &V::StockNothing},
    // 1 zoom
    {&V::ResourceCursor<125>, &V::StockNothing, &V::StockNothing, &V::StockAccept,
     &V::StockNothing, &V::PushViewStateOnCommit, &V::StockNothing, &V::StockNothing,
     &V::StockNothing},
    // 2 pan/rotate
    {&V::HandCursor, &V::StockNothing, &V::StockNothing, &V::StockAccept, &V::StockNothing,
     &V::PushViewStateOnCommit, &V::StockNothing, &V::StockNothing, &V::StockNothing},
    // 3 paint
    {&V::ResourceCursor<307>, &V::StockNothing, &V::StockNothing, &V::StockRefuse,
     &V::StockNothing, &V::StockNothing, &V::StockNothing, &V::StockNothing, &V::StockNothing},
    // 4 rotate texture on face
    {&V::ResourceCursor<305>, &V::StockNothing, &V::StockNothing, &V::StockRefuse,
     &V::StockNothing, &V::StockNothing, &V::StockNothing, &V::StockNothing, &V::StockNothing},
    // 5 pick colour/texture
    {&V::ResourceCursor<306>, &V::StockNothing, &V::StockNothing, &V::StockRefuse,
     &V::StockNothing, &V::StockNothing, &V::StockNothing, &V::StockNothing, &V::StockNothing},
    // 6 mate
    {&V::ResourceCursor<1786>, &V::StockNothing, &V::StockNothing, &V::StockRefuse,
     &V::StockNothing, &V::StockNothing, &V::StockNothing, &V::StockNothing, &V::StockNothing},
};

enum E2DRow
{
    k2DSelect,
    k2DGrid,
    k2DZoom,
    k2DPan,
};

constexpr TViewModeRow k2DRows[] = {
    // select: the measure cursor while the distance measure runs; the cursors of what lies
    // under the point need the 2-D view's draw list.
    {&V::MeasureCursor, &V::StockNothing, &V::StockNothing, &V::StockRefuse, &V::StockNothing,
     &V::StockNothing, &V::StockNothing, &V::NavigationKey, &V::StockNothing},
    // grid: 117 is the cursor where no grid line is under the point.
    {&V::ResourceCursor<117>, &V::StockNothing, &V::StockNothing, &V::StockRefuse,
     &V::StockNothing, &V::StockNothing, &V::StockNothing, &V::NavigationKey, &V::StockNothing},
    // zoom
    {&V::ResourceCursor<125>, &V::StockNothing, &V::StockNothing, &V::StockAccept,
     &V::StockNothing, &V::PushViewStateOnCommit, &V::StockNothing, &V::NavigationKey,
     &V::StockNothing},
    // pan
    {&V::HandCursor, &V::StockNothing, &V::StockNothing, &V::StockAccept, &V::StockNothing,
     &V::PushViewStateOnCommit, &V::StockNothing, &V::NavigationKey, &V::StockNothing},
};

// The preview keeps no camera history: its drags end without a pushed state.
constexpr TViewModeRow kPreviewRows[] = {
    // 0 pick
    {&V::StockRefuse, &V::StockNothing, &V::StockNothing, &V::StockRefuse, &V::StockNothing,
     &V::StockNothing, &V::StockNothing, &V::NavigationKey, &V::StockNothing},
    // 1 zoom
    {&V::ResourceCursor<125>, &V::StockNothing, &V::StockNothing, &V::StockAccept,
     &V::StockNothing, &V::StockNothing, &V::StockNothing, &V::StockNothing, &V::StockNothing},
    // 2 pan/rotate
    {&V::HandCursor, &V::StockNothing, &V::StockNothing, &V::StockAccept, &V::StockNothing,
     &V::StockNothing, &V::StockNothing, &V::StockNothing, &V::StockNothing},
};

template <std::size_t N> const TViewModeRow& RowOf(const TViewModeRow (&rows)[N], int index)
{
    return rows[index >= 0 && index < static_cast<int>(N) ? index : 0];
}
} // namespace

const TViewModeRow& Get3DModeRow(int mode)
{
    return RowOf(k3DRows, mode);
}

const TViewModeRow& Get2DModeRow(int mode, int documentMode)
{
    if (mode == 1)
        return k2DRows[k2DZoom];
    if (mode == 2)
        return k2DRows[k2DPan];
    return k2DRows[documentMode == 2 ? k2DGrid : k2DSelect];
}

const TViewModeRow& GetPreviewModeRow(int mode)
{
    return RowOf(kPreviewRows, mode);
}
