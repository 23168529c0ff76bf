// The grid pipeline's steps for the tests, in its order: the preprocessed model of a package,
// the approximation, one solver grid per zone (set up parents first), the volumes, then
// generation and the matching passes over the tree.
#pragma once

#include "tests/grid/DocumentGrids.h"

#include "grid/approximation/CApproxContainer.h"
#include "grid/lines/CSolverGrid.h"

#include "check/CPreprocModelData.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CPackageObj.h"

#include "platform/TRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

/// A group with a grid zone, given its box by one empty block.
inline CGroupObj& AddGridZone(CGroupObj& parent, const char* name, const TPoint3D& at,
                              const TPoint3D& size)
{
    ObjRefHolder<CGroupObj> group(new CGroupObj);
    group->SetName(name);
    group->SetTransform(CTransform(at, {}));
    parent.AddChild(group.Get());
    EXPECT_NE(CreateObjectGrid(group.Get(), GRID_ZONE), nullptr);
    AddBoxComponent(*group, PROPS_NUL, {0, 0, 0}, size);
    return *group;
}

class CGridTree
{
public:
    explicit CGridTree(CNodeObj& root)
    {
        data.Rebuild(&root);
        approx.Build(data);
        if (approx.GetRoot())
            AddGrid(*approx.GetRoot(), nullptr);
        approx.UpdateVolumes();
    }

    /// Every grid, parents before children, but the root.
    void ForEachGrid(const std::function<void(CSolverGrid&)>& action)
    {
        for (std::size_t i = 1; i < grids.size(); ++i)
            action(*grids[i]);
    }

    void GenerateAll()
    {
        ForEachGrid([](CSolverGrid& grid) { grid.Generate(); });
    }

    /// The matching passes, children before their parents, by the names the pipeline calls.
    void MatchAll(double ratio, double minObjectSize)
    {
        for (auto it = grids.rbegin(); it != grids.rend(); ++it)
        {
            (*it)->DropFixedZoneLines();
            (*it)->FitToParentLines();
        }
        for (auto it = grids.rbegin(); it != grids.rend(); ++it)
            (*it)->GridTreePass1();
        for (auto it = grids.rbegin(); it != grids.rend(); ++it)
            (*it)->GridTreePass2(ratio);
        for (auto it = grids.rbegin(); it != grids.rend(); ++it)
            (*it)->GridTreePass3(minObjectSize);
    }

    CPreprocModelData data;
    CApproxContainer approx;
    /// Destroyed before the approximation: their lines unlink its edges.
    std::vector<std::unique_ptr<CSolverGrid>> grids;

private:
    void AddGrid(CApproxFragmentZone& zone, CSolverGrid* parent)
    {
        grids.push_back(std::make_unique<CSolverGrid>());
        CSolverGrid& grid = *grids.back();
        grid.m_pZone = &zone;
        grid.m_pParent = parent;
        if (parent)
            parent->m_children.push_back(&grid);
        grid.InitFromZone();
        for (const auto& child : zone.GetChildZones())
            AddGrid(*child, &grid);
    }
};
