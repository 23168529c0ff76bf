// The cell-coverage routines of the cut-cell builders.
#include "grid/elements/CellCoverage.h"

#include <cmath>
#include <cstdlib>

namespace
{
/// The record of a column before the post-pass.
CellRun Column(int low, int high)
{
    CellRun run;
    run.firstCell = low;
    run.lowerKind = 0;
    run.lowerValue = -1;
    run.endCell = high;
    run.upperKind = 0;
    run.upperValue = 1;
    return run;
}

/// The line of `b` nearest to `t`, searched from `j`: down while t lies below the next lower
/// line, up while above the next higher, then across t only to a strictly nearer line.
int NearestLine(const std::vector<double>& b, double t, int j)
{
    const int last = static_cast<int>(b.size()) - 1;
    if (j < 0)
        j = 0;
    if (j > last)
        j = last;
    while (j > 0 && t < b[static_cast<std::size_t>(j - 1)])
        --j;
    while (j < last && t > b[static_cast<std::size_t>(j + 1)])
        ++j;
    const double here = b[static_cast<std::size_t>(j)];
    const int across = t > here ? j + 1 : j - 1;
    if (across >= 0 && across <= last &&
        std::fabs(b[static_cast<std::size_t>(across)] - t) < std::fabs(here - t))
        return across;
    return j;
}

/// The post-pass of the high bounds: a rising bound gets step -1, a falling one step 1 and
/// ends halfway down, one cell short, so the cut cell sits on the slope.
void SmoothHighs(std::vector<CellRun>& out)
{
    for (std::size_t i = 0; i + 1 < out.size(); ++i)
    {
        const int h = out[i].endCell;
        const int next = out[i + 1].endCell;
        if (h < next)
            out[i].upperKind = -1;
        else if (next < h)
        {
            out[i].upperKind = 1;
            out[i].endCell = h - (h - next) / 2 - 1;
        }
    }
}

/// The post-pass of the low bounds.
void SmoothLows(std::vector<CellRun>& out)
{
    for (std::size_t i = 0; i + 1 < out.size(); ++i)
    {
        const int l = out[i].firstCell;
        const int next = out[i + 1].firstCell;
        if (next < l)
        {
            out[i].lowerKind = -1;
            out[i].firstCell = l - (l - next) / 2;
        }
        else if (l < next)
        {
            // The high bound is the other pass's: moving it here as well cost an ellipse's
            // right half a cell that its left half kept.
            out[i].lowerKind = 1;
            out[i].firstCell = l + 1;
        }
    }
}

bool AllFinite(const std::vector<double>& values)
{
    for (const double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

int Sign(int v)
{
    return (v > 0) - (v < 0);
}
} // namespace

void CoverUnderDiagonal(int startSide, int slopeSide, const std::vector<double>& a,
                        const std::vector<double>& b, std::vector<CellRun>& out)
{
    out.clear();
    if (a.size() < 2 || b.empty() || !AllFinite(a) || !AllFinite(b))
        return;
    const int lastB = static_cast<int>(b.size()) - 1;
    const double bStart = startSide <= 0 ? b.front() : b.back();
    const double bEnd = startSide <= 0 ? b.back() : b.front();
    const double aStart = slopeSide >= 0 ? a.front() : a.back();
    const double aEnd = slopeSide >= 0 ? a.back() : a.front();
    // Lines that coincide give no triangle.
    if (!(aEnd != aStart))
        return;
    const double s = (bEnd - bStart) / (aEnd - aStart);
    const double k = bStart - s * aStart;
    int previous = slopeSide >= 0 ? lastB : 0;
    for (const double x : a)
    {
        const double t = s * x + k;
        previous = NearestLine(b, t, previous);
        out.push_back(slopeSide >= 0 ? Column(0, previous) : Column(previous, lastB));
    }
    if (slopeSide >= 0)
        SmoothHighs(out);
    else
        SmoothLows(out);
    out.pop_back();
}

void CoverEllipse(const std::vector<double>& a, const std::vector<double>& b,
                  std::vector<CellRun>& out)
{
    out.clear();
    if (a.size() < 2 || b.empty() || !AllFinite(a) || !AllFinite(b))
        return;
    out.reserve(a.size() + 1);
    const int lastB = static_cast<int>(b.size()) - 1;
    if (a.size() < 4)
    {
        out.assign(a.size() - 1, Column(0, lastB));
        return;
    }
    const double ca = (a.back() - a.front()) / 2.0;
    const double cb = (b.back() - b.front()) / 2.0;
    if (!(ca > 0.0))
        return;
    const double centreA = a.front() + ca;
    const double centreB = b.front() + cb;
    // The widening keeps a chord end lying exactly on a line on the same side of it.
    constexpr double kWiden = 1e-15;
    int low = 0;
    int high = lastB;
    for (const double x : a)
    {
        const double d = x - centreA;
        const double v = std::sqrt(std::max(0.0, cb * cb * (ca * ca - d * d))) / ca;
        low = NearestLine(b, centreB - v - kWiden, low);
        high = NearestLine(b, centreB + v + kWiden, high);
        out.push_back(Column(low, high));
    }
    SmoothLows(out);
    SmoothHighs(out);
    out.pop_back();
}

void CoverSegment(int a0, int a1, int b0, int b1, int flagStart, int flagEnd,
                  const std::vector<double>& axisA, const std::vector<double>& axisB,
                  int& firstKindOut, std::vector<int>& runs)
{
    firstKindOut = -1;
    runs.clear();
    const int countA = static_cast<int>(axisA.size());
    const int countB = static_cast<int>(axisB.size());
    auto inside = [](int i, int count) { return i >= 0 && i < count; };
    if (!inside(a0, countA) || !inside(a1, countA) || !inside(b0, countB) || !inside(b1, countB))
        return;
    if (a0 == a1)
    {
        firstKindOut = 1;
        runs.push_back(b1 - b0);
        return;
    }
    if (b0 == b1)
    {
        firstKindOut = 0;
        runs.push_back(a1 - a0);
        return;
    }
    const int sa = Sign(a1 - a0);
    const int sb = Sign(b1 - b0);
    const int movesA = std::abs(a1 - a0);
    const int movesB = std::abs(b1 - b0);
    std::vector<int> slots(static_cast<std::size_t>(movesA + movesB), -1);

    // The segment's line n·p + c = 0; only the ratio of two distances is asked, so the normal
    // need not be unit length (and a segment of coinciding lines divides by nothing).
    auto A = [&](int i) { return axisA[static_cast<std::size_t>(i)]; };
    auto B = [&](int j) { return axisB[static_cast<std::size_t>(j)]; };
    const double nx = -(B(b1) - B(b0));
    const double ny = A(a1) - A(a0);
    const double c = -(nx * A(a0) + ny * B(b0));
    auto distance = [&](int i, int j) { return std::fabs(nx * A(i) + ny * B(j) + c); };
    // The kind of the next move of a walker at (i, j) stepping by (da, db).
    auto choose = [&](int i, int j, int da, int db)
    { return distance(i + da, j) > distance(i, j + db) ? 1 : 0; };

    if (movesA == 1)
    {
        if (flagStart == 0)
            flagEnd = 1;
        if (flagEnd == 0)
            flagStart = 1;
    }
    else if (movesB == 1)
    {
        if (flagStart == 1)
            flagEnd = 0;
        else if (flagEnd == 1)
            flagStart = 0;
    }
    int i1 = a0, j1 = b0, i2 = a1, j2 = b1;
    int kind1 = flagStart == 0 || flagStart == 1 ? flagStart : choose(i1, j1, sa, sb);
    int kind2 = flagEnd == 0 || flagEnd == 1 ? flagEnd : choose(i2, j2, -sa, -sb);
    int front = 0;
    int back = static_cast<int>(slots.size()) - 1;
    while (front <= back)
    {
        // A single line left between the walkers on an axis is crossed by one of them only.
        if (kind1 == kind2 && (kind1 == 0 ? std::abs(i2 - i1) : std::abs(j2 - j1)) == 1)
            kind2 = 1 - kind2;
        if (front == back)
        {
            // One move left: the one that joins the walkers.
            slots[static_cast<std::size_t>(front)] = i1 != i2 ? 0 : 1;
            break;
        }
        if (kind1 == 0)
            i1 += sa;
        else
            j1 += sb;
        slots[static_cast<std::size_t>(front++)] = kind1;
        if (kind2 == 0)
            i2 -= sa;
        else
            j2 -= sb;
        slots[static_cast<std::size_t>(back--)] = kind2;
        if (i1 == i2 || j1 == j2)
        {
            const int rest = i1 == i2 ? 1 : 0;
            while (front <= back)
                slots[static_cast<std::size_t>(front++)] = rest;
            break;
        }
        kind1 = choose(i1, j1, sa, sb);
        kind2 = choose(i2, j2, -sa, -sb);
    }

    firstKindOut = slots.front();
    int kind = slots.front();
    int length = 0;
    for (const int slot : slots)
    {
        if (slot != kind)
        {
            runs.push_back(length * (kind == 0 ? sa : sb));
            kind = slot;
            length = 0;
        }
        ++length;
    }
    runs.push_back(length * (kind == 0 ? sa : sb));
}
