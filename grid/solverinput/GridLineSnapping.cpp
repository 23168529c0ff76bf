// Nested grid lines moved onto the lines of their enclosing grids.
#include "grid/solverinput/GridLineSnapping.h"

#include "grid/approximation/CGridNode.h"
#include "grid/elements/CSolvElemsContainer.h"
#include "grid/lines/CSolverGrid.h"

#include <cfloat>
#include <cmath>
#include <vector>

void SnapChildGridLines(CSolvElemsContainer& block, bool skipSelf, double minObjectSize)
{
    if (!skipSelf && block.m_pGrid)
        for (int axis = 0; axis < 3; ++axis)
        {
            // A copy: the lines of this grid do not move, but a child could share none of
            // them, and the list must not be read while another is rearranged.
            std::vector<double> lines;
            block.m_pGrid->GetAxis(axis).GetCoordinates(lines, GRID_NODE_ALL_KINDS);
            for (const double x : lines)
                for (const auto& child : block.m_children)
                    SnapGridLine(axis, x, *child, false, minObjectSize);
        }
    for (const auto& child : block.m_children)
        SnapChildGridLines(*child, false, minObjectSize);
}

void SnapGridLine(int axis, double x, CSolvElemsContainer& block, bool skipSelf,
                  double minObjectSize)
{
    if (!skipSelf && block.m_pGrid)
    {
        CGridNodesArray& lines = block.m_pGrid->GetAxis(axis);
        const int index = lines.FindNearest(x, GRID_NODE_ANCHOR);
        if (index >= 0)
        {
            const double c = lines.GetCoordinate(index);
            const double d = std::fabs(x - c);
            const bool aboveLowMid =
                index == 0 || x >= 0.5 * (c + lines.GetCoordinate(index - 1));
            const bool belowHighMid =
                index + 1 >= lines.GetCount() || x <= 0.5 * (c + lines.GetCoordinate(index + 1));
            if (d > DBL_EPSILON && d < minObjectSize && aboveLowMid && belowHighMid)
            {
                lines.MoveNode(index, x, 0.0);
                // The elements name their lines by index.
                lines.Renumber();
            }
        }
    }
    for (const auto& child : block.m_children)
        SnapGridLine(axis, x, *child, false, minObjectSize);
}
