// The lines of one grid axis: insertion, merging, distribution, subdivision and smoothing.
#include "grid/lines/CGridNodesArray.h"

#include "grid/approximation/CApproxFragment.h"

#include "grid/approximation/CAnchorGridNode.h"
#include "grid/approximation/CApproxEdge.h"
#include "grid/lines/CGridGenSettings.h"
#include "grid/lines/CGridInsSettings.h"

#include "foundation/TBox3D.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <set>
#include <utility>

IMPLEMENT_DYNAMIC(CGridNodesArray, CObject)

namespace
{
/// Faces of objects closer than this to a line lie on it, for the distribution.
constexpr double kFaceOnLine = 1e-5;
/// A step that small counts as vanished: the count of steps shrinks instead.
constexpr double kSmallestStep = 1e-20;
/// The passes of the bisection for the distribution's base step.
constexpr int kMaxBisectionPasses = 100;

/// How many lines ahead a pass over the axis asks for its lines: the lines lie wherever the
/// heap put them, and on a long axis each would otherwise be a separate wait on memory.
constexpr std::size_t kPrefetchAhead = 16;

/// Asks for the line at `index` ahead of its use, when the list has one there.
inline void PrefetchLine(const std::vector<std::unique_ptr<CGridNode>>& lines, std::size_t index)
{
    if (index < lines.size())
        __builtin_prefetch(lines[index].get());
}

std::unique_ptr<CGridNode> NewEditable(double coordinate)
{
    return std::make_unique<CEditableGridNode>(coordinate);
}

/// Where objects with a face on the anchor line lie, as seen from the line.
struct TLineFaces
{
    bool starts = false; ///< some object starts there
    bool ends = false;   ///< some object ends there

    /// The line lies inside an object that starts there, at a cell's low end.
    bool InsideAbove() const { return starts && !ends; }
    /// The line lies inside an object that ends there, at a cell's high end.
    bool InsideBelow() const { return ends && !starts; }
};

TLineFaces ObjectFaces(const CGridNode& line, int axis)
{
    TLineFaces faces;
    const auto* anchor = dynamic_cast<const CAnchorGridNode*>(&line);
    if (!anchor)
        return faces;
    for (const CApproxEdge* edge : anchor->GetEdges())
    {
        if (!edge->m_pObjectBox)
            continue;
        faces.starts = faces.starts ||
                       std::fabs(edge->m_pObjectBox->min[axis] - line.m_coordinate) <= kFaceOnLine;
        faces.ends = faces.ends ||
                     std::fabs(edge->m_pObjectBox->max[axis] - line.m_coordinate) <= kFaceOnLine;
    }
    return faces;
}

/// A cell of the distribution: its ends and whether each end lies inside an object.
struct TDistribCell
{
    double low;
    double high;
    bool lowInside;
    bool highInside;
};

/// Runs the distribution of one cell with base step h and ratio r; `emit` gets each new line's
/// coordinate, in ascending order when `ordered` is set (the order costs a buffer), else in
/// the order they are made. Returns the number of lines.
template <class Fn>
long long DistributeCell(const TDistribCell& cell, int position, int cells, double h, double r,
                         std::vector<double>* buffer, Fn&& emit)
{
    double q = cell.high - cell.low;
    long long made = 0;
    if (cells > 1 && (position == 0 || position == cells - 1))
    {
        // An end cell of the axis: lines grow outward from its inner end.
        const bool first = position == 0;
        double previous = first ? cell.high : cell.low;
        double s = h;
        while ((r + 1.0) * s < q)
        {
            previous = first ? previous - s : previous + s;
            q -= s;
            s *= r;
            emit(previous);
            ++made;
        }
        if (buffer && first)
            std::reverse(buffer->end() - made, buffer->end());
        return made;
    }

    double lowStep = cell.lowInside ? 2.0 * h : h;
    double highStep = cell.highInside ? 2.0 * h : h;
    double v = lowStep + highStep;
    double low = cell.low;
    double high = cell.high;
    const std::size_t start = buffer ? buffer->size() : 0;
    long long pairs = 0;
    bool middle = false;
    double middleLine = 0.0;
    while (0.9 * v <= q)
    {
        if (q <= 2.0 * v)
        {
            middleLine = (highStep * high + lowStep * low) / v;
            middle = true;
            break;
        }
        low += lowStep;
        high -= highStep;
        emit(low);
        emit(high);
        ++pairs;
        q -= v;
        lowStep *= r;
        highStep *= r;
        v = lowStep + highStep;
    }
    if (middle)
        emit(middleLine);
    if (buffer)
    {
        // Emitted as low, high pairs and the middle: put them in order.
        std::vector<double> ordered;
        ordered.reserve(buffer->size() - start);
        for (long long i = 0; i < pairs; ++i)
            ordered.push_back((*buffer)[start + 2 * i]);
        if (middle)
            ordered.push_back(buffer->back());
        for (long long i = pairs; i-- > 0;)
            ordered.push_back((*buffer)[start + 2 * i + 1]);
        std::copy(ordered.begin(), ordered.end(), buffer->begin() + static_cast<long>(start));
    }
    return 2 * pairs + (middle ? 1 : 0);
}
} // namespace

CGridNodesArray::CGridNodesArray(CSolverGrid* grid, int axis) : m_pGrid(grid), m_nAxis(axis)
{
}

CGridNodesArray::~CGridNodesArray() = default;

int CGridNodesArray::Insert(std::unique_ptr<CGridNode> line, double t, bool replace)
{
    const double x = line->m_coordinate;
    // The first line not below x - t is the first that is either within t or beyond x + t.
    const auto at = std::ranges::lower_bound(m_lines, x - t, {},
                                             [](const auto& l) { return l->m_coordinate; });
    const int index = static_cast<int>(at - m_lines.begin());
    if (at != m_lines.end() && (*at)->m_coordinate <= x + t)
    {
        if (!replace)
            return -1;
        *at = std::move(line);
        return index;
    }
    m_lines.insert(at, std::move(line));
    return index;
}

void CGridNodesArray::InsertAt(int index, std::unique_ptr<CGridNode> line)
{
    index = std::clamp(index, 0, GetCount());
    m_lines.insert(m_lines.begin() + index, std::move(line));
}

void CGridNodesArray::RemoveAt(int index)
{
    if (index >= 0 && index < GetCount())
        m_lines.erase(m_lines.begin() + index);
}

void CGridNodesArray::Clear()
{
    m_lines.clear();
}

void CGridNodesArray::RemoveKinds(int mask)
{
    // The lines kept, in order, moved up over the ones that go.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_lines.size(); ++i)
    {
        PrefetchLine(m_lines, i + kPrefetchAhead);
        if (!m_lines[i]->IsKindOf(mask))
        {
            if (kept != i)
                m_lines[kept] = std::move(m_lines[i]);
            ++kept;
        }
    }
    m_lines.resize(kept);
}

void CGridNodesArray::RemoveKindsOutside(double low, double high, int mask)
{
    std::erase_if(m_lines,
                  [&](const auto& line) {
                      return line->IsKindOf(mask) &&
                             (line->m_coordinate < low || line->m_coordinate > high);
                  });
}

void CGridNodesArray::ExtractKinds(CGridNodesArray& side, int mask)
{
    if (&side == this)
        return;
    std::vector<std::unique_ptr<CGridNode>> kept;
    kept.reserve(m_lines.size());
    for (auto& line : m_lines)
    {
        if (line->IsKindOf(mask))
            side.m_lines.push_back(std::move(line));
        else
            kept.push_back(std::move(line));
    }
    m_lines = std::move(kept);
}

void CGridNodesArray::Merge(CGridNodesArray& side, double t, bool preferSide)
{
    if (&side == this)
        return;
    std::vector<std::unique_ptr<CGridNode>> merged;
    std::vector<std::unique_ptr<CGridNode>> left;
    merged.reserve(m_lines.size() + side.m_lines.size());
    auto l = m_lines.begin();
    auto s = side.m_lines.begin();
    while (l != m_lines.end() && s != side.m_lines.end())
    {
        const double lc = (*l)->m_coordinate;
        const double sc = (*s)->m_coordinate;
        if (lc - sc > t)
        {
            merged.push_back(std::move(*s++));
        }
        else if (sc - lc > t)
        {
            merged.push_back(std::move(*l++));
        }
        else if (preferSide)
        {
            merged.push_back(std::move(*s++));
            ++l; // deleted with the old list
        }
        else
        {
            merged.push_back(std::move(*l++));
            left.push_back(std::move(*s++));
        }
    }
    std::move(l, m_lines.end(), std::back_inserter(merged));
    std::move(s, side.m_lines.end(), std::back_inserter(merged));
    m_lines = std::move(merged);
    side.m_lines = std::move(left);
}

void CGridNodesArray::DistributeLines(const TGridAxisDistrib& distrib, bool dropEditable)
{
    if (dropEditable)
        RemoveKinds(GRID_NODE_EDITABLE);
    const int count = GetCount();
    if (count < 2)
        return;
    const double target = std::trunc(distrib.CellSize);
    // A ratio below 1 would make the steps shrink towards nothing and never fill a cell.
    const double r =
        std::isfinite(distrib.ChangeFactor) ? std::max(distrib.ChangeFactor, 1.0) : 1.0;

    // Each line's faces are looked up once, for the cells on both its sides.
    const int cellCount = count - 1;
    std::vector<TDistribCell> cells(static_cast<std::size_t>(cellCount));
    TLineFaces lowFaces = ObjectFaces(*m_lines[0], m_nAxis);
    for (int i = 0; i < cellCount; ++i)
    {
        PrefetchLine(m_lines, static_cast<std::size_t>(i) + 1 + kPrefetchAhead);
        const TLineFaces highFaces = ObjectFaces(*m_lines[i + 1], m_nAxis);
        cells[i] = {m_lines[i]->m_coordinate, m_lines[i + 1]->m_coordinate,
                    lowFaces.InsideAbove(), highFaces.InsideBelow()};
        lowFaces = highFaces;
    }

    // A cell that gets no line at a step gets none at any longer step (its loop test only
    // compares the cell with a sum of steps, and rounding keeps that order). Every step the
    // bisection tries after the fine end is at least that end, so the cells it leaves empty
    // drop out of the later counts: the passes visit only the few long cells, instead of the
    // whole axis up to a hundred times.
    std::vector<int> active;
    std::vector<int> busy;
    bool allActive = true;
    const auto countCell = [&](int i, double h, long long& total)
    {
        const long long made = DistributeCell(cells[i], i, cellCount, h, r, nullptr, [](double) {});
        if (made != 0)
            busy.push_back(i);
        total += made;
    };
    const auto countCells = [&](double h)
    {
        long long total = cellCount;
        busy.clear();
        if (allActive)
        {
            for (int i = 0; i < cellCount; ++i)
                countCell(i, h, total);
        }
        else
        {
            for (const int i : active)
                countCell(i, h, total);
        }
        return total;
    };
    /// Called when h has become the fine end: the cells empty at h leave the counts.
    const auto dropEmptyCells = [&]
    {
        active.swap(busy);
        allActive = false;
    };

    const double extent = m_lines.back()->m_coordinate - m_lines.front()->m_coordinate;
    double coarse = extent / 2.0;
    double fine = extent / 10000.0;
    long long coarseCount = 0;
    long long fineCount = 0;
    double h = coarse;
    for (int pass = 1;; ++pass)
    {
        if (pass >= 3)
        {
            if (coarseCount == fineCount || coarseCount == target)
            {
                h = coarse;
                break;
            }
            if (fineCount == target)
            {
                h = fine;
                break;
            }
            if (pass >= kMaxBisectionPasses)
            {
                h = 0.5 * (coarse + fine);
                break;
            }
        }
        if (pass == 1)
        {
            coarseCount = countCells(coarse);
        }
        else if (pass == 2)
        {
            fineCount = countCells(fine);
            dropEmptyCells();
        }
        else
        {
            const double middle = 0.5 * (coarse + fine);
            const long long cellsAtMiddle = countCells(middle);
            if (cellsAtMiddle < target)
            {
                coarse = middle;
                coarseCount = cellsAtMiddle;
            }
            else
            {
                fine = middle;
                fineCount = cellsAtMiddle;
                dropEmptyCells();
            }
        }
    }
    if (!(h > 0.0))
        return; // all lines on one coordinate: nothing to distribute

    // The final pass: the new lines of each cell in order (only the cells that get any, as
    // above), then one pass from the back that moves the old lines up to their new places in
    // the same array and puts the new ones between them.
    std::vector<double> added;
    std::vector<std::pair<int, std::size_t>> addedEnd; // (cell, end in `added`)
    const auto distribute = [&](int i)
    {
        const std::size_t before = added.size();
        DistributeCell(cells[i], i, cellCount, h, r, &added, [&](double x) { added.push_back(x); });
        if (added.size() != before)
            addedEnd.emplace_back(i, added.size());
    };
    if (allActive || h < fine)
    {
        for (int i = 0; i < cellCount; ++i)
            distribute(i);
    }
    else
    {
        for (const int i : active)
            distribute(i);
    }
    if (added.empty())
        return;
    std::size_t to = m_lines.size() + added.size();
    m_lines.resize(to);
    std::size_t from = static_cast<std::size_t>(count);
    std::size_t next = added.size();
    for (auto cell = addedEnd.rbegin(); cell != addedEnd.rend(); ++cell)
    {
        // The lines above the cell keep their order; then the cell's new lines, top first.
        const auto above = static_cast<std::size_t>(cell->first) + 1;
        for (; from > above; --from)
            m_lines[--to] = std::move(m_lines[from - 1]);
        const std::size_t start = cell == addedEnd.rend() - 1 ? 0 : (cell + 1)->second;
        for (; next > start; --next)
            m_lines[--to] = NewEditable(added[next - 1]);
    }
}

double GridFirstStep(int& count, double ratio, double length)
{
    if (ratio == 1.0)
        return length / (count + 1);
    double step = (ratio - 1.0) * length / (std::pow(ratio, count + 1) - 1.0);
    if (step <= kSmallestStep)
    {
        const double fitting = std::trunc(
            std::log((ratio - 1.0) * length / kSmallestStep + 1.0) / std::log(ratio) - 1.0);
        // Only ever fewer steps: a damaged ratio must not ask for more lines.
        if (std::isfinite(fitting))
            count = std::clamp(static_cast<int>(std::max(fitting, 0.0)), 0, count);
        step = (ratio - 1.0) * length / (std::pow(ratio, count + 1) - 1.0);
    }
    return step;
}

void CGridNodesArray::InsertInCell(int cell, const CGridInsSettings& settings, double minStep)
{
    if (cell < 0 || cell + 1 >= GetCount())
        return;
    const double low = m_lines[cell]->m_coordinate;
    const double high = m_lines[cell + 1]->m_coordinate;
    const double length = high - low;
    const double q = settings.m_ratio;
    int n = settings.m_nCount;
    if (n <= 0)
        return;
    std::vector<double> added;
    switch (settings.m_nMode)
    {
    case GRID_INS_SYMMETRIC:
    {
        int pairs = n / 2;
        const double first = GridFirstStep(pairs, q, length / 2.0);
        double step = first;
        double sum = 0.0;
        for (int j = 0; j < pairs; ++j)
        {
            sum += step;
            added.push_back(low + sum);
            added.push_back(high - sum);
            step *= q;
        }
        if (n % 2 != 0)
            added.push_back(low + length / 2.0);
        break;
    }
    case GRID_INS_FROM_LOW:
    case GRID_INS_FROM_HIGH:
    {
        double step = GridFirstStep(n, q, length);
        double sum = 0.0;
        for (int j = 0; j < n; ++j)
        {
            sum += step;
            added.push_back(settings.m_nMode == GRID_INS_FROM_LOW ? low + sum : high - sum);
            step *= q;
        }
        break;
    }
    case GRID_INS_UNIFORM:
        InsertUniform(cell, n, minStep);
        return;
    default:
        return;
    }
    std::sort(added.begin(), added.end());
    std::vector<std::unique_ptr<CGridNode>> lines;
    for (const double x : added)
        lines.push_back(NewEditable(x));
    m_lines.insert(m_lines.begin() + cell + 1, std::make_move_iterator(lines.begin()),
                   std::make_move_iterator(lines.end()));
}

void CGridNodesArray::InsertUniform(int cell, int count, double minStep)
{
    if (cell < 0 || cell + 1 >= GetCount() || count <= 0)
        return;
    const double low = m_lines[cell]->m_coordinate;
    const double length = m_lines[cell + 1]->m_coordinate - low;
    double step = length / (count + 1);
    if (step < minStep)
    {
        const double pieces = std::trunc(length / minStep);
        if (!(pieces >= 2.0))
            return;
        count = static_cast<int>(std::min(pieces - 1.0, static_cast<double>(count)));
        step = length / pieces;
    }
    std::vector<std::unique_ptr<CGridNode>> lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (int k = 1; k <= count; ++k)
        lines.push_back(NewEditable(low + k * step));
    m_lines.insert(m_lines.begin() + cell + 1, std::make_move_iterator(lines.begin()),
                   std::make_move_iterator(lines.end()));
}

int CGridNodesArray::SubdivideToInnerLines(int first, int last, int required, double minStep)
{
    if (first < 0 || last >= GetCount() || last <= first)
        return 0;
    const int cellCount = last - first;
    const int added = required - (cellCount - 1);
    if (added <= 0)
        return 0;
    if (cellCount == 1)
    {
        InsertUniform(first, added, minStep);
    }
    else
    {
        // Deal the lines out one at a time to the cell whose pieces are longest; of equal
        // ones the lowest cell.
        std::vector<double> lengths(static_cast<std::size_t>(cellCount));
        std::vector<int> pieces(static_cast<std::size_t>(cellCount), 1);
        for (int i = 0; i < cellCount; ++i)
            lengths[i] = m_lines[first + i + 1]->m_coordinate - m_lines[first + i]->m_coordinate;
        for (int k = 0; k < added; ++k)
        {
            int best = 0;
            for (int i = 1; i < cellCount; ++i)
            {
                if (lengths[i] / pieces[i] > lengths[best] / pieces[best])
                    best = i;
            }
            ++pieces[best];
        }
        // From the top, so that the lower cells keep their indexes.
        for (int i = cellCount; i-- > 0;)
            InsertUniform(first + i, pieces[i] - 1, minStep);
    }
    Renumber(first);
    return added;
}

int CGridNodesArray::SubdivideToStep(int first, int last, double step, double minStep)
{
    if (first < 0 || last >= GetCount() || last <= first || !(step > 0.0))
        return 0;
    int added = 0;
    for (int i = first; i < last + added; ++i)
    {
        const double length = m_lines[i + 1]->m_coordinate - m_lines[i]->m_coordinate;
        const double pieces = std::trunc(length / step);
        if (pieces < 2.0)
            continue;
        const int before = GetCount();
        InsertUniform(i, static_cast<int>(std::min(pieces - 1.0, 1e9)), minStep);
        const int inserted = GetCount() - before;
        added += inserted;
        i += inserted;
    }
    if (added > 0)
        Renumber(first);
    return added;
}

void CGridNodesArray::Smooth(double relaxation, bool forward, bool insert)
{
    const int count = GetCount();
    if (count < 3)
        return;
    const double minGap = 0.005 * (m_lines[count - 1]->m_coordinate - m_lines[0]->m_coordinate);
    const auto visit = [&](int i)
    {
        const double previous = m_lines[i - 1]->m_coordinate;
        const double next = m_lines[i + 1]->m_coordinate;
        CGridNode& line = *m_lines[i];
        const double x = line.m_coordinate;
        const double smoothed = x + relaxation * 0.5 * (previous - 2.0 * x + next);
        if (line.GetKind() == GRID_NODE_EDITABLE)
        {
            line.m_coordinate = smoothed;
        }
        else if (insert && smoothed != x)
        {
            const double gap = smoothed > x ? next - x : x - previous;
            if (gap > minGap)
                m_lines.push_back(NewEditable(smoothed));
        }
    };
    if (forward)
    {
        for (int i = 1; i < count - 1; ++i)
        {
            PrefetchLine(m_lines, static_cast<std::size_t>(i) + 1 + kPrefetchAhead);
            visit(i);
        }
    }
    else
    {
        for (int i = count - 2; i >= 1; --i)
        {
            if (i > static_cast<int>(kPrefetchAhead))
                PrefetchLine(m_lines, static_cast<std::size_t>(i) - 1 - kPrefetchAhead);
            visit(i);
        }
    }
    if (insert && GetCount() > count)
    {
        // The lines added at the end are in visiting order: sort them and merge them in.
        const auto middle = m_lines.begin() + count;
        const auto byCoordinate = [](const auto& a, const auto& b)
        { return a->m_coordinate < b->m_coordinate; };
        std::stable_sort(middle, m_lines.end(), byCoordinate);
        std::inplace_merge(m_lines.begin(), middle, m_lines.end(), byCoordinate);
    }
}

int CGridNodesArray::MoveNode(int index, double coordinate, double t)
{
    const int count = GetCount();
    if (index < 0 || index >= count)
        return -1;
    const double old = m_lines[index]->m_coordinate;
    m_lines[index]->m_coordinate = coordinate;
    int target = index;
    if (coordinate > old)
    {
        target = count - 1;
        for (int j = index + 1; j < count; ++j)
        {
            const double c = m_lines[j]->m_coordinate;
            if (c > coordinate + t)
            {
                target = j - 1;
                break;
            }
            if (c >= coordinate - t)
            {
                target = index;
                break;
            }
        }
    }
    else if (coordinate < old)
    {
        target = 0;
        for (int j = index - 1; j >= 0; --j)
        {
            const double c = m_lines[j]->m_coordinate;
            if (c < coordinate - t)
            {
                target = j + 1;
                break;
            }
            if (c <= coordinate + t)
            {
                target = index;
                break;
            }
        }
    }
    if (target > index)
        std::rotate(m_lines.begin() + index, m_lines.begin() + index + 1,
                    m_lines.begin() + target + 1);
    else if (target < index)
        std::rotate(m_lines.begin() + target, m_lines.begin() + index, m_lines.begin() + index + 1);
    return target;
}

void CGridNodesArray::Shift(double offset, int mask)
{
    for (auto& line : m_lines)
    {
        if (line->IsKindOf(mask))
            line->m_coordinate += offset;
    }
}

int CGridNodesArray::Renumber(int start)
{
    const int count = GetCount();
    for (int i = std::max(start, 0); i < count; ++i)
        m_lines[i]->m_nIndex = i;
    return count;
}

int CGridNodesArray::FindCell(double x) const
{
    if (m_lines.empty() || x < m_lines.front()->m_coordinate || !(x < m_lines.back()->m_coordinate))
        return -1;
    const auto above =
        std::upper_bound(m_lines.begin(), m_lines.end(), x,
                         [](double value, const auto& line) { return value < line->m_coordinate; });
    return static_cast<int>(above - m_lines.begin()) - 1;
}

int CGridNodesArray::FindNearest(double x, int mask) const
{
    int best = -1;
    double bestDistance = 0.0;
    for (int i = 0; i < GetCount(); ++i)
    {
        if (!m_lines[i]->IsKindOf(mask))
            continue;
        const double distance = std::fabs(m_lines[i]->m_coordinate - x);
        if (best < 0 || distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

int CGridNodesArray::FindLine(double x, double t, int mask, int skip) const
{
    for (int i = 0; i < GetCount(); ++i)
    {
        if (i != skip && m_lines[i]->IsKindOf(mask) && std::fabs(x - m_lines[i]->m_coordinate) <= t)
            return i;
    }
    return -1;
}

void CGridNodesArray::GetCoordinates(std::vector<double>& out, int mask) const
{
    out.clear();
    for (const auto& line : m_lines)
    {
        if (line->IsKindOf(mask))
            out.push_back(line->m_coordinate);
    }
}

void CGridNodesArray::GetCoordinateRange(std::vector<double>& out, int first, int last) const
{
    out.clear();
    first = std::max(first, 0);
    last = std::min(last, GetCount() - 1);
    for (int i = first; i <= last; ++i)
        out.push_back(m_lines[i]->m_coordinate);
}

void CGridNodesArray::BuildAnchorLines(std::span<CApproxFragment* const> fragments,
                                       std::span<CApproxFragmentZone* const> nestedZones,
                                       double t, CApproxFragmentZone* zone)
{
    Clear();
    struct TCollected
    {
        CApproxEdge* edge;
        bool zoneBoundary;
    };
    std::vector<TCollected> edges;
    edges.reserve(2 * (fragments.size() + nestedZones.size() + 1));
    const auto collect = [&edges, this](CApproxFragment* fragment, bool boundary)
    {
        for (int side = 0; side < 2; ++side)
        {
            CApproxEdge& edge = fragment->GetEdge(m_nAxis, side);
            if (std::isfinite(edge.m_coordinate))
                edges.push_back({&edge, boundary});
        }
    };
    if (zone)
        collect(zone, true);
    for (CApproxFragmentZone* nested : nestedZones)
        collect(nested, false);
    for (CApproxFragment* fragment : fragments)
        collect(fragment, false);
    // Which coordinates get lines depends on the order of the edges; a sorted set answers
    // "is a line within t" without scanning.
    std::set<double> made;
    for (const TCollected& item : edges)
    {
        const double e = item.edge->m_coordinate;
        const auto near = made.lower_bound(e - t);
        if (near == made.end() || *near > e + t)
            made.insert(e);
    }
    m_lines.reserve(made.size());
    for (const double c : made)
        m_lines.push_back(std::make_unique<CAnchorGridNode>(c));
    Renumber();
    for (const TCollected& item : edges)
    {
        const double e = item.edge->m_coordinate;
        auto above = std::ranges::lower_bound(m_lines, e, {},
                                              [](const auto& l) { return l->m_coordinate; });
        if (above == m_lines.end() ||
            (above != m_lines.begin() && e - (*(above - 1))->m_coordinate <=
                                             (*above)->m_coordinate - e))
            --above;
        static_cast<CAnchorGridNode&>(**above).AddEdge(item.edge, item.zoneBoundary);
    }
}

void CGridNodesArray::MergeCloseAnchors(const CGridGenSettings& settings, double t)
{
    (void)t;
    if (settings.ATolerance.Get(0) == 0.0 && settings.ATolerance.Get(1) == 0.0 &&
        settings.ATolerance.Get(2) == 0.0)
        return;
    const bool preserve = settings.PreserveChannels != 0;
    const int count = GetCount();
    if (count < 2)
        return;
    // Lines [0, kept) are settled; the last of them is p.
    int kept = 1;
    for (int q = 1; q < count; ++q)
    {
        const int p = kept - 1;
        const bool anchors = m_lines[p]->IsKindOf(GRID_NODE_ANCHOR) &&
                             m_lines[q]->IsKindOf(GRID_NODE_ANCHOR);
        bool merged = false;
        if (anchors)
        {
            const double g = p > 0 ? m_lines[p]->m_coordinate - m_lines[p - 1]->m_coordinate
                                   : 0.0;
            const bool last = q + 1 >= count;
            const double h =
                last ? 0.0 : m_lines[q + 1]->m_coordinate - m_lines[q]->m_coordinate;
            // Keep the line with the larger gap beyond it first.
            const bool keepPFirst = last ? g > 0.0 : g > h;
            if (keepPFirst)
                merged = TryMergeAnchor(p, q, preserve) || TryMergeAnchor(q, p, preserve);
            else
                merged = TryMergeAnchor(q, p, preserve) || TryMergeAnchor(p, q, preserve);
        }
        if (merged)
        {
            // The survivor stands at p's place; the other slot is empty.
            if (!m_lines[p])
                m_lines[p] = std::move(m_lines[q]);
            m_lines[q].reset();
            continue;
        }
        m_lines[kept++] = std::move(m_lines[q]);
    }
    m_lines.resize(static_cast<std::size_t>(kept));
    Renumber();
}

bool CGridNodesArray::TryMergeAnchor(int keepIndex, int dropIndex, bool preserveChannels)
{
    auto& keep = static_cast<CAnchorGridNode&>(*m_lines[keepIndex]);
    auto& drop = static_cast<CAnchorGridNode&>(*m_lines[dropIndex]);
    const double x = keep.m_coordinate;
    if (x < drop.GetRangeLow() || x > drop.GetRangeHigh() ||
        !drop.IsCompatible(keep, m_nAxis, preserveChannels))
        return false;
    std::vector<CAnchorGridNode*> nested;
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    for (CApproxEdge* edge : drop.GetEdges())
    {
        if (!edge->HasLink())
            continue;
        CAnchorGridNode* line = static_cast<CApproxEdgeZone*>(edge)->m_pZoneGridNode;
        nested.push_back(line);
        low = std::max(low, line->GetRangeLow());
        high = std::min(high, line->GetRangeHigh());
    }
    if (!nested.empty() && !(low <= high && x >= low && x <= high))
        return false;
    keep.MoveEdges(drop);
    keep.IntersectRange(drop.GetRangeLow(), drop.GetRangeHigh());
    for (CAnchorGridNode* line : nested)
        line->IntersectRange(keep.GetRangeLow(), keep.GetRangeHigh());
    // The survivor takes the lower of the two slots; the caller empties the other.
    if (keepIndex > dropIndex)
        std::swap(m_lines[keepIndex], m_lines[dropIndex]);
    m_lines[std::max(keepIndex, dropIndex)].reset();
    return true;
}

bool CGridNodesArray::AddFixedLineInside(double x, double tol)
{
    if (m_lines.empty() || !std::isfinite(x) || !(x > m_lines.front()->m_coordinate) ||
        x > m_lines.back()->m_coordinate)
        return false;
    return Insert(std::make_unique<CFixedGridNode>(x), tol, false) >= 0;
}
