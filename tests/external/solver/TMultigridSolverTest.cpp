// The linear solver on systems of awkward shapes, symmetric and not, in both precisions, and
// its results on one and two threads.
#include "external/solver/SolverThreads.h"
#include "external/solver/TMultigridSolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace solver
{
namespace
{

/// A diffusion system with random couplings (symmetric), optionally with an upwinded flow
/// along x (not symmetric), fixed values on the x faces and random sources.
template <typename Real> TStencil<Real> RandomSystem(int nx, int ny, int nz, double flow)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coupling(0.1, 10.0), source(-1.0, 1.0);
    TStencil<Real> s;
    s.Resize(nx, ny, nz);
    std::vector<double> ex(s.Size()), ey(s.Size()), ez(s.Size());
    for (std::size_t n = 0; n < s.Size(); ++n)
    {
        ex[n] = coupling(random);
        ey[n] = coupling(random);
        ez[n] = coupling(random);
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

struct TShape
{
    int nx, ny, nz;
    double flow;
};

const TShape kShapes[] = {
    {1, 1, 1, 0.0},  {1, 1, 40, 0.0}, {40, 1, 1, 0.0},   {7, 5, 3, 0.0},   {33, 1, 17, 0.0},
    {31, 30, 29, 0.0}, {7, 5, 3, 20.0}, {33, 1, 17, 5.0}, {31, 30, 29, 3.0},
};

template <typename Real> class TMultigridSolverTest : public ::testing::Test
{
};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(TMultigridSolverTest, Precisions);

TYPED_TEST(TMultigridSolverTest, ReachesTheToleranceOnEveryShape)
{
    using Real = TypeParam;
    const double tolerance = sizeof(Real) == 8 ? 1e-10 : 1e-5;
    for (const TShape& shape : kShapes)
    {
        SCOPED_TRACE(::testing::Message() << shape.nx << "x" << shape.ny << "x" << shape.nz
                                          << " flow " << shape.flow);
        const TStencil<Real> s = RandomSystem<Real>(shape.nx, shape.ny, shape.nz, shape.flow);
        TMultigridSolver<Real> solver;
        solver.Setup(s);
        EXPECT_EQ(solver.IsSymmetric(), shape.flow == 0.0);
        std::vector<Real> x;
        const TSolveStats stats = solver.Solve(x, tolerance, 200);
        EXPECT_TRUE(stats.converged);
        EXPECT_LT(stats.iterations, 40);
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

} // namespace
} // namespace solver
