// The linear solver on systems of awkward shapes, symmetric and not, in both precisions, and
// its results on one and two threads.
#include "external/solver/SolverThreads.h"
#include "external/solver/TMultigridSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace solver
{
namespace
{

/// A diffusion system with random couplings (symmetric), optionally with an upwinded flow
/// along x (not symmetric), fixed values on the x faces and random sources. With an
/// anisotropy, the couplings along one axis are that many times stronger, along x in the
/// lowest third of the z planes, along y in the middle third and along z in the top third:
/// as in a grid whose lines are packed towards a component in some places and not in others.
template <typename Real>
TStencil<Real> RandomSystem(int nx, int ny, int nz, double flow, double anisotropy = 1.0)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coupling(0.1, 10.0), source(-1.0, 1.0);
    TStencil<Real> s;
    s.Resize(nx, ny, nz);
    std::vector<double> ex(s.Size()), ey(s.Size()), ez(s.Size());
    for (std::size_t n = 0; n < s.Size(); ++n)
    {
        const int strong = static_cast<int>(3 * (n / (static_cast<std::size_t>(nx) * ny)) / nz);
        ex[n] = coupling(random) * (strong == 0 ? anisotropy : 1.0);
        ey[n] = coupling(random) * (strong == 1 ? anisotropy : 1.0);
        ez[n] = coupling(random) * (strong == 2 ? anisotropy : 1.0);
    }
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
            {
                const std::size_t n = s.Index(i, j, k);
                double sum = 0.0;
                const auto link = [&](bool exists, std::vector<Real>& to, double value)
                {
                    to[n] = static_cast<Real>(exists ? value : 0.0);
                    sum += exists ? value : 0.0;
                };
                link(i > 0, s.aW, i > 0 ? ex[n - 1] + flow : 0.0);
                link(i + 1 < nx, s.aE, ex[n]);
                link(j > 0, s.aS, j > 0 ? ey[s.Index(i, j - 1, k)] : 0.0);
                link(j + 1 < ny, s.aN, ey[n]);
                link(k > 0, s.aB, k > 0 ? ez[s.Index(i, j, k - 1)] : 0.0);
                link(k + 1 < nz, s.aT, ez[n]);
                const double wall = (i == 0 ? 2.0 + flow : 0.0) + (i + 1 == nx ? 2.0 : 0.0);
                s.aP[n] = static_cast<Real>(sum + wall + (i + 1 < nx ? flow : 0.0));
                s.b[n] = static_cast<Real>(source(random) + (i == 0 ? 5.0 * (2.0 + flow) : 0.0));
            }
    return s;
}

/// Norm of b - A x relative to that of b, in double.
template <typename Real> double TrueResidual(const TStencil<Real>& s, const std::vector<Real>& x)
{
    std::vector<Real> r(s.Size());
    StencilResidual(s, s.b.data(), x.data(), r.data());
    double rr = 0.0, bb = 0.0;
    for (std::size_t n = 0; n < r.size(); ++n)
    {
        rr += static_cast<double>(r[n]) * r[n];
        bb += static_cast<double>(s.b[n]) * s.b[n];
    }
    return std::sqrt(rr / bb);
}

/// The smallest relative residual x in Real can have on the system: that of the exact
/// solution (solved in double) rounded to Real.
template <typename Real> double ResidualFloor(const TStencil<Real>& s, int nx, int ny, int nz,
                                              double flow, double anisotropy)
{
    const TStencil<double> exact = RandomSystem<double>(nx, ny, nz, flow, anisotropy);
    TMultigridSolver<double> solver;
    solver.Setup(exact);
    std::vector<double> x;
    solver.Solve(x, 1e-13, 400);
    return TrueResidual(s, std::vector<Real>(x.begin(), x.end()));
}

struct TShape
{
    int nx, ny, nz;
    double flow;
    double anisotropy = 1.0;
};

const TShape kShapes[] = {
    {1, 1, 1, 0.0},    {1, 1, 40, 0.0},  {40, 1, 1, 0.0},        {7, 5, 3, 0.0},
    {33, 1, 17, 0.0},  {31, 30, 29, 0.0}, {7, 5, 3, 20.0},       {33, 1, 17, 5.0},
    {31, 30, 29, 3.0}, {31, 30, 29, 0.0, 100.0}, {31, 30, 29, 3.0, 100.0}, {40, 1, 39, 0.0, 1e4},
};

template <typename Real> class TMultigridSolverTest : public ::testing::Test
{
};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(TMultigridSolverTest, Precisions);

TYPED_TEST(TMultigridSolverTest, ReachesTheToleranceOnEveryShape)
{
    using Real = TypeParam;
    for (const TShape& shape : kShapes)
    {
        SCOPED_TRACE(::testing::Message() << shape.nx << "x" << shape.ny << "x" << shape.nz
                                          << " flow " << shape.flow << " anisotropy "
                                          << shape.anisotropy);
        const TStencil<Real> s =
            RandomSystem<Real>(shape.nx, shape.ny, shape.nz, shape.flow, shape.anisotropy);
        // Single precision cannot hold x closer than its rounding allows: on a stiff system
        // the tolerance is a little above that floor.
        const double tolerance =
            sizeof(Real) == 8 ? 1e-10
                              : std::max(1e-5, 10.0 * ResidualFloor(s, shape.nx, shape.ny, shape.nz,
                                                                    shape.flow, shape.anisotropy));
        TMultigridSolver<Real> solver;
        solver.Setup(s);
        EXPECT_EQ(solver.IsSymmetric(), shape.flow == 0.0);
        std::vector<Real> x;
        const TSolveStats stats = solver.Solve(x, tolerance, 200);
        EXPECT_TRUE(stats.converged);
        EXPECT_LT(stats.iterations, 40);
        EXPECT_LT(TrueResidual(s, x), 20.0 * tolerance);
        // What the solve reports is the true residual, not its recurrence's estimate.
        EXPECT_NEAR(stats.relativeResidual, TrueResidual(s, x), 0.01 * TrueResidual(s, x));
    }
}

TYPED_TEST(TMultigridSolverTest, AWarmStartEndsAtTheAbsoluteTarget)
{
    // A start near the solution (the last outer iteration's) leaves a residual that no
    // reduction relative to it can shrink further than the rounding allows: the absolute
    // target ends the solve where a solve from nothing would have ended.
    using Real = TypeParam;
    const double tolerance = sizeof(Real) == 8 ? 1e-10 : 1e-5;
    for (double flow : {0.0, 3.0})
    {
        SCOPED_TRACE(flow);
        const TStencil<Real> s = RandomSystem<Real>(31, 30, 29, flow);
        TMultigridSolver<Real> solver;
        solver.Setup(s);
        std::vector<Real> x;
        ASSERT_TRUE(solver.Solve(x, tolerance, 200).converged);
        const double absolute = tolerance * solver.RightHandNorm();
        const TSolveStats again = solver.Solve(x, tolerance, 200, absolute);
        EXPECT_TRUE(again.converged);
        EXPECT_EQ(again.iterations, 0);
        // Asked for more than the rounding allows, it gives up before its cap.
        const TSolveStats beyond = solver.Solve(x, 1e-3 * tolerance, 200, 1e-3 * absolute);
        EXPECT_LT(beyond.iterations, 200);
        EXPECT_LT(TrueResidual(s, x), 20.0 * tolerance);
    }
}

TYPED_TEST(TMultigridSolverTest, OneAndTwoThreadsAgree)
{
    using Real = TypeParam;
    const double tolerance = sizeof(Real) == 8 ? 1e-10 : 1e-5;
    const int threads = SolverThreadCount();
    for (double flow : {0.0, 3.0})
    {
        SCOPED_TRACE(flow);
        const TStencil<Real> s = RandomSystem<Real>(40, 30, 20, flow); // parallel loops
        std::vector<Real> one, two;
        TMultigridSolver<Real> solver;
        solver.Setup(s);
        SetSolverThreadCount(1);
        solver.Solve(one, tolerance, 200);
        SetSolverThreadCount(2);
        solver.Solve(two, tolerance, 200);
        double scale = 0.0, difference = 0.0;
        for (std::size_t n = 0; n < one.size(); ++n)
        {
            scale = std::max(scale, std::abs(static_cast<double>(one[n])));
            difference = std::max(difference, std::abs(static_cast<double>(one[n]) - two[n]));
        }
        EXPECT_LE(difference, 10.0 * tolerance * scale);
    }
    SetSolverThreadCount(threads);
}

TYPED_TEST(TMultigridSolverTest, OneAndTwoThreadsTakeTheSameFirstSteps)
{
    // A cycle has no sums whose order hangs on the threads, so the first steps of a solve
    // differ between one and two threads only by the rounding of the Krylov method's dot
    // products. A smoother whose threads read values another thread is still changing (lines
    // solved out of turn, a step of the sweep begun before the last was done) would leave a
    // difference of the size of the smoothing's own changes. The packed grid is smoothed line
    // by line along every axis.
    using Real = TypeParam;
    const double rounding = sizeof(Real) == 8 ? 1e-12 : 1e-5;
    const int threads = SolverThreadCount();
    for (const TShape& shape :
         {TShape{40, 30, 20, 0.0}, TShape{40, 30, 20, 3.0}, TShape{40, 30, 20, 0.0, 100.0},
          TShape{40, 30, 20, 3.0, 100.0}, TShape{17, 9, 70, 0.0, 100.0}})
    {
        SCOPED_TRACE(::testing::Message()
                     << shape.nx << "x" << shape.ny << "x" << shape.nz << " flow " << shape.flow
                     << " anisotropy " << shape.anisotropy);
        const TStencil<Real> s =
            RandomSystem<Real>(shape.nx, shape.ny, shape.nz, shape.flow, shape.anisotropy);
        TMultigridSolver<Real> solver;
        solver.Setup(s);
        std::vector<Real> one, two;
        SetSolverThreadCount(1);
        solver.Solve(one, 1e-30, 2);
        SetSolverThreadCount(2);
        solver.Solve(two, 1e-30, 2);
        double scale = 0.0, difference = 0.0;
        for (std::size_t n = 0; n < one.size(); ++n)
        {
            scale = std::max(scale, std::abs(static_cast<double>(one[n])));
            difference = std::max(difference, std::abs(static_cast<double>(one[n]) - two[n]));
        }
        EXPECT_GT(scale, 0.0);
        EXPECT_LE(difference, rounding * scale);
    }
    SetSolverThreadCount(threads);
}

/// A pressure correction's system round obstacles: a cube of fluid with a plate across most of
/// it (two cells thick) and a block on the plate, whose cells stand alone (the diagonal 1, no
/// couplings, nothing on the right), fixed values on the x faces. The fluid's couplings are
/// random times `scale`.
TStencil<double> SystemRoundSolids(int n, double scale)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coupling(0.5, 2.0), source(-1.0, 1.0);
    TStencil<double> s;
    s.Resize(n, n, n);
    const auto solid = [n](int i, int j, int k)
    {
        const bool plate = k >= n / 3 && k < n / 3 + 2 && i >= 2 && i < n - 2 && j >= 1;
        const bool block =
            k >= n / 3 + 2 && k < n / 2 && i >= n / 4 && i < n / 2 && j >= n / 4 && j < n / 2;
        return plate || block;
    };
    std::vector<double> e[3];
    for (auto& axis : e)
        for (std::size_t m = 0; m < s.Size(); ++m)
            axis.push_back(scale * coupling(random));
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
            {
                const std::size_t m = s.Index(i, j, k);
                if (solid(i, j, k))
                {
                    s.Fix(m, 0.0);
                    continue;
                }
                double sum = 0.0;
                const auto link = [&](bool exists, int oi, int oj, int ok, double value)
                {
                    const bool open = exists && !solid(oi, oj, ok);
                    sum += open ? value : 0.0;
                    return open ? value : 0.0;
                };
                s.aW[m] = link(i > 0, i - 1, j, k, i > 0 ? e[0][m - 1] : 0.0);
                s.aE[m] = link(i + 1 < n, i + 1, j, k, e[0][m]);
                s.aS[m] = link(j > 0, i, j - 1, k, j > 0 ? e[1][s.Index(i, j - 1, k)] : 0.0);
                s.aN[m] = link(j + 1 < n, i, j + 1, k, e[1][m]);
                s.aB[m] = link(k > 0, i, j, k - 1, k > 0 ? e[2][s.Index(i, j, k - 1)] : 0.0);
                s.aT[m] = link(k + 1 < n, i, j, k + 1, e[2][m]);
                const double wall = (i == 0 || i + 1 == n) ? 2.0 * scale : 0.0;
                s.aP[m] = sum + wall;
                s.b[m] = scale * source(random);
            }
    return s;
}

// Cells that stand alone (solids in the pressure correction) take no part in the coarse
// levels: the steps to a tolerance are the same whether the fluid's couplings are far weaker
// than the solids' diagonal (as a pressure correction's are, 1e-4 or so) or far stronger.
// When the solid cells were merged into the coarse cells, their diagonal pinned those cells'
// corrections at every face of a solid, and the weak system took about twice the steps.
TEST(TMultigridSolverScaling, CellsStandingAloneDoNotSlowTheSolve)
{
    for (int n : {16, 40})
    {
        SCOPED_TRACE(n);
        int iterations[2] = {0, 0};
        std::vector<double> answers[2];
        const double scales[2] = {1e-4, 1e4};
        for (int q = 0; q < 2; ++q)
        {
            const TStencil<double> s = SystemRoundSolids(n, scales[q]);
            TMultigridSolver<double> solver;
            solver.Setup(s);
            ASSERT_TRUE(solver.IsSymmetric());
            const TSolveStats stats = solver.Solve(answers[q], 1e-8, 200);
            EXPECT_TRUE(stats.converged);
            EXPECT_LT(TrueResidual(s, answers[q]), 2e-8);
            iterations[q] = stats.iterations;
        }
        EXPECT_LE(std::abs(iterations[0] - iterations[1]), 1)
            << iterations[0] << " steps against " << iterations[1];
        // The same answer: the sources scale with the couplings.
        for (std::size_t m = 0; m < answers[0].size(); m += 97)
            EXPECT_NEAR(answers[0][m], answers[1][m], 1e-6 * (1.0 + std::abs(answers[1][m])));
    }
}

// The iterations to a tolerance hang on the system, not on its size: on a grid four times
// finer along each axis (64 times the cells) they grow by at most two, isotropic or with the
// strong couplings of a packed grid. (With one visit of each coarse level per cycle they grew
// by three and by five.)
TEST(TMultigridSolverScaling, IterationsHardlyGrowWithTheGrid)
{
    for (double anisotropy : {1.0, 100.0})
    {
        SCOPED_TRACE(anisotropy);
        int iterations[2] = {0, 0};
        for (int fine = 0; fine < 2; ++fine)
        {
            const int n = fine ? 64 : 16;
            const TStencil<double> s = RandomSystem<double>(n, n, n, 0.0, anisotropy);
            TMultigridSolver<double> solver;
            solver.Setup(s);
            std::vector<double> x;
            const TSolveStats stats = solver.Solve(x, 1e-8, 200);
            EXPECT_TRUE(stats.converged);
            iterations[fine] = stats.iterations;
        }
        EXPECT_LE(iterations[1], iterations[0] + 2);
    }
}

/// Widths of `n` cells packed towards a block across the middle fifth: they grow
/// geometrically away from its faces up to `ratio` times the narrowest, as the modeller packs
/// its lines towards a component.
std::vector<double> PackedWidths(int n, double ratio)
{
    const double first = 0.4 * n, last = 0.6 * n;
    const double growth = std::pow(ratio, 1.0 / (0.35 * n));
    std::vector<double> widths;
    for (int i = 0; i < n; ++i)
    {
        const double centre = i + 0.5;
        const double distance = std::min(std::abs(centre - first), std::abs(centre - last));
        widths.push_back(std::min(ratio, std::pow(growth, distance)));
    }
    return widths;
}

/// Conduction on an n^3 grid of cells whose widths along every axis are `PackedWidths`: the
/// couplings are face area over the distance between the centres, the x faces held at fixed
/// values, a source in the cells of the lowest third along x. Cells packed along two axes and
/// wide along the third are strongly coupled along the two and weakly along the third.
TStencil<double> PackedConduction(int n, double ratio)
{
    const std::vector<double> w = PackedWidths(n, ratio);
    TStencil<double> s;
    s.Resize(n, n, n);
    const auto across = [&](int i, int j) { return 2.0 / (w[i] + w[j]); };
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
            {
                const std::size_t m = s.Index(i, j, k);
                s.aW[m] = i > 0 ? w[j] * w[k] * across(i - 1, i) : 0.0;
                s.aE[m] = i + 1 < n ? w[j] * w[k] * across(i, i + 1) : 0.0;
                s.aS[m] = j > 0 ? w[i] * w[k] * across(j - 1, j) : 0.0;
                s.aN[m] = j + 1 < n ? w[i] * w[k] * across(j, j + 1) : 0.0;
                s.aB[m] = k > 0 ? w[i] * w[j] * across(k - 1, k) : 0.0;
                s.aT[m] = k + 1 < n ? w[i] * w[j] * across(k, k + 1) : 0.0;
                const double wall = (i == 0 || i + 1 == n) ? 2.0 * w[j] * w[k] / w[i] : 0.0;
                s.aP[m] = s.aW[m] + s.aE[m] + s.aS[m] + s.aN[m] + s.aB[m] + s.aT[m] + wall;
                s.b[m] = (i + 1 == n ? 60.0 * wall : 0.0) + (3 * i < n ? w[i] * w[j] * w[k] : 0.0);
            }
    return s;
}

// A grid packed towards a block, its cells up to 100 times longer than wide, takes at most
// twice the steps of a uniform grid, at two sizes (15 against 11 at 24^3, 20 against 12 at
// 48^3). Merging every pair of cells along every axis, it took 32 and 55 steps.
TEST(TMultigridSolverScaling, APackedGridTakesTheStepsOfAUniformOne)
{
    for (int n : {24, 48})
    {
        SCOPED_TRACE(n);
        int iterations[2] = {0, 0};
        const double ratios[2] = {1.0, 100.0};
        for (int q = 0; q < 2; ++q)
        {
            const TStencil<double> s = PackedConduction(n, ratios[q]);
            TMultigridSolver<double> solver;
            solver.Setup(s);
            std::vector<double> x;
            const TSolveStats stats = solver.Solve(x, 1e-8, 200);
            EXPECT_TRUE(stats.converged);
            EXPECT_LT(TrueResidual(s, x), 2e-8);
            iterations[q] = stats.iterations;
        }
        EXPECT_LE(iterations[1], 2 * iterations[0])
            << iterations[1] << " steps against " << iterations[0];
    }
}

} // namespace
} // namespace solver
