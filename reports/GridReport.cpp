// GridReport: the grid blocks of the project report.
#include "reports/GridReport.h"

#include "reports/CReportWriter.h"

#include "grid/lines/CObjectGrid.h"
#include "grid/lines/CSolverGrid.h"
#include "document/CSorvikDoc.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeTree.h"

#include <cstdint>

namespace
{
constexpr int kGridAxisSections[3] = {26, 27, 28};
constexpr int kGridSize = 30;
constexpr int kGridObjectName = 129;
constexpr int kGridNodes = 186;
constexpr int kGridCells = 187;
constexpr int kMinimumCellSize = 188;
constexpr int kMaximumCellSize = 189;
constexpr int kNodesTable = 424;
constexpr int kCellsTable = 425;

void WriteAxis(CReportWriter& writer, const CGridNodesArray& axis, int section)
{
    writer.BeginSection(section);
    writer.BeginTable(kNodesTable);
    const int count = axis.GetCount();
    for (int i = 0; i < count; ++i)
    {
        writer.WriteDouble(axis.GetCoordinate(i));
        writer.WriteEnum(axis.GetAt(i).GetKind(), nullptr);
        writer.NextRow();
    }
    writer.EndTable();
    writer.BeginTable(kCellsTable);
    for (int i = 0; i + 1 < count; ++i)
    {
        writer.WriteDouble(0.5 * (axis.GetCoordinate(i) + axis.GetCoordinate(i + 1)));
        writer.NextRow();
    }
    writer.EndTable();
    writer.EndSection();
}

void WriteGrid(CSorvikDoc& doc, const CSolverGrid& grid, CReportWriter& writer)
{
    writer.BeginSection(kGridSize);
    const CGroupObj* owner = grid.m_pObjectGrid ? grid.m_pObjectGrid->GetOwner() : nullptr;
    writer.BeginProperty(kGridObjectName);
    writer.WriteString(owner ? GetNodePath(owner, doc.GetModelRoot(), true).GetString() : "");
    std::int64_t nodes = 1;
    std::int64_t cells = 1;
    for (int axis = 0; axis < 3; ++axis)
    {
        const std::int64_t count = grid.GetAxis(axis).GetCount();
        nodes *= count;
        cells *= count > 0 ? count - 1 : 0;
    }
    writer.BeginProperty(kGridNodes);
    writer.WriteInt64(nodes);
    writer.BeginProperty(kGridCells);
    writer.WriteInt64(cells);
    double smallest = 0.0;
    double largest = 0.0;
    GetCellWidthRange(grid, smallest, largest);
    writer.BeginProperty(kMinimumCellSize);
    writer.WriteDouble(smallest);
    writer.BeginProperty(kMaximumCellSize);
    writer.WriteDouble(largest);
    for (int axis = 0; axis < 3; ++axis)
        WriteAxis(writer, grid.GetAxis(axis), kGridAxisSections[axis]);
    writer.EndSection();
}
} // namespace

bool GetCellWidthRange(const CSolverGrid& grid, double& smallest, double& largest)
{
    bool any = false;
    for (int axis = 0; axis < 3; ++axis)
    {
        const CGridNodesArray& lines = grid.GetAxis(axis);
        for (int i = 1; i + 1 < lines.GetCount(); ++i)
        {
            const double width = 0.5 * (lines.GetCoordinate(i + 1) - lines.GetCoordinate(i - 1));
            if (!any || width < smallest)
                smallest = width;
            if (!any || width > largest)
                largest = width;
            any = true;
        }
    }
    return any;
}

void WriteGridReport(CSorvikDoc* doc, CSolverGrid* grid, CReportWriter* writer, int skip)
{
    if (!doc || !grid || !writer)
        return;
    if (!skip)
        WriteGrid(*doc, *grid, *writer);
    for (CSolverGrid* child : grid->m_children)
        WriteGridReport(doc, child, writer, 0);
}
