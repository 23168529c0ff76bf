// TOutlineEdge: one straight edge of the outline that a view draws around a box set, parallel
// to a coordinate axis.
#pragma once

#include "foundation/TPoint3D.h"

struct TOutlineEdge
{
    /// 0, 1 or 2: the axis the edge runs along.
    int axis = 0;
    /// start lies at or below end along the axis; the other coordinates are the same.
    TPoint3D start;
    TPoint3D end;
    bool visible = true;
};
