// Multigrid-preconditioned Krylov solver of the seven-point systems.
#include "external/solver/TMultigridSolver.h"

#include <algorithm>
#include <cmath>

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
/// Loops over fewer cells than this run on one thread: starting the team costs more.
constexpr long kParallelCells = 8192;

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
};

template <typename Real> int RowCount(const TStencil<Real>& a) { return a.ny * a.nz; }

template <typename Real> double Dot(const std::vector<Real>& u, const std::vector<Real>& v)
{
    double sum = 0.0;
    const long n = static_cast<long>(u.size());
#pragma omp parallel for reduction(+ : sum) schedule(static) if (n >= kParallelCells)
    for (long i = 0; i < n; ++i)
        sum += static_cast<double>(u[i]) * static_cast<double>(v[i]);
    return sum;
}

/// Calls action(neighbour rows of x, first index of the row) for every row of cells, the rows
/// shared among the threads.
template <typename Real, typename TAction>
void ForEachRow(const TStencil<Real>& a, const Real* x, const TAction& action)
{
    const int rows = RowCount(a);
#pragma omp parallel for schedule(static) if (static_cast<long>(a.Size()) >= kParallelCells)
    for (int r = 0; r < rows; ++r)
    {
        const int j = r % a.ny, k = r / a.ny;
        action(TRows<Real>(a, x, j, k), a.Index(0, j, k));
    }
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
#pragma omp parallel if (static_cast<long>(a.Size()) >= kParallelCells)
    for (int step = 0; step <= a.nz; ++step)
    {
        // Row j of the first colour on plane `step` and of the second on the plane before
        // touch no value that another row of this step changes.
#pragma omp for schedule(static)
        for (int j = 0; j < a.ny; ++j)
        {
            if (step < a.nz)
                RowSweep(a, b, x, j, step, first);
            if (step > 0)
                RowSweep(a, b, x, j, step - 1, second);
        }
    }
}

template <typename Real> void Axpy(std::vector<Real>& y, double alpha, const std::vector<Real>& x)
{
    const long n = static_cast<long>(y.size());
    const Real al = static_cast<Real>(alpha);
#pragma omp parallel for schedule(static) if (n >= kParallelCells)
    for (long i = 0; i < n; ++i)
        y[i] += al * x[i];
}

int Coarse(int n) { return n > 1 ? (n + 1) / 2 : 1; }

/// Calls action(coarse index, I, J, K, each) for every cell of the coarse level c of f, the
/// rows shared among the threads; each(visit) calls visit(fine index, i, j, k) for every fine
/// cell merged into that coarse cell.
template <typename Real, typename TAction>
void ForEachMerged(const TStencil<Real>& f, const TStencil<Real>& c, const TAction& action)
{
    const int fx = f.nx > 1 ? 2 : 1, fy = f.ny > 1 ? 2 : 1, fz = f.nz > 1 ? 2 : 1;
    const int rows = c.ny * c.nz;
#pragma omp parallel for schedule(static) if (static_cast<long>(f.Size()) >= kParallelCells)
    for (int row = 0; row < rows; ++row)
    {
        const int J = row % c.ny, K = row / c.ny;
        for (int I = 0; I < c.nx; ++I)
        {
            const auto each = [&](const auto& visit)
            {
                for (int k = K * fz; k < std::min(K * fz + fz, f.nz); ++k)
                    for (int j = J * fy; j < std::min(J * fy + fy, f.ny); ++j)
                        for (int i = I * fx; i < std::min(I * fx + fx, f.nx); ++i)
                            visit(f.Index(i, j, k), i, j, k);
            };
            action(c.Index(I, J, K), I, J, K, each);
        }
    }
}

} // namespace

template <typename Real>
void StencilResidual(const TStencil<Real>& a, const Real* b, const Real* x, Real* r)
{
    ForEachRow(a, x,
               [&](const TRows<Real>& nb, std::size_t row)
               {
                   for (int i = 0; i < a.nx; ++i)
                       r[row + i] = b[row + i] + nb.Sum(a, row, i) - a.aP[row + i] * x[row + i];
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
        if (c.nx != Coarse(f.nx) || c.ny != Coarse(f.ny) || c.nz != Coarse(f.nz))
            c.Resize(Coarse(f.nx), Coarse(f.ny), Coarse(f.nz));
        const int fx = f.nx > 1 ? 2 : 1, fy = f.ny > 1 ? 2 : 1, fz = f.nz > 1 ? 2 : 1;
        ForEachMerged(
            f, c,
            [&](std::size_t C, int I, int J, int K, const auto& each)
            {
                double p = 0, w = 0, e = 0, s = 0, nn = 0, bb = 0, t = 0;
                // A coupling inside the coarse cell leaves its centre; one across its face
                // becomes the coarse coupling.
                const auto add = [&p](bool inside, double coupling, double& across)
                { (inside ? p : across) += inside ? -coupling : coupling; };
                each(
                    [&](std::size_t n, int i, int j, int k)
                    {
                        p += f.aP[n];
                        add(i > 0 && (i - 1) / fx == I, f.aW[n], w);
                        add(i + 1 < f.nx && (i + 1) / fx == I, f.aE[n], e);
                        add(j > 0 && (j - 1) / fy == J, f.aS[n], s);
                        add(j + 1 < f.ny && (j + 1) / fy == J, f.aN[n], nn);
                        add(k > 0 && (k - 1) / fz == K, f.aB[n], bb);
                        add(k + 1 < f.nz && (k + 1) / fz == K, f.aT[n], t);
                    });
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
    for (auto& level : m_levels)
    {
        const std::size_t n = level->a->Size();
        level->r.resize(n);
        if (level != m_levels.front()) // level 0 works on the caller's vectors
        {
            level->x.resize(n);
            level->b.resize(n);
        }
    }
}

template <typename Real>
void TMultigridSolver<Real>::VCycle(std::size_t l, const Real* b, Real* x)
{
    TLevel& level = *m_levels[l];
    const TStencil<Real>& a = *level.a;
    std::fill(x, x + a.Size(), Real(0));
    if (l + 1 == m_levels.size())
    {
        for (int sweep = 0; sweep < kCoarsestSweeps; ++sweep)
        {
            RedBlackSweep(a, b, x, 0);
            RedBlackSweep(a, b, x, 1);
        }
        return;
    }
    // Red then black before, black then red after: the cycle stays a symmetric operator, as
    // conjugate gradients need.
    RedBlackSweep(a, b, x, 0);
    StencilResidual(a, b, x, level.r.data());

    TLevel& coarse = *m_levels[l + 1];
    const TStencil<Real>& c = *coarse.a;
    ForEachMerged(a, c,
                  [&](std::size_t C, int, int, int, const auto& each)
                  {
                      double sum = 0;
                      each([&](std::size_t n, int, int, int) { sum += level.r[n]; });
                      coarse.b[C] = static_cast<Real>(sum);
                  });
    VCycle(l + 1, coarse.b.data(), coarse.x.data());
    const int fx = a.nx > 1 ? 2 : 1, fy = a.ny > 1 ? 2 : 1, fz = a.nz > 1 ? 2 : 1;
    const int fineRows = a.ny * a.nz;
#pragma omp parallel for schedule(static) if (static_cast<long>(a.Size()) >= kParallelCells)
    for (int row = 0; row < fineRows; ++row)
    {
        const int j = row % a.ny, k = row / a.ny;
        const std::size_t first = a.Index(0, j, k);
        const std::size_t coarseRow = c.Index(0, j / fy, k / fz);
        for (int i = 0; i < a.nx; ++i)
            x[first + i] += coarse.x[coarseRow + i / fx];
    }
    RedBlackSweep(a, b, x, 1);
}

template <typename Real>
void TMultigridSolver<Real>::Precondition(const std::vector<Real>& r, std::vector<Real>& z)
{
    VCycle(0, r.data(), z.data());
}

template <typename Real>
TSolveStats TMultigridSolver<Real>::Solve(std::vector<Real>& x, double tolerance,
                                          int maxIterations)
{
    x.resize(m_system->Size(), Real(0));
    return m_symmetric ? SolveCG(x, tolerance, maxIterations)
                       : SolveBiCGStab(x, tolerance, maxIterations);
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
TSolveStats TMultigridSolver<Real>::SolveCG(std::vector<Real>& x, double tolerance,
                                            int maxIterations)
{
    const TStencil<Real>& a = *m_system;
    const std::size_t n = a.Size();
    const double start = StartResidual(x, 4);
    std::vector<Real>&r = m_work[0], &z = m_work[1], &p = m_work[2], &q = m_work[3];
    TSolveStats stats;
    stats.converged = start == 0.0;
    if (stats.converged)
        return stats;
    Precondition(r, z);
    p = z;
    double rz = Dot(r, z);
    double norm = start;
    while (stats.iterations < maxIterations)
    {
        Apply(a, p.data(), q.data());
        const double pq = Dot(p, q);
        if (pq == 0.0 || !std::isfinite(pq))
            break;
        const double alpha = rz / pq;
        Axpy(x, alpha, p);
        Axpy(r, -alpha, q);
        ++stats.iterations;
        norm = std::sqrt(Dot(r, r));
        if (norm <= tolerance * start)
            break;
        Precondition(r, z);
        const double rzNew = Dot(r, z);
        const double beta = rzNew / rz;
        rz = rzNew;
        const long count = static_cast<long>(n);
        const Real b = static_cast<Real>(beta);
#pragma omp parallel for schedule(static) if (count >= kParallelCells)
        for (long i = 0; i < count; ++i)
            p[i] = z[i] + b * p[i];
    }
    stats.relativeResidual = norm / start;
    stats.converged = norm <= tolerance * start;
    return stats;
}

template <typename Real>
TSolveStats TMultigridSolver<Real>::SolveBiCGStab(std::vector<Real>& x, double tolerance,
                                                  int maxIterations)
{
    const TStencil<Real>& a = *m_system;
    const std::size_t n = a.Size();
    const long count = static_cast<long>(n);
    const double start = StartResidual(x, 8);
    std::vector<Real>&r = m_work[0], &rHat = m_work[1], &p = m_work[2], &v = m_work[3],
                     &pHat = m_work[4], &s = m_work[5], &sHat = m_work[6], &t = m_work[7];
    std::fill(p.begin(), p.end(), Real(0));
    std::fill(v.begin(), v.end(), Real(0));
    TSolveStats stats;
    stats.converged = start == 0.0;
    if (stats.converged)
        return stats;
    rHat = r;
    double rho = 1.0, alpha = 1.0, omega = 1.0, norm = start;
    while (stats.iterations < maxIterations)
    {
        const double rhoNew = Dot(rHat, r);
        if (rhoNew == 0.0 || !std::isfinite(rhoNew))
            break;
        const Real beta = static_cast<Real>((rhoNew / rho) * (alpha / omega));
        const Real om = static_cast<Real>(omega);
#pragma omp parallel for schedule(static) if (count >= kParallelCells)
        for (long i = 0; i < count; ++i)
            p[i] = r[i] + beta * (p[i] - om * v[i]);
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
        if (norm <= tolerance * start)
        {
            Axpy(x, alpha, pHat);
            break;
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
        if (norm <= tolerance * start || omega == 0.0)
            break;
    }
    stats.relativeResidual = norm / start;
    stats.converged = norm <= tolerance * start;
    return stats;
}

template void StencilResidual(const TStencil<float>&, const float*, const float*, float*);
template void StencilResidual(const TStencil<double>&, const double*, const double*, double*);
template void JacobiSweep(const TStencil<float>&, const float*, float*);
template void JacobiSweep(const TStencil<double>&, const double*, double*);
template class TMultigridSolver<float>;
template class TMultigridSolver<double>;

} // namespace solver
