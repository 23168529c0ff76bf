// The drawing list's shared tables and colours.
#include "views/model3d/DrawListTables.h"

#include "common/looks/IColorLookupTable.h"

#include "platform/TRegistry.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace drawlist
{

// Keeps the routine table and the small helpers that look up rows, fetch and set colours and
// measure a box. The table is built on the first call and then kept, so the row pointers FindRow
// hands out stay good between calls.
const std::vector<TRoutineRow>& RoutineTable()
{
    using R = C3DDrawList;
    static const std::vector<TRoutineRow> table = {
        {R::kBoxes, {kSBL, kHS3, kTEC, kRES, kTHV, kRNT, kHPP, kCPL, kPCM}, {1}},
        {R::kCylinders, {kSBL}, {3}},
        {R::kPrisms, {kSBL}, {5}},
        {R::kTetrahedra, {kSBL}, {6}},
        {R::kPyramids, {kSBL}, {7}},
        {R::kCaps, {kSBL}, {8}},
        {R::kProbes, {kMPO}, {9}},
        {R::kFans, {kFAN, kEFN}, {0, 2}},
        {R::kCoolingPipes, {kCLP}, {1}},
        {R::kPorousBlocks, {kPVR}, {1}},
        {R::kFlowSources, {kFSR}, {0}},
        {R::kPlateDisks, {kPLT}, {10}},
        {R::kInclinedBlocks, {kSBL}, {11}},
        {R::kSpecialObjects, {kNUL, kSBL, kPCM, kPVR}, {12}},
        {R::kRectangles, {kSBL, kPLT, kHS2, kEWP, kGAU, kCTR, kECY}, {0}},
        {R::kVents, {kPPR, kEVT}, {0}},
        {R::kOpenings, {kEOP}, {0}},
        {R::kFluidRegions, {kRGN}, {1}},
        {R::kBaffles, {kPLT}, {2}},
    };
    return table;
}

const TRoutineRow* FindRow(C3DDrawList::ERoutine routine)
{
    // Finds the row by a linear search; the result points into the shared table, so callers do not
    // own it. A routine without a row gives null.
    for (const TRoutineRow& row : RoutineTable())
        if (row.routine == routine)
            return &row;
    return nullptr;
}

COLORREF ColorOf(int id)
{
    return TRegistry<const IColorLookupTable>::Get().GetColor(id);
}

void SetColor(COLORREF color)
{
    // A COLORREF holds red in its low byte, then green, then blue: 0x00FF8040 sets red 0x40, green
    // 0x80 and blue 0xFF.
    glColor3ub(static_cast<GLubyte>(color & 0xFF), static_cast<GLubyte>((color >> 8) & 0xFF),
               static_cast<GLubyte>((color >> 16) & 0xFF));
}

double LargestExtent(const TBox3D& box)
{
    // An empty box has no usable size, so callers get 1.0 instead.
    if (box.IsEmpty())
        return 1.0;
    const TPoint3D size = box.GetSize();
    return std::max({std::abs(size.x), std::abs(size.y), std::abs(size.z)});
}

} // namespace drawlist
