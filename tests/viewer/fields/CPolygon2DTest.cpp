// Tests of polygons merged along shared axis-parallel edges and of the lists' point test.
#include "viewer/fields/CPolygon2D.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

CPolygon2D Rectangle(double x0, double y0, double x1, double y1)
{
    CPolygon2D p;
    p.SetRectangle(x0, y0, x1, y1);
    return p;
}

} // namespace

TEST(CPolygon2DTest, RectanglesMergeAlongSharedEdgesOnly)
{
    struct TCase
    {
        const char* name;
        std::vector<CPolygon2D> added;
        int polygons;
        int points;
    };
    const TCase cases[] = {
        {"whole edge", {Rectangle(0, 0, 1, 1), Rectangle(1, 0, 2, 1)}, 1, 4},
        {"part of an edge", {Rectangle(0, 0, 2, 2), Rectangle(2, 1, 3, 3)}, 1, 8},
        {"corner only", {Rectangle(0, 0, 1, 1), Rectangle(1, 1, 2, 2)}, 2, 8},
        {"apart", {Rectangle(0, 0, 1, 1), Rectangle(3, 0, 4, 1)}, 2, 8},
        {"above", {Rectangle(0, 0, 1, 1), Rectangle(0, 1, 1, 2)}, 1, 4},
        // The third joins the first two, which then become one.
        {"bridge", {Rectangle(0, 0, 1, 1), Rectangle(2, 0, 3, 1), Rectangle(1, 0, 2, 1)}, 1, 4},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPolygonList list;
        for (const CPolygon2D& p : c.added)
            list.AddMerged(p);
        EXPECT_EQ(list.GetCount(), c.polygons);
        EXPECT_EQ(list.CountPoints(), c.points);
    }
}

TEST(CPolygon2DTest, MergedRectanglesCoverTheirUnion)
{
    CPolygonList list;
    list.AddMerged(Rectangle(0, 0, 2, 2));
    list.AddMerged(Rectangle(2, 1, 3, 3));
    ASSERT_EQ(list.GetCount(), 1);
    const struct
    {
        double x, y;
        bool inside;
    } probes[] = {{1, 1, true}, {2.5, 2.5, true}, {2.5, 0.5, false}, {1, 2.5, false},
                  {3.5, 2, false}};
    for (const auto& p : probes)
        EXPECT_EQ(list.ContainsPoint(p.x, p.y), p.inside) << p.x << ", " << p.y;
    std::vector<TPoint2D> points;
    std::vector<int> counts;
    list.Flatten(points, counts);
    EXPECT_EQ(counts, std::vector<int>{8});
    EXPECT_EQ(points.size(), 8u);
}

TEST(CPolygon2DTest, PointsAreCleanedOrientedAndTestedPerPolygon)
{
    // A clockwise square with a point in the middle of one side and a spike.
    const TPoint2D points[] = {{0, 0}, {0, 3}, {1.5, 3}, {3, 3}, {3, 0}, {4, 0}, {3, 0}};
    CPolygonList list;
    list.AddPolygon(points, 7, true, true);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.CountPoints(), 4);
    // Reversed into counter-clockwise order.
    EXPECT_EQ(list.GetPolygons().front().GetPoints(),
              (std::vector<TPoint2D>{{3, 0}, {3, 3}, {0, 3}, {0, 0}}));
    // Fewer than three points are no polygon.
    const TPoint2D line[] = {{0, 0}, {1, 0}, {2, 0}};
    list.AddPolygon(line, 3, false, true);
    EXPECT_EQ(list.GetCount(), 1);
    // A hole polygon is tested on its own: inside it counts as inside the list.
    const TPoint2D hole[] = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};
    list.AddPolygon(hole, 4, false, false);
    EXPECT_TRUE(list.ContainsPoint(1.5, 1.5));
    EXPECT_FALSE(list.ContainsPoint(3.5, 1.5));
}
