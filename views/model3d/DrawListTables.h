// The drawing list's shared tables: the kinds of objects it draws, which routine draws which
// kinds of which geometry, the groups of node flags its passes test, and its colours.
#pragma once

#include "views/model3d/C3DDrawList.h"

#include "foundation/TBox3D.h"

#include "platform/paint/GdiTypes.h"

#include <cstdint>
#include <vector>

namespace drawlist
{

inline constexpr double kPi = 3.14159265358979323846;

// Flags of CNodeObj (see NodeFlags.h) in the groups the passes test.
inline constexpr std::uint32_t kShownSkip = 0x100003; // disabled, hidden, out of the views
inline constexpr std::uint32_t kAppearance = 0x60000; // wireframe | custom look

enum EKind
{
    kSBL = 0,
    kPVR = 1,
    kHS3 = 2,
    kPLT = 3,
    kPPR = 4,
    kFAN = 5,
    kHS2 = 6,
    kEWP = 7,
    kEVT = 8,
    kEFN = 9,
    kEOP = 10,
    kGAU = 13,
    kCLP = 14,
    kFSR = 16,
    kMPO = 17,
    kCTR = 18,
    kECY = 19,
    kTEC = 20,
    kRES = 21,
    kTHV = 22,
    kRGN = 23,
    kRNT = 24,
    kNUL = 25,
    kHPP = 26,
    kCPL = 27,
    kPCM = 28,
};

struct TRoutineRow
{
    C3DDrawList::ERoutine routine;
    std::vector<int> kinds;
    std::vector<int> geometries;
};

// The solid pass's bucket table: which routine draws which kinds of which geometry.
const std::vector<TRoutineRow>& RoutineTable();
const TRoutineRow* FindRow(C3DDrawList::ERoutine routine);
COLORREF ColorOf(int id);
void SetColor(COLORREF color);
double LargestExtent(const TBox3D& box);

} // namespace drawlist
