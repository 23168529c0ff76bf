// CSolverGrid: one rectilinear grid of the solver's grid tree, three sorted lists of lines
// over the box of one grid zone. It is set up from its zone's approximation (anchor lines
// through every face), generated (object rules, minimum cells, stretch and aspect limits) and
// matched to its parent and siblings across the zone's faces. Every public operation leaves
// each axis numbered (index = position).
#pragma once

#include "grid/lines/CGridNodesArray.h"

#include "foundation/CTransform.h"
#include "foundation/TBox3D.h"

#include "platform/CString.h"

#include <memory>
#include <vector>

class CAnchorGridNode;
class CApproxFragment;
class CApproxFragmentZone;
class CGridGenSettings;
class CGridInsSettings;
class CObjectGrid;

class CSolverGrid
{
public:
    /// Three empty axes, an empty box, thresholds 1e-6; no zone, settings or parent.
    CSolverGrid();
    ~CSolverGrid();
    CSolverGrid(const CSolverGrid&) = delete;
    CSolverGrid& operator=(const CSolverGrid&) = delete;

    // ---- Set-up and the line operations -----------------------------------------------
    /// Takes the zone's object grid, settings and placement, builds the anchor lines of the
    /// three axes, the box and the thresholds, logs them, and for a manual grid restores the
    /// stored editable lines. A zone without a record leaves the grid as constructed.
    void SetupFromZone();
    /// With `reset` the settings go first. Removes the kinds: fixed and fixed-zone always,
    /// anchors with `reset`, editable lines with `withEditable`.
    void ClearNodes(bool reset, bool withEditable);
    void RemoveFixedZoneLines();
    /// False, and the line stays, unless it is an editable line.
    bool DeleteEditableLine(int axis, int index);
    /// A new editable line unless a line lies within the grid tolerance; its index or -1.
    int AddEditableLine(int axis, double coordinate);
    /// Moves the line keeping the axis sorted; its new index.
    int MoveLine(int axis, int index, double coordinate);
    /// Editable lines in the cell by the insertion settings, no closer than the threshold.
    void SplitCell(int axis, int index, const CGridInsSettings& distribution);
    int IsAutomatic() const;
    void SetAutomatic(int value);
    /// Smooths each flagged axis forwards (inserting with `insert`) then backwards.
    void Smooth(bool insert, bool onX, bool onY, bool onZ);
    /// Clears the generated mark here and below.
    void ResetGenerated();
    void Translate(const TPoint3D& offset);
    /// Writes the editable lines back into the object grid.
    void StoreEditableLines();
    /// The parent's line beyond the zone's face on `side`; false at the parent's outermost
    /// line, without a zone or parent, or for a side other than 0 and 1.
    bool GetOuterNeighbourLine(int axis, int side, double* out) const;
    /// The six nodes of the index range (low and high on X, Y, Z).
    void GetFragmentNodes(const int (&range)[6], CGridNode* (&out)[6]) const;

    // ---- Generation --------------------------------------------------------------------
    /// The generation driver; nothing when the grid was generated already.
    void Generate();
    /// Minimum cells across objects (`minSolids`) and across the gaps between them
    /// (`minChannels`).
    void ApplyMinimumCells(int minChannels, int minSolids, const CGridGenSettings& settings);
    /// Splits neighbouring cells whose sizes differ by more than MaxStretchRatio; true when a
    /// sweep added lines.
    bool LimitStretch();
    /// Splits cells longer than MaxAspectRatio allows against the other axes, then logs the
    /// count of inserted lines and the aspect statistics; true when a sweep added lines.
    bool LimitAspect();

    // ---- Matching nested grids ---------------------------------------------------------
    /// Lines at the zone's transitions and in the parent cells that child zones fill.
    void AddFixedZoneLines();
    /// Continues the lines of objects that touch a zone face across it (from the parent, the
    /// children and the siblings) and counts the grid's boundary elements.
    void ProjectAnchorLines();
    /// Brings the cells on both sides of each zone face within the grid zone ratio.
    void MatchParentCells(double ratio);
    /// Overlapping child grids take each other's boundary lines.
    void AlignOverlappingChildren(double tolerance);
    /// Except while an undo or redo is applied: renumbers, and without an element block runs
    /// the minimum-cell pass with the driver's counts.
    void FinishElementBlock(const void* block);

    // ---- The names the grid pipeline and the grid editor call ---------------------------
    // Each forwards to the operation above that does the work.
    void InitFromZone() { SetupFromZone(); }
    /// `detach` also drops the anchor lines and the settings (the grid then counts as manual).
    void DropLines(bool detach, bool editable) { ClearNodes(detach, editable); }
    void DropFixedZoneLines() { RemoveFixedZoneLines(); }
    void InsertLinesInCell(int axis, int index, const CGridInsSettings& distribution)
    {
        SplitCell(axis, index, distribution);
    }
    void SmoothLines(bool insert, bool onX, bool onY, bool onZ) { Smooth(insert, onX, onY, onZ); }
    void ClearGeneratedFlags() { ResetGenerated(); }
    void ShiftLines(double x, double y, double z) { Translate(TPoint3D{x, y, z}); }
    void StoreLinesToObjectGrid() { StoreEditableLines(); }
    bool GetOuterParentLine(int axis, int side, double* out) const
    {
        return GetOuterNeighbourLine(axis, side, out);
    }
    void GetNodes(const int (&range)[6], CGridNode* (&out)[6]) const
    {
        GetFragmentNodes(range, out);
    }
    void FinishGridLines(const void* block) { FinishElementBlock(block); }
    /// The fixed-zone lines of a grid nested below a top-level grid.
    void FitToParentLines() { AddFixedZoneLines(); }
    /// The reconciliation passes of element generation, run over the tree in this order.
    void GridTreePass1() { ProjectAnchorLines(); }
    void GridTreePass2(double ratio) { MatchParentCells(ratio); }
    void GridTreePass3(double tolerance) { AlignOverlappingChildren(tolerance); }

    // ---- Fields ------------------------------------------------------------------------
    CGridNodesArray& GetAxis(int axis) { return *m_axes[axis]; }
    const CGridNodesArray& GetAxis(int axis) const { return *m_axes[axis]; }
    /// The grid name: the name of the node that owns the object grid.
    CString GetName() const;
    /// The grid tolerance: 0.8 times the minimum object size; 0 without a model.
    double GetTolerance() const;

    /// Not owned.
    CApproxFragmentZone* m_pZone = nullptr;
    /// Not owned; null until set-up (and after a detach).
    CGridGenSettings* m_pSettings = nullptr;
    CObjectGrid* m_pObjectGrid = nullptr;
    CTransform m_placement;
    TBox3D m_box;
    double m_threshold[3] = {1e-6, 1e-6, 1e-6};
    /// Not owned: the tree's owner destroys the grids.
    std::vector<CSolverGrid*> m_children;
    CSolverGrid* m_pParent = nullptr;
    int m_nBoundaryElementCount = 0;
    bool m_bGenerated = false;
    /// Set while an undo or redo restores a snapshot: manual grids keep their lines.
    bool m_bUndoInProgress = false;

private:
    void RenumberAll();
    void UpdateBox();
    /// The grid axis that the fragment's local axis k lies along.
    static int GridAxisOf(const CApproxFragment& fragment, int k);
    void ApplyObjectRules(bool automatic);
    void InclinedBlockRule();
    void ShapeRule(int firstGeom, int lastGeom, double stepFraction, int minCells,
                   const int (&localAxes)[3], int axisCount, bool splitByStep,
                   bool needsFullRange);
    void CapCentreRule();
    void PrismRule(bool automatic);
    void CoolerRule();
    void ImportedBodyRule();
    void PlateRule();
    /// Cuts every cell of [low, high] on the axis by `step` and then ensures `minCells`.
    void SplitRangeCells(int axis, int low, int high, double step, int minCells,
                         bool splitByStep);
    /// Whether the zone's parent grid exists and is not the root.
    bool HasNestedParent() const;
    /// The indices of the zone's face lines in the parent grid on the axis; false without.
    bool GetParentFaceIndices(int axis, int& lo, int& hi) const;

    /// The side faces of the fragments on `line` (an anchor line of axis k) become fixed
    /// lines of this grid, all of them when `forced`, else those inside the grid.
    void ProjectFaces(const CAnchorGridNode& line, int k, bool forced, bool skipZones);
    /// Inserts a projected fixed line and clears the editable lines it crowds.
    void InsertProjected(int axis, double c, double tol);

    std::unique_ptr<CGridNodesArray> m_axes[3];
};

/// Fills one cell (`from` + 1 = `to`) with `cells` cells growing geometrically by `ratio`
/// from both ends towards the middle; a longer range is filled proportionally.
void FillGapGeometric(CGridNodesArray& axis, int from, int to, int cells, double ratio,
                      double tol);
/// Adds lines to the range so that it holds `cells` cells, spread by the cells' lengths.
void FillRangeProportional(CGridNodesArray& axis, int from, int to, int cells, double tol);
/// The aspect-ratio statistics text of the grid's cells, as the session log receives it.
CString FormatAspectStatistics(const CString& name, const std::vector<double>& x,
                               const std::vector<double>& y, const std::vector<double>& z);
/// Appends the statistics to the session log.
void LogAspectStatistics(const CString& name, const std::vector<double>& x,
                         const std::vector<double>& y, const std::vector<double>& z);
