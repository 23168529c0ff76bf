// A hand-made grid tree for the passes that match a nested grid to its parent: the root zone,
// a main zone [0, 10] on every axis and a child zone inside it, each with its zone fragment
// and its solver grid. The main grid's anchor lines carry the child zone's faces, the child
// grid's its own; a case then adds the lines it needs.
#pragma once

#include "grid/approximation/CApproxFragment.h"
#include "grid/approximation/CGridNode.h"
#include "grid/lines/CSolverGrid.h"

#include "check/CPreprocGrid.h"

#include <cfloat>
#include <memory>
#include <vector>

class CNestedGrids
{
    // Declared first, destroyed last: the grids' anchor lines unlink the fragments' edges as
    // they go.
    CPreprocGrid m_rootRecord{nullptr};
    CPreprocGrid m_mainRecord{nullptr};
    CPreprocGrid m_childRecord{nullptr};
    std::unique_ptr<CApproxFragmentZone> m_root;

public:
    /// The child zone spans [childLow, childHigh] on every axis.
    CNestedGrids(double childLow, double childHigh)
    {
        m_rootRecord.m_box = TBox3D(TPoint3D(-DBL_MAX, -DBL_MAX, -DBL_MAX),
                                    TPoint3D(DBL_MAX, DBL_MAX, DBL_MAX));
        m_mainRecord.m_box = TBox3D(TPoint3D(0, 0, 0), TPoint3D(10, 10, 10));
        m_childRecord.m_box =
            TBox3D(TPoint3D(childLow, childLow, childLow), TPoint3D(childHigh, childHigh, childHigh));
        m_mainRecord.m_pParent = &m_rootRecord;
        m_childRecord.m_pParent = &m_mainRecord;
        m_root = std::make_unique<CApproxFragmentZone>(&m_rootRecord, nullptr);
        m_root->m_children.push_back(std::make_unique<CApproxFragmentZone>(&m_mainRecord, m_root.get()));
        main = m_root->m_children[0].get();
        main->m_children.push_back(std::make_unique<CApproxFragmentZone>(&m_childRecord, main));
        child = main->m_children[0].get();

        rootGrid.m_pZone = m_root.get();
        rootGrid.m_children = {&mainGrid};
        mainGrid.m_pZone = main;
        mainGrid.m_pParent = &rootGrid;
        mainGrid.m_children = {&childGrid};
        childGrid.m_pZone = child;
        childGrid.m_pParent = &mainGrid;
        CApproxFragmentZone* const nested[] = {child};
        for (int axis = 0; axis < 3; ++axis)
        {
            mainGrid.GetAxis(axis).BuildAnchorLines({}, nested, 0.0, main);
            childGrid.GetAxis(axis).BuildAnchorLines({}, {}, 0.0, child);
        }
        mainGrid.m_box = m_mainRecord.m_box;
        childGrid.m_box = m_childRecord.m_box;
    }

    /// Editable lines added to an axis of a grid, renumbered.
    static void AddLines(CSolverGrid& grid, int axis, const std::vector<double>& lines)
    {
        for (const double x : lines)
            (void)grid.GetAxis(axis).Insert(std::make_unique<CEditableGridNode>(x), 0.0, false);
        grid.GetAxis(axis).Renumber();
    }

    static std::vector<double> Lines(const CSolverGrid& grid, int axis)
    {
        std::vector<double> out;
        grid.GetAxis(axis).GetCoordinates(out, GRID_NODE_ALL_KINDS);
        return out;
    }

    CSolverGrid rootGrid;
    CSolverGrid mainGrid;
    CSolverGrid childGrid;
    CApproxFragmentZone* main;
    CApproxFragmentZone* child;
};
