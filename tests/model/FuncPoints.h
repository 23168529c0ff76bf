// Point tables for model tests: a counted function made from a list of points, and the points
// of a function read back as a list that compares with ==.
#pragma once

#include "foundation/CPieceLinearFunc.h"
#include "foundation/ObjRefHolder.h"

#include <utility>
#include <vector>

namespace func_points
{
using TPoint = CPieceLinearFunc::TPoint;
using Points = std::vector<TPoint>;

/// A new function holding exactly these points, in their order.
inline ObjRefHolder<CPieceLinearFunc> MakeFunc(const Points& points)
{
    Array<TPoint> array;
    for (const TPoint& p : points)
        array.Add(p);
    return ObjRefHolder<CPieceLinearFunc>(new CPieceLinearFunc(std::move(array)));
}

/// The function's points; none for a null function.
inline Points PointsOf(const CPieceLinearFunc* func)
{
    return func ? Points(func->GetPoints().begin(), func->GetPoints().end()) : Points();
}
} // namespace func_points
