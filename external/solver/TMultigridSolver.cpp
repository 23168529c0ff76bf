// Multigrid-preconditioned Krylov solver of the seven-point systems.
#include "external/solver/TMultigridSolver.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <omp.h>

namespace solver
{
namespace
{

/// The coarse couplings are the sums of the fine ones across the coarse faces, scaled by this
/// factor: the plain sum makes the coarse operator about twice as stiff as a discretisation on
/// the coarse cells would be, so that the coarse corrections would come out half as large.
constexpr double kCoarseScale = 0.5;
/// A level with at most this many cells is the coarsest; it is smoothed many times over.
constexpr std::size_t kCoarsestCells = 64;
constexpr int kCoarsestSweeps = 30;
/// A Krylov solve whose true residual stands above its recurrence's starts afresh from the
/// true one while that falls to below this share of where the last such start found it.
constexpr double kRestartGain = 0.9;
/// Loops over fewer cells than this run on one thread: starting the team costs more.
constexpr long kParallelCells = 8192;

/// Calls body(i) for i from 0 to count - 1, shared among the threads when `cells` is large
/// enough, else on this thread alone. A small loop starts no team at all: even a team of one
/// thread makes a system call at its closing barrier, which on a busy machine costs more than
/// the small levels' loops themselves.
template <typename TBody> void ParallelFor(long count, long cells, const TBody& body)
{
    if (cells < kParallelCells)
    {
        for (long i = 0; i < count; ++i)
            body(i);
        return;
    }
#pragma omp parallel for schedule(static)
    for (long i = 0; i < count; ++i)
        body(i);
}

/// Neighbour rows of one row of cells: pointers to the rows below and above in y and z, or to
/// the row itself at the block's edge (where the coupling is 0, so the value read is unused).
template <typename Real> struct TRows
{
    const Real* self;
    const Real* s;
    const Real* n;
    const Real* b;
    const Real* t;

    TRows(const TStencil<Real>& a, const Real* x, int j, int k)
    {
        const std::size_t row = a.Index(0, j, k);
        const std::size_t sx = static_cast<std::size_t>(a.nx);
        const std::size_t sxy = sx * static_cast<std::size_t>(a.ny);
        self = x + row;
        s = j > 0 ? self - sx : self;
        n = j + 1 < a.ny ? self + sx : self;
        b = k > 0 ? self - sxy : self;
        t = k + 1 < a.nz ? self + sxy : self;
    }
    /// sum(a_nb x_nb) for cell i of the row whose first index is `row`.
    Real Sum(const TStencil<Real>& a, std::size_t row, int i) const
    {
        const std::size_t n0 = row + static_cast<std::size_t>(i);
        const int w = i > 0 ? i - 1 : i;
        const int e = i + 1 < a.nx ? i + 1 : i;
        return a.aW[n0] * self[w] + a.aE[n0] * self[e] + a.aS[n0] * s[i] + a.aN[n0] * n[i] +
               a.aB[n0] * b[i] + a.aT[n0] * t[i];
    }
    /// The same summed in double: a residual near convergence is the small difference of
    /// large terms, which single precision would lose.
    double SumDouble(const TStencil<Real>& a, std::size_t row, int i) const
    {
        const std::size_t n0 = row + static_cast<std::size_t>(i);
        const int w = i > 0 ? i - 1 : i;
        const int e = i + 1 < a.nx ? i + 1 : i;
        return static_cast<double>(a.aW[n0]) * self[w] + static_cast<double>(a.aE[n0]) * self[e] +
               static_cast<double>(a.aS[n0]) * s[i] + static_cast<double>(a.aN[n0]) * n[i] +
               static_cast<double>(a.aB[n0]) * b[i] + static_cast<double>(a.aT[n0]) * t[i];
    }
};

template <typename Real> int RowCount(const TStencil<Real>& a) { return a.ny * a.nz; }

template <typename Real> double Dot(const std::vector<Real>& u, const std::vector<Real>& v)
{
    double sum = 0.0;
    const long n = static_cast<long>(u.size());
    if (n < kParallelCells)
    {
        for (long i = 0; i < n; ++i)
            sum += static_cast<double>(u[i]) * static_cast<double>(v[i]);
        return sum;
    }
#pragma omp parallel for reduction(+ : sum) schedule(static)
    for (long i = 0; i < n; ++i)
        sum += static_cast<double>(u[i]) * static_cast<double>(v[i]);
    return sum;
}

/// Calls action(neighbour rows of x, first index of the row) for every row of cells, the rows
/// shared among the threads.
template <typename Real, typename TAction>
void ForEachRow(const TStencil<Real>& a, const Real* x, const TAction& action)
{
    ParallelFor(RowCount(a), static_cast<long>(a.Size()),
                [&](long r)
                {
                    const int j = static_cast<int>(r % a.ny), k = static_cast<int>(r / a.ny);
                    action(TRows<Real>(a, x, j, k), a.Index(0, j, k));
                });
}

/// y = A x
template <typename Real> void Apply(const TStencil<Real>& a, const Real* x, Real* y)
{
    ForEachRow(a, x,
               [&](const TRows<Real>& nb, std::size_t row)
               {
                   for (int i = 0; i < a.nx; ++i)
                       y[row + i] = a.aP[row + i] * x[row + i] - nb.Sum(a, row, i);
               });
}

/// Gauss-Seidel on the cells of one colour ((i + j + k) % 2 == colour) of one row.
template <typename Real>
void RowSweep(const TStencil<Real>& a, const Real* b, Real* x, int j, int k, int colour)
{
    const TRows<Real> nb(a, x, j, k);
    const std::size_t row = a.Index(0, j, k);
    for (int i = (j + k + colour) & 1; i < a.nx; i += 2)
    {
        const std::size_t n = row + i;
        x[n] = (b[n] + nb.Sum(a, row, i)) / a.aP[n];
    }
}

/// One red-black Gauss-Seidel sweep, colour `first` before the other. The two colours go
/// through the block together, the second one plane behind the first: plane k-1's second
/// colour needs only the first colour of planes k-2 to k, all done by then. So the
/// coefficients are read from memory once per sweep rather than once per colour.
template <typename Real> void RedBlackSweep(const TStencil<Real>& a, const Real* b, Real* x, int first)
{
    const int second = 1 - first;
    const auto rows = [&](int step, int j)
    {
        if (step < a.nz)
            RowSweep(a, b, x, j, step, first);
        if (step > 0)
            RowSweep(a, b, x, j, step - 1, second);
    };
    if (static_cast<long>(a.Size()) < kParallelCells)
    {
        // Without a team: the barrier of each step would still cost a system call.
        for (int step = 0; step <= a.nz; ++step)
            for (int j = 0; j < a.ny; ++j)
                rows(step, j);
        return;
    }
#pragma omp parallel
    for (int step = 0; step <= a.nz; ++step)
    {
        // Row j of the first colour on plane `step` and of the second on the plane before
        // touch no value that another row of this step changes.
#pragma omp for schedule(static)
        for (int j = 0; j < a.ny; ++j)
            rows(step, j);
    }
}

/// Strongly coupled along an axis: the couplings along it outweigh the mean of the other two
/// axes' by more than this. Point relaxation hardly damps errors that are smooth along such an
/// axis, which the coarse levels cannot see either; solving whole lines of cells along it does.
/// (At a block's edges and corners a cell loses couplings on some axes: a factor of two or so
/// comes from the edges alone, and must not count.)
constexpr double kStrongCoupling = 3.0;

/// The couplings of cell n to its two neighbours along each axis.
template <typename Real> std::array<double, 3> AxisCouplings(const TStencil<Real>& a, std::size_t n)
{
    return {static_cast<double>(a.aW[n]) + a.aE[n], static_cast<double>(a.aS[n]) + a.aN[n],
            static_cast<double>(a.aB[n]) + a.aT[n]};
}

/// The bitwise or of bits(c) over the cells c from 0 to n - 1, shared among the threads when
/// there are enough of them.
template <typename TBits> int OrOverCells(long n, const TBits& bits)
{
    int found = 0;
    if (n < kParallelCells)
    {
        for (long c = 0; c < n; ++c)
            found |= bits(c);
        return found;
    }
#pragma omp parallel for schedule(static) reduction(| : found)
    for (long c = 0; c < n; ++c)
        found |= bits(c);
    return found;
}

/// Per axis, whether some cell is strongly coupled along it.
template <typename Real> std::array<bool, 3> StrongAxes(const TStencil<Real>& a)
{
    std::array<bool, 3> strong{false, false, false};
    const long n = static_cast<long>(a.Size());
    const auto strongAt = [&](long c)
    {
        const std::size_t cell = static_cast<std::size_t>(c);
        const std::array<double, 3> s = AxisCouplings(a, cell);
        int bits = 0;
        for (int axis = 0; axis < 3; ++axis)
            if (s[axis] > kStrongCoupling * 0.5 * (s[(axis + 1) % 3] + s[(axis + 2) % 3]))
                bits |= 1 << axis;
        return bits;
    };
    const int found = OrOverCells(n, strongAt);
    for (int axis = 0; axis < 3; ++axis)
        strong[axis] = (found >> axis & 1) != 0;
    return strong;
}

/// Marks the rows of `a` without any coupling to a neighbour; whether there are any.
template <typename Real>
bool MarkLoneRows(const TStencil<Real>& a, std::vector<unsigned char>& alone)
{
    const long n = static_cast<long>(a.Size());
    alone.resize(a.Size());
    const auto mark = [&](long c)
    {
        const std::size_t m = static_cast<std::size_t>(c);
        const bool lone = a.aW[m] == Real(0) && a.aE[m] == Real(0) && a.aS[m] == Real(0) &&
                          a.aN[m] == Real(0) && a.aB[m] == Real(0) && a.aT[m] == Real(0);
        alone[m] = lone ? 1 : 0;
        return lone ? 1 : 0;
    };
    return OrOverCells(n, mark) != 0;
}

/// One stage of a smoothing pass by lines: line Gauss-Seidel along `axis` on the lines of one
/// colour (the parity of the line's other two indices).
struct TLineStage
{
    int axis;
    int colour;
};

/// Rows of lines a step of a pass by lines takes on for each stage: each step ends in a wait
/// for all threads, which on a busy machine costs more than a row's work.
constexpr int kRowsPerStep = 4;
/// Lines along x solved side by side at a time.
constexpr long kSideBySideRows = 4;

/// The index across the lines along `axis` that runs within a row of lines (y for lines along
/// x, else x) and the one that counts the rows (z for lines along x or y, else y).
constexpr int kRowAxis[3] = {1, 0, 0};
constexpr int kRowsAxis[3] = {2, 2, 1};

/// Solves lines `first` to `last` - 1 of one colour along `axis` in the row of lines `row`:
/// each line's cells together (Thomas' algorithm, in double), their neighbours off the line
/// taken as they stand. The lines are eliminated side by side, so that one line's chain of
/// divisions does not hold up the next. cp and dp hold the factors of each cell of the lines
/// (`last - first` for each cell along them), next the back substitution's value per line.
template <typename Real>
void SolveLineRow(const TStencil<Real>& a, const Real* b, Real* x, const TLineStage& stage, int row,
                  int first, int last, double* cp, double* dp, double* next)
{
    const int lines = last - first;
    if (lines <= 0)
        return;
    const std::ptrdiff_t strides[3] = {1, a.nx, static_cast<std::ptrdiff_t>(a.nx) * a.ny};
    const int sizes[3] = {a.nx, a.ny, a.nz};
    const Real* const lows[3] = {a.aW.data(), a.aS.data(), a.aB.data()};
    const Real* const highs[3] = {a.aE.data(), a.aN.data(), a.aT.data()};
    const int axis = stage.axis, u = kRowAxis[axis], v = kRowsAxis[axis];
    const int length = sizes[axis], nu = sizes[u];
    const std::ptrdiff_t stride = strides[axis], su = strides[u], sv = strides[v];
    const Real *lo = lows[axis], *hi = highs[axis], *loU = lows[u], *hiU = highs[u], *loV = lows[v],
               *hiV = highs[v];
    const bool vLow = row > 0, vHigh = row + 1 < sizes[v];
    // Line l of the row crosses it at index iu0 + 2 l.
    const int iu0 = (row + stage.colour) & 1;
    const std::ptrdiff_t start = row * sv + (iu0 + 2 * first) * su;
    for (int t = 0; t < length; ++t)
    {
        double* cpt = cp + static_cast<std::ptrdiff_t>(t) * lines;
        double* dpt = dp + static_cast<std::ptrdiff_t>(t) * lines;
        const bool tLow = t > 0, tHigh = t + 1 < length;
        const double* cpLast = tLow ? cpt - lines : cpt;
        const double* dpLast = tLow ? dpt - lines : dpt;
        // Lines along z step from one plane of cells to the next, where the processor's own
        // look-ahead does not follow them: the next plane's rows are asked for beforehand, so
        // that they come in together rather than one after the other as they are read.
        if (axis == 2 && tHigh)
        {
            const std::ptrdiff_t ahead = start + (t + 1) * stride;
            const std::ptrdiff_t span = 2 * static_cast<std::ptrdiff_t>(lines) * su;
            const std::ptrdiff_t end = static_cast<std::ptrdiff_t>(a.Size()) - 1;
            const auto ask = [end](const Real* array, std::ptrdiff_t m)
            { __builtin_prefetch(array + std::min(m, end)); };
            for (std::ptrdiff_t o = 0; o < span; o += 64 / sizeof(Real))
            {
                const std::ptrdiff_t m = ahead + o;
                ask(a.aP.data(), m);
                ask(lo, m);
                ask(hi, m);
                ask(loU, m);
                ask(hiU, m);
                ask(loV, m);
                ask(hiV, m);
                ask(b, m);
                ask(x, m);
                if (vLow)
                    ask(x, m - sv);
                if (vHigh)
                    ask(x, m + sv);
            }
        }
        for (int l = 0; l < lines; ++l)
        {
            const int iu = iu0 + 2 * (first + l);
            const std::ptrdiff_t n = start + 2 * l * su + t * stride;
            // The couplings off the line, at the values they have now.
            double rhs = b[n];
            if (iu > 0)
                rhs += static_cast<double>(loU[n]) * x[n - su];
            if (iu + 1 < nu)
                rhs += static_cast<double>(hiU[n]) * x[n + su];
            if (vLow)
                rhs += static_cast<double>(loV[n]) * x[n - sv];
            if (vHigh)
                rhs += static_cast<double>(hiV[n]) * x[n + sv];
            // Forward elimination: aP x_t - lo x_(t-1) - hi x_(t+1) = rhs.
            double pivot = a.aP[n];
            if (tLow)
            {
                const double l0 = lo[n];
                pivot -= l0 * cpLast[l];
                rhs += l0 * dpLast[l];
            }
            const double inverse = 1.0 / pivot;
            cpt[l] = tHigh ? static_cast<double>(hi[n]) * inverse : 0.0;
            dpt[l] = rhs * inverse;
        }
    }
    std::fill(next, next + lines, 0.0);
    for (int t = length - 1; t >= 0; --t)
    {
        const double* cpt = cp + static_cast<std::ptrdiff_t>(t) * lines;
        const double* dpt = dp + static_cast<std::ptrdiff_t>(t) * lines;
        for (int l = 0; l < lines; ++l)
        {
            next[l] = dpt[l] + cpt[l] * next[l];
            x[start + 2 * l * su + t * stride] = static_cast<Real>(next[l]);
        }
    }
}

/// Line Gauss-Seidel stage after stage (each the lines of one colour along one axis, all of
/// whose rows are counted along the same axis), with the result of doing the stages one after
/// the other over the whole block, but in one pass through memory: the stages follow one
/// another a row or two apart. A line of the second colour needs the first colour's lines of
/// its own row and the rows on either side, done a step before; a stage along another axis
/// needs the last one's results on the rows on either side of its own, two steps before. The
/// lines of a row are shared among the threads, each thread taking the same lines of a row
/// in every stage of a step (the lines of both colours that one line needs of the next row).
template <typename Real>
void LineSmoothing(const TStencil<Real>& a, const Real* b, Real* x, const TLineStage* stages,
                   int count)
{
    const int sizes[3] = {a.nx, a.ny, a.nz};
    const int rows = sizes[kRowsAxis[stages[0].axis]];
    int lag[6] = {0, 0, 0, 0, 0, 0};
    std::size_t scratch = 0;
    int widest = 0;
    for (int q = 0; q < count; ++q)
    {
        if (q > 0)
            lag[q] = lag[q - 1] + (stages[q].axis == stages[q - 1].axis ? 1 : 2);
        const int across = (sizes[kRowAxis[stages[q].axis]] + 1) / 2;
        widest = std::max(widest, across);
        scratch = std::max(scratch, static_cast<std::size_t>(across) * sizes[stages[q].axis]);
    }
    // The thread's share of the lines of stage q in one row.
    const auto rowOfStage =
        [&](int q, int row, int thread, int threads, double* cp, double* dp, double* next)
    {
        const int nu = sizes[kRowAxis[stages[q].axis]];
        const int lines = (nu - ((row + stages[q].colour) & 1) + 1) / 2;
        const long from = static_cast<long>(lines) * thread / threads;
        const long to = static_cast<long>(lines) * (thread + 1) / threads;
        // Lines along x lie a row of cells apart: a few side by side keep their chains of
        // divisions apart, and few enough keep the memory's look-ahead on their rows.
        const long batch = stages[q].axis == 0 ? kSideBySideRows : to - from;
        for (long l = from; l < to; l += batch)
            SolveLineRow(a, b, x, stages[q], row, static_cast<int>(l),
                         static_cast<int>(std::min(to, l + batch)), cp, dp, next);
    };
    // The stages follow one another by blocks of rows as they would row by row: a line of
    // the second colour on the last row of a block needs the first colour on the next block's
    // first row, which the same thread has just done.
    const int blocks = (rows + kRowsPerStep - 1) / kRowsPerStep;
    const int steps = blocks + lag[count - 1];
    const auto step = [&](int s, int thread, int threads, double* cp, double* dp, double* next)
    {
        for (int q = 0; q < count; ++q)
        {
            const int block = s - lag[q];
            if (block < 0 || block >= blocks)
                continue;
            const int end = std::min(rows, (block + 1) * kRowsPerStep);
            for (int row = block * kRowsPerStep; row < end; ++row)
                rowOfStage(q, row, thread, threads, cp, dp, next);
        }
    };
    if (static_cast<long>(a.Size()) < kParallelCells)
    {
        std::vector<double> cp(scratch), dp(scratch), next(widest);
        for (int s = 0; s < steps; ++s)
            step(s, 0, 1, cp.data(), dp.data(), next.data());
        return;
    }
#pragma omp parallel
    {
        std::vector<double> cp(scratch), dp(scratch), next(widest);
        const int thread = omp_get_thread_num(), threads = omp_get_num_threads();
        for (int s = 0; s < steps; ++s)
        {
            step(s, thread, threads, cp.data(), dp.data(), next.data());
#pragma omp barrier
        }
    }
}

template <typename Real> void Axpy(std::vector<Real>& y, double alpha, const std::vector<Real>& x)
{
    const long n = static_cast<long>(y.size());
    const Real al = static_cast<Real>(alpha);
    ParallelFor(n, n, [&](long i) { y[i] += al * x[i]; });
}

/// How a level's cells merge into the next one's, along each axis: coarse index I spans the
/// fine indices start[I] to start[I + 1] - 1, and of[i] is fine index i's coarse one.
struct TMerge
{
    std::vector<int> start[3];
    std::vector<int> of[3];

    int Coarse(int axis) const { return static_cast<int>(start[axis].size()) - 1; }
    /// Whether every axis of `f` merges its indices in pairs.
    template <typename Real> bool Halves(const TStencil<Real>& f) const
    {
        const int sizes[3] = {f.nx, f.ny, f.nz};
        for (int axis = 0; axis < 3; ++axis)
            if (Coarse(axis) != (sizes[axis] + 1) / 2)
                return false;
        return true;
    }
    /// Along `axis` (n fine indices), index i merges with i + 1 where `pair(i)` says so, each
    /// index taken once from the low end; the others stay single.
    template <typename TPair> void Build(int axis, int n, const TPair& pair)
    {
        start[axis].clear();
        of[axis].assign(static_cast<std::size_t>(n), 0);
        for (int i = 0; i < n;)
        {
            const int width = i + 1 < n && pair(i) ? 2 : 1;
            for (int q = i; q < i + width; ++q)
                of[axis][static_cast<std::size_t>(q)] = static_cast<int>(start[axis].size());
            start[axis].push_back(i);
            i += width;
        }
        start[axis].push_back(n);
    }
};

/// Calls action(coarse index, I, J, K, each) for every cell of the coarse level c of f, the
/// rows shared among the threads; each(visit) calls visit(fine index, i, j, k) for every fine
/// cell merged into that coarse cell.
template <typename Real, typename TAction>
void ForEachMerged(const TStencil<Real>& f, const TStencil<Real>& c, const TMerge& merge,
                   const TAction& action)
{
    const std::vector<int>&sx = merge.start[0], &sy = merge.start[1], &sz = merge.start[2];
    ParallelFor(c.ny * c.nz, static_cast<long>(f.Size()),
                [&](long row)
                {
                    const int J = static_cast<int>(row % c.ny), K = static_cast<int>(row / c.ny);
                    for (int I = 0; I < c.nx; ++I)
                    {
                        const auto each = [&](const auto& visit)
                        {
                            for (int k = sz[K]; k < sz[K + 1]; ++k)
                                for (int j = sy[J]; j < sy[J + 1]; ++j)
                                    for (int i = sx[I]; i < sx[I + 1]; ++i)
                                        visit(f.Index(i, j, k), i, j, k);
                        };
                        action(c.Index(I, J, K), I, J, K, each);
                    }
                });
}

/// A cell is weakly coupled along an axis whose couplings are below this share of its
/// strongest axis' (on a grid of lines, a cell four times as long along the axis as across
/// the strongest one).
constexpr double kWeakAxis = 1.0 / 16.0;
/// Two neighbouring planes across an axis are merged unless more than this share of their
/// coupled cells are weakly coupled along it.
constexpr double kWeakPlanes = 0.5;
/// A coarse level that would keep more than this share of the cells merges them all in pairs.
constexpr double kLeastCoarsening = 0.5;

/// Chooses how the cells of f merge into the next level's. Where a graded grid packs its
/// lines along two axes and not along the third, its cells are strongly coupled along the two
/// and weakly along the third; their errors that are smooth along the strong axes and
/// alternate along the weak one are damped by no smoothing, by points or by lines, and a coarse
/// cell spanning two of them along the weak axis cannot hold them either: the solve then
/// needs several times the steps. So planes are merged across an axis only where most of
/// their cells are not weakly coupled along it; the rest are merged a few levels down, once
/// the merging along their strong axes has caught up. Rows standing alone do not count.
template <typename Real>
void BuildMerge(const TStencil<Real>& f, const unsigned char* alone, TMerge& merge)
{
    const int sizes[3] = {f.nx, f.ny, f.nz};
    // Per cell, a bit per axis along which it is weakly coupled; bit 3: it stands alone.
    std::vector<unsigned char> weak(f.Size());
    ParallelFor(static_cast<long>(f.Size()), static_cast<long>(f.Size()),
                [&](long c)
                {
                    const std::size_t n = static_cast<std::size_t>(c);
                    if (alone && alone[n])
                    {
                        weak[n] = 8;
                        return;
                    }
                    const std::array<double, 3> s = AxisCouplings(f, n);
                    const double strongest = std::max({s[0], s[1], s[2]});
                    unsigned char bits = 0;
                    for (int axis = 0; axis < 3; ++axis)
                        if (s[axis] < kWeakAxis * strongest)
                            bits = static_cast<unsigned char>(bits | 1 << axis);
                    weak[n] = bits;
                });
    // Per axis and plane across it: the coupled cells and those weakly coupled along it.
    std::vector<long> coupled[3], weakly[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        coupled[axis].assign(static_cast<std::size_t>(sizes[axis]), 0);
        weakly[axis].assign(static_cast<std::size_t>(sizes[axis]), 0);
    }
    for (int k = 0; k < f.nz; ++k)
        for (int j = 0; j < f.ny; ++j)
            for (int i = 0; i < f.nx; ++i)
            {
                const unsigned char bits = weak[f.Index(i, j, k)];
                if (bits & 8)
                    continue;
                const int at[3] = {i, j, k};
                for (int axis = 0; axis < 3; ++axis)
                {
                    ++coupled[axis][static_cast<std::size_t>(at[axis])];
                    weakly[axis][static_cast<std::size_t>(at[axis])] += bits >> axis & 1;
                }
            }
    for (int axis = 0; axis < 3; ++axis)
        merge.Build(axis, sizes[axis],
                    [&](int i)
                    {
                        const std::size_t q = static_cast<std::size_t>(i);
                        const long all = coupled[axis][q] + coupled[axis][q + 1];
                        const long weakCells = weakly[axis][q] + weakly[axis][q + 1];
                        return static_cast<double>(weakCells) <=
                               kWeakPlanes * static_cast<double>(all);
                    });
    // Too little merged (nearly every plane weakly coupled across some axis) would make a
    // long ladder of levels: merge everything then.
    const double kept = static_cast<double>(merge.Coarse(0)) * merge.Coarse(1) * merge.Coarse(2);
    if (kept > kLeastCoarsening * static_cast<double>(f.Size()))
        for (int axis = 0; axis < 3; ++axis)
            merge.Build(axis, sizes[axis], [](int) { return true; });
}

} // namespace

template <typename Real>
void StencilResidual(const TStencil<Real>& a, const Real* b, const Real* x, Real* r)
{
    ForEachRow(a, x,
               [&](const TRows<Real>& nb, std::size_t row)
               {
                   for (int i = 0; i < a.nx; ++i)
                       r[row + i] = static_cast<Real>(
                           static_cast<double>(b[row + i]) + nb.SumDouble(a, row, i) -
                           static_cast<double>(a.aP[row + i]) * x[row + i]);
               });
}

template <typename Real> void JacobiSweep(const TStencil<Real>& a, const Real* x, Real* xNew)
{
    ForEachRow(a, x,
               [&](const TRows<Real>& nb, std::size_t row)
               {
                   for (int i = 0; i < a.nx; ++i)
                       xNew[row + i] = (a.b[row + i] + nb.Sum(a, row, i)) / a.aP[row + i];
               });
}

template <typename Real> struct TMultigridSolver<Real>::TLevel
{
    TStencil<Real> own; // the coarse levels' coefficients (unused on level 0)
    const TStencil<Real>* a = nullptr;
    std::vector<Real> x, b, r;
    /// A coarse level's residual after the first visit of a cycle and the second's correction.
    std::vector<Real> residual, correction;
    /// The axes along which the level is smoothed line by line; none: point by point.
    std::array<bool, 3> lines{false, false, false};
    /// Per cell, whether its row stands alone (no coupling to any neighbour: a fixed value, a
    /// solid cell of the pressure correction); filled only when some row does.
    std::vector<unsigned char> alone;
    bool anyAlone = false;
    /// How its cells merge into the next level's.
    TMerge merge;

    bool AnyLines() const { return lines[0] || lines[1] || lines[2]; }
    /// One pass of the smoother, colour `first` (and axis x) first; with the other colour (and
    /// the axes in reverse) it is the pass's adjoint, so that the cycle stays symmetric.
    void Smooth(const Real* rhs, Real* v, int first) const
    {
        if (!AnyLines())
        {
            RedBlackSweep(*a, rhs, v, first);
            return;
        }
        // Both colours of each axis, the axes in order; those whose rows of lines are
        // counted along the same axis (x and y: z) pass through memory together.
        TLineStage stages[6];
        int count = 0;
        for (int step = 0; step < 3; ++step)
        {
            const int axis = first == 0 ? step : 2 - step;
            if (!lines[axis])
                continue;
            if (count > 0 && kRowsAxis[stages[count - 1].axis] != kRowsAxis[axis])
            {
                LineSmoothing(*a, rhs, v, stages, count);
                count = 0;
            }
            stages[count++] = {axis, first};
            stages[count++] = {axis, 1 - first};
        }
        LineSmoothing(*a, rhs, v, stages, count);
    }
};

template <typename Real> TMultigridSolver<Real>::TMultigridSolver() = default;
template <typename Real> TMultigridSolver<Real>::~TMultigridSolver() = default;

template <typename Real> int TMultigridSolver<Real>::LevelCount() const
{
    return static_cast<int>(m_levels.size());
}

template <typename Real> void TMultigridSolver<Real>::Setup(const TStencil<Real>& system)
{
    m_system = &system;
    // The levels' storage is kept from one setup to the next (an outer iteration sets up the
    // same shapes again and again); only what no longer fits is dropped.
    if (m_levels.empty())
        m_levels.push_back(std::make_unique<TLevel>());
    m_levels.front()->a = &system;
    std::size_t used = 1;

    m_symmetric = true;
    for (int k = 0; k < system.nz && m_symmetric; ++k)
        for (int j = 0; j < system.ny && m_symmetric; ++j)
            for (int i = 0; i < system.nx; ++i)
            {
                const std::size_t n = system.Index(i, j, k);
                if ((i + 1 < system.nx && system.aE[n] != system.aW[n + 1]) ||
                    (j + 1 < system.ny && system.aN[n] != system.aS[system.Index(i, j + 1, k)]) ||
                    (k + 1 < system.nz && system.aT[n] != system.aB[system.Index(i, j, k + 1)]))
                {
                    m_symmetric = false;
                    break;
                }
            }

    while (m_levels[used - 1]->a->Size() > kCoarsestCells)
    {
        const TStencil<Real>& f = *m_levels[used - 1]->a;
        if (f.nx == 1 && f.ny == 1 && f.nz == 1)
            break;
        if (m_levels.size() == used)
            m_levels.push_back(std::make_unique<TLevel>());
        TLevel& next = *m_levels[used++];
        TStencil<Real>& c = next.own;
        // A row that stands alone (a fixed value; the pressure correction's cells in solids)
        // takes no part in the coarse cells: merged in, its diagonal (1, where the pressure's
        // couplings may be 1e-4) would pin the whole coarse cell, and with it the corrections
        // of every cell along a board or a block's faces, on every coarser level. The coarse
        // levels then saw the fluid shrunk by a coarse cell at each such face, and the pressure
        // correction of an enclosure with a board and small blocks took nearly twice the steps.
        // So a coarse cell's correction spans its coupled rows only, and a coupling to a row
        // standing alone acts as a fixed value's does: it leaves the diagonal.
        TLevel& fine = *m_levels[used - 2];
        fine.anyAlone = MarkLoneRows(f, fine.alone);
        const unsigned char* alone = fine.anyAlone ? fine.alone.data() : nullptr;
        TMerge& merge = fine.merge;
        BuildMerge(f, alone, merge);
        if (c.nx != merge.Coarse(0) || c.ny != merge.Coarse(1) || c.nz != merge.Coarse(2))
            c.Resize(merge.Coarse(0), merge.Coarse(1), merge.Coarse(2));
        const std::vector<int>&ox = merge.of[0], &oy = merge.of[1], &oz = merge.of[2];
        const std::ptrdiff_t sx = 1, sy = f.nx, sz = static_cast<std::ptrdiff_t>(f.nx) * f.ny;
        ForEachMerged(
            f, c, merge,
            [&](std::size_t C, int I, int J, int K, const auto& each)
            {
                double p = 0, w = 0, e = 0, s = 0, nn = 0, bb = 0, t = 0;
                double lone = 0; // the diagonal of rows standing alone
                bool coupled = false;
                // A coupling inside the coarse cell leaves its centre; one across its face
                // becomes the coarse coupling.
                const auto add = [&p](bool inside, double coupling, double& across)
                { (inside ? p : across) += inside ? -coupling : coupling; };
                // The same, unless the neighbour `offset` away (inside the block when
                // `within`) stands alone.
                const auto addTo = [&](std::size_t n, std::ptrdiff_t offset, bool within,
                                       bool inside, double coupling, double& across)
                {
                    if (!within || !alone[static_cast<std::ptrdiff_t>(n) + offset])
                        add(inside, coupling, across);
                };
                each(
                    [&](std::size_t n, int i, int j, int k)
                    {
                        if (!alone)
                        {
                            p += f.aP[n];
                            add(i > 0 && ox[i - 1] == I, f.aW[n], w);
                            add(i + 1 < f.nx && ox[i + 1] == I, f.aE[n], e);
                            add(j > 0 && oy[j - 1] == J, f.aS[n], s);
                            add(j + 1 < f.ny && oy[j + 1] == J, f.aN[n], nn);
                            add(k > 0 && oz[k - 1] == K, f.aB[n], bb);
                            add(k + 1 < f.nz && oz[k + 1] == K, f.aT[n], t);
                            return;
                        }
                        if (alone[n])
                        {
                            lone += f.aP[n];
                            return;
                        }
                        coupled = true;
                        p += f.aP[n];
                        addTo(n, -sx, i > 0, i > 0 && ox[i - 1] == I, f.aW[n], w);
                        addTo(n, sx, i + 1 < f.nx, i + 1 < f.nx && ox[i + 1] == I, f.aE[n], e);
                        addTo(n, -sy, j > 0, j > 0 && oy[j - 1] == J, f.aS[n], s);
                        addTo(n, sy, j + 1 < f.ny, j + 1 < f.ny && oy[j + 1] == J, f.aN[n], nn);
                        addTo(n, -sz, k > 0, k > 0 && oz[k - 1] == K, f.aB[n], bb);
                        addTo(n, sz, k + 1 < f.nz, k + 1 < f.nz && oz[k + 1] == K, f.aT[n], t);
                    });
                // A coarse cell of rows standing alone only stands alone in its turn.
                if (alone && !coupled)
                    p = lone;
                c.aP[C] = static_cast<Real>(kCoarseScale * p);
                c.aW[C] = static_cast<Real>(kCoarseScale * w);
                c.aE[C] = static_cast<Real>(kCoarseScale * e);
                c.aS[C] = static_cast<Real>(kCoarseScale * s);
                c.aN[C] = static_cast<Real>(kCoarseScale * nn);
                c.aB[C] = static_cast<Real>(kCoarseScale * bb);
                c.aT[C] = static_cast<Real>(kCoarseScale * t);
            });
        next.a = &next.own;
    }
    m_levels.resize(used);
    for (std::size_t l = 0; l < used; ++l)
    {
        const auto& level = m_levels[l];
        // A level merged from the last along some axes only has the anisotropy that smoothing
        // by lines would meet left to the coarser levels, and is smoothed by points: cheaper
        // on levels that keep a large share of the cells, visited twice per visit above.
        level->lines = l == 0 || m_levels[l - 1]->merge.Halves(*m_levels[l - 1]->a)
                           ? StrongAxes(*level->a)
                           : std::array<bool, 3>{false, false, false};
        const std::size_t n = level->a->Size();
        level->r.resize(n);
        if (level != m_levels.front()) // level 0 works on the caller's vectors
        {
            level->x.resize(n);
            level->b.resize(n);
            level->residual.resize(n);
            level->correction.resize(n);
        }
    }
}

template <typename Real> void TMultigridSolver<Real>::Cycle(std::size_t l, const Real* b, Real* x)
{
    TLevel& level = *m_levels[l];
    const TStencil<Real>& a = *level.a;
    std::fill(x, x + a.Size(), Real(0));
    if (l + 1 == m_levels.size())
    {
        for (int sweep = 0; sweep < kCoarsestSweeps; ++sweep)
        {
            level.Smooth(b, x, 0);
            level.Smooth(b, x, 1);
        }
        return;
    }
    // Red then black before, black then red after: the cycle stays a symmetric operator, as
    // conjugate gradients need.
    level.Smooth(b, x, 0);
    StencilResidual(a, b, x, level.r.data());

    TLevel& coarse = *m_levels[l + 1];
    const TStencil<Real>& c = *coarse.a;
    ForEachMerged(a, c, level.merge,
                  [&](std::size_t C, int, int, int, const auto& each)
                  {
                      double sum = 0;
                      each([&](std::size_t n, int, int, int) { sum += level.r[n]; });
                      coarse.b[C] = static_cast<Real>(sum);
                  });
    Cycle(l + 1, coarse.b.data(), coarse.x.data());
    if (l + 2 < m_levels.size())
    {
        // A W-cycle: the coarse level (not the coarsest, which its sweeps solve) is visited
        // once more, on what the first visit left of its residual. Merged cells interpolated
        // as constants lose accuracy level by level; the second visit wins it back, and the
        // iterations then grow far less with the grid. In three dimensions each coarser level
        // has an eighth of the cells and twice the visits: a quarter of the work, a third more
        // in all. (Levels merged along some axes only keep more of the cells, but are smoothed
        // by points, a third of the cost of lines.) A second visit x + B(r - A x) is
        // 2B - BAB, symmetric as B is.
        StencilResidual(c, coarse.b.data(), coarse.x.data(), coarse.residual.data());
        Cycle(l + 1, coarse.residual.data(), coarse.correction.data());
        const long count = static_cast<long>(c.Size());
        ParallelFor(count, count, [&](long n) { coarse.x[n] += coarse.correction[n]; });
    }
    const std::vector<int>&ox = level.merge.of[0], &oy = level.merge.of[1], &oz = level.merge.of[2];
    ParallelFor(a.ny * a.nz, static_cast<long>(a.Size()),
                [&](long row)
                {
                    const int j = static_cast<int>(row % a.ny), k = static_cast<int>(row / a.ny);
                    const std::size_t first = a.Index(0, j, k);
                    const std::size_t coarseRow = c.Index(0, oy[j], oz[k]);
                    if (!level.anyAlone)
                    {
                        for (int i = 0; i < a.nx; ++i)
                            x[first + i] += coarse.x[coarseRow + ox[i]];
                        return;
                    }
                    // A row standing alone keeps the value its own equation gave it: a
                    // neighbour coupled to it one way (a fixed temperature's) reads it.
                    const unsigned char* alone = level.alone.data() + first;
                    for (int i = 0; i < a.nx; ++i)
                        if (!alone[i])
                            x[first + i] += coarse.x[coarseRow + ox[i]];
                });
    level.Smooth(b, x, 1);
}

template <typename Real>
void TMultigridSolver<Real>::Precondition(const std::vector<Real>& r, std::vector<Real>& z)
{
    Cycle(0, r.data(), z.data());
}

template <typename Real>
TSolveStats TMultigridSolver<Real>::Solve(std::vector<Real>& x, double tolerance,
                                          int maxIterations, double absolute)
{
    x.resize(m_system->Size(), Real(0));
    TSolveStats stats = m_symmetric ? SolveCG(x, tolerance, maxIterations, absolute)
                                    : SolveBiCGStab(x, tolerance, maxIterations, absolute);
    stats.capped = !stats.converged && stats.iterations >= maxIterations;
    return stats;
}

template <typename Real> double TMultigridSolver<Real>::RightHandNorm() const
{
    return std::sqrt(Dot(m_system->b, m_system->b));
}

template <typename Real>
double TMultigridSolver<Real>::StartResidual(const std::vector<Real>& x, std::size_t vectors)
{
    m_work.resize(vectors);
    for (std::vector<Real>& v : m_work)
        v.resize(m_system->Size());
    StencilResidual(*m_system, m_system->b.data(), x.data(), m_work[0].data());
    return std::sqrt(Dot(m_work[0], m_work[0]));
}

template <typename Real>
bool TMultigridSolver<Real>::Verify(const std::vector<Real>& x, double target, double& norm,
                                    double& lastTrue)
{
    // The recurrence's residual drifts from the true one (far, in single precision, on a
    // stiff system): convergence counts only once the true residual shows it. A restart from
    // the true residual is worth it only while the restarts still gain.
    StencilResidual(*m_system, m_system->b.data(), x.data(), m_work[0].data());
    norm = std::sqrt(Dot(m_work[0], m_work[0]));
    const bool done = norm <= target || norm > kRestartGain * lastTrue;
    lastTrue = norm;
    return done;
}

template <typename Real>
TSolveStats TMultigridSolver<Real>::SolveCG(std::vector<Real>& x, double tolerance,
                                            int maxIterations, double absolute)
{
    const TStencil<Real>& a = *m_system;
    const std::size_t n = a.Size();
    const double start = StartResidual(x, 4);
    std::vector<Real>&r = m_work[0], &z = m_work[1], &p = m_work[2], &q = m_work[3];
    TSolveStats stats;
    stats.converged = start <= absolute;
    stats.relativeResidual = start > 0.0 ? 1.0 : 0.0;
    if (stats.converged)
        return stats;
    const double target = std::max(tolerance * start, absolute);
    double norm = start, lastTrue = start;
    bool restart = true;
    double rz = 0.0;
    while (stats.iterations < maxIterations)
    {
        if (restart)
        {
            Precondition(r, z);
            p = z;
            rz = Dot(r, z);
            restart = false;
        }
        Apply(a, p.data(), q.data());
        const double pq = Dot(p, q);
        if (pq == 0.0 || !std::isfinite(pq))
            break;
        const double alpha = rz / pq;
        Axpy(x, alpha, p);
        Axpy(r, -alpha, q);
        ++stats.iterations;
        norm = std::sqrt(Dot(r, r));
        if (norm <= target)
        {
            if (Verify(x, target, norm, lastTrue))
                break;
            restart = true;
            continue;
        }
        Precondition(r, z);
        const double rzNew = Dot(r, z);
        const double beta = rzNew / rz;
        rz = rzNew;
        const long count = static_cast<long>(n);
        const Real b = static_cast<Real>(beta);
        ParallelFor(count, count, [&](long i) { p[i] = z[i] + b * p[i]; });
    }
    stats.relativeResidual = norm / start;
    stats.converged = norm <= target;
    return stats;
}

template <typename Real>
TSolveStats TMultigridSolver<Real>::SolveBiCGStab(std::vector<Real>& x, double tolerance,
                                                  int maxIterations, double absolute)
{
    const TStencil<Real>& a = *m_system;
    const std::size_t n = a.Size();
    const long count = static_cast<long>(n);
    const double start = StartResidual(x, 8);
    std::vector<Real>&r = m_work[0], &rHat = m_work[1], &p = m_work[2], &v = m_work[3],
                     &pHat = m_work[4], &s = m_work[5], &sHat = m_work[6], &t = m_work[7];
    TSolveStats stats;
    stats.converged = start <= absolute;
    stats.relativeResidual = start > 0.0 ? 1.0 : 0.0;
    if (stats.converged)
        return stats;
    const double target = std::max(tolerance * start, absolute);
    double rho = 1.0, alpha = 1.0, omega = 1.0, norm = start, lastTrue = start;
    bool restart = true;
    while (stats.iterations < maxIterations)
    {
        if (restart)
        {
            std::fill(p.begin(), p.end(), Real(0));
            std::fill(v.begin(), v.end(), Real(0));
            rHat = r;
            rho = alpha = omega = 1.0;
            restart = false;
        }
        const double rhoNew = Dot(rHat, r);
        if (rhoNew == 0.0 || !std::isfinite(rhoNew))
            break;
        const Real beta = static_cast<Real>((rhoNew / rho) * (alpha / omega));
        const Real om = static_cast<Real>(omega);
        ParallelFor(count, count, [&](long i) { p[i] = r[i] + beta * (p[i] - om * v[i]); });
        Precondition(p, pHat);
        Apply(a, pHat.data(), v.data());
        const double rv = Dot(rHat, v);
        if (rv == 0.0 || !std::isfinite(rv))
            break;
        alpha = rhoNew / rv;
        s = r;
        Axpy(s, -alpha, v);
        ++stats.iterations;
        norm = std::sqrt(Dot(s, s));
        if (norm <= target)
        {
            Axpy(x, alpha, pHat);
            if (Verify(x, target, norm, lastTrue))
                break;
            restart = true;
            continue;
        }
        Precondition(s, sHat);
        Apply(a, sHat.data(), t.data());
        const double tt = Dot(t, t);
        omega = tt > 0.0 ? Dot(t, s) / tt : 0.0;
        Axpy(x, alpha, pHat);
        Axpy(x, omega, sHat);
        r = s;
        Axpy(r, -omega, t);
        norm = std::sqrt(Dot(r, r));
        rho = rhoNew;
        if (norm <= target || omega == 0.0)
        {
            if (Verify(x, target, norm, lastTrue))
                break;
            restart = true;
        }
    }
    stats.relativeResidual = norm / start;
    stats.converged = norm <= target;
    return stats;
}

template void StencilResidual(const TStencil<float>&, const float*, const float*, float*);
template void StencilResidual(const TStencil<double>&, const double*, const double*, double*);
template void JacobiSweep(const TStencil<float>&, const float*, float*);
template void JacobiSweep(const TStencil<double>&, const double*, double*);
template class TMultigridSolver<float>;
template class TMultigridSolver<double>;

} // namespace solver
