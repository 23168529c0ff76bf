// Imported bodies: the shape recognisers on boxes, cylinders along each axis and bodies that
// are neither, a body's copy into the import data with its volume, and the grid lines the
// block approximation refines.
#include "exchange/model/CStlImportData.h"

#include "tests/exchange/model/StlTestBodies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

namespace
{
using namespace stltest;

/// The polygon (counter-clockwise in x, y) extruded from z0 to z1, its caps as fans.
std::vector<Tri> Prism(const std::vector<std::array<double, 2>>& polygon, double z0, double z1)
{
    std::vector<Tri> tris;
    const std::size_t n = polygon.size();
    for (std::size_t s = 0; s < n; ++s)
    {
        const auto& a = polygon[s];
        const auto& b = polygon[(s + 1) % n];
        const Corner a0{a[0], a[1], z0}, b0{b[0], b[1], z0}, a1{a[0], a[1], z1}, b1{b[0], b[1], z1};
        tris.push_back({a0, b0, b1});
        tris.push_back({a0, b1, a1});
        if (s > 0 && s + 1 < n)
        {
            const Corner f0{polygon[0][0], polygon[0][1], z0}, f1{polygon[0][0], polygon[0][1], z1};
            tris.push_back({f0, b0, a0});
            tris.push_back({f1, a1, b1});
        }
    }
    return tris;
}
} // namespace

TEST(CStlObjectTest, RecognisersProposeTheImportType)
{
    struct Case
    {
        const char* name;
        std::vector<Tri> tris;
        int type;
        int axis;
    };
    const Case cases[] = {
        {"box", BoxTriangles({1, -1, 0.5}, {3, 2, 4.5}), kStlSolidBlock, 0},
        {"box about the origin", BoxTriangles({-1, -1, -1}, {1, 1, 1}), kStlSolidBlock, 0},
        {"cylinder along x", CylinderTriangles(0, 1.5, 4, 24), kStlCylinder, 0},
        {"cylinder along y", CylinderTriangles(1, 0.5, 2, 64), kStlCylinder, 1},
        {"cylinder along z", CylinderTriangles(2, 3, 0.1, 12), kStlCylinder, 2},
        {"box with a chamfered edge", Prism({{0, 0}, {4, 0}, {4, 3}, {1, 3}, {0, 2}}, 0, 2),
         kStlDetailedSolid, 2},
        {"hexagonal prism", Prism({{2, 0}, {1, 1.7}, {-1, 1.7}, {-2, 0}, {-1, -1.7}, {1, -1.7}},
                                  0, 1),
         kStlDetailedSolid, 2},
        {"nothing", {}, kStlSolidBlock, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CStlImportData data;
        FillData(data, c.tris);
        CStlObject body;
        body.SetFromData(data);
        EXPECT_EQ(body.m_triangles.GetCount(), static_cast<int>(c.tris.size()));
        body.DetectCylinder();
        body.DetectBox();
        EXPECT_EQ(body.m_importType, c.type);
        EXPECT_EQ(body.m_cylinderAxis, c.axis);
    }
}

TEST(CStlObjectTest, BodyCarriesItsDataAndPropsSets)
{
    CStlImportData data;
    FillData(data, BoxTriangles({1, -1, 0.5}, {3, 2, 4.5}), "bracket");
    CStlObject body(0x123456);
    EXPECT_EQ(body.m_color, 0x123456u);
    body.SetFromData(data);
    body.m_importType = kStlHeatSource;
    body.m_steps[1] = 0.25;
    EXPECT_EQ(std::string(body.m_name.GetString()), "bracket");
    EXPECT_EQ(body.m_min[2], 0.5);
    EXPECT_EQ(body.m_max[1], 2.0);

    // Every type with a props code has its own set; the detailed PCB and the LED have none.
    for (int type = 0; type < kStlImportTypeCount; ++type)
    {
        SCOPED_TRACE(kStlImportTypes[type].name);
        EXPECT_EQ(body.GetTypeProps(type) != nullptr, kStlImportTypes[type].propsCode >= 0);
    }
    EXPECT_NE(body.GetTypeProps(kStlSolidBlock), body.GetTypeProps(kStlCylinder));
    EXPECT_EQ(body.GetTypeProps(-1), nullptr);
    EXPECT_EQ(body.GetTypeProps(kStlImportTypeCount), nullptr);

    CStlImportData loaded;
    loaded.GetLines(0).Insert(5.0, 1, -1.0);
    loaded.m_linesSet = 1;
    loaded.LoadBody(body, 3);
    EXPECT_EQ(std::string(loaded.m_title.GetString()), "bracket");
    EXPECT_EQ(loaded.m_triangles.GetCount(), 12);
    EXPECT_EQ(loaded.m_importType, kStlHeatSource);
    EXPECT_EQ(loaded.m_steps[1], 0.25);
    EXPECT_EQ(loaded.m_unitIndex, 3);
    EXPECT_DOUBLE_EQ(loaded.m_bodyVolume, 24.0);
    EXPECT_EQ(loaded.GetLines(0).GetCount(), 0);
    EXPECT_EQ(loaded.m_linesSet, 0);

    // A second read replaces everything a body held.
    CStlImportData other;
    FillData(other, CylinderTriangles(2, 1, 1, 8), "pin");
    body.SetFromData(other);
    EXPECT_EQ(body.m_triangles.GetCount(), static_cast<int>(CylinderTriangles(2, 1, 1, 8).size()));
    EXPECT_EQ(std::string(body.m_name.GetString()), "pin");
    EXPECT_EQ(body.m_max[2], 1.0);
    body.Reset();
    EXPECT_EQ(body.m_triangles.GetCount(), 0);
    EXPECT_EQ(body.m_min[0], DBL_MAX);
    EXPECT_EQ(body.m_max[0], -DBL_MAX);
}

TEST(CStlImportDataTest, TrianglesGrowGeometrically)
{
    TriangleArray array;
    array.Add(StlTriangle{});
    EXPECT_EQ(array.GetCapacity(), 16);
    for (int n = 1; n < 17; ++n)
        array.Add(StlTriangle{});
    EXPECT_EQ(array.GetCapacity(), 32);
    array.Reserve(100);
    EXPECT_EQ(array.GetCapacity(), 100);
    EXPECT_EQ(array.GetCount(), 17);
}

TEST(CStlImportDataTest, GridLines)
{
    CStlImportData data;
    data.SetAxisLines({1.0, 0.0, 1e-7, 2.0}, {}, {5.0});
    EXPECT_EQ(data.m_linesSet, 1);
    const GridLineList& x = data.GetLines(0);
    ASSERT_EQ(x.GetCount(), 3);
    EXPECT_EQ(x[0].position, 0.0);
    EXPECT_EQ(x[1].position, 1.0);
    EXPECT_EQ(x[2].position, 2.0);
    EXPECT_EQ(data.GetLines(1).GetCount(), 0);
    EXPECT_EQ(data.GetLines(2).GetCount(), 1);

    struct Case
    {
        const char* name;
        std::vector<double> lines;
        double step;
        std::vector<double> expected;
    };
    const Case cases[] = {
        // A gap of 9 in a range of 10 with three lines: the step decides.
        {"by the step", {0, 1, 10}, 2.0, {0, 1, 3, 5, 7, 9, 10}},
        // A tiny step: the lines per gap are bounded by ten times the count over the range.
        {"by the count", {0, 1}, 0.001, {}},
        {"gaps within the step", {0, 0.5, 1}, 0.5, {0, 0.5, 1}},
        {"a zero step", {0, 1}, 0.0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CStlImportData d;
        d.SetAxisLines(c.lines, {}, {});
        d.m_steps[0] = c.step;
        d.GetLines(0).Refine();
        const GridLineList& lines = d.GetLines(0);
        if (c.expected.empty())
        {
            // 20 lines at 1/20 apart; the last one falls on the existing line at 1.
            ASSERT_EQ(lines.GetCount(), 21);
            for (int i = 0; i < 21; ++i)
                EXPECT_NEAR(lines[i].position, i / 20.0, 1e-12);
            EXPECT_EQ(lines[20].fixed, 0);
            EXPECT_EQ(lines[10].fixed, 1);
            continue;
        }
        ASSERT_EQ(lines.GetCount(), static_cast<int>(c.expected.size()));
        for (int i = 0; i < lines.GetCount(); ++i)
        {
            EXPECT_NEAR(lines[i].position, c.expected[static_cast<std::size_t>(i)], 1e-12);
            const bool given = std::find(c.lines.begin(), c.lines.end(), lines[i].position) !=
                               c.lines.end();
            EXPECT_EQ(lines[i].fixed, given ? 0 : 1);
        }
    }

    // A copy holds the same lines; clearing the data frees them and the given flag.
    data.GetLines(1).CopyFrom(data.GetLines(0));
    EXPECT_EQ(data.GetLines(1).GetCount(), 3);
    data.Clear();
    EXPECT_EQ(data.GetLines(0).GetCount(), 0);
    EXPECT_EQ(data.GetLines(1).GetCount(), 0);
    EXPECT_EQ(data.m_linesSet, 0);
}
