// TPoint2D: a point of two doubles for plan views, footprints and board outlines, with the
// few helpers the 2-D code shares.
#pragma once

#include <algorithm>

struct TPoint2D
{
    double x = 0.0;
    double y = 0.0;

    bool operator==(const TPoint2D& other) const { return x == other.x && y == other.y; }

    TPoint2D operator+(const TPoint2D& o) const { return {x + o.x, y + o.y}; }
    TPoint2D operator-(const TPoint2D& o) const { return {x - o.x, y - o.y}; }
    TPoint2D operator*(double s) const { return {x * s, y * s}; }
};

/// (a + b) × 0.5.
inline TPoint2D MidPoint2D(const TPoint2D& a, const TPoint2D& b)
{
    return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
}

/// Per coordinate: lo when lo > v, otherwise min(hi, v). With lo above hi, values below lo
/// become lo and all others hi.
inline void ClampPoint2D(TPoint2D& v, const TPoint2D& lo, const TPoint2D& hi)
{
    v.x = lo.x > v.x ? lo.x : std::min(hi.x, v.x);
    v.y = lo.y > v.y ? lo.y : std::min(hi.y, v.y);
}
