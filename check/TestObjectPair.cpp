// The pair tests of the component-conflict check: the kind-pair, wall-plate and shape-pair
// tables and the tests they name.
#include "check/TestObjectPair.h"

#include "check/CPreprocObj.h"

#include "model/parametric/CObjLayout.h"
#include "model/parametric/CParametricObj.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_CLP.h"
#include "model/props/CProps_FSR.h"
#include "model/props/CProps_PVR.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/shapes/CGeom_Baffle.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeObj.h"

#include "foundation/CShapeMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>

namespace
{
// Decides whether two components may stand as they are placed; the tests return true when there is
// no conflict. TestObjectPair is the entry: it settles a few special cases, looks up the test code
// of the kind pair, runs the wall-plate test for listed pairs, and then calls either a test made
// for one kind or a shape test chosen by the two geometry codes. The lookup tables are built once
// from the name lists and only read afterwards. The shape tests work on boxes, visible region
// pieces, slanted planes or meshes, within the tolerance the caller passes.
constexpr int kKindCount = 29;
constexpr int kGeomCount = 13;

constexpr const char* kKindNames[kKindCount] = {
    "SBL", "PVR", "HS3", "PLT", "PPR", "FAN", "HS2", "EWP", "EVT", "EFN",
    "EOP", "ESW", "CUT", "GAU", "CLP", "SMO", "FSR", "MPO", "CTR", "ECY",
    "TEC", "RES", "THV", "RGN", "RNT", "NUL", "HPP", "CPL", "PCM"};

/// One row of the kind-pair table: the earlier kind, then the later kinds that get the
/// overlap test, the contact test and a rule of their own.
struct TKindRow
{
    const char* earlier;
    const char* overlap;
    const char* contact;
    const char* special;
};

// clang-format off
constexpr TKindRow kKindRows[] = {
    {"SBL", "SBL PVR PPR FAN EWP EFN CUT CTR TEC RES THV HPP CPL PCM", "ESW ECY", "SMO RGN"},
    {"PVR", "SBL PVR PLT FAN EWP EVT EFN EOP ESW CUT CTR ECY TEC RES THV HPP CPL PCM", "PPR",
     "SMO FSR RGN"},
    {"HS3", "TEC RES RNT HPP", "FSR", "SMO RGN"},
    {"PLT", "PVR PLT PPR CUT CTR TEC RES THV HPP", "FAN EWP EVT EFN EOP ESW FSR ECY",
     "CLP SMO RGN"},
    {"PPR", "SBL PLT PPR CUT CTR TEC RES THV HPP CPL PCM", "PVR FAN EWP EVT EFN EOP ESW FSR ECY",
     "CLP SMO RGN"},
    {"FAN", "SBL PVR CUT TEC RES THV RNT HPP CPL PCM", "PPR FAN EWP EVT EFN EOP ESW CLP FSR ECY",
     "SMO RGN"},
    {"HS2", "TEC RES RNT HPP", "FSR", "SMO RGN"},
    {"EWP", "SBL PVR HS3 HS2 EWP EVT EOP ESW CUT ECY THV RNT NUL HPP CPL PCM",
     "PLT PPR FAN FSR CTR", "CLP SMO TEC RES RGN"},
    {"EVT", "PVR HS3 HS2 EWP EVT EFN EOP ESW CUT ECY RNT NUL HPP CPL PCM",
     "PLT PPR FAN CLP FSR CTR THV RGN", "SMO TEC RES"},
    {"EFN", "SBL PVR HS3 HS2 EVT EFN EOP ESW CUT ECY THV RNT NUL HPP CPL PCM",
     "PLT PPR FAN CLP FSR CTR RGN", "SMO TEC RES"},
    {"EOP", "PVR HS3 HS2 EWP EVT EFN EOP ESW CUT ECY RNT NUL HPP CPL PCM",
     "PLT PPR FAN CLP FSR CTR THV RGN", "SMO TEC RES"},
    {"ESW", "SBL PVR HS3 HS2 EWP EVT EFN EOP ESW CUT ECY THV RNT NUL HPP CPL PCM",
     "PLT PPR FAN FSR CTR RGN", "CLP SMO TEC RES"},
    {"CUT", "TEC", "", "SMO RGN"},
    {"GAU", "TEC", "", "SMO"},
    {"CLP", "SBL PVR CUT TEC RES THV RNT HPP CPL PCM", "FAN EVT EFN EOP FSR",
     "PLT PPR EWP ESW CLP SMO CTR ECY RGN"},
    {"SMO", "TEC HPP", "",
     "SBL PVR HS3 PLT PPR FAN HS2 EWP EVT EFN EOP ESW CUT GAU CLP FSR CTR ECY RES THV RGN RNT "
     "CPL PCM"},
    {"FSR", "CUT TEC RES HPP", "HS3 FAN HS2 EWP EVT EFN EOP ESW CLP FSR CTR ECY RGN",
     "PVR SMO THV"},
    {"MPO", "TEC RES HPP", "", ""},
    {"CTR", "SBL PVR PLT PPR CUT CTR TEC RES THV HPP CPL PCM", "FAN EWP EVT EFN EOP ESW FSR ECY",
     "CLP SMO RGN"},
    {"ECY", "SBL PVR HS3 HS2 EWP EVT EFN EOP ESW CUT GAU ECY THV RNT NUL HPP CPL PCM",
     "PLT PPR FAN FSR CTR RGN", "CLP SMO TEC RES"},
    {"TEC",
     "SBL PVR HS3 PLT PPR FAN HS2 CUT GAU CLP SMO FSR MPO CTR TEC RES THV RNT CPL PCM", "",
     "EWP EVT EFN EOP ESW ECY RGN"},
    {"RES", "SBL PVR HS3 PLT PPR FAN HS2 CUT GAU CLP FSR MPO CTR TEC RES THV RNT CPL PCM", "",
     "EWP EVT EFN EOP ESW SMO ECY RGN"},
    {"THV", "SBL PVR PLT PPR FAN EWP EFN CUT CTR TEC RES THV CPL PCM", "EVT EOP ESW ECY",
     "SMO FSR RGN"},
    {"RGN", "RGN", "EVT EFN EOP ESW ECY",
     "SBL PVR HS3 PLT PPR FAN HS2 EWP CUT CLP SMO FSR CTR TEC RES THV RNT CPL PCM"},
    {"RNT",
     "SBL PVR HS3 PLT PPR FAN HS2 EWP EVT EFN EOP ESW CUT GAU CLP FSR CTR ECY TEC RES THV RNT "
     "CPL PCM",
     "", "SMO RGN"},
    {"NUL", "", "", ""},
    {"HPP", "SBL PVR HS3 PLT PPR FAN HS2 CUT GAU CLP FSR MPO CTR TEC RES THV RNT CPL PCM", "", ""},
    {"CPL", "SBL PVR PPR FAN EWP EFN CUT CTR TEC RES THV HPP CPL PCM", "ESW ECY", "SMO RGN"},
    {"PCM", "SBL PVR PPR FAN EWP EFN CUT CTR TEC RES THV HPP CPL PCM", "ESW ECY", "SMO RGN"},
};
// clang-format on

/// (earlier, later) pairs for which the plate-on-a-wall test runs before the main test.
constexpr const char* kWallPlatePairs[][2] = {
    {"PLT", "PVR"}, {"PLT", "HS3"}, {"PLT", "GAU"}, {"PLT", "SMO"},
    {"PLT", "PCM"}, {"PPR", "CPL"}, {"SMO", "FSR"}, {"MPO", "CLP"},
};

// The position in kKindNames is the code, so "SBL" gives 0 and "PCM" gives 28, and that order must
// agree with the PROPS_ codes stored in m_nKind. Names used in the tables must be listed there,
// because the table constructor uses the result directly as an index.
int KindCode(const std::string& name)
{
    for (int k = 0; k < kKindCount; ++k)
        if (name == kKindNames[k])
            return k;
    return -1;
}

struct TTables
{
    // Indexed by the earlier kind, then the later one. A pair that stands in no list keeps the
    // initial zero.
    std::array<std::array<int, kKindCount>, kKindCount> kindPairTest{};
    std::array<std::array<bool, kKindCount>, kKindCount> wallPlatePreTest{};
    // An entry left null tells TestObjectPair to look the pair up the other way round.
    std::array<std::array<TShapePairTest, kGeomCount>, kGeomCount> shapePairTests{};

    TTables()
    {
        for (const TKindRow& row : kKindRows)
        {
            const int earlier = KindCode(row.earlier);
            const std::pair<const char*, int> lists[] = {{row.overlap, KIND_PAIR_OVERLAP},
                                                         {row.contact, KIND_PAIR_CONTACT},
                                                         {row.special, KIND_PAIR_SPECIAL}};
            // The lists are applied in the order overlap, contact, special, so a kind named in two
            // lists of one row would keep the code of the last.
            for (const auto& [list, test] : lists)
            {
                std::istringstream names(list);
                std::string name;
                // Extraction splits at white space, so an empty list sets nothing. The row "CUT"
                // with the overlap list "TEC" sets the entry [12][20] to KIND_PAIR_OVERLAP.
                while (names >> name)
                    kindPairTest[earlier][KindCode(name)] = test;
            }
        }
        for (const auto& pair : kWallPlatePairs)
            wallPlatePreTest[KindCode(pair[0])][KindCode(pair[1])] = true;

        // A test gets the column's object as its first argument and the row's object as its
        // second. That is why TestBaffleBox, which takes the box first, is entered under the row
        // GEOM_BAFFLE.
        const auto set = [this](int row, std::initializer_list<int> columns, TShapePairTest f)
        {
            for (const int column : columns)
                shapePairTests[row][column] = f;
        };
        for (const int row : {GEOM_RECT, GEOM_BOX, GEOM_CUTOUT_BOX})
            set(row, {GEOM_RECT, GEOM_BOX, GEOM_CUTOUT_BOX}, &TestBoxPair);
        set(GEOM_BAFFLE, {GEOM_RECT, GEOM_BOX, GEOM_CUTOUT_BOX}, &TestBaffleBox);
        set(GEOM_BAFFLE, {GEOM_BAFFLE}, &TestBafflePair);
        set(GEOM_CYLINDER, {GEOM_RECT, GEOM_BOX, GEOM_CUTOUT_BOX}, &TestCylinderBox);
        set(GEOM_CYLINDER, {GEOM_BAFFLE}, &TestBoxPair);
        set(GEOM_CYLINDER, {GEOM_CYLINDER}, &TestCylinderPair);
        set(GEOM_PRISM, {GEOM_RECT, GEOM_BOX, GEOM_CUTOUT_BOX}, &TestPrismBox);
        set(GEOM_PRISM, {GEOM_BAFFLE, GEOM_CYLINDER, GEOM_PRISM}, &TestConvexShapes);
        // This loop and the ones below name their columns by number, so they depend on the
        // numbering of the GEOM_ codes: a code inserted among them changes which pairs get the
        // mesh test.
        for (int column = 0; column <= 6; ++column)
            set(GEOM_TETRAHEDRON, {column}, &TestConvexShapes);
        for (int column = 0; column <= 7; ++column)
            set(GEOM_PYRAMID, {column}, &TestConvexShapes);
        for (int column = 0; column <= 8; ++column)
            set(GEOM_CAP, {column}, &TestConvexShapes);
        set(GEOM_DISK,
            {GEOM_RECT, GEOM_BOX, GEOM_BAFFLE, GEOM_CUTOUT_BOX, GEOM_PRISM, GEOM_TETRAHEDRON,
             GEOM_PYRAMID, GEOM_CAP},
            &TestConvexShapes);
        set(GEOM_DISK, {GEOM_CYLINDER, GEOM_DISK}, &TestCylinderPair);
        for (int column = 0; column <= 8; ++column)
            set(GEOM_IBLOCK, {column}, &TestConvexShapes);
        set(GEOM_IBLOCK, {GEOM_DISK, GEOM_IBLOCK}, &TestConvexShapes);
    }
};

const TTables& Tables()
{
    // Built on the first call, which C++ guards against concurrent callers.
    static const TTables tables;
    return tables;
}

bool InKindRange(int kind)
{
    return kind >= 0 && kind < kKindCount;
}

bool InGeomRange(int geom)
{
    return geom >= 0 && geom < kGeomCount;
}

const CModelProps* PropsOf(const CPreprocObj& object)
{
    const CCompObj* component = object.GetComponent();
    // A missing component and missing props both give null, and a dynamic_cast of null is null
    // again, so callers need a single check after their cast.
    return component ? component->GetProps() : nullptr;
}

const CCompGeom* GeometryOf(const CPreprocObj& object)
{
    const CCompObj* component = object.GetComponent();
    return component ? component->GetGeometry() : nullptr;
}

bool IsPlanarShape(const CPreprocObj& object)
{
    const CCompGeom* geometry = GeometryOf(object);
    return geometry && geometry->IsPlanar();
}

/// The plane of the inclined plate of a baffle or a prism of the object's own size.
void SlantedPlane(const CPreprocObj& object, double (&plane)[4])
{
    // A temporary baffle supplies the plane from the size and placement alone, so the component's
    // own geometry is not asked and a prism can use the same path.
    CGeom_Baffle baffle;
    baffle.SetSize(object.m_size);
    baffle.GetPlane(plane, object.m_transform);
}

double PlaneValue(const double (&plane)[4], const TPoint3D& p)
{
    // Zero on the plane, with the sign telling the side. It is a distance only when the normal has
    // unit length, so most callers look at the sign.
    return plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3];
}

TPoint3D Corner(const TBox3D& box, int i)
{
    // Bit 0 of i selects the maximum in x, bit 1 in y and bit 2 in z: i = 5 gives max x, min y,
    // max z.
    return {(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
            (i & 4) ? box.max.z : box.min.z};
}

/// The cross-section ellipse of a cylinder or disk on the global axes of its local x and y.
struct TEllipse
{
    int a0;
    int a1;
    double c0;
    double c1;
    double r0;
    double r1;
};

TEllipse CrossSection(const CPreprocObj& object)
{
    // Centre and half-widths are read off the root-coordinate box, which requires a placement that
    // maps local axes onto global ones. A box from 2 to 6 along a0 gives c0 = 4 and r0 = 2.
    TEllipse e{};
    e.a0 = object.m_transform.GetLocalAxis(0);
    e.a1 = object.m_transform.GetLocalAxis(1);
    const TBox3D& b = object.m_box;
    e.c0 = 0.5 * (b.min[e.a0] + b.max[e.a0]);
    e.c1 = 0.5 * (b.min[e.a1] + b.max[e.a1]);
    e.r0 = 0.5 * (b.max[e.a0] - b.min[e.a0]);
    e.r1 = 0.5 * (b.max[e.a1] - b.min[e.a1]);
    return e;
}

/// The four extreme points of a cylinder's cross-section, as 3-D points on its box's middle.
std::array<TPoint3D, 4> ExtremePoints(const CPreprocObj& object)
{
    const TEllipse e = CrossSection(object);
    const TPoint3D centre = object.m_box.GetCenter();
    std::array<TPoint3D, 4> points{centre, centre, centre, centre};
    // Each point starts at the box centre and moves along one axis to a box face, so the other
    // in-plane coordinate stays at the ellipse centre.
    points[0][e.a1] = object.m_box.min[e.a1];
    points[1][e.a1] = object.m_box.max[e.a1];
    points[2][e.a0] = object.m_box.min[e.a0];
    points[3][e.a0] = object.m_box.max[e.a0];
    return points;
}

bool IsOpeningKind(int kind)
{
    return kind == PROPS_EVT || kind == PROPS_EOP;
}

/// The axis along which the box is flat within tol, the last such; -1 when none.
int FlatAxis(const TBox3D& box, double tol)
{
    int axis = -1;
    for (int k = 0; k < 3; ++k)
        if (box.max[k] - box.min[k] <= tol)
            axis = k;
    return axis;
}
} // namespace

bool IsCheckedAsBox(const CPreprocObj& object)
{
    // The cast gives null for props of another class, so the flag counts only on a PVR.
    const auto* props = dynamic_cast<const CProps_PVR*>(PropsOf(object));
    return props && props->Values().checkAsBox != 0;
}

int GetKindPairTest(int earlierKind, int laterKind)
{
    // A kind of -1, an object without props, ends here, so it never indexes the table.
    if (!InKindRange(earlierKind) || !InKindRange(laterKind))
        return KIND_PAIR_NONE;
    return Tables().kindPairTest[earlierKind][laterKind];
}

bool IsWallPlatePreTest(int earlierKind, int laterKind)
{
    return InKindRange(earlierKind) && InKindRange(laterKind) &&
           Tables().wallPlatePreTest[earlierKind][laterKind];
}

TShapePairTest GetShapePairTest(int rowGeom, int columnGeom)
{
    if (!InGeomRange(rowGeom) || !InGeomRange(columnGeom))
        return nullptr;
    return Tables().shapePairTests[rowGeom][columnGeom];
}

namespace
{
/// Whether the object is a generated part of a CRAC unit, whose plates may lie on a wall.
bool IsPartOfCrac(const CPreprocObj& object)
{
    // Only the direct parent is examined: it must be a parametric object whose layout reports
    // KIND_CRAC. A missing link at any step leads to false.
    const CCompObj* component = object.GetComponent();
    const CGroupObj* parent = component ? component->GetParent() : nullptr;
    const CParametricObj* owner = parent ? parent->AsParametricObj() : nullptr;
    const CObjLayout* layout = owner ? owner->GetLayout() : nullptr;
    if (!layout)
        return false;
    TLayoutCheckFacts facts;
    layout->GetCheckFacts(facts);
    return facts.kind == TLayoutCheckFacts::KIND_CRAC;
}
} // namespace

bool TestObjectPair(const CPreprocObj& later, const CPreprocObj& earlier, double tol,
                    const CNodeObj* package)
{
    const CPreprocObj& L = later;
    const CPreprocObj& E = earlier;
    // An arbitrary shape against an object on an enclosure side is decided by region overlap
    // alone, before the kinds are looked at.
    if ((E.m_nGeomCode == GEOM_ARBITRARY && L.sideIndex != -1) ||
        (L.m_nGeomCode == GEOM_ARBITRARY && E.sideIndex != -1))
        return !E.m_region.Overlaps(L.m_region, tol);
    // A PVR flagged this way is compared by its whole box, including parts that later components
    // cover, and the tables are bypassed. The flag is read on the earlier object only, and later
    // GAU, SMO and MPO objects still go through the tables.
    if (E.m_nKind == PROPS_PVR && IsCheckedAsBox(E) && L.m_nKind != PROPS_GAU &&
        L.m_nKind != PROPS_SMO && L.m_nKind != PROPS_MPO)
        return !E.m_box.OverlapsVolume(L.m_box, tol);
    // This must precede the table lookup: EWP followed by PLT is a contact pair there, so a plate
    // of the unit lying on the wall would be reported.
    if (E.m_nKind == PROPS_EWP && L.m_nKind == PROPS_PLT && IsPartOfCrac(L))
        return true;
    const int t = GetKindPairTest(E.m_nKind, L.m_nKind);
    if (t == KIND_PAIR_NONE)
        return true;
    // This test can only add a conflict; a pair that passes still has to pass the main test.
    if (IsWallPlatePreTest(E.m_nKind, L.m_nKind) && !TestWallPlate(L, E, tol, package))
        return false;
    // The order of the branches settles pairs in which two kinds have their own test: CLP goes
    // before SMO, then RGN, then FSR. An SMO with an RGN therefore goes to TestSubmodel. Whichever
    // object is later, the kind that names the test is passed first.
    if (t == KIND_PAIR_SPECIAL)
    {
        if (E.m_nKind == PROPS_CLP)
            return TestCoolingPipe(E, L, tol);
        if (L.m_nKind == PROPS_CLP)
            return TestCoolingPipe(L, E, tol);
        if (E.m_nKind == PROPS_SMO)
            return TestSubmodel(E, L, tol);
        if (L.m_nKind == PROPS_SMO)
            return TestSubmodel(L, E, tol);
        if (E.m_nKind == PROPS_RGN)
            return TestFluidRegion(E, L, tol);
        if (L.m_nKind == PROPS_RGN)
            return TestFluidRegion(L, E, tol);
        if (E.m_nKind == PROPS_FSR)
            return TestFlowSource(E, L, tol);
        if (L.m_nKind == PROPS_FSR)
            return TestFlowSource(L, E, tol);
        // Halving sideIndex turns the six sides into an axis: 0 and 1 give 0, 2 and 3 give 1, 4
        // and 5 give 2. A TEC touching side 3 thus conflicts when its local y lies along global
        // axis 1, and is accepted in the other orientations.
        if (L.m_nKind == PROPS_TEC && E.sideIndex != -1 && L.m_region.Contacts(E.m_region, tol))
            return E.sideIndex / 2 != L.m_transform.GetLocalAxis(1);
        // A special pair that no branch handles is accepted, such as a RES after an EWP.
        return true;
    }
    if (TShapePairTest f = GetShapePairTest(E.m_nGeomCode, L.m_nGeomCode))
        return f(L, E, t, tol);
    // Pairs entered in one order only are found by this swapped lookup, and the arguments swap
    // with it. For an earlier box and a later cylinder the first lookup is null; this one finds
    // TestCylinderBox under the cylinder's row and passes the earlier box first, as that test
    // expects.
    if (TShapePairTest f = GetShapePairTest(L.m_nGeomCode, E.m_nGeomCode))
        return f(E, L, t, tol);
    return true;
}

bool TestBoxPair(const CPreprocObj& a, const CPreprocObj& b, int test, double tol)
{
    // The visible regions are compared, so a part already cut away for a later component no longer
    // counts as an overlap.
    if (test == KIND_PAIR_OVERLAP)
        return !a.m_region.Overlaps(b.m_region, tol);
    if (test == KIND_PAIR_CONTACT)
        return !a.m_region.Contacts(b.m_region, tol);
    return true;
}

bool TestBaffleBox(const CPreprocObj& box, const CPreprocObj& baffle, int test, double tol)
{
    // A baffle parallel to a coordinate plane is fully described by its region, so the pair's
    // overlap or contact code applies. The slanted case below does not use that code.
    if (IsPlanarShape(baffle))
        return TestBoxPair(box, baffle, test, tol);
    if (!baffle.m_box.OverlapsVolume(box.m_box, tol))
        return true;
    double plane[4];
    SlantedPlane(baffle, plane);
    for (const TBoxPiece& piece : box.m_region.GetPieces())
    {
        // The plane is unbounded, so a piece away from the baffle's box must be skipped here;
        // otherwise it could be reported for crossing the plane's extension.
        if (!piece.box.OverlapsVolume(baffle.m_box, tol))
            continue;
        bool positive = false;
        bool negative = false;
        for (int i = 0; i < 8; ++i)
        {
            const double g = PlaneValue(plane, Corner(piece.box, i));
            positive = positive || g > 0.0;
            negative = negative || g < 0.0;
        }
        // Corners on both sides mean that the plane cuts the piece, and a piece with all corners
        // in the plane counts as well. Values of -1 and 2 conflict, while 0 and 2 do not: a corner
        // on the plane belongs to neither side, so touching from one side is accepted.
        if ((positive && negative) || (!positive && !negative))
            return false;
    }
    return true;
}

bool TestBafflePair(const CPreprocObj& a, const CPreprocObj& b, int test, double tol)
{
    if (IsPlanarShape(a) && IsPlanarShape(b))
        return TestBoxPair(a, b, test, tol);
    if (!a.m_box.OverlapsVolume(b.m_box, tol))
        return true;
    CGeom_Baffle shape;
    shape.SetSize(a.m_size);
    TPoint3D p[4];
    shape.GetCornerPoints(p, a.m_transform);
    double plane[4];
    SlantedPlane(b, plane);
    // With corners numbered 0 to 3, these are the four edges of a's plate; the diagonals 0-3 and
    // 1-2 are left out.
    const int lines[4][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}};
    for (const auto& line : lines)
    {
        TPoint3D point;
        const int hit = IntersectLineWithPlane(p[line[0]], p[line[1]], plane, point);
        // An edge lying in b's plane is a conflict at once. A single crossing counts only inside
        // b's box, since the plane extends beyond the plate.
        if (hit == 2 || (hit == 1 && b.m_box.ContainsPointInner(point, tol)))
            return false;
    }
    return true;
}

int IntersectLineWithPlane(const TPoint3D& p0, const TPoint3D& p1, const double (&plane)[4],
                           TPoint3D& point)
{
    // The line through both points is unbounded: the crossing may lie outside the segment, so a
    // caller has to limit the point itself. For z from 0 to 4 and the plane z = 1, g is 4 and h is
    // 1, which puts the point a quarter of the way along.
    const TPoint3D d = p1 - p0;
    const double g = plane[0] * d.x + plane[1] * d.y + plane[2] * d.z;
    const double h = -PlaneValue(plane, p0);
    // A line parallel to the plane returns 2 when it lies in it and 0 when it does not, and point
    // is left unset; this also avoids dividing by zero below.
    if (g == 0.0)
        return h == 0.0 ? 2 : 0;
    point = p0 + d * (h / g);
    return 1;
}

bool TestCylinderBox(const CPreprocObj& box, const CPreprocObj& cylinder, int test, double tol)
{
    (void)test;
    const TBox3D& A = box.m_box;
    const TBox3D& B = cylinder.m_box;
    if (!B.IntersectsTol(A, tol))
        return true;
    const TEllipse e = CrossSection(cylinder);
    // An SBL or CUT whose box covers the whole cross-section is accepted, for the cylinder then
    // runs within its outline. Only the two cross-section axes are compared: a box from 0 to 10
    // covers a cylinder from 2 to 6. A box that leaves part of the ellipse outside goes on to the
    // detailed test.
    if (box.m_nKind == PROPS_SBL || box.m_nKind == PROPS_CUT)
    {
        bool covers = true;
        for (const int k : {e.a0, e.a1})
            covers = covers && A.min[k] - B.min[k] <= tol && B.max[k] - A.max[k] <= tol;
        if (covers)
            return true;
    }
    if (!box.m_region.Overlaps(cylinder.m_region, tol))
        return true;
    // The four outermost points of the ellipse, in the order of its two in-plane coordinates.
    const double extremes[4][2] = {{e.c0, B.min[e.a1]},
                                   {e.c0, B.max[e.a1]},
                                   {B.min[e.a0], e.c1},
                                   {B.max[e.a0], e.c1}};
    const bool opening = IsOpeningKind(box.m_nKind);
    for (const TBoxPiece& piece : box.m_region.GetPieces())
    {
        const bool meets = opening ? piece.box.IntersectsTol(B, tol) : piece.box.OverlapsVolume(B, tol);
        if (!meets)
            continue;
        const double x0 = piece.box.min[e.a0];
        const double x1 = piece.box.max[e.a0];
        const double y0 = piece.box.min[e.a1];
        const double y1 = piece.box.max[e.a1];
        // Two checks complement each other: a large piece can hold an extreme point while its
        // corners are far outside the ellipse, and a small piece can lie within the ellipse
        // without reaching any extreme point.
        for (const auto& p : extremes)
            if (p[0] >= x0 && p[0] <= x1 && p[1] >= y0 && p[1] <= y1)
                return false;
        for (const double x : {x0, x1})
            for (const double y : {y0, y1})
            {
                // This is the ellipse equation multiplied by both squared radii, which avoids a
                // division; it is negative inside. With centre (0, 0), r0 = 2 and r1 = 1, the
                // corner (1, 0.5) gives 1 + 1 - 4 = -2, a conflict. A corner exactly on the curve
                // gives zero and is accepted.
                const double v = (x - e.c0) * (x - e.c0) * e.r1 * e.r1 +
                                 (y - e.c1) * (y - e.c1) * e.r0 * e.r0 - e.r0 * e.r0 * e.r1 * e.r1;
                if (v < 0.0)
                    return false;
            }
    }
    return true;
}

bool TestCylinderPair(const CPreprocObj& a, const CPreprocObj& b, int test, double tol)
{
    // Cylinders along different axes share no cross-section plane, so the pieces of a's region are
    // tested as boxes against b's ellipse.
    if (a.m_transform.GetLocalAxis(2) != b.m_transform.GetLocalAxis(2))
        return TestCylinderBox(a, b, test, tol);
    // A disk is flat along its axis, so when one is involved the boxes are compared with
    // IntersectsTol instead of OverlapsVolume.
    const bool disk = a.m_nGeomCode == GEOM_DISK || b.m_nGeomCode == GEOM_DISK;
    const bool meet = disk ? a.m_box.IntersectsTol(b.m_box, tol) : a.m_box.OverlapsVolume(b.m_box, tol);
    if (!meet || !a.m_region.Overlaps(b.m_region, tol))
        return true;
    // Both directions are needed: a thin cylinder inside a thick one has its extreme points in the
    // thick one's ellipse, but the thick one's points lie outside the thin one.
    const CPreprocObj* pairs[2][2] = {{&a, &b}, {&b, &a}};
    for (const auto& pair : pairs)
    {
        const TEllipse e = CrossSection(*pair[0]);
        for (const TPoint3D& p : ExtremePoints(*pair[1]))
        {
            const double x = p[e.a0];
            const double y = p[e.a1];
            const double v = (x - e.c0) * (x - e.c0) * e.r1 * e.r1 - e.r0 * e.r0 * e.r1 * e.r1 +
                             (y - e.c1) * (y - e.c1) * e.r0 * e.r0;
            // A point on the curve gives zero and so counts as a hit for a positive tol, unlike
            // the corner test in TestCylinderBox. Two circles of radius 1 with centres 2 apart
            // along a0 give 1 - 1 + 0 = 0.
            if (v < tol)
                return false;
        }
    }
    return true;
}

int ClassifyCornersByPlane(const TBox3D& box, const double (&plane)[4], bool touchingAllowed,
                           double tol)
{
    // The result is 1 or -1 when the corners keep to one side, and 0 when they are divided or all
    // lie in the plane. Zero also stands for no side seen yet, so leading corners on the plane do
    // not fix a side: values 0, 0, 3 give 1.
    int result = 0;
    for (int i = 0; i < 8; ++i)
    {
        const double g = PlaneValue(plane, Corner(box, i));
        // When touching is not allowed, one corner near the plane is enough to refuse a side, even
        // if the other seven are clearly beyond it.
        if (!touchingAllowed && std::fabs(g) <= tol)
            return 0;
        if (result * g < 0.0)
            return 0;
        if (g > 0.0)
            result = 1;
        else if (g < 0.0)
            result = -1;
    }
    return result;
}

bool TestPrismBox(const CPreprocObj& box, const CPreprocObj& prism, int test, double tol)
{
    (void)test;
    const TBox3D& A = box.m_box;
    const TBox3D& B = prism.m_box;
    if (!A.IntersectsTol(B, tol))
        return true;
    // An SBL or CUT that encloses the prism's box along its local y and z is accepted. The
    // comparison is exact, without tol, and local x is not considered.
    if (box.m_nKind == PROPS_SBL || box.m_nKind == PROPS_CUT)
    {
        const int ay = prism.m_transform.GetLocalAxis(1);
        const int az = prism.m_transform.GetLocalAxis(2);
        if (A.min[ay] <= B.min[ay] && A.max[ay] >= B.max[ay] && A.min[az] <= B.min[az] &&
            A.max[az] >= B.max[az])
            return true;
    }
    double plane[4];
    SlantedPlane(prism, plane);
    // For an EVT or EOP the pieces are selected with IntersectsTol, and a corner on the slanted
    // plane no longer counts as clear.
    const bool strict = IsOpeningKind(box.m_nKind);
    for (const TBoxPiece& piece : box.m_region.GetPieces())
    {
        const TBox3D& q = piece.box;
        const bool meets = strict ? B.IntersectsTol(q, tol) : B.OverlapsVolume(q, tol);
        if (!meets)
            continue;
        // The positive side of the slanted plane is the side free of the prism, so a piece wholly
        // there is cleared although it meets the prism's bounding box. A result of 0 or -1 goes
        // on.
        if (ClassifyCornersByPlane(q, plane, !strict, tol) > 0)
            continue;
        if (!strict)
            return false;
        // An opening piece flush with a face of the prism's box is accepted, provided the piece
        // has thickness along that axis. A piece from 0 to 2 beside a box starting at 2 qualifies;
        // a piece flat along the axis does not.
        for (int k = 0; k < 3; ++k)
            if (q.max[k] - q.min[k] > tol &&
                (std::fabs(B.min[k] - q.max[k]) <= tol || std::fabs(B.max[k] - q.min[k]) <= tol))
                return true;
        return false;
    }
    return true;
}

bool TestConvexShapes(const CPreprocObj& a, const CPreprocObj& b, int test, double tol)
{
    (void)test;
    // Comparing the boxes first avoids building two meshes for distant objects.
    if (!a.m_box.IntersectsTol(b.m_box, tol))
        return true;
    const CCompGeom* geomA = GeometryOf(a);
    const CCompGeom* geomB = GeometryOf(b);
    std::unique_ptr<CShapeMesh> meshA;
    std::unique_ptr<CShapeMesh> meshB;
    // Without a geometry or a mesh on either side there is nothing to intersect, and the pair
    // counts as free of conflict.
    if (!geomA || !geomB || !geomA->GetVertices(meshA, a.m_transform) ||
        !geomB->GetVertices(meshB, b.m_transform) || !meshA || !meshB)
        return true;
    // One EVT or EOP in the pair is enough to clear this flag, the same distinction that
    // TestPrismBox makes for its box.
    const bool touching = !IsOpeningKind(a.m_nKind) && !IsOpeningKind(b.m_nKind);
    return !meshA->Intersects(*meshB, tol, touching);
}

bool TestCoolingPipe(const CPreprocObj& pipe, const CPreprocObj& other, double tol)
{
    const auto* props = dynamic_cast<const CProps_CLP*>(PropsOf(pipe));
    const auto endFaces = [](const CPreprocObj& p, TBox3D& upper, TBox3D& lower)
    {
        // The end faces are copies of the box flattened along the pipe's axis: from 1 to 5, the
        // upper face lies at 5 and the lower at 1.
        const int a = p.m_transform.GetLocalAxis(2);
        upper = p.m_box;
        upper.min[a] = upper.max[a];
        lower = p.m_box;
        lower.max[a] = lower.min[a];
    };
    // The end at the larger coordinate carries the inlet flag, the other the outlet flag.
    const bool upperOn = props && props->GetInletTemperatureOn() != 0;
    // Without CLP props both flags stay off, which leaves only the block overlap to decide.
    const bool lowerOn = props && props->GetOutletTemperatureOn() != 0;
    TBox3D upper;
    TBox3D lower;
    endFaces(pipe, upper, lower);
    const auto overlapsAsBlock = [&] { return !pipe.m_region.Overlaps(other.m_region, tol); };
    switch (other.m_nKind)
    {
    case PROPS_SBL:
    case PROPS_PVR:
        return overlapsAsBlock();
    case PROPS_PLT:
    case PROPS_PPR:
    case PROPS_EWP:
    case PROPS_ESW:
        // A flagged end may not meet the other object's box, even where the visible regions do not
        // overlap. An unflagged end is judged by the regions alone.
        if ((upperOn && upper.Overlaps(other.m_box, tol)) ||
            (lowerOn && lower.Overlaps(other.m_box, tol)))
            return false;
        return overlapsAsBlock();
    case PROPS_FAN:
    case PROPS_EVT:
    case PROPS_EFN:
    case PROPS_EOP:
        return !pipe.m_region.Contacts(other.m_region, tol);
    case PROPS_CLP:
    {
        const auto* second = dynamic_cast<const CProps_CLP*>(PropsOf(other));
        const bool otherUpperOn = second && second->GetInletTemperatureOn() != 0;
        const bool otherLowerOn = second && second->GetOutletTemperatureOn() != 0;
        TBox3D otherUpper;
        TBox3D otherLower;
        endFaces(other, otherUpper, otherLower);
        const std::pair<bool, const TBox3D*> ends[] = {{upperOn, &upper}, {lowerOn, &lower}};
        // Two pipe ends conflict only when both carry their flag; a flagged end against an
        // unflagged one is left to the region test.
        for (const auto& [on, face] : ends)
            if (on && ((otherUpperOn && face->Overlaps(otherUpper, tol)) ||
                       (otherLowerOn && face->Overlaps(otherLower, tol))))
                return false;
        return overlapsAsBlock();
    }
    // Among the special pairs this accepts a pipe with an SMO, CTR, ECY or RGN.
    default:
        return true;
    }
}

bool TestSubmodel(const CPreprocObj& submodel, const CPreprocObj& other, double tol)
{
    const TBox3D& S = submodel.m_box;
    for (const TBoxPiece& piece : other.m_region.GetPieces())
    {
        if (!piece.box.OverlapsVolume(S, tol))
            continue;
        // A piece that reaches into the submodel must lie wholly inside it, so a piece from 2 to 5
        // against a submodel from 0 to 4 conflicts. A PVR has to satisfy ContainsWithClearance
        // instead of ContainsBox.
        const bool inside = other.m_nKind == PROPS_PVR ? S.ContainsWithClearance(piece.box, tol)
                                                       : S.ContainsBox(piece.box, tol);
        if (!inside)
            return false;
    }
    return true;
}

bool TestFluidRegion(const CPreprocObj& region, const CPreprocObj& other, double tol)
{
    switch (other.m_nKind)
    {
    // These kinds are accepted wherever they lie, even across the region's boundary.
    case PROPS_SBL:
    case PROPS_PLT:
    case PROPS_EWP:
    case PROPS_FSR:
    case PROPS_CTR:
        return true;
    default:
        break;
    }
    const TBox3D& R = region.m_box;
    const bool planar = other.m_nGeomCode == GEOM_RECT || other.m_nGeomCode == GEOM_DISK;
    for (const TBoxPiece& piece : other.m_region.GetPieces())
    {
        // A piece may be wholly outside or wholly inside the region, but may not cross its
        // boundary.
        if (piece.box.OverlapsVolume(R, tol) && !R.ContainsBox(piece.box, tol))
            return false;
        if (!planar)
            continue;
        const int f = FlatAxis(other.m_box, tol);
        if (f < 0)
            continue;
        const double c = other.m_box.min[f];
        // A flat object is also tested against the two region faces parallel to it, each built as
        // a copy of the region box with no thickness. For a region from 0 to 3 in z, a disk at z =
        // 3 that overlaps the face conflicts.
        for (const double position : {R.min[f], R.max[f]})
        {
            TBox3D face = R;
            face.min[f] = position;
            face.max[f] = position;
            if (std::fabs(c - position) <= tol && face.Overlaps(other.m_box, tol))
                return false;
        }
    }
    return true;
}

void ClassifyPieceAgainstSource(const TBox3D& source, const TBox3D& piece, int flowAxis,
                                double tol, int (&codes)[6])
{
    for (int k = 0; k < 3; ++k)
    {
        for (int end = 0; end < 2; ++end)
        {
            const double q = end == 0 ? piece.min[k] : piece.max[k];
            int code;
            if (k == flowAxis)
            {
                // Along the flow axis each end is compared with the opposite side of the source.
                // With the source at 3, a piece from 3 to 5 gets the codes 1 and 2, one from 1 to
                // 3 gets -2 and -1, and one from 1 to 5 gets -2 and 2.
                const double p = end == 0 ? source.max[k] : source.min[k];
                code = q > p + tol ? 2 : (q < p - tol ? -2 : (end == 0 ? 1 : -1));
            }
            else
            {
                // The two grades, one with the source widened by tol and one with it narrowed, add
                // up to five zones. For a source from 0 to 10 and a tol of 0.1, the positions -1,
                // 0, 5, 10 and 12 give -2, -1, 0, 1 and 2.
                const int e1 = q > source.max[k] + tol ? 1 : (q >= source.min[k] - tol ? 0 : -1);
                const int e2 = q > source.max[k] - tol ? 1 : (q >= source.min[k] + tol ? 0 : -1);
                code = e1 + e2;
            }
            codes[2 * k + end] = code;
        }
    }
}

bool TestFlowSource(const CPreprocObj& source, const CPreprocObj& other, double tol)
{
    const int a0 = source.m_transform.GetLocalAxis(0);
    const int a1 = source.m_transform.GetLocalAxis(1);
    const int a2 = source.m_transform.GetLocalAxis(2);
    const int s = source.m_transform.GetOrientation().entry[a2].sign;
    const auto* props = dynamic_cast<const CProps_FSR*>(PropsOf(source));
    const double v = props ? props->GetFlowDirection().z : 0.0;
    // The flow is given in local z, so the sign of that axis in the root's coordinates is applied:
    // s = -1 with v = 2 gives d = -1. Missing props or no flow along z give 0.
    const int d = v > 0.0 ? s : (v < 0.0 ? -s : 0);
    for (const TBoxPiece& piece : other.m_region.GetPieces())
    {
        int codes[6];
        ClassifyPieceAgainstSource(source.m_box, piece.box, a2, tol, codes);
        const auto inPlane = [&codes](int axis)
        {
            const int lo = std::min(codes[2 * axis], codes[2 * axis + 1]);
            const int hi = std::max(codes[2 * axis], codes[2 * axis + 1]);
            // The codes must span 0, so a piece that only meets the source's edge does not count:
            // beside a source from 0 to 10, a piece from 10 to 12 has codes 1 and 2, while one
            // from 5 to 12 has 0 and 2 and is examined further.
            return lo <= 0 && hi >= 0;
        };
        if (!inPlane(a0) || !inPlane(a1))
            continue;
        const int lo = codes[2 * a2];
        const int hi = codes[2 * a2 + 1];
        const int lower = std::min(lo, hi);
        const int upper = std::max(lo, hi);
        bool conflict;
        // For a PVR the conflicting side is the one the flow comes from. With d = 1, a piece just
        // below the source has codes -2 and -1, which contain -1 and conflict; one just above has
        // 1 and 2 and is accepted. Other kinds, such as THV, conflict when touching either side or
        // crossing the source, and pass only with both codes 2 or both -2.
        if (other.m_nKind == PROPS_SBL)
            conflict = lower <= d && d <= upper;
        else if (other.m_nKind == PROPS_PVR)
            conflict = lower <= -d && -d <= upper;
        else
            conflict = lower <= 1 && upper >= -1;
        if (conflict)
            return false;
    }
    return true;
}

bool TestWallPlate(const CPreprocObj& later, const CPreprocObj& earlier, double tol,
                   const CNodeObj* package)
{
    if (!package)
        return true;
    // When both objects are PLT, the later one is taken as the plate.
    const CPreprocObj* plate = later.m_nKind == PROPS_PLT     ? &later
                               : earlier.m_nKind == PROPS_PLT ? &earlier
                                                              : nullptr;
    if (!plate)
        return true;
    const CPreprocObj& other = plate == &later ? earlier : later;
    const TPoint3D S = package->GetSize();
    const TBox3D& P = plate->m_box;
    for (int wall = 0; wall < 3; ++wall)
    {
        // Only an axis along which the plate has exactly no thickness can be its wall normal.
        if (P.min[wall] != P.max[wall])
            continue;
        const double x = P.min[wall];
        // The enclosure spans 0 to S along each axis, so both opposite walls are covered: for a
        // size of 10 the plate must lie at 0 or 10, within tol.
        if (!(std::fabs(x) <= tol || std::fabs(x - S[wall]) <= tol))
            continue;
        bool insideFace = true;
        // The plate has to stay clear of the face's rim by more than tol on both other axes; one
        // that reaches an edge is not reported here.
        for (int k = 0; k < 3; ++k)
            if (k != wall)
                insideFace = insideFace && P.min[k] > tol && P.max[k] > tol &&
                             P.min[k] < S[k] - tol && P.max[k] < S[k] - tol;
        if (insideFace && P.Overlaps(other.m_box, tol))
            return false;
    }
    return true;
}
