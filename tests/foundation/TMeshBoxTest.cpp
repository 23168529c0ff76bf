// TMeshBox: growing a record, unions that skip missing records, and the +x ray reachability
// test at the box's faces (closed in y and z, closed at max x, open beyond).
#include "foundation/TMeshBox.h"

#include "foundation/TMeshVertex.h"

#include <gtest/gtest.h>

#include <limits>

TEST(TMeshBoxTest, RecordsGrowByPointsAndRecords)
{
    TMeshBox record;
    // Any non-null address will do here, as it is never dereferenced; it only makes visible that
    // SetEmpty clears the face.
    record.face = reinterpret_cast<const TMeshFace*>(&record);
    record.SetEmpty();
    EXPECT_EQ(record.face, nullptr);
    EXPECT_TRUE(record.box.IsEmpty());

    const TMeshVertex p(1, 2, 3), q(-1, 5, 0);
    // Setting a point replaces the empty box by one of zero size, with both corners at p.
    record.SetPoint(p);
    EXPECT_EQ(record.box, TBox3D({1, 2, 3}, {1, 2, 3}));
    // The box grows on each axis by itself: q lowers the minimum of x to -1 and of z to 0, and
    // raises the maximum of y to 5.
    record.IncludePoint(&q);
    record.IncludePoint(nullptr);
    EXPECT_EQ(record.box, TBox3D({-1, 2, 0}, {1, 5, 3}));

    TMeshBox other;
    other.box = TBox3D({0, 0, 0}, {4, 1, 1});
    record.Include(&other);
    record.Include(nullptr);
    EXPECT_EQ(record.box, TBox3D({-1, 0, 0}, {4, 5, 3}));
}

TEST(TMeshBoxTest, UnionSkipsMissingRecordsAndHasNoFace)
{
    std::vector<std::unique_ptr<TMeshBox>> records;
    // No records at all give an empty box, not one at the origin.
    EXPECT_TRUE(TMeshBox::UnionOf(records).box.IsEmpty());
    records.push_back(std::make_unique<TMeshBox>(TMeshBox{nullptr, TBox3D({0, 0, 0}, {1, 1, 1})}));
    records.push_back(nullptr);
    records.push_back(
        std::make_unique<TMeshBox>(TMeshBox{nullptr, TBox3D({2, -1, 0}, {3, 0, 0.5})}));
    const TMeshBox all = TMeshBox::UnionOf(records);
    EXPECT_EQ(all.face, nullptr);
    // Each bound may come from a different record: the minimum y of -1 from the last one, the
    // maximum z of 1 from the first.
    EXPECT_EQ(all.box, TBox3D({0, -1, 0}, {3, 1, 1}));
}

TEST(TMeshBoxTest, RayReachesBoxesAheadInXAndAcrossTheirFaces)
{
    TMeshBox record;
    record.box = TBox3D({0, 0, 0}, {1, 1, 1});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        TPoint3D p;
        // Only the upper x bound limits the point, since the ray runs towards +x: -5 reaches the
        // box and 1.5 does not. An x that is no number is not ruled out here, so this test alone
        // does not reject such points.
        bool reachable;
    } cases[] = {
        {{-5, 0.5, 0.5}, true},   {{0.5, 0.5, 0.5}, true}, {{1, 0.5, 0.5}, true},
        {{1.5, 0.5, 0.5}, false}, {{-5, 0, 0}, true},      {{-5, 1, 1}, true},
        {{-5, -0.5, 0.5}, false}, {{-5, 1.5, 0.5}, false}, {{-5, 0.5, -0.5}, false},
        {{-5, 0.5, 1.5}, false},  {{nan, 0.5, 0.5}, true},
    };
    for (const auto& c : cases)
    {
        const TMeshVertex p(c.p);
        EXPECT_EQ(record.IsReachableFrom(p), c.reachable)
            << "(" << c.p.x << ", " << c.p.y << ", " << c.p.z << ")";
    }
}
