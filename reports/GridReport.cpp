// GridReport: the grid blocks of the project report.
#include "reports/GridReport.h"

#include "reports/CReportWriter.h"

#include "document/CSorvikDoc.h"
#include "grid/CGridAndElements.h"
#include "grid/lines/CGridGenSettings.h"
#include "grid/lines/CObjectGrid.h"
#include "grid/lines/CSolverGrid.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeTree.h"

#include <cstdint>

namespace
{
// Writes two reports from the tree of solver grids. The grid report recurses through each block
// and lists size, cell widths and the per-axis line and cell tables; the zone report first has the
// pipeline generate the grids, then walks the zones below the root and writes statistics or
// settings depending on the section number. Both share the cell rows, whose widths come from
// GetCellWidthRange. Blocks are written one after another, not nested.
constexpr int kGridAxisSections[3] = {26, 27, 28};
constexpr int kGridSize = 30;
constexpr int kGridObjectName = 129;
constexpr int kGridNodes = 186;
constexpr int kGridCells = 187;
constexpr int kMinimumCellSize = 188;
constexpr int kMaximumCellSize = 189;
constexpr int kNodesTable = 424;
constexpr int kCellsTable = 425;

constexpr int kCellsDistribution = 74;
constexpr int kZoneAxisSections[3] = {75, 76, 77};
constexpr int kParameters = 78;
constexpr int kChangeFactor = 376;
constexpr int kAnchorTolerance = 379;
constexpr int kEditableTolerance = 380;
constexpr int kDoNotJoin = 381;
constexpr int kMinCellsInChannels = 382;
constexpr int kMinCellsInSolids = 383;
constexpr int kMaxStretchRatio = 384;
constexpr int kMaxAspectRatio = 385;
constexpr int kAutomaticGrid = 400;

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
    // Each cell lies between two neighbouring lines, so n lines give n - 1 rows: lines at 0, 1 and
    // 3 give centres 0.5 and 2. An axis with fewer than two lines leaves the table empty.
    for (int i = 0; i + 1 < count; ++i)
    {
        writer.WriteDouble(0.5 * (axis.GetCoordinate(i) + axis.GetCoordinate(i + 1)));
        writer.NextRow();
    }
    writer.EndTable();
    writer.EndSection();
}

// Multiplies the cells per axis in 64 bits: 11, 6 and 3 lines give 10 * 5 * 2 = 100.
std::int64_t CountCells(const CSolverGrid& grid)
{
    std::int64_t cells = 1;
    for (int axis = 0; axis < 3; ++axis)
    {
        const std::int64_t count = grid.GetAxis(axis).GetCount();
        // An axis without lines counts as 0 cells rather than -1, which would turn the product's
        // sign; one line gives 0 as well.
        cells *= count > 0 ? count - 1 : 0;
    }
    return cells;
}

/// The grid's cell count and the smallest and largest cell width (0 without an inner line).
void WriteCellRows(CReportWriter& writer, const CSolverGrid& grid)
{
    writer.BeginProperty(kGridCells);
    writer.WriteInt64(CountCells(grid));
    // GetCellWidthRange leaves both untouched when it finds no inner line, so these zeros are what
    // the report then shows.
    double smallest = 0.0;
    double largest = 0.0;
    GetCellWidthRange(grid, smallest, largest);
    writer.BeginProperty(kMinimumCellSize);
    writer.WriteDouble(smallest);
    writer.BeginProperty(kMaximumCellSize);
    writer.WriteDouble(largest);
}

void WriteZoneSettings(CReportWriter& writer, const CGridGenSettings& settings, double scale,
                       int section)
{
    // Section 0 ends inside this branch; other values, apart from the -1 that WriteZone handles
    // itself, get the parameters below.
    if (section == 0)
    {
        writer.BeginProperty(kAutomaticGrid);
        writer.WriteBool(settings.AutomaticGrid != 0);
        // The change factors are only written for an automatic grid; otherwise the flag is the
        // zone's only row.
        if (!settings.AutomaticGrid)
            return;
        writer.BeginSection(kCellsDistribution);
        for (int axis = 0; axis < 3; ++axis)
        {
            writer.BeginSection(kZoneAxisSections[axis]);
            writer.BeginProperty(kChangeFactor);
            writer.WriteDouble(settings.NodesDistrib.Get(axis).ChangeFactor);
            writer.EndSection();
        }
        writer.EndSection();
        return;
    }
    writer.BeginSection(kParameters);
    writer.BeginProperty(kAnchorTolerance);
    // Tolerances are multiplied by the model scale, while the cell counts and ratios below have no
    // length and are written as stored.
    writer.WriteVector(settings.ATolerance.Get(0) * scale, settings.ATolerance.Get(1) * scale,
                       settings.ATolerance.Get(2) * scale, false);
    writer.BeginProperty(kEditableTolerance);
    writer.WriteVector(settings.ETolerance.Get(0) * scale, settings.ETolerance.Get(1) * scale,
                       settings.ETolerance.Get(2) * scale, false);
    writer.BeginProperty(kDoNotJoin);
    writer.WriteBool(settings.PreserveChannels != 0);
    writer.BeginProperty(kMinCellsInChannels);
    writer.WriteInt(settings.MinCellsInChannels);
    writer.BeginProperty(kMinCellsInSolids);
    writer.WriteInt(settings.MinCellsInSolids);
    writer.BeginProperty(kMaxStretchRatio);
    writer.WriteDouble(settings.MaxStretchRatio);
    writer.BeginProperty(kMaxAspectRatio);
    writer.WriteDouble(settings.MaxAspectRatio);
    writer.EndSection();
}

void WriteZone(CSorvikDoc& doc, const CSolverGrid& grid, CReportWriter& writer, double scale,
               int section)
{
    const CObjectGrid* zone = grid.m_pObjectGrid;
    const CGroupObj* owner = zone ? zone->GetOwner() : nullptr;
    // Returning here also skips the grids below, because the recursion comes at the end of this
    // function.
    if (!owner || !zone->HasZoneSettings())
        return;
    CString title;
    title.Format("Grid Zone - \"%s\"", GetNodePath(owner, doc.GetPackageRoot(), true).GetString());
    writer.BeginSectionText(title);
    if (section == -1)
        WriteCellRows(writer, grid);
    else
        WriteZoneSettings(writer, zone->GetSettings(), scale, section);
    writer.EndSection();
    // Runs after the section has ended, so an inner zone follows its outer one instead of nesting
    // in it; the title's path shows where it belongs.
    for (const CSolverGrid* child : grid.m_children)
        WriteZone(doc, *child, writer, scale, section);
}

void WriteGrid(CSorvikDoc& doc, const CSolverGrid& grid, CReportWriter& writer)
{
    writer.BeginSection(kGridSize);
    const CGroupObj* owner = grid.m_pObjectGrid ? grid.m_pObjectGrid->GetOwner() : nullptr;
    writer.BeginProperty(kGridObjectName);
    writer.WriteString(owner ? GetNodePath(owner, doc.GetModelRoot(), true).GetString() : "");
    // Starting from a 64-bit 1 keeps every product in 64 bits; three axes of 2000 lines already
    // give 8000000000 nodes, beyond a 32-bit int.
    std::int64_t nodes = 1;
    for (int axis = 0; axis < 3; ++axis)
        nodes *= grid.GetAxis(axis).GetCount();
    writer.BeginProperty(kGridNodes);
    writer.WriteInt64(nodes);
    WriteCellRows(writer, grid);
    for (int axis = 0; axis < 3; ++axis)
        WriteAxis(writer, grid.GetAxis(axis), kGridAxisSections[axis]);
    writer.EndSection();
}
} // namespace

bool GetCellWidthRange(const CSolverGrid& grid, double& smallest, double& largest)
{
    // Shared by all three axes: the first width found sets both results, whatever the caller
    // passed in, and later ones only widen the range.
    bool any = false;
    for (int axis = 0; axis < 3; ++axis)
    {
        const CGridNodesArray& lines = grid.GetAxis(axis);
        // The first and last line lack a neighbour and are passed over. Lines at 0, 1, 3 and 7
        // give (3 - 0) / 2 = 1.5 and (7 - 1) / 2 = 3, so the range is 1.5 to 3.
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
    // Passing 0 limits the skip to the grid the caller named; everything below it is written.
    for (CSolverGrid* child : grid->m_children)
        WriteGridReport(doc, child, writer, 0);
}

void WriteGridZoneReport(CSorvikDoc* doc, CReportWriter* writer, int section)
{
    if (!doc || !writer)
        return;
    auto* pipeline = dynamic_cast<CGridAndElements*>(doc->GetGridShift());
    // The cell counts need generated lines: the pipeline brings them up to date.
    const CSolverGrid* root =
        pipeline && pipeline->GetGrids(true) ? pipeline->GetRootGrid() : nullptr;
    // The section is opened and closed even when no grid could be generated, so the page then
    // shows an empty one.
    if (section == -1)
        writer->BeginSection(kGridSize);
    if (root)
    {
        // A non-null root implies a non-null pipeline, so no further check is needed.
        const double scale = pipeline->GetModelScale();
        // Starts at the root's children: the root grid itself is not listed as a zone.
        for (const CSolverGrid* child : root->m_children)
            WriteZone(*doc, *child, *writer, scale, section);
    }
    if (section == -1)
        writer->EndSection();
}
