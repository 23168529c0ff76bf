// The cut-cell builders: the column patterns under a surface with their cut shapes and
// normals, the cap's rim, the fan baffle's shares, and for every shape on grids refined
// twice, element volumes approaching the shape's own.
#include "grid/elements/ElementBuilders.h"

#include "tests/check/SessionLogRecorder.h"
#include "tests/grid/elements/CutCellGrid.h"
#include "tests/grid/elements/ElementValues.h"

#include "grid/approximation/CGridNode.h"
#include "grid/elements/ElementPasses.h"
#include "grid/elements/SurfaceFunctions.h"

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/shapes/CGeom_IBlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace
{
const TAxesOrientation kIdentity{};
/// Local z along global -y, local y along global z.
const TAxesOrientation kZDownY = {{{0, 1}, {2, -1}, {1, 1}}};
/// Local x along global -y, local y along global x.
const TAxesOrientation kTurnedXY = {{{1, 1}, {0, -1}, {2, 1}}};
/// Half a turn about y: local x and z point down their global axes.
const TAxesOrientation kUpsideDown = {{{0, -1}, {1, 1}, {2, -1}}};
/// Local z points down global z; x and y stay.
const TAxesOrientation kZMirrored = {{{0, 1}, {1, 1}, {2, -1}}};

/// Heights given at the four corners of one column (x and y 0 or 0.25); NaN: none.
class CCornerHeights : public SurfaceFunction
{
public:
    explicit CCornerHeights(const double (&z)[4]) : m_z{z[0], z[1], z[2], z[3]} {}
    bool Evaluate(double a, double b, double& out) const override
    {
        const int corner = (a > 0.1 ? 1 : 0) + (b > 0.1 ? 2 : 0);
        out = m_z[corner];
        return !std::isnan(out);
    }

private:
    double m_z[4];
};

/// An element as text: kind, z cell range, cut normal.
std::string Describe(const CSolvElem& element)
{
    const char* kind = "box";
    if (DynamicDowncast<CSolvElemPrism>(&element))
        kind = "prism";
    else if (DynamicDowncast<CSolvElemTetrahedron>(&element))
        kind = "tetrahedron";
    else if (DynamicDowncast<CSolvElemPyramid>(&element))
        kind = "pyramid";
    else if (DynamicDowncast<CSolvElemHeptahedron>(&element))
        kind = "heptahedron";
    int r[6];
    element.GetCellIndexRange(r);
    std::string out = std::string(kind) + " z" + std::to_string(r[4]) + "-" + std::to_string(r[5]);
    if (const auto* cut = DynamicDowncast<CSolvElemNonRect>(&element))
    {
        const double(&n)[3] = cut->GetCutNormal();
        out += " (" + std::to_string(static_cast<int>(n[0])) + "," +
               std::to_string(static_cast<int>(n[1])) + "," +
               std::to_string(static_cast<int>(n[2])) + ")";
    }
    return out;
}

std::vector<std::string> Describe(const CSolvElemsContainer& block)
{
    std::vector<std::string> out;
    for (const auto& element : block.m_elements)
        // Heat-source companions aside.
        if (element->GetPropsKind() == element->GetObject()->m_nKind)
            out.push_back(Describe(*element));
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace

TEST(CutCellBuildersTest, ColumnPatternsUnderASurface)
{
    const double none = std::nan("");
    struct TCase
    {
        const char* name;
        /// Heights as z indices of lines 0.25 apart, corners (low x, low y), (high x, low y),
        /// (low x, high y), (high x, high y).
        double z[4];
        bool rising;
        std::vector<std::string> expected;
    };
    const TCase cases[] = {
        {"flat top", {3, 3, 3, 3}, true, {"box z0-3"}},
        {"flat at the base: nothing", {0, 0, 0, 0}, true, {}},
        {"one corner lower", {3, 3, 3, 2}, true, {"box z0-2", "heptahedron z2-3 (1,1,1)"}},
        {"two corners up along low y", {3, 3, 2, 2}, true, {"box z0-2", "prism z2-3 (0,1,1)"}},
        {"two corners up along high x", {2, 3, 2, 3}, true, {"box z0-2", "prism z2-3 (-1,0,1)"}},
        {"one corner up, the rest two lower",
         {3, 1, 1, 1},
         true,
         {"box z0-1", "heptahedron z1-2 (1,1,1)", "tetrahedron z2-3 (1,1,1)"}},
        {"one corner up, the rest one lower",
         {2, 3, 2, 2},
         true,
         {"box z0-2", "pyramid z2-3 (-1,1,2)"}},
        {"three corners on the footprint, level", {none, 3, 3, 3}, true, {"prism z0-3 (-1,-1,0)"}},
        {"three corners, two of them up (a diagonal pair)",
         {none, 3, 3, 2},
         true,
         {"prism z0-2 (-1,-1,0)", "pyramid z2-3 (-1,-1,1)"}},
        {"three corners, two of them up (a side)",
         {3, none, 3, 2},
         true,
         {"prism z0-2 (1,-1,0)", "pyramid z2-3 (2,-1,1)"}},
        {"three corners, one up",
         {none, 3, 2, 2},
         true,
         {"prism z0-2 (-1,-1,0)", "tetrahedron z2-3 (-1,1,1)"}},
        {"two corners on the footprint: nothing", {none, none, 3, 3}, true, {}},
        // Hanging from the top (line 4): heights count down from it.
        {"hanging, one corner lower", {1, 1, 1, 2}, false, {"box z2-4", "heptahedron z1-2 (1,1,-1)"}},
        {"hanging, one corner down",
         {1, 2, 2, 2},
         false,
         {"box z2-4", "pyramid z1-2 (1,1,-2)"}},
        {"hanging, three corners level", {none, 1, 1, 1}, false, {"prism z1-4 (-1,-1,0)"}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<double> lines[3] = {EvenLines(1, 0.25), EvenLines(1, 0.25),
                                              EvenLines(4)};
        CCutCellGrid grid(PROPS_SBL, GEOM_CAP, lines, c.rising ? kIdentity : kZMirrored);
        double heights[4];
        for (int k = 0; k < 4; ++k)
            heights[k] = c.z[k] * 0.25;
        const CCornerHeights surface(heights);
        BuildCellsUnderSurface(grid.block, *grid.fragment, surface, c.rising);
        EXPECT_EQ(Describe(grid.block), c.expected);
        // The cut cells span one cell where their cut crosses: the multi-cell pass keeps them.
        const std::size_t before = grid.block.m_elements.size();
        ReplaceMultiCellCutShapes(grid.block);
        EXPECT_EQ(Describe(grid.block), c.expected);
        EXPECT_EQ(grid.block.m_elements.size(), before);
    }
}

// Every shape's elements on grids of 10, 20 and 40 cells per unit: the volume they stand for
// (plates: their area) and its centre approach the shape's own, the error falling with the
// cell size. A shape built the wrong way up or turned the wrong way keeps its centre off.
TEST(CutCellBuildersTest, VolumesConvergeOnRefinedGrids)
{
    using std::numbers::pi;
    // The shape's box on the grid: 1 x 0.6 x 0.8 (global).
    const double w = 1.0, d = 0.6, h = 0.8;
    const double box = w * d * h;
    constexpr double kSlab = 0.2;
    struct TShape
    {
        const char* name;
        int geometry;
        ElementBuilder build;
        /// The exact volume (area for a disk) for the local sizes.
        double (*exact)(const TPoint3D& local);
        /// The centre of the volume as fractions of the local sizes from the local origin.
        TPoint3D centre;
    };
    const TShape shapes[] = {
        {"cylinder", GEOM_CYLINDER, BuildCylinderCells,
         [](const TPoint3D& s) { return pi / 4 * s.x * s.y * s.z; }, {0.5, 0.5, 0.5}},
        {"prism", GEOM_PRISM, BuildPrismCells,
         [](const TPoint3D& s) { return s.x * s.y * s.z / 2; }, {0.5, 1.0 / 3, 2.0 / 3}},
        {"tetrahedron", GEOM_TETRAHEDRON, BuildTetrahedronCells,
         [](const TPoint3D& s) { return s.x * s.y * s.z / 6; }, {0.25, 0.25, 0.25}},
        {"pyramid", GEOM_PYRAMID, BuildPyramidCells,
         [](const TPoint3D& s) { return s.x * s.y * s.z / 3; }, {0.375, 0.375, 0.25}},
        {"cap", GEOM_CAP, BuildCapCells, [](const TPoint3D& s) { return pi / 6 * s.x * s.y * s.z; },
         {0.5, 0.5, 0.375}},
        {"inclined block", GEOM_IBLOCK, BuildInclinedBlockCells,
         [](const TPoint3D& s) { return s.x * s.y * kSlab; }, {0.5, 0.5, 0.5}},
        {"disk", GEOM_DISK, BuildDiskCells, [](const TPoint3D& s) { return pi / 4 * s.x * s.y; },
         {0.5, 0.5, 0.5}},
    };
    const std::pair<const char*, TAxesOrientation> orientations[] = {
        {"identity", kIdentity},
        {"z down y", kZDownY},
        {"turned in x-y", kTurnedXY},
        {"upside down", kUpsideDown},
        {"z mirrored", kZMirrored},
    };
    for (const TShape& shape : shapes)
        for (const auto& [orientationName, orientation] : orientations)
        {
            SCOPED_TRACE(std::string(shape.name) + ", " + orientationName);
            double errors[3];
            double centreError = 0.0;
            for (int level = 0; level < 3; ++level)
            {
                const int n = 10 << level;
                const std::vector<double> lines[3] = {EvenLines(n, w),
                                                      EvenLines(n * 6 / 10, d),
                                                      EvenLines(n * 8 / 10, h)};
                CCutCellGrid grid(PROPS_SBL, shape.geometry, lines, orientation);
                if (auto* slab = DynamicDowncast<CGeom_IBlock>(grid.component->GetGeometry()))
                    slab->SetThickness(kSlab);
                grid.Build(shape.build);
                ASSERT_FALSE(grid.block.m_elements.empty());
                const TPoint3D& size = grid.object->m_size;
                const bool flat = shape.geometry == GEOM_DISK;
                errors[level] = std::fabs((flat ? grid.PlateArea() : grid.Volume()) -
                                          shape.exact(size)) / box;
                // The centre: each local axis from its start end of the global axis.
                const TPoint3D got = grid.Centre(flat);
                centreError = 0.0;
                for (int local = 0; local < 3; ++local)
                {
                    const auto& entry = orientation.entry;
                    int global = 0;
                    while (entry[global].axis != local)
                        ++global;
                    const double offset = shape.centre[local] * size[local];
                    const double lo = grid.object->m_box.min[global];
                    const double hi = grid.object->m_box.max[global];
                    const double expected = entry[global].sign > 0 ? lo + offset : hi - offset;
                    centreError = std::max(centreError, std::fabs(got[global] - expected));
                }
            }
            const std::string trail = std::to_string(errors[0]) + " " +
                                      std::to_string(errors[1]) + " " + std::to_string(errors[2]);
            EXPECT_LT(errors[2], 0.05) << trail;
            EXPECT_LT(errors[2], std::max(0.75 * errors[0], 0.0025)) << trail;
            EXPECT_LT(centreError, 0.02);
        }
}

TEST(CutCellBuildersTest, CapFootprintJustOutsideItsRimCounts)
{
    // The nodes at x = 0.50005 on the low and high y rim lie 1e-8 outside the ellipse: they
    // count with the base height, so each quadrant has three corners on the footprint and
    // gets a prism under a tetrahedron. Without them, two corners of each quadrant are off.
    const std::vector<double> lines[3] = {{0.0, 0.50005, 1.0}, {0.0, 0.5, 1.0}, {0.0, 0.5, 1.0}};
    CCutCellGrid grid(PROPS_SBL, GEOM_CAP, lines);
    grid.Build(BuildCapCells);
    // In each quadrant the tetrahedron slopes away from the centre, and the prism under it
    // faces the corner off the footprint, on the same side.
    std::vector<std::string> expected;
    for (const char* xy : {"1,1", "-1,1", "1,-1", "-1,-1"})
    {
        expected.push_back(std::string("tetrahedron z1-2 (") + xy + ",1)");
        expected.push_back(std::string("prism z0-1 (") + xy + ",0)");
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Describe(grid.block), expected);
}

TEST(CutCellBuildersTest, FanBaffleStepsShareTheFlowAlongEachAxis)
{
    // A fan baffle 0.3 along y by 0.4 along z: L = 0.5, so a step of 0.1 along y holds
    // 0.1 x 0.6 / 0.5 = 0.12 of the flow and one along z 0.1 x 0.8 / 0.5 = 0.16.
    const std::vector<double> lines[3] = {EvenLines(1, 0.1), EvenLines(3, 0.3), EvenLines(4, 0.4)};
    CCutCellGrid grid(PROPS_FAN, GEOM_BAFFLE, lines);
    grid.Build(BuildBaffleSteps);
    ASSERT_FALSE(grid.block.m_fanPlates.empty());
    double total = 0.0;
    double along[3] = {0.0, 0.0, 0.0};
    for (const auto& entry : grid.block.m_fanPlates)
    {
        const int normal = entry.plate->GetNormalAxis();
        ASSERT_TRUE(normal == 1 || normal == 2);
        const int axis = normal == 2 ? 1 : 2;
        const TBox3D box = entry.plate->GetBox();
        const double extent = box.max[axis] - box.min[axis];
        EXPECT_NEAR(entry.share, extent * (axis == 1 ? 0.6 : 0.8) / 0.5, 1e-12);
        along[axis] += extent;
        total += entry.share;
    }
    // The steps walk the whole diagonal.
    EXPECT_NEAR(along[1], 0.3, 1e-12);
    EXPECT_NEAR(along[2], 0.4, 1e-12);
    EXPECT_NEAR(total, 1.0, 1e-12);
}

TEST(CutCellBuildersTest, ShapesWithASizeThatIsNoNumberAreNamedOnce)
{
    CSessionLogRecorder log;
    const std::vector<double> lines[3] = {EvenLines(4), EvenLines(4), EvenLines(4)};
    const ElementBuilder builders[] = {BuildCylinderCells, BuildPrismCells, BuildCapCells,
                                       BuildBaffleSteps};
    for (const ElementBuilder build : builders)
    {
        CCutCellGrid grid(PROPS_SBL, GEOM_CYLINDER, lines);
        grid.object->m_size.y = std::numeric_limits<double>::infinity();
        grid.Build(build);
        grid.Build(build);
        EXPECT_TRUE(grid.block.m_elements.empty());
    }
    ASSERT_EQ(log.lines.size(), std::size(builders));
    EXPECT_NE(log.lines[0].find("makes no cut cell"), std::string::npos);
}
