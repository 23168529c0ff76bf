// TRefPoint: a reference (snap) point of an object, in the object's own frame, with the index
// under which it was asked for. Shapes fill it, and so do the corners of a node's box.
#pragma once

#include "foundation/TPoint3D.h"

struct TRefPoint
{
    TPoint3D point;
    int index = 0;
};
