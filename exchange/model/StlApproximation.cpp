/*
 * Estimates how much of a block of grid cells a mesh fills, refining the grid where a cell is
 * mixed, and adds small helpers for triangles, vertices and sorting. EstimateRangeFill samples the
 * two end slabs through TestApproxCell and counts what lies between as full. Both work on the line
 * lists in the import data, which grow during a test, so line indices taken earlier may no longer
 * fit.
 */
#include "exchange/model/StlApproximation.h"

#include "exchange/model/CStlImportData.h"

#include "objects/parametric/ImportApproximation.h"

#include "foundation/TMeshBoxTree.h"
#include "foundation/TMeshVertex.h"
#include "foundation/TPoint3D.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <tuple>

// Returns the filled volume in eighths of the cell: 2 by 1 by 1 with 6 samples inside gives 1.5.
// `refined` is only ever raised to 1, so the caller must clear it first.
double TestApproxCell(CStlImportData& data, double x0, double x1, double y0, double y1, double z0,
                      double z1, int& refined)
{
    if (!data.m_meshTree)
        return 0.0;
    const double lo[3] = {x0, y0, z0};
    const double hi[3] = {x1, y1, z1};
    const TCellSamples samples = SampleCellPoints(*data.m_meshTree, lo, hi);
    for (int axis = 0; axis < 3; ++axis)
    {
        if (!samples.differs[axis])
            continue;
        GridLineList& lines = data.GetLines(axis);
        bool inserted = false;
        // The cell is halved along an axis on which its samples differ: 0.02 to 0.04 gets a line
        // at 0.03. If no line is inserted, the one found has its fixed mark cleared and `refined`
        // stays as it was.
        const int at = lines.Insert(0.5 * (lo[axis] + hi[axis]), 0, data.m_steps[axis], &inserted);
        if (inserted)
            refined = 1;
        else
            lines[at].fixed = 0;
    }
    return (x1 - x0) * (y1 - y0) * (z1 - z0) * samples.inside / 8.0;
}

double EstimateRangeFill(CStlImportData& data, int axis, int i0, int i1, int j0, int j1, int k0,
                         int k1, int& refined)
{
    if (axis < 0 || axis > 2)
        return 0.0;
    const int first[3] = {i0, j0, k0};
    const int last[3] = {i1, j1, k1};
    double lo[3];
    double hi[3];
    for (int k = 0; k < 3; ++k)
    {
        // The last cell needs a line after it: five lines allow cells 0 to 3. A bad range returns
        // 0 before any line is inserted.
        const GridLineList& lines = data.GetLines(k);
        // Cell n lies between lines n and n + 1.
        if (first[k] < 0 || last[k] < first[k] || last[k] + 1 >= lines.GetCount())
            return 0.0;
        lo[k] = lines[first[k]].position;
        hi[k] = lines[last[k] + 1].position;
    }
    // The cell test inserts lines: every position is taken before the first test.
    const GridLineList& along = data.GetLines(axis);
    const double firstHi = along[first[axis] + 1].position;
    const double lastLo = along[last[axis]].position;
    auto slab = [&](double from, double to) {
        double a[3] = {lo[0], lo[1], lo[2]};
        double b[3] = {hi[0], hi[1], hi[2]};
        a[axis] = from;
        b[axis] = to;
        return TestApproxCell(data, a[0], b[0], a[1], b[1], a[2], b[2], refined);
    };
    // A single-cell range is covered by this slab alone. With lines at 0, 1, 2, 3, 4 and cells 0
    // to 3, slabs 0-1 and 3-4 are sampled and 1-3 is added whole.
    double sum = slab(lo[axis], firstHi);
    if (last[axis] > first[axis])
        sum += slab(lastLo, hi[axis]);
    if (last[axis] > first[axis] + 1)
    {
        double full = lastLo - firstHi;
        for (int k = 0; k < 3; ++k)
            if (k != axis)
                full *= hi[k] - lo[k];
        sum += full;
    }
    return sum;
}

double TriangleAreaWithVertex(const StlTriangle& t, int which, const TPoint3D& p)
{
    // `which` counts from 1; any other value leaves the triangle unchanged.
    TPoint3D c[3] = {{t.p1[0], t.p1[1], t.p1[2]}, {t.p2[0], t.p2[1], t.p2[2]}, {t.p3[0], t.p3[1], t.p3[2]}};
    if (which >= 1 && which <= 3)
        c[which - 1] = p;
    const TPoint3D n = CrossProduct(c[2] - c[0], c[1] - c[0]);
    return 0.5 * std::sqrt(DotProduct(n, n));
}

// Entries at exactly equal positions end up sharing the earliest one, and the list keeps its
// length: A, B, C with C at A's place becomes A, B, A. Duplicates are deleted, so other pointers
// to them become invalid.
void WeldVertexList(std::vector<TMeshVertex*>& vertices)
{
    std::vector<std::size_t> order(vertices.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    auto key = [&](std::size_t i) {
        const TPoint3D& p = vertices[i]->GetPoint();
        return std::make_tuple(p.x, p.y, p.z);
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
    // A pointer may be listed more than once; this set ensures it is deleted once.
    std::set<TMeshVertex*> freed;
    std::size_t runStart = 0;
    // Runs one past the end so that the last run is closed too.
    for (std::size_t n = 1; n <= order.size(); ++n)
    {
        if (n < order.size() && key(order[n]) == key(order[runStart]))
            continue;
        TMeshVertex* keep = vertices[order[runStart]];
        for (std::size_t m = runStart + 1; m < n; ++m)
        {
            TMeshVertex*& slot = vertices[order[m]];
            if (slot != keep && freed.insert(slot).second)
                delete slot;
            slot = keep;
        }
        runStart = n;
    }
}

// Compares rather than subtracts: a difference such as 0.3 would become 0 as an int.
int CompareDoublesDescending(const void* a, const void* b)
{
    const double x = *static_cast<const double*>(a);
    const double y = *static_cast<const double*>(b);
    return x > y ? -1 : x < y ? 1 : 0;
}

// Subtraction could overflow for values far apart, so this compares too.
int CompareIntsAscending(const void* a, const void* b)
{
    const int x = *static_cast<const int*>(a);
    const int y = *static_cast<const int*>(b);
    return x < y ? -1 : x > y ? 1 : 0;
}
