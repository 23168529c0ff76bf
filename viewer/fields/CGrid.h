// CGrid: one rectilinear grid of the tree of nested grids on which a run's results live. The
// root covers the computational domain; each child refines a box of its parent's cells, its
// end lines snapped onto the parent's lines. The tree is built once per plot file and only
// read afterwards; LocatePoint finds the finest grid and cell that hold a point.
#pragma once

#include "viewer/fields/TArray1D.h"
#include "viewer/fields/TArray3D.h"

#include "foundation/Array.h"
#include "foundation/TPoint3D.h"

#include "platform/CString.h"

#include <cstdint>
#include <memory>

class CGrid;

/// Why a grid or field was refused; the reader names it in its message.
enum class EGridError
{
    kNone,
    kBadAxis,        ///< axis index outside 0..2
    kTooFewLines,    ///< fewer than 2 lines on an axis
    kNotFinite,      ///< a line that is not a finite number
    kNotIncreasing,  ///< lines not strictly increasing
    kAxesMissing,    ///< a grid whose three axes are not all set
    kChildCollapsed, ///< a child whose box collapses when snapped to its parent's lines
    kChildCutsCell,  ///< a child whose snapped end reaches past its first interior line
    kTooManyNodes,   ///< a grid with more nodes than 32-bit strides reach
    kCountMismatch,  ///< node values whose count disagrees with the grid's nodes
};

/// The message text of an error, from the current string table.
CString GetGridErrorText(EGridError error);

/// The result of locating a point: the finest grid holding it, the cell and the offset from
/// the cell's lower line on each axis. Callers reset a record before locating with it.
class CGridLocation
{
public:
    void Reset()
    {
        m_weightsValid = false;
        m_grid = nullptr;
        m_located = false;
    }
    bool IsLocated() const { return m_located; }
    const CGrid* GetGrid() const { return m_grid; }
    int GetCell(int axis) const { return m_cell[axis]; }
    double GetOffset(int axis) const { return m_offset[axis]; }
    /// The interpolation parameter on an axis: offset / cell width, 0 on the cell's lower
    /// line and 1 on its upper one.
    double GetT(int axis) const;
    /// The six trilinear weights 1 - tx, tx, 1 - ty, ty, 1 - tz, tz of a located record.
    void GetWeights(double weights[6]) const;

private:
    friend class CGrid;

    // Cached by GetWeights: they depend only on the offsets and the cell widths.
    mutable bool m_weightsValid = false;
    mutable double m_weights[6] = {1.0, 0.0, 1.0, 0.0, 1.0, 0.0};
    double m_offset[3] = {0.0, 0.0, 0.0};
    int m_cell[3] = {0, 0, 0};
    const CGrid* m_grid = nullptr;
    bool m_located = false;
};

class CGrid
{
public:
    /// Empty axes, no parent, no children, zero index box.
    CGrid();
    CGrid(const CGrid&) = delete;
    CGrid& operator=(const CGrid&) = delete;
    /// Deletes the children and releases the coordinate buffers.
    ~CGrid();

    // Building: construct, set the three axes, then attach to the parent (unless root).

    /// Installs the lines of an axis (0, 1 or 2). Refused, leaving the axis as it was, for
    /// fewer than 2 lines and for lines that are not finite or not strictly increasing.
    [[nodiscard]] bool SetAxis(int axis, const TArray1D& lines, EGridError* error = nullptr);
    /// Attaches a child whose three axes are set: its end lines are snapped to the nearest
    /// lines of this grid, which become its index box. Refused when the snapped box collapses
    /// on an axis or an end would reach its neighbouring line; then nothing changes, here or
    /// in the child, and the caller keeps it. On success the grid takes the child over.
    [[nodiscard]] bool AddChild(std::unique_ptr<CGrid>& child, EGridError* error = nullptr);

    // Queries

    int GetLineCount(int axis) const { return m_axes[axis].GetCount(); }
    void GetLineCounts(int counts[3]) const;
    int GetCellCount(int axis) const { return m_axes[axis].GetCount() - 1; }
    /// Nodes of the grid, nx x ny x nz.
    std::int64_t GetNodeCount() const;
    const TArray1D& GetAxis(int axis) const { return m_axes[axis]; }
    double GetCellWidth(int axis, int i) const { return m_axes[axis][i + 1] - m_axes[axis][i]; }
    const TPoint3D& GetBoxMin() const { return m_boxMin; }
    const TPoint3D& GetBoxMax() const { return m_boxMax; }
    /// i0, j0, k0, i1, j1, k1: the parent's cells i0 <= i < i1 (and so on) that the grid covers.
    const int* GetIndexBox() const { return m_indexBox; }
    const CGrid* GetParent() const { return m_parent; }
    const Array<CGrid*>& GetChildren() const { return m_children; }
    TPoint3D GetNodePoint(int i, int j, int k) const
    {
        return {m_axes[0][i], m_axes[1][j], m_axes[2][k]};
    }
    TPoint3D GetNodePointZYX(int k, int j, int i) const { return GetNodePoint(i, j, k); }
    /// The first child (in attach order) whose index box holds cell (i, j, k); null if none.
    const CGrid* FindChildByCell(int i, int j, int k) const;
    bool IsLowerFaceOnDomainBoundary(int axis) const;
    bool IsUpperFaceOnDomainBoundary(int axis) const;
    /// Gives `mask` the grid's dimensions (fresh, when they differ), fills it with 1 and
    /// clears, for every child, the nodes from i0 - before to i1 + after - 1 (and likewise on
    /// j and k), kept inside the grid. before = -1, after = 0 clears a child's interior nodes.
    void BuildUncoveredMask(TArray3D<std::uint8_t>& mask, int before, int after) const;

    /// The index of the line nearest to x in increasing `lines` (the lower on a tie; the end
    /// lines for x beyond them).
    static int FindNearestLine(const TArray1D& lines, double x);
    /// Locates x on one axis: the cell and the offset from its lower line. A point on an
    /// interior line belongs to the cell above it; one on the last line to the last cell.
    /// Outside the lines: false, or with `clamp` the nearest end line. False for a
    /// coordinate that is not a number.
    bool LocateOnAxis(int axis, double x, bool clamp, double& offset, int& cell) const;
    /// Locates a point in the tree below this (root) grid: into the finest grid holding it.
    /// With `clamp` the point is first clamped into this grid's box. False, with the record
    /// untouched, when the point lies outside (unclamped) or is not a number.
    bool LocatePoint(const double point[3], CGridLocation& location, bool clamp) const;
    bool LocatePoint(const TPoint3D& point, CGridLocation& location, bool clamp) const;

private:
    bool HasAllAxes() const;

    TArray1D m_axes[3];
    CGrid* m_parent = nullptr;
    int m_indexBox[6] = {0, 0, 0, 0, 0, 0};
    TPoint3D m_boxMin;
    TPoint3D m_boxMax;
    Array<CGrid*> m_children; // owned
};
