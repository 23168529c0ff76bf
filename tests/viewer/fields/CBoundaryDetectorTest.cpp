// Tests of the boundary detector: blocked face halves, the domain's outer walls, walks into
// and out of child grids, and the cut cells of inclined solids checked against the solids'
// own corners.
#include "viewer/fields/CBoundaryDetector.h"

#include "FlowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

bool Cut(const CBoundaryDetector& detector, std::array<double, 3> from, std::array<double, 3> to,
         double* fraction = nullptr)
{
    double t = -1.0;
    const bool cut = detector.DetectBoundary(from.data(), to.data(), t);
    if (fraction)
        *fraction = t;
    return cut;
}

// Two cells along X over [0, 2] x [0, 1] x [0, 1]; the face between them is x = 1.
TEST(CBoundaryDetectorTest, FaceHalvesBlockTheirQuarters)
{
    auto root = MakeGrid({0, 1, 2}, {0, 1}, {0, 1});
    CBoundaryDetector detector;
    detector.Rebuild(*root);
    CBoundaryDetector::BlockFlags* flags = detector.FindFlags(root.get());
    ASSERT_NE(flags, nullptr);

    // The four triangles between the face's diagonals, by the edge they touch: (y, z) of a
    // point inside each, and the half-face bits whose half holds it. Bit t holds the corner
    // (y upper when t & 1, z upper when t & 2).
    struct TQuarter
    {
        const char* name;
        double y, z;
        unsigned halves;
    };
    const TQuarter quarters[] = {
        {"edge y = 0", 0.1, 0.5, 0x1 | 0x4},
        {"edge y = 1", 0.9, 0.5, 0x2 | 0x8},
        {"edge z = 0", 0.5, 0.1, 0x1 | 0x2},
        {"edge z = 1", 0.5, 0.9, 0x4 | 0x8},
    };
    for (unsigned mask = 0; mask < 16; ++mask)
    {
        flags->SetWord(1, 0, 0, (flags->Word(1, 0, 0) & ~0xFu) | mask);
        for (const TQuarter& q : quarters)
            for (const bool up : {true, false})
            {
                SCOPED_TRACE(testing::Message() << "mask " << mask << ", " << q.name
                                                << (up ? ", +x" : ", -x"));
                const double x0 = up ? 0.5 : 1.5;
                double t = -1.0;
                const bool cut = Cut(detector, {x0, q.y, q.z}, {2.0 - x0 + 0.0, q.y, q.z}, &t);
                EXPECT_EQ(cut, (mask & q.halves) != 0);
                if (cut)
                {
                    EXPECT_DOUBLE_EQ(t, 0.5);
                }
            }
    }
    // Bits 0 and 2 leave the edge y = 1 quarter open: a diagonal pair is no wall.
    flags->SetWord(1, 0, 0, (flags->Word(1, 0, 0) & ~0xFu) | 0x5);
    EXPECT_FALSE(Cut(detector, {0.5, 0.9, 0.5}, {1.5, 0.9, 0.5}));
    EXPECT_FALSE(Cut(detector, {0.5, 0.8, 0.3}, {1.5, 0.95, 0.6}));
}

TEST(CBoundaryDetectorTest, OuterFacesCutExactlyAtTheFace)
{
    auto root = MakeGrid({0, 1, 2}, {0, 0.5, 1}, {0, 1, 3});
    CBoundaryDetector detector;
    detector.Rebuild(*root);
    const std::array<double, 3> from = {1.2, 0.6, 0.7};
    struct TCase
    {
        std::array<double, 3> to;
        int axis;
        double face;
    };
    const TCase cases[] = {
        {{3.2, 0.7, 1.0}, 0, 2.0}, {{-1.0, 0.5, 0.9}, 0, 0.0}, {{1.4, 1.6, 0.8}, 1, 1.0},
        {{1.1, -0.4, 0.6}, 1, 0.0}, {{1.3, 0.7, 5.0}, 2, 3.0}, {{1.0, 0.5, -0.3}, 2, 0.0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "axis " << c.axis << " face " << c.face);
        double t = -1.0;
        ASSERT_TRUE(Cut(detector, from, c.to, &t));
        EXPECT_NEAR(t, (c.face - from[c.axis]) / (c.to[c.axis] - from[c.axis]), 1e-15);
    }
    // Inside one cell, and across free interior faces: no cut.
    EXPECT_FALSE(Cut(detector, {1.2, 0.6, 0.7}, {1.8, 0.9, 0.95}));
    EXPECT_FALSE(Cut(detector, {0.1, 0.1, 0.1}, {1.9, 0.9, 2.9}));
    // Ending exactly on an outer face is not crossing it.
    EXPECT_FALSE(Cut(detector, {1.5, 0.5, 0.5}, {2.0, 0.5, 0.5}));
}

TEST(CBoundaryDetectorTest, WalksIntoAndOutOfChildGrids)
{
    auto root = MakeGrid({0, 1, 2, 3, 4}, {0, 1, 2}, {0, 1});
    CGrid* child = Attach(*root, MakeGrid({2, 2.5, 3, 3.5, 4}, {0, 0.5, 1}, {0, 0.5, 1}));
    ASSERT_NE(child, nullptr);
    CBoundaryDetector detector;
    detector.Rebuild(*root);
    CBoundaryDetector::BlockFlags* rootFlags = detector.FindFlags(root.get());
    CBoundaryDetector::BlockFlags* childFlags = detector.FindFlags(child);
    ASSERT_NE(childFlags, nullptr);
    ASSERT_EQ(rootFlags->children.GetCount(), 1);
    EXPECT_EQ(rootFlags->children[0], childFlags);

    // A wall at x = 3.5 only in the child, over its lower y half.
    for (int k = 0; k < 2; ++k)
        childFlags->SetWord(3, 0, k, childFlags->Word(3, 0, k) | 0xF);
    double t = -1.0;
    EXPECT_TRUE(Cut(detector, {0.5, 0.3, 0.5}, {3.8, 0.2, 0.5}, &t));
    EXPECT_NEAR(t, 3.0 / 3.3, 1e-12);
    // The upper half of the child is open; the walk leaves the child across y = 1.
    EXPECT_FALSE(Cut(detector, {0.5, 0.7, 0.5}, {3.8, 0.8, 0.5}));
    EXPECT_FALSE(Cut(detector, {2.2, 0.7, 0.5}, {3.8, 1.5, 0.5}));
    // A wall in the root at x = 1 stops a walk that starts in the child.
    rootFlags->SetWord(1, 0, 0, rootFlags->Word(1, 0, 0) | 0xF);
    EXPECT_TRUE(Cut(detector, {3.8, 0.7, 0.5}, {0.5, 0.6, 0.5}, &t));
    EXPECT_NEAR(t, 2.8 / 3.3, 1e-12);
    // Leaving the domain from inside the child: cut at the domain's face.
    EXPECT_TRUE(Cut(detector, {3.2, 0.7, 0.5}, {4.2, 0.7, 0.5}, &t));
    EXPECT_NEAR(t, 0.8, 1e-12);
}

TEST(CBoundaryDetectorTest, BoxesAndPlatesBecomeWallsAndSolids)
{
    TFlowSetup flow(MakeGridFrom(Lines(0, 4, 4), Lines(0, 4, 4), Lines(0, 1, 1)));
    ASSERT_NE(flow.AddComponent(6, 0, {1, 2, 1, 3, 0, 1}), nullptr);  // block x 1..2, y 1..3
    ASSERT_NE(flow.AddComponent(8, 0, {3, 3, 0, 2, 0, 1}), nullptr);  // plate x = 3, y 0..2
    flow.Build();
    const CBoundaryDetector& d = flow.detector;
    const double inBlock[3] = {1.5, 2.0, 0.5};
    const double beside[3] = {2.5, 2.0, 0.5};
    EXPECT_TRUE(d.IsInsideComponent(inBlock));
    EXPECT_FALSE(d.IsInsideComponent(beside));
    const double outside[3] = {5.0, 2.0, 0.5};
    EXPECT_FALSE(d.IsInsideComponent(outside));
    double t = -1.0;
    EXPECT_TRUE(Cut(d, {0.5, 2.0, 0.5}, {1.5, 2.0, 0.5}, &t));
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_TRUE(Cut(d, {1.5, 0.5, 0.5}, {1.5, 1.5, 0.5}, &t));
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_FALSE(Cut(d, {0.5, 0.5, 0.5}, {2.5, 0.9, 0.5}));
    // The plate closes x = 3 below y = 2 only.
    EXPECT_TRUE(Cut(d, {2.5, 1.0, 0.5}, {3.5, 1.0, 0.5}, &t));
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_FALSE(Cut(d, {2.5, 3.0, 0.5}, {3.5, 3.0, 0.5}));
    // A rebuild forgets every component.
    flow.detector.Rebuild(*flow.root);
    EXPECT_FALSE(flow.detector.IsInsideComponent(inBlock));
}

// Segments of every length through a grid large enough to hold open space, checked against
// the geometry they cross: a solid block, a plate, and a plate in a finer child grid that lies
// in open space of its parent. Long walks, short hops inside one cell and everything between
// must find the first crossing, and a wall set after the detector has been used stops
// segments there from then on.
TEST(CBoundaryDetectorTest, SegmentsAnywhereFindTheWallsTheyCross)
{
    std::unique_ptr<CGrid> tree =
        MakeGridFrom(Lines(0, 20, 20), Lines(0, 20, 20), Lines(0, 20, 20));
    CGrid* child = Attach(*tree, MakeGridFrom(Lines(8, 12, 8), Lines(9, 11, 4), Lines(9, 11, 4)));
    ASSERT_NE(child, nullptr);
    TFlowSetup flow(std::move(tree));
    ASSERT_NE(flow.AddComponent(6, 0, {4, 6, 4, 6, 4, 6}), nullptr);     // block 4..6 on each axis
    ASSERT_NE(flow.AddComponent(8, 0, {15, 15, 6, 14, 3, 17}), nullptr); // x = 15, y 6..14, z 3..17
    ASSERT_NE(flow.AddComponent(8, 0, {4, 4, 1, 3, 0, 4}, child), nullptr); // x = 10, y 9.5..10.5
    flow.Build();
    const CBoundaryDetector& d = flow.detector;

    struct TPlate
    {
        double x, y0, y1, z0, z1;
    };
    const TPlate plates[] = {{15, 6, 14, 3, 17}, {10, 9.5, 10.5, 9, 11}};
    // The first crossing of the segment with the block or a plate, as a segment parameter
    // (above 1 when there is none); false when it passes too close to an edge to tell.
    auto expected = [&plates](const double a[3], const double b[3], double& first)
    {
        first = 2.0;
        for (const TPlate& plate : plates)
        {
            if ((a[0] - plate.x) * (b[0] - plate.x) >= 0)
                continue;
            const double t = (plate.x - a[0]) / (b[0] - a[0]);
            const double y = a[1] + t * (b[1] - a[1]);
            const double z = a[2] + t * (b[2] - a[2]);
            const double margin = std::min({std::fabs(y - plate.y0), std::fabs(y - plate.y1),
                                            std::fabs(z - plate.z0), std::fabs(z - plate.z1)});
            if (margin < 1e-6)
                return false;
            if (y > plate.y0 && y < plate.y1 && z > plate.z0 && z < plate.z1)
                first = std::min(first, t);
        }
        // The block by slabs.
        double enter = 0.0;
        double leave = 1.0;
        for (int axis = 0; axis < 3; ++axis)
        {
            const double dv = b[axis] - a[axis];
            double t0 = (4.0 - a[axis]) / dv;
            double t1 = (6.0 - a[axis]) / dv;
            if (t0 > t1)
                std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
        }
        if (std::fabs(enter - leave) < 1e-6)
            return false;
        if (enter < leave)
            first = std::min(first, enter);
        return true;
    };
    auto check = [&d, &expected](const double a[3], const double b[3])
    {
        double first = 2.0;
        if (!expected(a, b, first))
            return 0;
        SCOPED_TRACE(testing::Message() << "from (" << a[0] << ", " << a[1] << ", " << a[2]
                                        << ") to (" << b[0] << ", " << b[1] << ", " << b[2] << ")");
        double t = -1.0;
        const bool cut = d.DetectBoundary(a, b, t);
        EXPECT_EQ(cut, first <= 1.0);
        if (cut)
        {
            EXPECT_NEAR(t, first, 1e-9);
        }
        return cut ? 1 : -1;
    };

    // Into, beside and across the child grid's plate.
    const double hops[][6] = {
        {9.6, 10.0, 10.0, 10.4, 10.1, 9.9},  // one cell either side of the plate
        {9.9, 10.2, 9.5, 10.1, 10.2, 9.6},   // within the child's cells
        {9.6, 10.8, 10.0, 10.4, 10.9, 10.1}, // beside it, still in the child
        {7.5, 10.0, 10.0, 10.5, 10.2, 10.2}, // from the parent into the child
        {13.0, 10.0, 10.0, 9.5, 10.0, 10.5}, // from the far side
    };
    for (const auto& hop : hops)
        check(hop, hop + 3);

    std::uint32_t state = 12345;
    auto uniform = [&state]
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    };
    const double reaches[] = {0.3, 1.0, 3.0, 25.0};
    int cuts = 0;
    int free = 0;
    for (int n = 0; n < 4000 && !HasFailure(); ++n)
    {
        const double reach = reaches[n % 4];
        double a[3];
        double b[3];
        for (int axis = 0; axis < 3; ++axis)
        {
            a[axis] = 20.0 * uniform();
            b[axis] = std::clamp(a[axis] + reach * (2.0 * uniform() - 1.0), 0.0, 20.0);
        }
        if (d.IsInsideComponent(a))
            continue;
        const int outcome = check(a, b);
        cuts += outcome > 0;
        free += outcome < 0;
    }
    // Both answers came often enough for the comparison to mean something.
    EXPECT_GT(cuts, 100);
    EXPECT_GT(free, 1000);

    // A wall set afterwards in open space, at x = 6 between y, z 13 and 14.
    const double from[3] = {5.6, 13.5, 13.5};
    const double to[3] = {6.3, 13.6, 13.4};
    double t = -1.0;
    EXPECT_FALSE(d.DetectBoundary(from, to, t));
    CBoundaryDetector::BlockFlags* flags = d.FindFlags(flow.root.get());
    ASSERT_NE(flags, nullptr);
    flags->SetWord(6, 13, 13, flags->Word(6, 13, 13) | 0xF);
    ASSERT_TRUE(d.DetectBoundary(from, to, t));
    EXPECT_NEAR(t, 0.4 / 0.7, 1e-12);
}

// Every inclined solid in every orientation, one cell in the middle of a 3 x 3 x 3 grid: the
// centroid of the solid's own corners is inside, each cell corner that is not one of its
// corners (moved 5 % towards the cell's centre) is outside, and a segment from there to the
// centroid is cut where the inside begins.
TEST(CBoundaryDetectorTest, CutCellsMatchTheSolidsCorners)
{
    struct TShape
    {
        const char* name;
        int type;
        std::vector<int> codes;
    };
    std::vector<int> axial4;
    std::vector<int> axial8;
    for (int axis = 0; axis < 3; ++axis)
        for (int o = 0; o < 8; ++o)
        {
            if (o < 4)
                axial4.push_back(16 * (axis + 1) + o + 1);
            axial8.push_back(16 * (axis + 1) + o + 1);
        }
    const TShape shapes[] = {
        {"prism", 11, axial4},
        {"tetrahedron", 12, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"pyramid", 13, axial8},
        {"heptahedron", 14, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const TShape& shape : shapes)
        for (const int code : shape.codes)
        {
            SCOPED_TRACE(testing::Message() << shape.name << " code " << code);
            TFlowSetup flow(MakeGridFrom(Lines(0, 3, 3), Lines(0, 6, 3), Lines(0, 3, 3)));
            const CPlotComponent* part = flow.AddComponent(shape.type, code, {1, 2, 1, 2, 1, 2});
            ASSERT_NE(part, nullptr);
            flow.Build();
            const CBoundaryDetector& d = flow.detector;
            double centroid[3] = {0, 0, 0};
            for (const TPoint3D& c : part->GetCorners())
                for (int a = 0; a < 3; ++a)
                    centroid[a] += c[a] / static_cast<double>(part->GetCorners().size());
            EXPECT_TRUE(d.IsInsideComponent(centroid));
            const double centre[3] = {1.5, 3.0, 1.5};
            int outsideCorners = 0;
            for (int corner = 0; corner < 8; ++corner)
            {
                const TPoint3D p = {1.0 + (corner & 1), 2.0 + 2.0 * ((corner >> 1) & 1),
                                    1.0 + ((corner >> 2) & 1)};
                const auto& own = part->GetCorners();
                if (std::find(own.begin(), own.end(), p) != own.end())
                    continue;
                ++outsideCorners;
                const double q[3] = {p.x + 0.05 * (centre[0] - p.x),
                                     p.y + 0.05 * (centre[1] - p.y),
                                     p.z + 0.05 * (centre[2] - p.z)};
                EXPECT_FALSE(d.IsInsideComponent(q)) << "corner " << corner;
                double t = -1.0;
                ASSERT_TRUE(d.DetectBoundary(q, centroid, t)) << "corner " << corner;
                ASSERT_GT(t, 0.0);
                ASSERT_LT(t, 1.0);
                double before[3];
                double after[3];
                for (int a = 0; a < 3; ++a)
                {
                    before[a] = q[a] + (t - 1e-6) * (centroid[a] - q[a]);
                    after[a] = q[a] + (t + 1e-6) * (centroid[a] - q[a]);
                }
                EXPECT_FALSE(d.IsInsideComponent(before));
                EXPECT_TRUE(d.IsInsideComponent(after));
            }
            EXPECT_EQ(outsideCorners, 8 - static_cast<int>(part->GetCorners().size()));
        }
}

TEST(CBoundaryDetectorTest, CutFaceBitsAndOrientationCodes)
{
    // The role's face half is chosen by the mirrors of the other two roles; bits swap when
    // those roles' axes are not in cyclic order.
    TShapeOrientation entry;
    entry.mirror[1] = 1;
    EXPECT_EQ(CBoundaryDetector::CutFaceTriangleBit(0, entry), 1u << 1);
    entry.axes[1] = 2;
    entry.axes[2] = 1;
    EXPECT_EQ(CBoundaryDetector::CutFaceTriangleBit(0, entry), 1u << 2);
    for (int type : {11, 12, 13, 14})
        for (int axis = 0; axis < 3; ++axis)
            for (int o = 0; o < 8; ++o)
            {
                TShapeOrientation e;
                if (!CBoundaryDetector::GetShapeOrientation(type, axis, o, e))
                    continue;
                const TShapeOrientation back =
                    CBoundaryDetector::DecodeOrientation(CBoundaryDetector::EncodeOrientation(e));
                for (int r = 0; r < 3; ++r)
                {
                    EXPECT_EQ(back.axes[r], e.axes[r]);
                    EXPECT_EQ(back.mirror[r], e.mirror[r]);
                }
            }
    TShapeOrientation unused;
    EXPECT_FALSE(CBoundaryDetector::GetShapeOrientation(11, 0, 4, unused));
    EXPECT_FALSE(CBoundaryDetector::GetShapeOrientation(6, 0, 0, unused));
}

} // namespace
