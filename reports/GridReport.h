// GridReport: the grid part of the project report: for each grid block its size in nodes and
// cells, its smallest and largest cell, and per axis the table of its lines and the table of
// its cell centres; then the blocks inside it. And the shorter report of the grid zones that
// the object information page shows for the tree's grid rows.
#pragma once

class CReportWriter;
class CSolverGrid;
class CSorvikDoc;

/// Writes `grid` and every grid below it; with `skip` other than 0 the grid itself is left
/// out and only the grids below it are written.
void WriteGridReport(CSorvikDoc* doc, CSolverGrid* grid, CReportWriter* writer, int skip);

/// The grid zones' report of the object information page for the document's grid tree: with
/// `section` -1 a "Grid Size" section around every zone's cell statistics; 0 the zones'
/// automatic flag and change factors; 1 their generation parameters. Zones without grid
/// settings, and the grids below them, are left out.
void WriteGridZoneReport(CSorvikDoc* doc, CReportWriter* writer, int section);

/// The smallest and largest cell width over the three axes of `grid`, a line's width being
/// half the distance between its two neighbours. False, both untouched, when no axis has a
/// line between two others.
bool GetCellWidthRange(const CSolverGrid& grid, double& smallest, double& largest);
