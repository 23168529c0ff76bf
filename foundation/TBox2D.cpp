// TBox2D: growing, containment and re-centring of rectangles.
#include "foundation/TBox2D.h"

#include <utility>

// The empty rectangle holds its bounds reversed at the extremes of double, so Include needs no
// special case: the first ordinary box replaces both corners. IncludePoint takes the same path
// with a box of no size. ContainsPoint finds nothing between reversed bounds, so corners in
// unknown order go through Normalize first.
void TBox2D::SetEmpty()
{
    min = {DBL_MAX, DBL_MAX};
    max = {-DBL_MAX, -DBL_MAX};
}

void TBox2D::SetZero()
{
    min = {};
    max = {};
}

bool TBox2D::Include(const TBox2D& box)
{
    bool changed = false;
    if (box.min.x < min.x)
    {
        min.x = box.min.x;
        changed = true;
    }
    if (box.max.x > max.x)
    {
        max.x = box.max.x;
        changed = true;
    }
    if (box.min.y < min.y)
    {
        min.y = box.min.y;
        changed = true;
    }
    if (box.max.y > max.y)
    {
        max.y = box.max.y;
        changed = true;
    }
    return changed;
}

bool TBox2D::IncludePoint(const TPoint2D& p)
{
    return Include(TBox2D(p, p));
}

bool TBox2D::ContainsPoint(const TPoint2D& p) const
{
    return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y;
}

void TBox2D::CenterAt(const TPoint2D& p)
{
    const TPoint2D offset = p - MidPoint2D(min, max);
    min = min + offset;
    max = max + offset;
}

void TBox2D::Normalize()
{
    // The empty state counts as reversed too and would come out spanning -DBL_MAX to DBL_MAX.
    if (max.x < min.x)
        std::swap(min.x, max.x);
    if (max.y < min.y)
        std::swap(min.y, max.y);
}
