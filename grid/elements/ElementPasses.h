// The passes over a whole element block that follow the builders: baffles covered by plates
// go, overlapping region plates are cut apart, touching heat pipes get joints, and cut shapes
// that span several cells across their cut become boxes.
#pragma once

#include <vector>

class CApproxFragmentObj;
class CSolvElemsContainer;

/// Deletes every baffle lying inside a zero-thickness element of a kind that meets it.
void RemoveCoveredBaffles(CSolvElemsContainer& block);
/// Deletes regions inside flow sources and replaces overlapping coplanar region plates by
/// their parts outside the overlap.
void ResolveRegions(CSolvElemsContainer& block);
/// Appends a conducting joint between every pair of heat-pipe elements that overlap or touch.
void JoinHeatPipes(CSolvElemsContainer& block);
/// Replaces cut shapes that span several cells across their cut by boxes (baffles: dropped).
void ReplaceMultiCellCutShapes(CSolvElemsContainer& block);

// ---- The run builder of the cut-cell builders ------------------------------------------

/// One column of a shape's cross-section laid out as a run of cells along the run axis, with
/// a cut cell at either end where the shape's boundary crosses it.
struct CellRun
{
    /// Offset of the first cell from the element's low index on the run axis.
    int firstCell = 0;
    /// 0: no cut cell below the run; else the cut normal's component on the column axis.
    int lowerKind = 0;
    /// The cut normal's component on the run axis.
    int lowerValue = 0;
    /// One past the last cell.
    int endCell = 0;
    int upperKind = 0;
    int upperValue = 0;
    /// The run's share of the fragment; filled by BuildCellRuns.
    double share = 0.0;
};

/// Lays the runs out as elements of the block: a box (or, with `plate`, a plate across the
/// extrusion axis) per run with its share of the component's props and a heat-source
/// companion, and a prism (or, with `baffle`, a baffle) on the cell beyond each cut end.
/// `range` is the element's index range (low x, high x, low y, high y, low z, high z);
/// column k spans cells k to k + 1 of the column axis from its low index, between
/// `columnCoords[k]` and `columnCoords[k + 1]`; `runCoords` is indexed by the runs' cells.
/// Runs without area make no element.
void BuildCellRuns(CSolvElemsContainer& block, CApproxFragmentObj& fragment,
                   const int (&range)[6], int columnAxis, int runAxis, int extrusionAxis,
                   const std::vector<double>& columnCoords, const std::vector<double>& runCoords,
                   std::vector<CellRun>& runs, bool baffle, bool plate);
