// TDXFLine and TDXFPolygon: the lines and polygons of an imported board drawing, in the units
// of the drawing, as the artwork readers hand them to the copper layers. Plain records. They
// live in a namespace of their own: the artwork readers' classes of the same names link into
// the same program, and two global classes of one name would share their inline members.
#pragma once

#include "foundation/TPoint2D.h"

#include <vector>

namespace pcbartwork
{

/// A trace of the drawing: its centre line, width and copper area.
struct TDXFLine
{
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    double width = 0.0;
    /// Width times length, in drawing units squared.
    double area = 0.0;
    /// The line entity's cap flags: 0 both ends extended by half the width, 1 only the second,
    /// 2 only the first, anything else neither.
    int caps = 0;
};

/// A copper area of the drawing: all its contours one after another, the outer boundary first
/// and then the holes.
struct TDXFPolygon
{
    std::vector<TPoint2D> points;
    /// Points of each contour, in order.
    std::vector<int> contourSizes;
    /// The outer area less the holes, in drawing units squared.
    double area = 0.0;
};

} // namespace pcbartwork
