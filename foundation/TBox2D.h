// TBox2D: an axis-aligned rectangle (minimum corner, then maximum corner) for plan views,
// board outlines and footprints; the two-dimensional pattern of TBox3D.
#pragma once

#include "foundation/TPoint2D.h"

#include <cfloat>

class TBox2D
{
public:
    /// Starts empty: minimum +DBL_MAX and maximum -DBL_MAX on both axes.
    TPoint2D min = {DBL_MAX, DBL_MAX};
    TPoint2D max = {-DBL_MAX, -DBL_MAX};

    TBox2D() = default;
    TBox2D(const TPoint2D& minCorner, const TPoint2D& maxCorner) : min(minCorner), max(maxCorner) {}

    bool operator==(const TBox2D& other) const { return min == other.min && max == other.max; }

    void SetEmpty();
    void SetZero();
    /// Grows the rectangle to take in another; returns whether anything changed.
    bool Include(const TBox2D& box);
    /// Grows the rectangle to take in a point; returns whether anything changed.
    bool IncludePoint(const TPoint2D& p);
    /// Width and height.
    TPoint2D GetSize() const { return max - min; }
    /// Closed test: xmin <= p.x <= xmax and ymin <= p.y <= ymax.
    bool ContainsPoint(const TPoint2D& p) const;
    /// Moves the rectangle without resizing it so that its centre lies on p.
    void CenterAt(const TPoint2D& p);
    /// Swaps the bounds of an axis whose maximum lies below its minimum.
    void Normalize();
};
