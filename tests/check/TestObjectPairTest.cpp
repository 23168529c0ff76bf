// The pair tests of the component-conflict check: the three tables, and pairs of our own
// built from boxes, cylinders, flow sources, pipes and convex shapes in both orders.
#include "check/TestObjectPair.h"

#include "check/CPreprocObj.h"

#include "objects/datacenter/CCRAC.h"

#include "model/props/CProps_CLP.h"
#include "model/props/CProps_FSR.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "foundation/CTransform.h"
#include "foundation/ObjRefHolder.h"
#include "foundation/TAxesOrientation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Checks the conflict test between two components on objects built in memory. TObject gives a
// preprocessed record and a component the same size and placement, and the tests hand two of them
// to TestObjectPair, as a rule the later object first; true means the pair is compatible. The
// lookup tables are tested by themselves, then the verdicts on whole pairs, then the plane
// helpers. kTol is the tolerance behind the pair verdicts.
constexpr double kTol = 1e-3;

TBox3D Box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return TBox3D(TPoint3D(x0, y0, z0), TPoint3D(x1, y1, z1));
}

/// An orientation whose local axes (x, y, z) lie along the parent axes given.
CTransform Along(int localX, int localY, int localZ, const TPoint3D& at = {0.0, 0.0, 0.0})
{
    // The entries are indexed by parent axis and hold the number of the local axis along it.
    // Along(1, 2, 0) puts local x in entry 1, local y in entry 2 and local z in entry 0. The
    // arguments must be a permutation of 0, 1 and 2, or an entry stays at its default.
    TAxesOrientation orientation;
    orientation.entry[localX] = {0, 1};
    orientation.entry[localY] = {1, 1};
    orientation.entry[localZ] = {2, 1};
    return CTransform(at, orientation);
}

/// A preprocessed object with a component of the kind and shape; its region is its box.
struct TObject
{
    ObjRefHolder<CPreprocObj> record{new CPreprocObj};
    ObjRefHolder<CCompObj> component;

    // A placement whose translation is exactly zero counts as not placed: its orientation is kept,
    // but the shape moves to the box's minimum corner. A null `size` takes the box's extent; a
    // given one replaces it in both record and shape.
    TObject(int kind, int geom, const TBox3D& box, const CTransform& placement = {},
            const TPoint3D* size = nullptr)
    {
        component = CreateComponent(kind, geom);
        record->m_nKind = kind;
        record->m_nGeomCode = geom;
        record->m_box = box;
        // Unless placed otherwise, the shape starts at the box's minimum corner.
        record->m_transform = placement.GetTranslation() == TPoint3D(0.0, 0.0, 0.0)
                                  ? CTransform(box.min, placement.GetOrientation())
                                  : placement;
        record->m_size = size ? *size : box.GetSize();
        if (component->GetGeometry())
            component->GetGeometry()->SetSize(record->m_size);
        component->SetTransform(record->m_transform);
        record->SetComponent(component.Get());
        record->ResetRegion();
    }
    const CPreprocObj& operator*() const { return *record; }
};

// Swapping the kinds can change the test, so the argument order matters. Kinds run from 0 to 28;
// the cases with -1 and 29 show that a kind just outside gives KIND_PAIR_NONE.
TEST(TestObjectPairTest, KindPairTableIsReadByEarlierThenLaterKind)
{
    struct TCase
    {
        int earlier;
        int later;
        int test;
    };
    const TCase cases[] = {
        {PROPS_SBL, PROPS_ESW, KIND_PAIR_CONTACT}, {PROPS_ESW, PROPS_SBL, KIND_PAIR_OVERLAP},
        {PROPS_SBL, PROPS_FAN, KIND_PAIR_OVERLAP}, {PROPS_PLT, PROPS_FAN, KIND_PAIR_CONTACT},
        {PROPS_FAN, PROPS_PLT, KIND_PAIR_NONE},    {PROPS_SMO, PROPS_SBL, KIND_PAIR_SPECIAL},
        {PROPS_FSR, PROPS_PVR, KIND_PAIR_SPECIAL}, {PROPS_PVR, PROPS_FSR, KIND_PAIR_SPECIAL},
        {PROPS_RGN, PROPS_RGN, KIND_PAIR_OVERLAP}, {PROPS_EWP, PROPS_NUL, KIND_PAIR_OVERLAP},
        {PROPS_HPP, PROPS_HPP, KIND_PAIR_NONE},    {PROPS_PCM, PROPS_ECY, KIND_PAIR_CONTACT},
        {PROPS_MPO, PROPS_HPP, KIND_PAIR_OVERLAP}, {PROPS_TEC, PROPS_RGN, KIND_PAIR_SPECIAL},
        {-1, PROPS_SBL, KIND_PAIR_NONE},           {PROPS_SBL, 29, KIND_PAIR_NONE},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(GetKindPairTest(c.earlier, c.later), c.test)
            << "earlier " << c.earlier << ", later " << c.later;
    for (int later = 0; later < 29; ++later)
        EXPECT_EQ(GetKindPairTest(PROPS_NUL, later), KIND_PAIR_NONE) << later;
}

TEST(TestObjectPairTest, WallPlatePreTestHasItsEightPairsInOneOrderOnly)
{
    // Counting over all 841 ordered pairs catches an extra entry that the named pairs below would
    // miss.
    int count = 0;
    for (int earlier = 0; earlier < 29; ++earlier)
        for (int later = 0; later < 29; ++later)
            count += IsWallPlatePreTest(earlier, later) ? 1 : 0;
    EXPECT_EQ(count, 8);
    EXPECT_TRUE(IsWallPlatePreTest(PROPS_PLT, PROPS_PVR));
    EXPECT_FALSE(IsWallPlatePreTest(PROPS_PVR, PROPS_PLT));
    EXPECT_TRUE(IsWallPlatePreTest(PROPS_MPO, PROPS_CLP));
    EXPECT_TRUE(IsWallPlatePreTest(PROPS_SMO, PROPS_FSR));
}

TEST(TestObjectPairTest, ShapeTableLeavesPointsAndImportedBodiesOut)
{
    for (int g = 0; g < 13; ++g)
    {
        EXPECT_EQ(GetShapePairTest(GEOM_POINT, g), nullptr) << g;
        EXPECT_EQ(GetShapePairTest(g, GEOM_POINT), nullptr) << g;
        EXPECT_EQ(GetShapePairTest(GEOM_ARBITRARY, g), nullptr) << g;
        EXPECT_EQ(GetShapePairTest(g, GEOM_ARBITRARY), nullptr) << g;
    }
    // The table gives a function, compared here by address, or null for no test. It isn't
    // symmetric: GEOM_IBLOCK with GEOM_DISK has a test, GEOM_DISK with GEOM_IBLOCK has none.
    EXPECT_EQ(GetShapePairTest(GEOM_BOX, GEOM_RECT), &TestBoxPair);
    EXPECT_EQ(GetShapePairTest(GEOM_BAFFLE, GEOM_CUTOUT_BOX), &TestBaffleBox);
    EXPECT_EQ(GetShapePairTest(GEOM_BOX, GEOM_BAFFLE), nullptr);
    EXPECT_EQ(GetShapePairTest(GEOM_CYLINDER, GEOM_BAFFLE), &TestBoxPair);
    EXPECT_EQ(GetShapePairTest(GEOM_PRISM, GEOM_BOX), &TestPrismBox);
    EXPECT_EQ(GetShapePairTest(GEOM_DISK, GEOM_CYLINDER), &TestCylinderPair);
    EXPECT_EQ(GetShapePairTest(GEOM_DISK, GEOM_IBLOCK), nullptr);
    EXPECT_EQ(GetShapePairTest(GEOM_IBLOCK, GEOM_DISK), &TestConvexShapes);
    EXPECT_EQ(GetShapePairTest(GEOM_CAP, GEOM_CAP), &TestConvexShapes);
    EXPECT_EQ(GetShapePairTest(GEOM_CAP, GEOM_DISK), nullptr);
}

TEST(TestObjectPairTest, BoxesTouchingOrOverlappingFollowTheKindPairInEachOrder)
{
    // The later box reaches into the earlier one by `depth` along x (negative: a gap).
    const struct
    {
        double depth;
        const char* name;
    } depths[] = {{-3 * kTol, "apart"},
                  {0.0, "touching"},
                  {0.5 * kTol, "overlap below the tolerance"},
                  {3 * kTol, "overlap above the tolerance"}};
    struct TCase
    {
        int earlier;
        int later;
        /// Compatible for each depth in the order above.
        bool compatible[4];
    };
    // A conflict at the last depth only is the overlap test, with 0.003 above the tolerance of
    // 0.001 and 0.0005 below it. A conflict from touching onwards is the contact test. No conflict
    // at all is what a pair of kinds without a test gives.
    const TCase cases[] = {
        {PROPS_SBL, PROPS_SBL, {true, true, true, false}},
        {PROPS_SBL, PROPS_FAN, {true, true, true, false}},
        {PROPS_PLT, PROPS_FAN, {true, false, false, false}},
        {PROPS_FAN, PROPS_PLT, {true, true, true, true}},
        {PROPS_SBL, PROPS_ESW, {true, false, false, false}},
        {PROPS_ESW, PROPS_SBL, {true, true, true, false}},
        {PROPS_HS3, PROPS_SBL, {true, true, true, true}},
        {PROPS_SBL, PROPS_CUT, {true, true, true, false}},
        {PROPS_CUT, PROPS_SBL, {true, true, true, true}},
        {PROPS_HS3, PROPS_FSR, {true, false, false, false}},
    };
    for (const TCase& c : cases)
        for (int d = 0; d < 4; ++d)
        {
            SCOPED_TRACE(std::string(depths[d].name) + ", earlier " + std::to_string(c.earlier) +
                         ", later " + std::to_string(c.later));
            const double x = 1.0 - depths[d].depth;
            const TObject earlier(c.earlier, GEOM_BOX, Box(0, 0, 0, 1, 1, 1));
            const TObject later(c.later, GEOM_BOX, Box(x, 0, 0, x + 1, 1, 1));
            EXPECT_EQ(TestObjectPair(*later, *earlier, kTol, nullptr), c.compatible[d]);
        }
}

TEST(TestObjectPairTest, CylindersAreTestedByTheirCrossSections)
{
    // Seen along z, its circle has centre (0.5, 0.5) and radius 0.5. The boxes below all overlap
    // this one's box, so comparing boxes can't explain a compatible pair.
    const TObject cylinder(PROPS_SBL, GEOM_CYLINDER, Box(0, 0, 0, 1, 1, 1));
    struct TCase
    {
        const char* name;
        int geom;
        TBox3D box;
        CTransform placement;
        bool compatible;
    };
    // The first cylinder's centre is 0.8 × 1.414 = 1.13 away, more than the two radii together.
    // Turned across, it reaches the point (0.8, 0.8) at half height, only 0.42 from the upright
    // axis, and so conflicts. For the two boxes at the edge the nearest corner decides: (0.9, 0.9)
    // is 0.57 from the centre, (0.7, 0.7) is 0.28.
    const TCase cases[] = {
        {"parallel cylinder whose circle lies apart", GEOM_CYLINDER, Box(0.8, 0.8, 0, 1.8, 1.8, 1),
         {}, true},
        {"the same cylinder turned across", GEOM_CYLINDER, Box(0.8, 0.8, 0, 1.8, 1.8, 1),
         Along(1, 2, 0), false},
        {"parallel cylinder reaching into the circle", GEOM_CYLINDER,
         Box(0.5, 0.5, 0, 1.5, 1.5, 1), {}, false},
        {"box at a corner outside the circle", GEOM_BOX, Box(0.9, 0.9, 0, 1.2, 1.2, 1), {}, true},
        {"box cutting the circle's edge", GEOM_BOX, Box(0.7, 0.7, 0, 1.2, 1.2, 1), {}, false},
        {"block covering the whole cross-section", GEOM_BOX, Box(-0.1, -0.1, 0.2, 1.1, 1.1, 0.4),
         {}, true},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TObject later(PROPS_SBL, c.geom, c.box, c.placement);
        EXPECT_EQ(TestObjectPair(*later, *cylinder, kTol, nullptr), c.compatible);
        // The earlier one may be either shape: the table is looked up both ways.
        EXPECT_EQ(TestObjectPair(*cylinder, *later, kTol, nullptr), c.compatible);
    }
}

TEST(TestObjectPairTest, KindRulesDecideTheirOwnPairs)
{
    // A probe inside a block: no test.
    {
        const TObject block(PROPS_SBL, GEOM_BOX, Box(0, 0, 0, 1, 1, 1));
        const TObject probe(PROPS_MPO, GEOM_POINT, Box(0.5, 0.5, 0.5, 0.5, 0.5, 0.5));
        EXPECT_TRUE(TestObjectPair(*probe, *block, kTol, nullptr));
    }
    // A cooler touching an enclosure side on x: conflict when its local y lies along x.
    {
        TObject side(PROPS_EWP, GEOM_RECT, Box(0, 0, 0, 0, 1, 1));
        side.record->sideIndex = 0;
        // Both coolers have the same box and touch the side at x = 0; only their axes differ.
        // Along(1, 0, 2) swaps local x and y, which turns local y towards the side.
        const TObject across(PROPS_TEC, GEOM_BOX, Box(0, 0.2, 0.2, 0.1, 0.4, 0.4), Along(1, 0, 2));
        const TObject along(PROPS_TEC, GEOM_BOX, Box(0, 0.2, 0.2, 0.1, 0.4, 0.4));
        EXPECT_FALSE(TestObjectPair(*across, *side, kTol, nullptr));
        EXPECT_TRUE(TestObjectPair(*along, *side, kTol, nullptr));
    }
    // A cooling pipe whose flagged end lies on a plate.
    {
        const TObject plate(PROPS_PLT, GEOM_RECT, Box(0, 0, 1, 1, 1, 1));
        const TObject pipe(PROPS_CLP, GEOM_BOX, Box(0.4, 0.4, 0, 0.6, 0.6, 1));
        // This refers to the pipe's own properties, so each flag set below changes the next
        // verdict without rebuilding the pair.
        auto& props = dynamic_cast<CProps_CLP&>(*pipe.component->GetProps());
        props.SetInletTemperatureOn(0);
        props.SetOutletTemperatureOn(0);
        EXPECT_TRUE(TestObjectPair(*pipe, *plate, kTol, nullptr)) << "no end flagged";
        // The inlet flag belongs to the end at z = 1, in the plate's plane, and the outlet flag to
        // the end at z = 0. The pipe touches the plate throughout, so the flags alone change the
        // verdict.
        props.SetInletTemperatureOn(1);
        EXPECT_FALSE(TestObjectPair(*pipe, *plate, kTol, nullptr)) << "upper end on the plate";
        props.SetInletTemperatureOn(0);
        props.SetOutletTemperatureOn(1);
        EXPECT_TRUE(TestObjectPair(*pipe, *plate, kTol, nullptr)) << "lower end away from it";
    }
    // A porous volume against a flow source that blows up along z.
    {
        const TObject source(PROPS_FSR, GEOM_RECT, Box(0, 0, 1, 1, 1, 1));
        dynamic_cast<CProps_FSR&>(*source.component->GetProps()).SetFlowDirection({0, 0, 1});
        // Both volumes meet the source over the whole plane z = 1, so only the flow direction can
        // tell them apart.
        const TObject above(PROPS_PVR, GEOM_BOX, Box(0, 0, 1, 1, 1, 2));
        const TObject below(PROPS_PVR, GEOM_BOX, Box(0, 0, 0, 1, 1, 1));
        EXPECT_TRUE(TestObjectPair(*above, *source, kTol, nullptr)) << "blows into it";
        EXPECT_FALSE(TestObjectPair(*below, *source, kTol, nullptr)) << "the side it draws from";
        EXPECT_FALSE(TestObjectPair(*source, *below, kTol, nullptr)) << "either order";
    }
}

TEST(TestObjectPairTest, ACracsPlatesMayTouchTheWalls)
{
    // A plate lying on a wall touches it: a conflict, unless the plate is part of a CRAC
    // unit (the unit stands against the wall by design).
    const TObject wall(PROPS_EWP, GEOM_BOX, Box(0, 0, 0, 1, 1, 0.1));
    const TObject plate(PROPS_PLT, GEOM_RECT, Box(0.2, 0.2, 0.1, 0.8, 0.8, 0.1));
    ObjRefHolder<CGroupObj> group(new CGroupObj);
    group->AddChild(plate.component.Get());
    EXPECT_FALSE(TestObjectPair(*plate, *wall, kTol, nullptr)) << "a plate of a plain group";
    // The plate leaves the plain group before it joins the CRAC, so the same plate is tested twice
    // and only its parent differs.
    group->RemoveChild(plate.component.Get());
    ObjRefHolder<CCRAC> crac(new CCRAC);
    crac->AddChild(plate.component.Get());
    EXPECT_TRUE(TestObjectPair(*plate, *wall, kTol, nullptr)) << "a plate of a CRAC";
}

TEST(TestObjectPairTest, ConvexShapesAreTestedByTheirFacesNotTheirBoxes)
{
    const TPoint3D unit(1, 1, 1);
    const TObject tetrahedron(PROPS_SBL, GEOM_TETRAHEDRON, Box(0, 0, 0, 1, 1, 1), {}, &unit);
    // Both small blocks lie inside the tetrahedron's box, so comparing boxes would report both.
    // This one sits in the far corner that the sloping face cuts off, the other in the corner at
    // the origin.
    const TObject beyondSlope(PROPS_SBL, GEOM_BOX, Box(0.6, 0.6, 0.6, 1, 1, 1));
    const TObject atCorner(PROPS_SBL, GEOM_BOX, Box(0, 0, 0, 0.2, 0.2, 0.2));
    EXPECT_TRUE(TestObjectPair(*beyondSlope, *tetrahedron, kTol, nullptr));
    EXPECT_FALSE(TestObjectPair(*atCorner, *tetrahedron, kTol, nullptr));
}

TEST(TestObjectPairTest, PlaneAndCornerHelpers)
{
    const double plane[4] = {0, 0, 1, -1}; // z = 1
    // The plane gives z - 1 for a corner, so this box has corners at 0 and 1. With the flag true,
    // corners on the plane don't spoil the result 1; with false they make it 0. A box reaching to
    // both sides gives 0 even with the flag true.
    EXPECT_EQ(ClassifyCornersByPlane(Box(0, 0, 1, 1, 1, 2), plane, true, kTol), 1);
    EXPECT_EQ(ClassifyCornersByPlane(Box(0, 0, 1, 1, 1, 2), plane, false, kTol), 0);
    EXPECT_EQ(ClassifyCornersByPlane(Box(0, 0, 0, 1, 1, 0.5), plane, false, kTol), -1);
    EXPECT_EQ(ClassifyCornersByPlane(Box(0, 0, 0, 1, 1, 2), plane, true, kTol), 0);

    TPoint3D at;
    // The result is 1 for a single crossing, written to `at`, 2 for a line lying in the plane and
    // 0 for a parallel line off it.
    EXPECT_EQ(IntersectLineWithPlane({0, 0, 0}, {0, 0, 4}, plane, at), 1);
    EXPECT_EQ(at, TPoint3D(0, 0, 1));
    EXPECT_EQ(IntersectLineWithPlane({0, 0, 1}, {3, 0, 1}, plane, at), 2);
    EXPECT_EQ(IntersectLineWithPlane({0, 0, 0}, {3, 0, 0}, plane, at), 0);

    int codes[6];
    // The codes place the second box's limits against the first's, axis by axis, minimum then
    // maximum. In x, -1 is below 0..1 and gives -2, while 0 is on the lower limit and gives -1. In
    // y, 0.5 is inside and gives 0, 2 is beyond and gives 2. In z, against the flat 1..1, 1 gives
    // 1 and 3 gives 2.
    ClassifyPieceAgainstSource(Box(0, 0, 1, 1, 1, 1), Box(-1, 0.5, 1, 0, 2, 3), 2, kTol, codes);
    EXPECT_EQ(std::vector<int>(codes, codes + 6), (std::vector<int>{-2, -1, 0, 2, 1, 2}));
}
} // namespace
