// The grid pipeline over a model: a package with components of several kinds and a nested
// grid zone becomes a grid tree in which every component face lies on an anchor line of its
// zone's grid, inside the face's window; generation keeps every axis sorted and numbered.
#include "tests/grid/GridTreeTestSupport.h"

#include "tests/check/SessionLogRecorder.h"

#include "grid/approximation/CAnchorGridNode.h"
#include "grid/approximation/CApproxFragment.h"
#include "grid/lines/CGridGenSettings.h"
#include "grid/lines/CGridInsSettings.h"
#include "grid/lines/CObjectGrid.h"
#include "grid/lines/CObjectGridAxis.h"

#include "check/CPreprocGrid.h"
#include "check/CPreprocObj.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/shapes/CGeom_IBlock.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
class CGridTreeTest : public testing::Test
{
protected:
    CGridTreeTest() : m_package(new CPackageObj) { m_package->Build({1.0, 1.0, 1.0}); }

    CCompObj* Add(CGroupObj& parent, int kind, int geom, const TPoint3D& at, const TPoint3D& size)
    {
        ObjRefHolder<CCompObj> component = CreateComponent(kind, geom);
        component->GetGeometry()->SetSize(size);
        component->SetTransform(CTransform(at, {}));
        parent.AddChild(component.Get());
        return component.Get();
    }

    CGroupObj& Interior() { return *m_package->GetInterior(); }

    /// A group with a grid of the zone kind holding one block that gives the zone its box.
    CGroupObj& AddZone(const TPoint3D& at, const TPoint3D& size, int kind)
    {
        ObjRefHolder<CGroupObj> group(new CGroupObj);
        group->SetName("Zone");
        group->SetTransform(CTransform(at, {}));
        Interior().AddChild(group.Get());
        EXPECT_NE(CreateObjectGrid(group.Get(), kind), nullptr);
        Add(*group, PROPS_NUL, GEOM_BOX, {0, 0, 0}, size);
        return *group;
    }

    static void ExpectNumberedAndSorted(const CSolverGrid& grid)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            const CGridNodesArray& lines = grid.GetAxis(axis);
            for (int i = 0; i < lines.GetCount(); ++i)
            {
                EXPECT_EQ(lines.GetAt(i).m_nIndex, i);
                EXPECT_TRUE(std::isfinite(lines.GetCoordinate(i)));
                if (i > 0)
                {
                    EXPECT_LT(lines.GetCoordinate(i - 1), lines.GetCoordinate(i));
                }
            }
        }
    }

    /// Every face of every fragment of the grid's zone lies on an anchor line of the grid,
    /// within the face's window.
    static void ExpectFacesOnAnchors(const CSolverGrid& grid)
    {
        for (const auto& fragment : grid.m_pZone->GetObjectFragments())
            for (int axis = 0; axis < 3; ++axis)
                for (int side = 0; side < 2; ++side)
                {
                    const CApproxEdge& edge = fragment->GetEdge(axis, side);
                    const CAnchorGridNode* line = edge.m_pGridNode;
                    ASSERT_NE(line, nullptr);
                    const CGridNodesArray& lines = grid.GetAxis(axis);
                    ASSERT_GE(line->m_nIndex, 0);
                    ASSERT_LT(line->m_nIndex, lines.GetCount());
                    EXPECT_EQ(&lines.GetAt(line->m_nIndex), line);
                    EXPECT_GE(line->m_coordinate, edge.m_windowLow);
                    EXPECT_LE(line->m_coordinate, edge.m_windowHigh);
                }
    }

    CGridFactoryScope m_factory;
    CSessionLogRecorder m_log;
    ObjRefHolder<CPackageObj> m_package;
};

TEST_F(CGridTreeTest, EveryComponentFaceLiesOnAnAnchorLineOfItsZone)
{
    Add(Interior(), PROPS_SBL, GEOM_BOX, {0.1, 0.1, 0.1}, {0.2, 0.3, 0.1});
    Add(Interior(), PROPS_PLT, GEOM_RECT, {0.5, 0.1, 0.2}, {0.3, 0.2, 0.0});
    Add(Interior(), PROPS_FAN, GEOM_RECT, {0.2, 0.8, 0.3}, {0.1, 0.1, 0.0});
    Add(Interior(), PROPS_CUT, GEOM_BOX, {0.7, 0.7, 0.7}, {0.1, 0.1, 0.1});
    CGroupObj& zone = AddZone({0.4, 0.4, 0.4}, {0.3, 0.3, 0.3}, GRID_ZONE);
    Add(zone, PROPS_SBL, GEOM_BOX, {0.05, 0.05, 0.05}, {0.1, 0.1, 0.1});
    Add(zone, PROPS_SBL, GEOM_CYLINDER, {0.15, 0.15, 0.1}, {0.1, 0.1, 0.1});
    // Crosses the zone's low x face.
    CCompObj* crossing = Add(Interior(), PROPS_SBL, GEOM_BOX, {0.3, 0.45, 0.45}, {0.2, 0.1, 0.1});

    CGridTree tree(*m_package);
    ASSERT_EQ(tree.grids.size(), 3u);
    CSolverGrid& main = *tree.grids[1];
    CSolverGrid& nested = *tree.grids[2];
    ASSERT_EQ(nested.m_pParent, &main);
    EXPECT_EQ(nested.GetName(), "Zone");
    EXPECT_EQ(nested.m_box, TBox3D(TPoint3D(0.4, 0.4, 0.4), TPoint3D(0.7, 0.7, 0.7)));

    const auto split = std::ranges::find_if(tree.data.GetObjects(), [crossing](const auto& o)
                                            { return o->GetComponent() == crossing; });
    ASSERT_NE(split, tree.data.GetObjects().end());
    EXPECT_TRUE((*split)->m_bSplit);
    EXPECT_NE(std::ranges::find(tree.data.GetZones()[1]->m_children[0]->m_zoneObjects,
                                split->Get()),
              tree.data.GetZones()[1]->m_children[0]->m_zoneObjects.end());

    tree.GenerateAll();
    tree.MatchAll(8.0, 1e-6);
    tree.ForEachGrid(
        [](CSolverGrid& grid)
        {
            EXPECT_TRUE(grid.m_bGenerated);
            ExpectNumberedAndSorted(grid);
            ExpectFacesOnAnchors(grid);
        });
    EXPECT_GT(nested.GetAxis(0).GetCount(), 2);
    // The session log names each grid's thresholds and, after the aspect limit, its
    // statistics.
    EXPECT_NE(std::ranges::find(m_log.lines, "Grid threshold for 'Zone' grid: (0.0003, "
                                             "0.0003, 0.0003)"),
              m_log.lines.end());
}

TEST_F(CGridTreeTest, InclinedBlocksOfNoOrNegativeThicknessEndTheirRule)
{
    for (const double thickness : {0.0, -0.05})
    {
        SCOPED_TRACE(thickness);
        m_package.Assign(new CPackageObj);
        m_package->Build({1.0, 1.0, 1.0});
        CCompObj* block =
            Add(Interior(), PROPS_SBL, GEOM_IBLOCK, {0.2, 0.2, 0.2}, {0.4, 0.4, 0.4});
        auto* geometry = dynamic_cast<CGeom_IBlock*>(block->GetGeometry());
        ASSERT_NE(geometry, nullptr);
        geometry->SetThickness(thickness);
        CGridTree tree(*m_package);
        ASSERT_EQ(tree.grids.size(), 2u);
        // Left as written, the rule would step by a thickness of 0 or less for ever.
        tree.GenerateAll();
        ExpectNumberedAndSorted(*tree.grids[1]);
    }
}

TEST_F(CGridTreeTest, SetUpTakesThresholdsAndTheStoredLinesThatFit)
{
    Add(Interior(), PROPS_PLT, GEOM_RECT, {0.2, 0.2, 0.5}, {0.4, 0.4, 0.0});
    CGroupObj& zone = AddZone({0.1, 0.1, 0.5}, {0.6, 0.6, 0.0}, GRID_ZONE);
    auto& grid = dynamic_cast<CObjectGrid&>(*zone.GetObjectGrid());
    grid.GetSettings().AutomaticGrid = 0;
    // Local x 0.05 is 0.15 in the model, near no line; 0.1 + 0.5e-6 lands within the grid
    // tolerance of the plate's face at 0.2 and is not added.
    grid.GetAxis(0).AddLine(0.05);
    grid.GetAxis(0).AddLine(0.1 + 0.5e-6);
    CGridTree tree(*m_package);
    ASSERT_EQ(tree.grids.size(), 3u);
    const CSolverGrid& nested = *tree.grids[2];
    // A zone that spans nothing along z gets the grid tolerance as its threshold there.
    EXPECT_DOUBLE_EQ(nested.m_threshold[2], 0.8e-6);
    EXPECT_DOUBLE_EQ(nested.m_threshold[0], 0.6 * 0.001);
    std::vector<double> x;
    nested.GetAxis(0).GetCoordinates(x, GRID_NODE_EDITABLE);
    ASSERT_EQ(x.size(), 1u);
    EXPECT_DOUBLE_EQ(x[0], 0.15);
}

TEST_F(CGridTreeTest, LineOperationsKeepEveryAxisSortedSpacedAndNumbered)
{
    Add(Interior(), PROPS_SBL, GEOM_BOX, {0.1, 0.2, 0.3}, {0.3, 0.2, 0.1});
    CGridTree tree(*m_package);
    CSolverGrid& grid = *tree.grids[1];
    std::mt19937 random(38);
    std::uniform_real_distribution<double> where(-0.1, 1.1);
    std::uniform_int_distribution<int> pick(0, 7);
    const double tol = grid.GetTolerance();
    for (int step = 0; step < 2000; ++step)
    {
        const int axis = step % 3;
        CGridNodesArray& lines = grid.GetAxis(axis);
        const int count = lines.GetCount();
        const int index = count ? static_cast<int>(random() % count) : 0;
        switch (pick(random))
        {
        case 0:
        case 1:
        {
            const double x = where(random);
            const int near = lines.FindLine(x, tol, GRID_NODE_ALL_KINDS);
            const int added = grid.AddEditableLine(axis, x);
            EXPECT_EQ(added < 0, near >= 0);
            break;
        }
        case 2:
        {
            const bool editable = count && lines.GetAt(index).IsKindOf(GRID_NODE_EDITABLE);
            EXPECT_EQ(grid.DeleteEditableLine(axis, index), editable);
            EXPECT_EQ(lines.GetCount(), editable ? count - 1 : count);
            break;
        }
        case 3:
        {
            // The editor moves a line only where no other lies within the tolerance.
            const double x = where(random);
            if (count && lines.FindLine(x, tol, GRID_NODE_ALL_KINDS, index) < 0)
            {
                EXPECT_GE(grid.MoveLine(axis, index, x), 0);
            }
            break;
        }
        case 4:
        {
            const CGridInsSettings split(static_cast<int>(random() % 4),
                                         1 + static_cast<int>(random() % 4), 1.1);
            grid.SplitCell(axis, index, split);
            break;
        }
        case 5:
            grid.Smooth(step % 2 == 0, axis == 0, axis == 1, axis == 2);
            break;
        case 6:
            grid.ClearNodes(false, false);
            break;
        default:
            grid.Translate({0.0, 0.0, 0.0});
            break;
        }
        ExpectNumberedAndSorted(grid);
        if (testing::Test::HasFailure())
            FAIL() << "after step " << step;
    }
}
TEST_F(CGridTreeTest, MinimumCellsFillAGapUnlessAThirdObjectFillsIt)
{
    struct TCase
    {
        const char* name;
        bool third;
        std::vector<double> expected;
    };
    // One cell of 0.32 between the blocks, three cells asked, ratio 1.2: sizes h, 1.2 h, h
    // with h = 0.32 / 3.2. The enclosure's walls at 0 and 1 face the blocks across one cell
    // each, 0.2 and 0.1 wide, filled the same way.
    const TCase cases[] = {
        {"an open gap", false,
         {0, 0.0625, 0.1375, 0.2, 0.4, 0.5, 0.62, 0.72, 0.9, 0.93125, 0.96875, 1}},
        {"a gap a third block fills", true,
         {0, 0.0625, 0.1375, 0.2, 0.4, 0.72, 0.9, 0.93125, 0.96875, 1}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_package.Assign(new CPackageObj);
        m_package->Build({1.0, 1.0, 1.0});
        auto& settings = dynamic_cast<CObjectGrid&>(*m_package->GetObjectGrid()).GetSettings();
        settings.AutomaticGrid = 0;
        Add(Interior(), PROPS_SBL, GEOM_BOX, {0.2, 0.2, 0.2}, {0.2, 0.2, 0.2});
        Add(Interior(), PROPS_SBL, GEOM_BOX, {0.72, 0.2, 0.2}, {0.18, 0.2, 0.2});
        if (c.third)
            Add(Interior(), PROPS_SBL, GEOM_BOX, {0.4, 0.1, 0.1}, {0.32, 0.4, 0.4});
        CGridTree tree(*m_package);
        CSolverGrid& grid = *tree.grids[1];
        grid.ApplyMinimumCells(3, 1, settings);
        std::vector<double> x;
        grid.GetAxis(0).GetCoordinates(x, GRID_NODE_ALL_KINDS);
        ASSERT_EQ(x.size(), c.expected.size()) << testing::PrintToString(x);
        for (std::size_t i = 0; i < x.size(); ++i)
            EXPECT_NEAR(x[i], c.expected[i], 1e-12);
        ExpectNumberedAndSorted(grid);
    }
}
} // namespace

