// CGridNodesArray: the grid lines of one axis of a solver grid, sorted by coordinate, with
// the operations of grid generation and grid editing: insertion with a tolerance, merging of
// two lists, the automatic distribution of lines by a geometric progression, insertion inside
// one cell, subdivision, smoothing, moving a line, and the queries.
//
// Operations that add several lines leave the renumbering to the caller unless they say so.
#pragma once

#include "grid/approximation/CGridNode.h"

#include "platform/CObject.h"

#include <memory>
#include <span>
#include <vector>

class CApproxEdge;
class CApproxFragment;
class CApproxFragmentZone;
class CGridGenSettings;
class CGridInsSettings;
class CSolverGrid;
struct TGridAxisDistrib;

class CGridNodesArray : public CObject
{
    DECLARE_DYNAMIC(CGridNodesArray)

public:
    explicit CGridNodesArray(CSolverGrid* grid = nullptr, int axis = 0);
    ~CGridNodesArray() override;
    CGridNodesArray(const CGridNodesArray&) = delete;
    CGridNodesArray& operator=(const CGridNodesArray&) = delete;

    CSolverGrid* GetGrid() const { return m_pGrid; }
    int GetAxis() const { return m_nAxis; }

    int GetCount() const { return static_cast<int>(m_lines.size()); }
    bool IsEmpty() const { return m_lines.empty(); }
    /// Line `index` (valid indexes only).
    CGridNode& GetAt(int index) const { return *m_lines[static_cast<std::size_t>(index)]; }
    double GetCoordinate(int index) const { return GetAt(index).m_coordinate; }

    /// Inserts before the first line beyond coordinate + t and returns its index. When a line
    /// within t of the coordinate (inclusive) comes first: -1 and the new line is deleted, or,
    /// with `replace`, the existing line is deleted and the new one takes its slot.
    int Insert(std::unique_ptr<CGridNode> line, double t, bool replace);
    /// Inserts at `index` clamped to 0..count; later lines move up.
    void InsertAt(int index, std::unique_ptr<CGridNode> line);
    /// Deletes the line at `index` and closes the gap; an index outside the list does nothing.
    void RemoveAt(int index);
    void Clear();
    /// Deletes every line of a kind in `mask`, keeping the order of the rest.
    void RemoveKinds(int mask);
    /// Deletes every line of a kind in `mask` whose coordinate lies below `low` or above `high`.
    void RemoveKindsOutside(double low, double high, int mask);
    /// Moves every line of a kind in `mask`, in order, to the end of `side` (which takes them).
    void ExtractKinds(CGridNodesArray& side, int mask);
    /// Two-way merge with the sorted `side` list. Lines within t of each other count as one:
    /// with `preferSide` the side's line survives and this list's is deleted, otherwise this
    /// list's survives and the side's stays in `side`. Afterwards `side` holds only the lines
    /// that were not taken.
    void Merge(CGridNodesArray& side, double t, bool preferSide);

    /// Anchor lines of this axis from the edges of the zone's own faces (zone-boundary links),
    /// of its nested zones and of its fragments: every edge not within t of a line already
    /// made gets one, and then every edge is added to the nearest line. Renumbered.
    void BuildAnchorLines(std::span<CApproxFragment* const> fragments,
                          std::span<CApproxFragmentZone* const> nestedZones, double t,
                          CApproxFragmentZone* zone);
    /// Merges neighbouring anchor lines whose edges' windows allow one line for both, when
    /// the objects on them allow it; nothing when the three ATolerance values are 0.
    /// Renumbered.
    void MergeCloseAnchors(const CGridGenSettings& settings, double t);

    /// A fixed line at x when x lies above the first line and not above the last, unless a
    /// line lies within tol; true when inserted. Not renumbered.
    bool AddFixedLineInside(double x, double tol);

    /// The automatic distribution of editable lines between the existing lines by a geometric
    /// progression of ratio ChangeFactor, with the base step chosen by bisection so that the
    /// axis gets the integer part of CellSize cells. With `dropEditable` the editable lines go
    /// first. Not renumbered.
    void DistributeLines(const TGridAxisDistrib& distrib, bool dropEditable);
    /// Editable lines between lines `cell` and `cell` + 1 by the insertion settings' mode
    /// (both ends, low end, high end, uniform), count and ratio. Not renumbered.
    void InsertInCell(int cell, const CGridInsSettings& settings, double minStep);
    /// `count` evenly spaced editable lines in the cell, fewer when the step would fall below
    /// `minStep`. Not renumbered.
    void InsertUniform(int cell, int count, double minStep);
    /// Adds lines to the cells first..last so that the range holds `required` inner lines,
    /// always to the cell whose pieces are longest; renumbers from `first`. Returns the lines
    /// added.
    int SubdivideToInnerLines(int first, int last, int required, double minStep);
    /// Cuts every cell of first..last into pieces no longer than `step`; renumbers from
    /// `first` when lines were added. Returns the lines added.
    int SubdivideToStep(int first, int last, double step, double minStep);
    /// One relaxation pass over the inner lines (forward or backward): editable lines move
    /// towards the middle of their neighbours; with `insert`, a line of another kind whose
    /// smoothed place lies far enough from it gets an editable line there instead (the list
    /// is sorted afterwards). Needs three lines.
    void Smooth(double relaxation, bool forward, bool insert);
    /// Sets line `index` to `coordinate` and moves it to keep the order, stopping at a line
    /// within t. Returns its new index. Not renumbered.
    int MoveNode(int index, double coordinate, double t);
    /// Adds `offset` to every line of a kind in `mask`.
    void Shift(double offset, int mask);
    /// Sets each line's index to its position, from `start` on; returns the count.
    int Renumber(int start = 0);

    /// The i with line i <= x < line i+1; -1 below the first line and from the last one on.
    int FindCell(double x) const;
    /// The line of a kind in `mask` nearest to x (the lower index on a tie); -1 when none.
    int FindNearest(double x, int mask) const;
    /// The lowest index other than `skip` of a line of a kind in `mask` within t of x; -1.
    int FindLine(double x, double t, int mask, int skip = -1) const;
    /// The coordinates of the lines of the kinds in `mask`, in order.
    void GetCoordinates(std::vector<double>& out, int mask) const;
    /// The coordinates of the lines first..last inclusive.
    void GetCoordinateRange(std::vector<double>& out, int first, int last) const;

private:
    /// Moves keep's and drop's edges onto keep when keep may stand for both.
    bool TryMergeAnchor(int keep, int drop, bool preserveChannels);

    std::vector<std::unique_ptr<CGridNode>> m_lines;
    /// Not owned: the solver grid owns its axes.
    CSolverGrid* m_pGrid;
    int m_nAxis;
};

/// The first step of `count` steps growing by `ratio` that fill `length` with one more step;
/// `count` shrinks when the step would vanish (below 1e-20).
double GridFirstStep(int& count, double ratio, double length);
