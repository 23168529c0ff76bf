// The global case map: its energy, the placement of points inside the box, whole values,
// axial points first, repeatable maps for a seed and points spread over the box.
#include "studies/CGlobalCaseMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct TBox
{
    std::vector<double> lower;
    std::vector<double> upper;
    std::vector<int> whole;
};

void DescribeBox(CGlobalCaseMap& map, const TBox& box)
{
    map.SetDimension(static_cast<int>(box.lower.size()));
    for (std::size_t i = 0; i < box.lower.size(); ++i)
    {
        map.SetBounds(static_cast<int>(i), box.lower[i], box.upper[i]);
        map.SetIntegerFlag(static_cast<int>(i), box.whole.empty() ? 0 : box.whole[i]);
    }
}

std::vector<std::vector<double>> Points(const CGlobalCaseMap& map)
{
    std::vector<std::vector<double>> points;
    for (int i = 0; i < map.GetOutputCount(); ++i)
    {
        std::vector<double> point;
        for (int j = 0; j < map.GetDimension(); ++j)
            point.push_back(map.GetValue(i, j));
        points.push_back(point);
    }
    return points;
}

TEST(CGlobalCaseMapTest, WholeValuesRoundHalvesUp)
{
    const double cases[][2] = {{2.5, 3},   {3.49, 3},  {-2.5, -2}, {-2.51, -3},
                               {0.0, 0},   {7.0, 7},   {1e300, 2147483647.0},
                               {-1e300, -2147483648.0}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundWholeValue(c[0]), c[1]) << c[0];
    EXPECT_EQ(RoundWholeValue(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

TEST(CGlobalCaseMapTest, EnergyOfOnePointBetweenTheSeeds)
{
    CGlobalCaseMap map(false);
    DescribeBox(map, {{0.0}, {1.0}, {}});
    ASSERT_EQ(map.BuildGlobalCaseMap(1), 1);
    // The energy at 0.5 against the two seeds and the placed point, summed term by term.
    const auto& stored = map.GetStoredUnitPoints();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0], std::vector<double>{0.25});
    EXPECT_EQ(stored[1], std::vector<double>{0.75});
    const double x = 0.5;
    double distance = 0.0;
    double points = 0.0;
    for (const auto& s : stored)
    {
        distance += std::fabs(s[0] - x);
        points += 1.0 / ((s[0] - x) * (s[0] - x));
    }
    const double expected = 1.0 / distance + points + 0.25 / (x * x) + 1.0 / ((2 - 2 * x) * (2 - 2 * x));
    EXPECT_EQ(map.MapEnergy(&x), expected);
}

TEST(CGlobalCaseMapTest, ForbiddenPlacesHaveInfiniteEnergy)
{
    CGlobalCaseMap map(false);
    DescribeBox(map, {{0, 0, 0}, {1, 1, 1}, {}});
    ASSERT_EQ(map.BuildGlobalCaseMap(3), 1);
    const double placed = map.GetStoredUnitPoints()[2][1];
    const double cases[][3] = {
        {0.0, 0.3, 0.6},    // on a lower face
        {0.2, 1.0, 0.6},    // on an upper face
        {0.2, 0.4, 0.4},    // two equal coordinates
        {0.1, placed, 0.9}, // a coordinate of a stored point
        {0.25, 0.5, 0.9},   // a coordinate of a seed
    };
    for (const auto& c : cases)
        EXPECT_TRUE(std::isinf(map.MapEnergy(c))) << c[0] << " " << c[1] << " " << c[2];
    const double inside[] = {0.13, 0.47, 0.81};
    EXPECT_TRUE(std::isfinite(map.MapEnergy(inside)));
}

TEST(CGlobalCaseMapTest, PointsStayInTheBoxAndWholeOnesAreWhole)
{
    const TBox box{{-1.0, 10.0, 0.0, 5.0}, {1.0, 20.0, 3.0, 5.0}, {0, 1, 1, 0}};
    CGlobalCaseMap map(false);
    DescribeBox(map, box);
    map.SetSeed(7);
    ASSERT_EQ(map.BuildGlobalCaseMap(12), 1);
    const auto points = Points(map);
    ASSERT_EQ(points.size(), 12u);
    for (const auto& point : points)
    {
        for (std::size_t j = 0; j < point.size(); ++j)
        {
            EXPECT_GE(point[j], box.lower[j]);
            EXPECT_LE(point[j], box.upper[j]);
            if (box.whole[j])
            {
                EXPECT_EQ(point[j], std::floor(point[j]));
            }
        }
        // Equal bounds give every point the same value.
        EXPECT_EQ(point[3], 5.0);
    }
    // The stored unit points keep the unrounded coordinates: some whole-valued coordinate is
    // not a grid value of its range.
    bool unrounded = false;
    for (std::size_t i = 2; i < map.GetStoredUnitPoints().size(); ++i)
    {
        const double u = map.GetStoredUnitPoints()[i][1];
        unrounded = unrounded || std::floor(10.0 * u) != 10.0 * u;
    }
    EXPECT_TRUE(unrounded);
}

TEST(CGlobalCaseMapTest, AxialPointsComeFirst)
{
    const TBox box{{0.0, 10.0, 1.0}, {2.0, 30.0, 4.0}, {0, 0, 1}};
    struct Case
    {
        int count;
        std::vector<std::vector<double>> axial;
    };
    // The centre is (1, 20, 2.5); its whole-valued coordinate rounds to 3.
    const std::vector<std::vector<double>> all = {{0, 20, 3},  {2, 20, 3},  {1, 10, 3},
                                                  {1, 30, 3},  {1, 20, 1},  {1, 20, 4}};
    const Case cases[] = {{1, {all.begin(), all.begin() + 1}},
                          {4, {all.begin(), all.begin() + 4}},
                          {5, {all.begin(), all.begin() + 5}},
                          {6, all},
                          {9, all}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        CGlobalCaseMap map(true);
        DescribeBox(map, box);
        ASSERT_EQ(map.BuildGlobalCaseMap(c.count), 1);
        const auto points = Points(map);
        ASSERT_EQ(static_cast<int>(points.size()), c.count);
        for (std::size_t i = 0; i < c.axial.size(); ++i)
            EXPECT_EQ(points[i], c.axial[i]) << i;
    }
}

TEST(CGlobalCaseMapTest, OnePointAndNeverASeed)
{
    CGlobalCaseMap map(false);
    DescribeBox(map, {{0, 0}, {4, 8}, {}});
    ASSERT_EQ(map.BuildGlobalCaseMap(1), 1);
    const auto points = Points(map);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NE(points[0], (std::vector<double>{1, 2}));
    EXPECT_NE(points[0], (std::vector<double>{3, 6}));
    // Three points stored: the seeds and the new one; a second build of at most three
    // produces nothing.
    EXPECT_EQ(map.GetStoredUnitPoints().size(), 3u);
    EXPECT_EQ(map.BuildGlobalCaseMap(3), 0);
    EXPECT_EQ(map.GetOutputCount(), 0);
    // A larger one adds only the points beyond those stored.
    EXPECT_EQ(map.BuildGlobalCaseMap(5), 1);
    EXPECT_EQ(map.GetOutputCount(), 2);
}

TEST(CGlobalCaseMapTest, NothingWithoutBounds)
{
    CGlobalCaseMap map(true);
    EXPECT_EQ(map.BuildGlobalCaseMap(4), 0);
    map.SetDimension(2);
    map.SetBounds(5, 0.0, 1.0);
    map.SetIntegerFlag(-1, 1);
    map.SetDimension(0);
    EXPECT_EQ(map.BuildGlobalCaseMap(4), 0);
    EXPECT_EQ(map.GetOutputCount(), 0);
}

TEST(CGlobalCaseMapTest, TheSameSeedGivesTheSameMap)
{
    const TBox box{{0, 0, 0}, {1, 2, 3}, {0, 0, 1}};
    const auto build = [&](std::uint32_t seed)
    {
        CGlobalCaseMap map(true);
        DescribeBox(map, box);
        map.SetSeed(seed);
        EXPECT_EQ(map.BuildGlobalCaseMap(10), 1);
        return Points(map);
    };
    EXPECT_EQ(build(3), build(3));
    EXPECT_NE(build(3), build(4));
    // The generator's sequence is ours, not the platform's.
    CMapRandom random(1);
    const int expected[] = {16838, 5758, 10113, 17515, 31051};
    for (const int value : expected)
        EXPECT_EQ(random.Next(), value);
}

TEST(CGlobalCaseMapTest, PointsSpreadOverTheBox)
{
    // No two points of the map, nor a point and a seed, come closer than a hundredth of the
    // box's diagonal (in unit coordinates, where the diagonal is sqrt(3)).
    for (const std::uint32_t seed : {1u, 5u, 6u, 8u})
    {
        for (const int count : {5, 20, 50})
        {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", count " << count);
            CGlobalCaseMap map(false);
            DescribeBox(map, {{0, 0, 0}, {1, 10, 100}, {}});
            map.SetSeed(seed);
            ASSERT_EQ(map.BuildGlobalCaseMap(count), 1);
            const auto& points = map.GetStoredUnitPoints();
            ASSERT_EQ(static_cast<int>(points.size()), count + 2);
            double closest = std::numeric_limits<double>::max();
            for (std::size_t i = 0; i < points.size(); ++i)
            {
                for (std::size_t j = i + 1; j < points.size(); ++j)
                {
                    double squared = 0.0;
                    for (std::size_t k = 0; k < 3; ++k)
                        squared += (points[i][k] - points[j][k]) * (points[i][k] - points[j][k]);
                    closest = std::min(closest, std::sqrt(squared));
                }
            }
            EXPECT_GT(closest, 0.01 * std::sqrt(3.0));
        }
    }
}
} // namespace
