// TPlacementAbilities: what the size-and-move page may edit of the current object: twelve
// flags (position and size per local axis, then the pairs and alternatives of world axes the
// page's fields need) and the object's box in the shown root's frame.
#pragma once

#include "foundation/TBox3D.h"

#include <array>

struct TPlacementAbilities
{
    /// 0-2 position editable per local axis, 3-5 size editable per local axis, 6 y and z,
    /// 7 x and z, 8 x and y, 9 y or z, 10 x or z, 11 x or y.
    std::array<int, 12> flags{};
    TBox3D box;
};
