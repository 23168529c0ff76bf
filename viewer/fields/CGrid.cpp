// CGrid: the tree of nested rectilinear grids and point location in it.
#include "viewer/fields/CGrid.h"

#include "platform/CStringTable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

struct TErrorText
{
    EGridError error;
    unsigned int id;
    const char* fallback;
};

// Holds an entry for each error except kNone. A new EGridError value needs one too, or
// GetGridErrorText returns an empty text for it.
constexpr TErrorText kErrorTexts[] = {
    {EGridError::kBadAxis, 2660, "the axis index is not 0, 1 or 2"},
    {EGridError::kTooFewLines, 2661, "an axis has fewer than 2 grid lines"},
    {EGridError::kNotFinite, 2662, "a grid line is not a finite number"},
    {EGridError::kNotIncreasing, 2663, "the grid lines are not strictly increasing"},
    {EGridError::kAxesMissing, 2664, "a grid lacks the lines of an axis"},
    {EGridError::kChildCollapsed, 2665, "a child grid collapses onto one line of its parent"},
    {EGridError::kChildCutsCell, 2666, "a child grid's end line snaps past its neighbouring line"},
    {EGridError::kTooManyNodes, 2667, "a grid has too many nodes"},
    {EGridError::kCountMismatch, 2668, "the number of node values does not match the grid"},
};

// Callers may pass null when they do not want the reason.
void SetError(EGridError* out, EGridError error)
{
    if (out)
        *out = error;
}

// Index of the first of `count` (at least 1) increasing values greater than x; count when
// there is none. Branch-free, so that on long axes the next probes can be fetched while the
// comparison is pending: the lines of fine grids do not stay in the cache between queries.
int UpperBound(const double* lines, int count, double x)
{
    const double* base = lines;
    int length = count;
    while (length > 1)
    {
        const int half = length / 2;
        // The next probe lies near the middle of one half or the other, so both places are
        // requested before the comparison has decided.
        __builtin_prefetch(base + half / 2);
        __builtin_prefetch(base + half + half / 2);
        base = base[half] <= x ? base + half : base;
        length -= half;
    }
    return static_cast<int>(base - lines) + (*base <= x ? 1 : 0);
}

// UpperBound on the three axes of a grid at once: the three searches are independent, so
// running them side by side keeps three fetches in flight instead of one.
void UpperBounds(const TArray1D axes[3], const double x[3], int index[3])
{
    const double* base[3];
    int length[3];
    for (int a = 0; a < 3; ++a)
    {
        base[a] = axes[a].GetData();
        length[a] = axes[a].GetCount();
    }
    // Runs until the longest axis is down to one candidate; axes that finish earlier are skipped.
    // Each axis needs at least one line, because the last step reads *base[a] unconditionally.
    for (bool more = true; more;)
    {
        more = false;
        for (int a = 0; a < 3; ++a)
            if (length[a] > 1)
            {
                const int half = length[a] / 2;
                __builtin_prefetch(base[a] + half / 2);
                __builtin_prefetch(base[a] + half + half / 2);
                base[a] = base[a][half] <= x[a] ? base[a] + half : base[a];
                length[a] -= half;
                more = true;
            }
    }
    for (int a = 0; a < 3; ++a)
        index[a] = static_cast<int>(base[a] - axes[a].GetData()) + (*base[a] <= x[a] ? 1 : 0);
}

// The cell and offset of x on `lines` given the index `i` of the first line above x.
bool CellOfUpperBound(const TArray1D& lines, double x, int i, bool clamp, double& offset, int& cell)
{
    const int n = lines.GetCount();
    if (i == n)
    {
        if (x > lines[n - 1] && !clamp)
            return false;
        cell = n - 2;
        offset = lines[n - 1] - lines[n - 2];
    }
    else if (i == 0)
    {
        // Even the first line is above x, so x lies below the grid.
        if (!clamp)
            return false;
        cell = 0;
        offset = 0.0;
    }
    else
    {
        cell = i - 1;
        offset = x - lines[cell];
    }
    return true;
}

// Unlike UpperBound, this stops at a line equal to x, which lets FindNearestLine recognise an
// exact hit.
int LowerBound(const double* lines, int count, double x)
{
    return static_cast<int>(std::lower_bound(lines, lines + count, x) - lines);
}

} // namespace

CString GetGridErrorText(EGridError error)
{
    for (const TErrorText& t : kErrorTexts)
        if (t.error == error)
            return LoadResStringOr(t.id, t.fallback);
    return CString();
}

// Needs a located record whose grid still exists. The divisor is not zero, because SetAxis accepts
// only strictly increasing lines and AddChild refuses a snap that would close an end cell.
double CGridLocation::GetT(int axis) const
{
    const TArray1D& lines = m_grid->GetAxis(axis);
    const int cell = m_cell[axis];
    return m_offset[axis] / (lines[cell + 1] - lines[cell]);
}

void CGridLocation::GetWeights(double weights[6]) const
{
    // The weights are computed on the first request and reused until the record is reset or
    // located again, so this const method may write to the record. A parameter of 0.25 on an axis
    // gives the pair 0.75, 0.25.
    if (!m_weightsValid)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            const double t = GetT(axis);
            m_weights[2 * axis] = 1.0 - t;
            m_weights[2 * axis + 1] = t;
        }
        m_weightsValid = true;
    }
    std::copy(m_weights, m_weights + 6, weights);
}

CGrid::CGrid() = default;

CGrid::~CGrid()
{
    // Each child's destructor deletes its own children in turn, so deleting the root frees the
    // whole tree.
    for (CGrid* child : m_children)
        delete child;
}

bool CGrid::SetAxis(int axis, const TArray1D& lines, EGridError* error)
{
    if (axis < 0 || axis > 2)
        return SetError(error, EGridError::kBadAxis), false;
    const int n = lines.GetCount();
    if (n < 2)
        return SetError(error, EGridError::kTooFewLines), false;
    // The order test alone would let an infinite end line through, and its cell would have no
    // usable width.
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(lines[i]))
            return SetError(error, EGridError::kNotFinite), false;
    for (int i = 0; i + 1 < n; ++i)
        if (!(lines[i] < lines[i + 1]))
            return SetError(error, EGridError::kNotIncreasing), false;
    // Point location searches the lines as one contiguous run.
    m_axes[axis] = lines.GetStride() == 1 ? lines : lines.MakeDenseCopy();
    // The box repeats the end lines so that clamping need not read the axes; whatever changes an
    // end line must update it as well.
    m_boxMin[axis] = m_axes[axis][0];
    m_boxMax[axis] = m_axes[axis][n - 1];
    SetError(error, EGridError::kNone);
    return true;
}

bool CGrid::HasAllAxes() const
{
    return m_axes[0].GetCount() >= 2 && m_axes[1].GetCount() >= 2 && m_axes[2].GetCount() >= 2;
}

bool CGrid::AddChild(std::unique_ptr<CGrid>& child, EGridError* error)
{
    if (!child || !HasAllAxes() || !child->HasAllAxes())
        return SetError(error, EGridError::kAxesMissing), false;
    // The snapped ends are first gathered in locals and checked on all three axes. Only then is
    // the child written to, so a refusal on the last axis leaves no half-snapped child behind.
    int box[6];
    double lo[3];
    double hi[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        const TArray1D& mine = m_axes[axis];
        const TArray1D& theirs = child->m_axes[axis];
        const int n = theirs.GetCount();
        const int i0 = FindNearestLine(mine, theirs[0]);
        const int i1 = FindNearestLine(mine, theirs[n - 1]);
        if (i1 <= i0)
            return SetError(error, EGridError::kChildCollapsed), false;
        lo[axis] = mine[i0];
        hi[axis] = mine[i1];
        // A snapped end may move, but must stay short of the child's neighbouring line: on it
        // the end cell would have no width, and every point in it would divide by zero.
        if (!(hi[axis] > theirs[n - 2]) || !(lo[axis] < theirs[1]))
            return SetError(error, EGridError::kChildCutsCell), false;
        box[axis] = i0;
        box[axis + 3] = i1;
    }
    // Reserved before the child's lines are touched, so that a failure to grow the array leaves
    // both grids as they were.
    m_children.Reserve(m_children.GetCount() + 1);
    for (int axis = 0; axis < 3; ++axis)
    {
        TArray1D& lines = child->m_axes[axis];
        // The snapped ends are written into the child's own lines, never into a buffer that
        // someone else still reads.
        if (lines.IsShared())
            lines = lines.MakeDenseCopy();
        lines.At(0) = lo[axis];
        lines.At(lines.GetCount() - 1) = hi[axis];
        child->m_boxMin[axis] = lo[axis];
        child->m_boxMax[axis] = hi[axis];
    }
    std::copy(box, box + 6, child->m_indexBox);
    child->m_parent = this;
    // The caller's pointer is null from here on, while the child stays alive under this grid.
    m_children.Add(child.release());
    SetError(error, EGridError::kNone);
    return true;
}

void CGrid::GetLineCounts(int counts[3]) const
{
    for (int axis = 0; axis < 3; ++axis)
        counts[axis] = GetLineCount(axis);
}

std::int64_t CGrid::GetNodeCount() const
{
    // The first factor is widened before multiplying, since a product of 32-bit counts can
    // overflow: 2000 lines on each axis already make 8,000,000,000 nodes.
    return static_cast<std::int64_t>(GetLineCount(0)) * GetLineCount(1) * GetLineCount(2);
}

const CGrid* CGrid::FindChildByCell(int i, int j, int k) const
{
    for (const CGrid* child : m_children)
    {
        const int* b = child->m_indexBox;
        if (b[0] <= i && i < b[3] && b[1] <= j && j < b[4] && b[2] <= k && k < b[5])
            return child;
    }
    return nullptr;
}

bool CGrid::IsLowerFaceOnDomainBoundary(int axis) const
{
    for (const CGrid* grid = this; grid->m_parent; grid = grid->m_parent)
        if (grid->m_indexBox[axis] != 0)
            return false;
    return true;
}

bool CGrid::IsUpperFaceOnDomainBoundary(int axis) const
{
    // The parent's last line has index count - 1, so the child's upper index plus 1 must equal the
    // parent's line count at each level.
    for (const CGrid* grid = this; grid->m_parent; grid = grid->m_parent)
        if (grid->m_parent->GetLineCount(axis) != grid->m_indexBox[axis + 3] + 1)
            return false;
    return true;
}

void CGrid::BuildUncoveredMask(TArray3D<std::uint8_t>& mask, int before, int after) const
{
    const int n[3] = {GetLineCount(0), GetLineCount(1), GetLineCount(2)};
    if (!mask.HasDimensions(n[0], n[1], n[2]))
        mask.Allocate(n[0], n[1], n[2]);
    mask.Fill(1);
    for (const CGrid* child : m_children)
    {
        int from[3];
        int to[3];
        for (int axis = 0; axis < 3; ++axis)
        {
            from[axis] = std::max(0, child->m_indexBox[axis] - before);
            to[axis] = std::min(n[axis], child->m_indexBox[axis + 3] + after);
        }
        for (int k = from[2]; k < to[2]; ++k)
            for (int j = from[1]; j < to[1]; ++j)
                for (int i = from[0]; i < to[0]; ++i)
                    mask.At(i, j, k) = 0;
    }
}

int CGrid::FindNearestLine(const TArray1D& lines, double x)
{
    const int n = lines.GetCount();
    // The search works on a plain pointer and needs adjacent values, so strided lines are copied
    // first and the call is repeated on the copy.
    if (lines.GetStride() != 1)
        return FindNearestLine(lines.MakeDenseCopy(), x);
    const int i = LowerBound(lines.GetData(), n, x);
    if (i == n)
        return n - 1;
    // The test for index 0 also protects the read of lines[i - 1] below.
    if (lines[i] == x || i == 0)
        return i;
    return x - lines[i - 1] <= lines[i] - x ? i - 1 : i;
}

bool CGrid::LocateOnAxis(int axis, double x, bool clamp, double& offset, int& cell) const
{
    const TArray1D& lines = m_axes[axis];
    const int n = lines.GetCount();
    // With fewer than 2 lines there is no cell to return. A NaN would fail each comparison, come
    // out as index 0 and, with `clamp`, be reported as lying in the first cell.
    if (n < 2 || std::isnan(x))
        return false;
    return CellOfUpperBound(lines, x, UpperBound(lines.GetData(), n, x), clamp, offset, cell);
}

bool CGrid::LocatePoint(const double point[3], CGridLocation& location, bool clamp) const
{
    double p[3] = {point[0], point[1], point[2]};
    if (std::isnan(p[0]) || std::isnan(p[1]) || std::isnan(p[2]))
        return false;
    // Clamping moves the point into this grid's box before any child is asked, so a point
    // clamped onto a side that a child shares lies in that child too.
    if (clamp)
        for (int axis = 0; axis < 3; ++axis)
            p[axis] = std::clamp(p[axis], m_boxMin[axis], m_boxMax[axis]);
    const CGrid* grid = this;
    double offset[3];
    int cell[3];
    // Each pass finds the cell in the current grid and descends if a child covers it. A child's
    // end lines equal the parent's lines exactly after snapping, so a point in a covered cell also
    // lies within the child.
    for (;;)
    {
        if (!grid->HasAllAxes())
            return false;
        int above[3];
        UpperBounds(grid->m_axes, p, above);
        // Clamping is off here because the point was already moved into the starting grid's box;
        // without `clamp`, a point outside ends the search.
        for (int axis = 0; axis < 3; ++axis)
            if (!CellOfUpperBound(grid->m_axes[axis], p[axis], above[axis], false, offset[axis],
                                  cell[axis]))
                return false;
        const CGrid* child = grid->FindChildByCell(cell[0], cell[1], cell[2]);
        if (!child)
            break;
        grid = child;
    }
    // The record is written only after the descent has succeeded, so a failed call leaves the
    // caller's earlier result intact.
    location.m_grid = grid;
    for (int axis = 0; axis < 3; ++axis)
    {
        location.m_offset[axis] = offset[axis];
        location.m_cell[axis] = cell[axis];
    }
    location.m_located = true;
    // Weights cached for an earlier point would otherwise be returned for the new cell.
    location.m_weightsValid = false;
    return true;
}

bool CGrid::LocatePoint(const TPoint3D& point, CGridLocation& location, bool clamp) const
{
    const double p[3] = {point.x, point.y, point.z};
    return LocatePoint(p, location, clamp);
}
