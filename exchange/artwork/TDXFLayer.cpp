// Artwork entities: the corners of a wide segment, the mapping of drawing points into a device
// rectangle, the painting of segments and polygons, and the collection of a layer's entities.
#include "exchange/artwork/TDXFLayer.h"

#include "platform/paint/CDC.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
/// Device coordinates are kept far inside the int range, so that a point far outside the view
/// box is still painted at the window's edge instead of wrapping.
constexpr double kDeviceLimit = 1.0e8;

// Clamping has to precede the cast, since converting a double outside the int range is undefined.
// The fraction is cut toward zero: 199.9 gives 199.
int ToDevice(double value)
{
    return static_cast<int>(std::trunc(std::clamp(value, -kDeviceLimit, kDeviceLimit)));
}
} // namespace

// Drawing y grows upward and device y downward, so y is measured from the bottom edge. With the
// view (0, 0) to (10, 5) and a target of left 100, right 300, top 50, bottom 150, the point (2.5,
// 1) maps to (150, 130). A view without width or height gives false and leaves out unchanged.
bool MapArtworkPoint(const TPoint2D& point, const CRect& target, const TBox2D& view, CPoint& out)
{
    const double w = view.max.x - view.min.x;
    const double h = view.max.y - view.min.y;
    if (!(w > 0.0) || !(h > 0.0))
        return false;
    out.x = target.left + ToDevice((point.x - view.min.x) / w * (target.right - target.left));
    out.y = target.bottom - ToDevice((point.y - view.min.y) / h * (target.bottom - target.top));
    return true;
}

// The corners run round the rectangle, ready for a polygon. From (0, 0) to (10, 0) with width 2
// and no flags they are (-1, 1), (-1, -1), (11, -1), (11, 1); kFlatStart moves the first two to x
// = 0. A segment without length has no direction, so it returns false with the four corners on its
// start.
bool TDXFLine::GetCorners(TPoint2D corners[4]) const
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length = std::hypot(dx, dy);
    if (!(length > 0.0))
    {
        for (int i = 0; i < 4; ++i)
            corners[i] = {x1, y1};
        return false;
    }
    const double h = width / 2.0;
    const TPoint2D u{dx / length, dy / length};
    const TPoint2D n{-dy / length, dx / length};
    const double fs = (endFlags & kFlatStart) ? 0.0 : 1.0;
    const double fe = (endFlags & kFlatEnd) ? 0.0 : 1.0;
    const TPoint2D start{x1, y1};
    const TPoint2D end{x2, y2};
    corners[0] = start + n * h - u * (fs * h);
    corners[1] = start - n * h - u * (fs * h);
    corners[2] = end - n * h + u * (fe * h);
    corners[3] = end + n * h + u * (fe * h);
    return true;
}

// Leaves out the end extensions: the example in GetCorners counts 20, not 24. Call it again after
// changing ends or width.
void TDXFLine::UpdateArea()
{
    area = std::hypot(x2 - x1, y2 - y1) * width;
}

void TDXFLine::Draw(CDC* dc, const CRect& target, const TBox2D& view) const
{
    TPoint2D corners[4];
    if (dc == nullptr || !GetCorners(corners))
        return;
    CPoint points[4];
    for (int i = 0; i < 4; ++i)
        if (!MapArtworkPoint(corners[i], target, view, points[i]))
            return;
    dc->Polygon(points, 4);
}

void TDXFPolygon::Draw(CDC* dc, const CRect& target, const TBox2D& view) const
{
    if (dc == nullptr || points.IsEmpty() || contourSizes.IsEmpty())
        return;
    COLORREF colour = RGB(0, 0, 0);
    // The fill takes the colour of the brush the caller selected, or black when there is none or
    // it is hollow.
    LOGBRUSH selected;
    if (const CBrush* brush = dc->GetCurrentBrush();
        brush != nullptr && brush->GetLogBrush(&selected) && selected.lbStyle != BS_NULL)
        colour = selected.lbColor;

    std::vector<CPoint> mapped(static_cast<std::size_t>(points.GetCount()));
    for (int i = 0; i < points.GetCount(); ++i)
        if (!MapArtworkPoint(points[i], target, view, mapped[static_cast<std::size_t>(i)]))
            return;
    // Contour sizes that do not add up to the points are cut to what is there.
    std::vector<int> counts;
    int used = 0;
    for (const int size : contourSizes)
    {
        // With 7 points, sizes 4 and 6 become 4 and 3; a negative size counts as 0.
        const int take = std::min(std::max(size, 0), points.GetCount() - used);
        if (take > 0)
            counts.push_back(take);
        used += take;
    }
    if (counts.empty())
        return;

    const int saved = dc->SaveDC();
    CBrush fill;
    fill.CreateSolidBrush(colour);
    dc->SelectStockObject(NULL_PEN);
    dc->SelectObject(&fill);
    // Alternate filling leaves holes open whichever way their contours run.
    dc->SetPolyFillMode(ALTERNATE);
    dc->PolyPolygon(mapped.data(), counts.data(), static_cast<int>(counts.size()));
    // Deselects the local brush before its destructor runs.
    dc->RestoreDC(saved);
}

// The list receives pointers into this layer's arrays, valid while those stay unchanged. Bounds
// follow centre lines, not widths. Without an extent the whole list is emptied, including entries
// it held before the call.
bool TDXFLayer::CollectEntities(Array<const IDXFEntity*>& list, TBox2D& bounds) const
{
    bounds.SetEmpty();
    list.EnsureCapacity(list.GetCount() + lines.GetCount() + polygons.GetCount());
    for (const TDXFLine& line : lines)
    {
        list.Add(&line);
        bounds.IncludePoint({line.x1, line.y1});
        bounds.IncludePoint({line.x2, line.y2});
    }
    for (const TDXFPolygon& polygon : polygons)
    {
        list.Add(&polygon);
        for (const TPoint2D& point : polygon.points)
            bounds.IncludePoint(point);
    }
    const bool extent = bounds.min.x != DBL_MAX && bounds.min.y != DBL_MAX &&
                        bounds.max.x != -DBL_MAX && bounds.max.y != -DBL_MAX;
    if (!extent)
        list.RemoveAll();
    return extent;
}
