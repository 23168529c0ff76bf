// The shape builders without any dialog: per shape a table of parameter sets checked for the
// parts' count, names, shapes, sizes and placements, and, by sampling points, that the parts
// do not overlap and together fill exactly the solid they approximate; volumes against the
// approximated solid's; the interior-diameter limit and the slant-length refusal at their
// bounds; power shares after the build.
#include "dialogs/properties/ShapeConstructors.h"

#include "model/props/CModelProps.h"
#include "model/props/IDependentProp.h"
#include "model/props/IScalarProp.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/shapes/CGeom_Baffle.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "foundation/CTransform.h"
#include "foundation/ObjRefHolder.h"
#include "foundation/TBox3D.h"
#include "foundation/TObjRef.h"

#include "platform/CStringTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace
{
constexpr double kPi = std::numbers::pi;
constexpr TQuadrants kAll = {true, true, true, true};

/// One generated part as the tests look at it.
struct TPart
{
    std::string name;
    int code;
    TPoint3D size;
    CTransform placement;
    CTransform inverse;
    double volume;
};

std::vector<TPart> PartsOf(const CGroupObj& group)
{
    std::vector<TPart> parts;
    for (int i = 0; i < group.GetChildCount(); ++i)
    {
        const CCompObj* component = group.GetChild(i)->AsCompObj();
        EXPECT_NE(component, nullptr);
        if (!component)
            continue;
        TPart part{component->GetName().GetString(), GeomCodeOf(component), component->GetSize(),
                   component->GetTransform(), component->GetTransform(),
                   component->GetGeometry()->GetVolume()};
        part.inverse.Invert();
        parts.push_back(part);
    }
    return parts;
}

std::vector<std::string> NamesOf(const std::vector<TPart>& parts)
{
    std::vector<std::string> names;
    for (const TPart& part : parts)
        names.push_back(part.name);
    return names;
}

/// The node's box in its parent's frame.
TBox3D BoxOf(const CNodeObj& node)
{
    TBox3D box;
    node.GetBoundingBox(box, node.GetTransform());
    return box;
}

double VolumeOf(const std::vector<TPart>& parts)
{
    double sum = 0.0;
    for (const TPart& part : parts)
        sum += part.volume;
    return sum;
}

/// How deep the local point lies inside the part's solid (negative outside).
double Depth(const TPart& part, const TPoint3D& world)
{
    const TPoint3D p = part.inverse.TransformPoint(world);
    const TPoint3D& s = part.size;
    double depth = std::min({p.x, s.x - p.x, p.y, s.y - p.y, p.z, s.z - p.z});
    if (part.code == GEOM_PRISM)
    {
        // The half holding the edge at (y = 0, z = z): z / Z >= y / Y.
        const double n = std::hypot(s.y, s.z);
        depth = std::min(depth, (p.z * s.y - p.y * s.z) / n);
    }
    return depth;
}

/// Samples a grid over the box and checks that every point the solid holds is in exactly one
/// part and every other point in none; points within `margin` of a face are skipped.
void ExpectFills(const std::vector<TPart>& parts, const TBox3D& box,
                 const std::function<double(const TPoint3D&)>& solidDepth, int steps = 23)
{
    const double margin = 1e-9 * (box.max.x - box.min.x + box.max.y - box.min.y);
    int failures = 0;
    for (int i = 0; i < steps && failures < 3; ++i)
        for (int j = 0; j < steps && failures < 3; ++j)
            for (int k = 0; k < 3 && failures < 3; ++k)
            {
                // Offsets that keep the samples off the parts' shared faces.
                const TPoint3D p{box.min.x + (box.max.x - box.min.x) * (i + 0.5137) / steps,
                                 box.min.y + (box.max.y - box.min.y) * (j + 0.4721) / steps,
                                 box.min.z + (box.max.z - box.min.z) * (k + 0.5) / 3};
                const double expected = solidDepth(p);
                if (std::fabs(expected) < margin)
                    continue;
                int inside = 0;
                bool onFace = false;
                for (const TPart& part : parts)
                {
                    const double depth = Depth(part, p);
                    onFace = onFace || std::fabs(depth) < margin;
                    inside += depth > 0.0 ? 1 : 0;
                }
                if (onFace)
                    continue;
                const int wanted = expected > 0.0 ? 1 : 0;
                if (inside != wanted)
                {
                    ++failures;
                    ADD_FAILURE() << "point (" << p.x << ", " << p.y << ", " << p.z << ") in "
                                  << inside << " parts, expected " << wanted;
                }
            }
}

/// Depth inside the convex polygon of `count` corners on the ellipse (A, B), corner 0 at
/// angle 0, counter-clockwise.
double PolygonDepth(double A, double B, int count, double x, double y)
{
    double depth = 1e300;
    for (int k = 0; k < count; ++k)
    {
        const double a0 = 2 * kPi * k / count;
        const double a1 = 2 * kPi * (k + 1) / count;
        const double x0 = A * std::cos(a0), y0 = B * std::sin(a0);
        const double x1 = A * std::cos(a1), y1 = B * std::sin(a1);
        const double len = std::hypot(x1 - x0, y1 - y0);
        depth = std::min(depth, ((x1 - x0) * (y - y0) - (y1 - y0) * (x - x0)) / len);
    }
    return depth;
}

double PolygonArea(double A, double B, int count)
{
    return count / 2.0 * A * B * std::sin(2 * kPi / count);
}

/// Depth inside the included quadrants (the axes are boundaries).
double QuadrantDepth(const TQuadrants& quadrants, double x, double y)
{
    const int q = y > 0 ? (x > 0 ? 0 : 1) : (x < 0 ? 2 : 3);
    const double toAxis = std::min(std::fabs(x), std::fabs(y));
    return quadrants[q] ? toAxis : -toAxis;
}

int QuadrantCount(const TQuadrants& quadrants)
{
    return quadrants[0] + quadrants[1] + quadrants[2] + quadrants[3];
}

class CShapeBuilderTest : public ::testing::Test
{
protected:
    void SetUp() override { SetCurrentStringTable("sorvik"); }

    ObjRefHolder<CGroupObj> group{new CGroupObj};
    ObjRefHolder<CModelProps> solid{CreateModelProps(PROPS_SBL)};
    ObjRefHolder<CModelProps> plate{CreateModelProps(PROPS_PLT)};
};
} // namespace

TEST(ShapeBuilderTables, SegmentCountsFollowTheComboIndexAndNameThePartsFromTheStringTable)
{
    SetCurrentStringTable("sorvik");
    const int round[] = {8, 12, 16, 20, 24};
    const int cutout[] = {3, 5, 7, 9, 11, 13, 15, 17, 19, 21};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(SegmentCountOfIndex(i, false), round[i]);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(SegmentCountOfIndex(i, true), cutout[i]);
    for (const int outside : {-1, 5, 10, 1000})
    {
        EXPECT_EQ(SegmentCountOfIndex(outside, true), outside == 5 ? 13 : 0);
        EXPECT_EQ(SegmentCountOfIndex(outside, false), 0);
    }
    EXPECT_EQ(SegmentName(3, "b"), CString("Segment-03b"));
    EXPECT_EQ(SegmentName(0), CString("Segment-00"));
}

TEST_F(CShapeBuilderTest, BlockWithHoleFillsTheBlockOutsideTheChordsOfTheIncludedQuadrants)
{
    struct TCase
    {
        double x, y, z;
        int segments;
        TQuadrants quadrants;
        int parts;
    };
    const TCase cases[] = {
        // 4 chords per half: 8 prisms, and boxes for the chords not ending at 90 degrees.
        {0.1, 0.1, 0.1, 8, kAll, 12},
        {0.1, 0.1, 0.05, 24, kAll, 44},
        {0.2, 0.08, 0.03, 12, kAll, 20},
        {0.06, 0.14, 0.02, 16, kAll, 28},
        // Only the upper right quadrant: the fillet piece.
        {0.1, 0.1, 0.1, 8, {true, false, false, false}, 3},
        {0.12, 0.1, 0.1, 20, {false, true, false, true}, 18},
        {0.1, 0.1, 0.1, 12, {false, false, true, false}, 5},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << " x " << c.y << ", " << c.segments << " segments, "
                                        << QuadrantCount(c.quadrants) << " quadrants");
        // Left-overs of an earlier build go.
        BuildBlockWithHole(*group, 1, 1, 1, solid.Get(), 8, kAll);
        BuildBlockWithHole(*group, c.x, c.y, c.z, solid.Get(), c.segments, c.quadrants);
        const std::vector<TPart> parts = PartsOf(*group);
        ASSERT_EQ(static_cast<int>(parts.size()), c.parts);
        EXPECT_EQ(parts.front().name, "Segment-01");
        for (const TPart& part : parts)
        {
            const bool box = part.name.back() == 'b';
            EXPECT_EQ(part.code, box ? GEOM_BOX : GEOM_PRISM) << part.name;
            EXPECT_EQ(PropsCodeOf(group->GetChild(static_cast<int>(&part - parts.data()))),
                      PROPS_SBL);
        }
        const double A = c.x / 2, B = c.y / 2;
        const double expected = QuadrantCount(c.quadrants) / 4.0 *
                                (c.x * c.y - PolygonArea(A, B, c.segments)) * c.z;
        EXPECT_NEAR(VolumeOf(parts), expected, 1e-12);
        ExpectFills(parts, TBox3D({-A, -B, 0}, {A, B, c.z}), [&](const TPoint3D& p) {
            return std::min({-PolygonDepth(A, B, c.segments, p.x, p.y),
                             QuadrantDepth(c.quadrants, p.x, p.y), A - std::fabs(p.x),
                             B - std::fabs(p.y)});
        });
    }
    // The parts hold clones, not the set itself.
    EXPECT_NE(dynamic_cast<CCompObj*>(group->GetChild(0))->GetProps(), solid.Get());
}

TEST_F(CShapeBuilderTest, BlockWithHoleOfEightSegmentsHasTheNamedPartsInChordOrder)
{
    BuildBlockWithHole(*group, 0.1, 0.1, 0.1, solid.Get(), 8, kAll);
    const std::vector<std::string> expected = {
        "Segment-01",  "Segment-01b", "Segment-02",  "Segment-02b", "Segment-03", "Segment-04",
        "Segment-05",  "Segment-06",  "Segment-07",  "Segment-07b", "Segment-08", "Segment-08b"};
    const std::vector<TPart> parts = PartsOf(*group);
    EXPECT_EQ(NamesOf(parts), expected);
    // The first chord from (A, 0) to P1 rises: prism (z, dy, dx) at (P1.x, P1.y, 0), and the
    // box above it up to the block's edge.
    const double c = 0.05 * std::cos(kPi / 4), s = 0.05 * std::sin(kPi / 4);
    const TBox3D prism = BoxOf(*group->GetChild(0));
    const TBox3D box = BoxOf(*group->GetChild(1));
    EXPECT_TRUE(TPoint3D::IsNear(prism.min, {c, 0, 0}, 1e-12));
    EXPECT_TRUE(TPoint3D::IsNear(prism.max, {0.05, s, 0.1}, 1e-12));
    EXPECT_TRUE(TPoint3D::IsNear(parts[1].size, {0.05 - c, 0.05 - s, 0.1}, 1e-12));
    EXPECT_TRUE(TPoint3D::IsNear(box.min, {c, s, 0}, 1e-12));
}

TEST_F(CShapeBuilderTest, CylinderCutoutSlabsTileTheEllipseAlongItsLongerAxis)
{
    struct TCase
    {
        double a, b, height;
        int segments;
    };
    const TCase cases[] = {{0.05, 0.05, 0.1, 3}, {0.05, 0.05, 0.1, 7}, {0.08, 0.03, 0.02, 21},
                           {0.02, 0.07, 0.05, 11}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.a << " x " << c.b << ", " << c.segments);
        BuildCylinderCutout(*group, c.a, c.b, c.height, c.segments);
        const std::vector<TPart> parts = PartsOf(*group);
        ASSERT_EQ(static_cast<int>(parts.size()), c.segments);
        const double s = kPi / c.segments;
        double along = 0;
        for (int i = 0; i < c.segments; ++i)
        {
            EXPECT_EQ(parts[i].name, SegmentName(i).GetString());
            EXPECT_EQ(parts[i].code, GEOM_CUTOUT_BOX);
            EXPECT_EQ(PropsCodeOf(group->GetChild(i)), PROPS_CUT);
            const double width = 2 * std::min(c.a, c.b) * std::sin((i + 0.5) * s);
            EXPECT_NEAR(c.a >= c.b ? parts[i].size.y : parts[i].size.x, width, 1e-12);
            along += c.a >= c.b ? parts[i].size.x : parts[i].size.y;
            // Centred on the axis across the slab.
            const TBox3D box = BoxOf(*group->GetChild(i));
            EXPECT_NEAR(c.a >= c.b ? box.min.y + box.max.y : box.min.x + box.max.x, 0, 1e-12);
        }
        EXPECT_NEAR(along, 2 * std::max(c.a, c.b), 1e-12);
        // Slabs side by side: none overlaps another.
        ExpectFills(parts, TBox3D({-c.a, -c.b, 0}, {c.a, c.b, c.height}),
                    [&](const TPoint3D& p) {
                        double depth = -1;
                        for (const TPart& part : parts)
                            depth = std::max(depth, Depth(part, p));
                        return depth;
                    });
    }
    // Many slabs approach the ellipse's area.
    BuildCylinderCutout(*group, 0.05, 0.03, 1.0, 21);
    EXPECT_NEAR(VolumeOf(PartsOf(*group)), kPi * 0.05 * 0.03, 0.01 * kPi * 0.05 * 0.03);
}

TEST_F(CShapeBuilderTest, CylinderSectorFillsTheChordPolygonOfTheQuadrantsAroundAnyHole)
{
    struct TCase
    {
        double x, y, height;
        int segments;
        TQuadrants quadrants;
        bool hollow;
        double interior;
    };
    const TCase cases[] = {
        {0.1, 0.1, 0.1, 8, kAll, false, 0.02},
        {0.1, 0.1, 0.1, 24, kAll, false, 0.02},
        {0.2, 0.1, 0.05, 12, {true, false, false, true}, false, 0.02},
        {0.1, 0.1, 0.1, 12, kAll, true, 0.02},
        {0.1, 0.14, 0.1, 16, {true, true, false, false}, true, 0.03},
        {0.1, 0.1, 0.1, 20, {false, false, true, false}, true, 0.04},
        // The hole at the largest diameter 8 segments allow: its square meets the nodes at
        // 45 degrees.
        {0.1, 0.1, 0.1, 8, kAll, true, ComputeInteriorDiameterLimit(0.1, 0.1, 8)},
        // At the 12-segment limit (half the diameter): snapped onto the node at 60 degrees.
        {0.1, 0.1, 0.1, 12, kAll, true, ComputeInteriorDiameterLimit(0.1, 0.1, 12)},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << " x " << c.y << ", " << c.segments
                                        << (c.hollow ? " hollow " : " solid ") << c.interior);
        BuildCylinderSector(*group, c.x, c.y, c.height, solid.Get(), c.segments, c.quadrants,
                            c.hollow, c.interior);
        const std::vector<TPart> parts = PartsOf(*group);
        ASSERT_FALSE(parts.empty());
        EXPECT_EQ(parts.front().name, "Segment-01");
        const double A = c.x / 2, B = c.y / 2, u = c.interior / 2;
        const double share = QuadrantCount(c.quadrants) / 4.0;
        const double hole = c.hollow ? PolygonArea(u, u, c.segments) : 0.0;
        EXPECT_NEAR(VolumeOf(parts), share * (PolygonArea(A, B, c.segments) - hole) * c.height,
                    1e-12);
        ExpectFills(parts, TBox3D({-A, -B, 0}, {A, B, c.height}), [&](const TPoint3D& p) {
            const double outsideHole =
                c.hollow ? -PolygonDepth(u, u, c.segments, p.x, p.y) : 1.0;
            return std::min({PolygonDepth(A, B, c.segments, p.x, p.y),
                             QuadrantDepth(c.quadrants, p.x, p.y), outsideHole});
        });
    }
}

TEST_F(CShapeBuilderTest, CylinderSectorSnapsTheInteriorDiameterOntoANearbyNode)
{
    // 12 segments on a 0.1 m circle: nodes at x = 0.05 cos 30 = 0.0433 and y = 0.025. An
    // entry 0.8 mm off the node at 0.025 is moved onto it: the hole's volume tells.
    BuildCylinderSector(*group, 0.1, 0.1, 1.0, solid.Get(), 12, kAll, true, 0.0516);
    const double exact = PolygonArea(0.05, 0.05, 12) - PolygonArea(0.025, 0.025, 12);
    EXPECT_NEAR(VolumeOf(PartsOf(*group)), exact, 1e-12);
    // 2 mm off: kept as entered.
    BuildCylinderSector(*group, 0.1, 0.1, 1.0, solid.Get(), 12, kAll, true, 0.046);
    EXPECT_NEAR(VolumeOf(PartsOf(*group)),
                PolygonArea(0.05, 0.05, 12) - PolygonArea(0.023, 0.023, 12), 1e-12);
    // A hole of no size builds the solid sector.
    BuildCylinderSector(*group, 0.1, 0.1, 1.0, solid.Get(), 12, kAll, true, 0.0);
    EXPECT_NEAR(VolumeOf(PartsOf(*group)), PolygonArea(0.05, 0.05, 12), 1e-12);
}

TEST(ShapeBuilderLimits, InteriorDiameterLimitIsTwiceTheLargestNodeDistanceFromTheAxes)
{
    struct TCase
    {
        double x, y;
        int segments;
        double limit;
    };
    const double r45 = std::sin(kPi / 4);
    const TCase cases[] = {
        {0.1, 0.1, 8, 0.1 * r45},   {0.1, 0.3, 8, 0.1 * r45},
        {0.1, 0.1, 12, 0.05},       {0.1, 0.1, 16, 0.1 * r45},
        {0.1, 0.1, 20, 0.1 * std::sin(kPi / 5)}, {0.2, 0.1, 24, 0.1 * r45},
    };
    for (const TCase& c : cases)
        EXPECT_NEAR(ComputeInteriorDiameterLimit(c.x, c.y, c.segments), c.limit, 1e-12)
            << c.segments;
}

TEST_F(CShapeBuilderTest, HollowCylinderRingIsPlatesAlongTheChordsOfTheArc)
{
    struct TCase
    {
        double a, b;
        int segments;
        double start, end;
        std::vector<int> codes;
    };
    const double deg = kPi / 180;
    const TCase cases[] = {
        // Full ring: the plates at 0, 90, 180 and 270 degrees are rectangles.
        {0.05, 0.05, 12, 0, 2 * kPi, {0, 2, 2, 0, 2, 2, 0, 2, 2, 0, 2, 2}},
        {0.08, 0.04, 8, 0, 2 * kPi, {0, 2, 0, 2, 0, 2, 0, 2}},
        // An arc across 0: whole plates inside, clipped ones at its ends.
        {0.05, 0.05, 12, 300 * deg, 60 * deg, {0, 2, 2, 2, 2}},
        // A clip under one degree is dropped: plate 1 spans 15..45 degrees.
        {0.05, 0.05, 12, 0, 15.5 * deg, {0}},
        {0.05, 0.05, 12, 0, 16.5 * deg, {0, 2}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.segments << " from " << c.start << " to " << c.end);
        BuildHollowCylinder(*group, c.a, c.b, 0.1, c.start, c.end, plate.Get(), 0.002,
                            c.segments);
        const std::vector<TPart> parts = PartsOf(*group);
        ASSERT_EQ(parts.size(), c.codes.size());
        for (std::size_t i = 0; i < parts.size(); ++i)
        {
            SCOPED_TRACE(parts[i].name);
            EXPECT_EQ(parts[i].name, SegmentName(static_cast<int>(i) + 1).GetString());
            EXPECT_EQ(parts[i].code, c.codes[i]);
            // The plate's corners at z = 0 are the chord's ends, on or outside the ellipse's
            // midpoint ring, and the plate rises over the height.
            const auto* component = group->GetChild(static_cast<int>(i))->AsCompObj();
            const TBox3D box = BoxOf(*component);
            EXPECT_NEAR(box.min.z, 0, 1e-12);
            EXPECT_NEAR(box.max.z, 0.1, 1e-12);
            TObjRef<IScalarPropConst> thickness;
            ASSERT_TRUE(static_cast<const CModelProps*>(component->GetProps())
                            ->GetThicknessProp(thickness));
            EXPECT_DOUBLE_EQ(thickness->Get(), 0.002);
        }
    }
}

TEST_F(CShapeBuilderTest, HollowCylinderPlatesJoinEndToEndAroundTheFullRing)
{
    const double a = 0.05, b = 0.03;
    const int n = 12;
    BuildHollowCylinder(*group, a, b, 0.1, 0, 2 * kPi, plate.Get(), 0.001, n);
    ASSERT_EQ(group->GetChildCount(), n);
    const double m = kPi / n;
    for (int i = 0; i < n; ++i)
    {
        SCOPED_TRACE(i);
        // Plate i runs between the corners at i * l - m and i * l + m of the outer ellipse.
        const double lo = 2 * m * i - m, hi = 2 * m * i + m;
        const TPoint3D ps{a / std::cos(m) * std::cos(lo), b / std::cos(m) * std::sin(lo), 0};
        const TPoint3D pe{a / std::cos(m) * std::cos(hi), b / std::cos(m) * std::sin(hi), 0};
        const auto* component = group->GetChild(i)->AsCompObj();
        const TBox3D box = BoxOf(*component);
        EXPECT_NEAR(box.min.x, std::min(ps.x, pe.x), 1e-12);
        EXPECT_NEAR(box.max.x, std::max(ps.x, pe.x), 1e-12);
        EXPECT_NEAR(box.min.y, std::min(ps.y, pe.y), 1e-12);
        EXPECT_NEAR(box.max.y, std::max(ps.y, pe.y), 1e-12);
        if (const auto* baffle = dynamic_cast<const CGeom_Baffle*>(component->GetGeometry()))
        {
            // The inclined plate runs along the chord, not across its box.
            TPoint3D corners[4];
            baffle->GetCornerPoints(corners, component->GetTransform());
            int found = 0;
            for (const TPoint3D& corner : corners)
                found += TPoint3D::IsNear(corner, ps, 1e-12) || TPoint3D::IsNear(corner, pe, 1e-12);
            EXPECT_EQ(found, 2);
        }
    }
}

TEST_F(CShapeBuilderTest, InclinedBlockFillsTheLeaningSlabAndItsWedges)
{
    struct TCase
    {
        double d, H, W, alphaDeg;
        int variant;
        int parts;
        /// The slices end within the tolerance of the slant (1 %), not exactly at the top.
        bool approximate = false;
    };
    const TCase cases[] = {
        {0.1, 0.1, 0.1, 0, 0, 1},
        {0.1, 0.3, 0.2, 45, 0, 6},
        {0.1, 0.3, 0.2, 45, 3, 8},
        {0.1, 0.3, 0.2, 45, 1, 7},
        {0.1, 0.3, 0.2, 45, 2, 7},
        // A partial last slice: two prisms and a box.
        {0.1, 0.25, 0.1, 45, 0, 7},
        {0.02, 0.1, 0.05, 30, 3, 0},
        {0.05, 0.2, 0.05, 70, 0, 0, true},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "alpha " << c.alphaDeg << " variant " << c.variant);
        const double alpha = c.alphaDeg * kPi / 180;
        const double t = std::tan(alpha);
        const double O = c.H * t;
        ASSERT_TRUE(BuildInclinedBlock(*group, c.d, c.H, c.W, O, alpha, solid.Get(), c.variant));
        const std::vector<TPart> parts = PartsOf(*group);
        if (c.parts)
        {
            EXPECT_EQ(static_cast<int>(parts.size()), c.parts);
        }
        for (std::size_t i = 0; i < parts.size(); ++i)
            EXPECT_EQ(parts[i].name, SegmentName(static_cast<int>(i) + 1).GetString());
        const bool bottom = alpha > 0 && (c.variant & 1);
        const bool top = alpha > 0 && (c.variant & 2);
        const double wedge = alpha > 0 ? c.d * c.d / t / 2 * c.W : 0;
        const double slant = c.H / std::cos(alpha);
        EXPECT_NEAR(VolumeOf(parts), c.W * c.H * c.d + (bottom + top) * wedge,
                    c.approximate ? 0.01 * slant * c.d * c.W : 1e-12);
        const double reach = alpha > 0 ? c.d / t : 0;
        ExpectFills(parts, TBox3D({0, -reach, 0}, {c.W, c.H + reach, O + c.d}),
                    [&](const TPoint3D& p) {
                        // The slab between the back face z = y t and the front z = y t + d, and
                        // the wedges below y = 0 and above y = H.
                        const double across = std::cos(alpha);
                        const double inX = std::min(p.x, c.W - p.x);
                        const double slab = std::min({p.y, c.H - p.y, (p.z - p.y * t) * across,
                                                      (p.y * t + c.d - p.z) * across});
                        double depth = std::min(inX, slab);
                        if (bottom)
                            depth = std::max(depth, std::min({inX, -p.y, p.z,
                                                              (p.y * t + c.d - p.z) * across}));
                        if (top)
                            depth = std::max(depth, std::min({inX, p.y - c.H, O + c.d - p.z,
                                                              (p.z - p.y * t) * across}));
                        return depth;
                    },
                    31);
    }
}

TEST_F(CShapeBuilderTest, InclinedBlockPartsFromTheSliceRecipe)
{
    const double alpha = kPi / 4;
    ASSERT_TRUE(BuildInclinedBlock(*group, 0.1, 0.3, 0.2, 0.3, alpha, solid.Get(), 0));
    const std::vector<TPart> parts = PartsOf(*group);
    ASSERT_EQ(parts.size(), 6u);
    EXPECT_TRUE(TPoint3D::IsNear(parts[4].size, {0.2, 0.1, 0.1}, 1e-12));
    EXPECT_TRUE(TPoint3D::IsNear(parts[4].placement.GetTranslation(), {0, 0.2, 0.2}, 1e-12));
    EXPECT_TRUE(TPoint3D::IsNear(parts[5].size, {0.2, 0.1, 0.1}, 1e-12));
    EXPECT_TRUE(TPoint3D::IsNear(parts[5].placement.GetTranslation(), {0.2, 0.2, 0.3}, 1e-12));
    // Upright: one box of the slab.
    ASSERT_TRUE(BuildInclinedBlock(*group, 0.1, 0.3, 0.2, 0, 0, solid.Get(), 3));
    ASSERT_EQ(group->GetChildCount(), 1);
    const TBox3D box = BoxOf(*group->GetChild(0));
    EXPECT_TRUE(TPoint3D::IsNear(box.min, {0, 0, 0}, 1e-12));
    EXPECT_TRUE(TPoint3D::IsNear(box.max, {0.2, 0.3, 0.1}, 1e-12));
}

TEST_F(CShapeBuilderTest, InclinedBlockRefusesASlantLongerThanTheRatioAndLeavesTheGroupEmpty)
{
    const double alpha = 0.5 * kPi / 180;
    EXPECT_FALSE(BuildInclinedBlock(*group, 0.001, 1, 0.1, std::tan(alpha), alpha, solid.Get(), 3));
    EXPECT_EQ(group->GetChildCount(), 0);
    // At the bound and just past it.
    const double alpha2 = kPi / 3;
    const double slant = 1 / std::cos(alpha2);
    EXPECT_TRUE(IsInclinedRatioAllowed(slant / 250 * (1 + 1e-9), 1, alpha2));
    EXPECT_FALSE(IsInclinedRatioAllowed(slant / 250 * (1 - 1e-9), 1, alpha2));
    EXPECT_TRUE(
        BuildInclinedBlock(*group, slant / 250 * (1 + 1e-9), 1, 0.1, std::tan(alpha2), alpha2,
                           solid.Get(), 0));
    EXPECT_GT(group->GetChildCount(), 0);
    // A slab without depth would slice forever: refused.
    EXPECT_FALSE(BuildInclinedBlock(*group, 0, 1, 0.1, 1, kPi / 4, solid.Get(), 0));
    EXPECT_EQ(group->GetChildCount(), 0);
}

TEST_F(CShapeBuilderTest, PowerSetOnceIsSharedByVolumeOrAreaAfterABuild)
{
    TObjRef<IDependentProp> power;
    ASSERT_TRUE(solid->GetHeatPowerProp(power));
    power->SetIndependentValue(10.0);
    BuildBlockWithHole(*group, 0.1, 0.06, 0.1, solid.Get(), 12, kAll);
    group->DistributePowerByVolume();
    const std::vector<TPart> parts = PartsOf(*group);
    const double total = VolumeOf(parts);
    double sum = 0;
    for (int i = 0; i < group->GetChildCount(); ++i)
    {
        TObjRef<IDependentPropConst> share;
        ASSERT_TRUE(static_cast<const CModelProps*>(group->GetChild(i)->AsCompObj()->GetProps())
                        ->GetHeatPowerProp(share));
        EXPECT_NEAR(share->GetIndependentValue(), 10.0 * parts[i].volume / total, 1e-12);
        sum += share->GetIndependentValue();
    }
    EXPECT_NEAR(sum, 10.0, 1e-12);
}
