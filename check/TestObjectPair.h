// Whether two components of the preprocessed model may stand where they stand: the tables of
// kind pairs that must not overlap or must not even touch, the pairs with a rule of their own,
// and the shape tests (box sets for box-like shapes, exact tests for inclined plates,
// cylinders, prisms and other convex shapes). The later component in model order always comes
// first; regions are the parts of the boxes that no later component covers.
#pragma once

#include "foundation/TBox3D.h"
#include "foundation/TPoint3D.h"

class CNodeObj;
class CPreprocObj;

/// The test a pair of kinds gets.
enum EKindPairTest : int
{
    KIND_PAIR_NONE = 0,
    KIND_PAIR_OVERLAP = 1,
    KIND_PAIR_CONTACT = 2,
    KIND_PAIR_SPECIAL = 3,
};

/// True when the two may stand as they are, false for a component conflict. `package` answers
/// the enclosure size; it may be null (a tree without enclosure).
bool TestObjectPair(const CPreprocObj& later, const CPreprocObj& earlier, double tol,
                    const CNodeObj* package);

/// The test of the pair (earlier kind, later kind); KIND_PAIR_NONE for codes out of 0..28.
int GetKindPairTest(int earlierKind, int laterKind);
/// Whether the object is a porous volume whose props ask the check to treat it as its box.
bool IsCheckedAsBox(const CPreprocObj& object);
/// Whether the plate-on-an-enclosure-wall test runs first for the pair.
bool IsWallPlatePreTest(int earlierKind, int laterKind);

/// A shape test: (first, second, kind-pair test, tolerance) -> compatible.
using TShapePairTest = bool (*)(const CPreprocObj&, const CPreprocObj&, int, double);
/// The shape test of (row geometry, column geometry); null when none. The function takes the
/// object of the column's geometry first.
TShapePairTest GetShapePairTest(int rowGeom, int columnGeom);

bool TestBoxPair(const CPreprocObj& a, const CPreprocObj& b, int test, double tol);
bool TestBaffleBox(const CPreprocObj& box, const CPreprocObj& baffle, int test, double tol);
bool TestBafflePair(const CPreprocObj& a, const CPreprocObj& b, int test, double tol);
bool TestCylinderBox(const CPreprocObj& box, const CPreprocObj& cylinder, int test, double tol);
bool TestPrismBox(const CPreprocObj& box, const CPreprocObj& prism, int test, double tol);
bool TestCylinderPair(const CPreprocObj& a, const CPreprocObj& b, int test, double tol);
bool TestConvexShapes(const CPreprocObj& a, const CPreprocObj& b, int test, double tol);

bool TestCoolingPipe(const CPreprocObj& pipe, const CPreprocObj& other, double tol);
bool TestSubmodel(const CPreprocObj& submodel, const CPreprocObj& other, double tol);
bool TestFluidRegion(const CPreprocObj& region, const CPreprocObj& other, double tol);
bool TestFlowSource(const CPreprocObj& source, const CPreprocObj& other, double tol);
bool TestWallPlate(const CPreprocObj& later, const CPreprocObj& earlier, double tol,
                   const CNodeObj* package);

/// Per axis two codes (for the piece's minimum, then maximum): along the flow axis 2 beyond
/// the source, -2 before it, else 1 (minimum) or -1 (maximum); along the other axes -2 below,
/// -1 at the source's minimum, 0 inside, 1 at its maximum, 2 above.
void ClassifyPieceAgainstSource(const TBox3D& source, const TBox3D& piece, int flowAxis,
                                double tol, int (&codes)[6]);
/// +1 when every corner lies on the plane's positive side, -1 when on its negative side, 0
/// when they straddle it (or, without touching allowed, one lies within tol of it).
int ClassifyCornersByPlane(const TBox3D& box, const double (&plane)[4], bool touchingAllowed,
                           double tol);
/// 1 and the point where the line through p0 and p1 meets the plane; 2 when the line lies in
/// it; 0 when it is parallel to it.
int IntersectLineWithPlane(const TPoint3D& p0, const TPoint3D& p1, const double (&plane)[4],
                           TPoint3D& point);
