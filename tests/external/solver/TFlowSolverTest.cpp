// The flow solver's outer iterations and the linear solves inside them: an equation whose
// residual is well below the task's precision is not solved again, in either precision, and
// the solution stays where it was.
#include "external/solver/TFlowSolver.h"

#include "tests/external/solver/SolverTestModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace solver
{
namespace
{

using namespace test;

/// Forced air through a channel with a heated box in its middle.
TBlockModel HeatedChannel()
{
    TBlockModel model;
    model.lines = {Uniform(12, 0.3), Uniform(4, 0.05), Uniform(3, 0.05)};
    model.materials = {Air()};
    model.ambient = model.referenceTemperature = 20.0;
    model.patches = {Wall(model, EFace::XLow, EPatchKind::FixedFlow, 1e-4, 20.0),
                     Wall(model, EFace::XHigh, EPatchKind::Opening, 0.0, 20.0)};
    model.volumeSources = {{{{4, 1, 1}, {8, 3, 2}}, 1.0}};
    return model;
}

double Worst(const TResiduals& r)
{
    return std::max({r.mass, r.momentum[0], r.momentum[1], r.momentum[2], r.temperature});
}

template <typename Real> class TFlowSolverTest : public ::testing::Test
{
};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(TFlowSolverTest, Precisions);

TYPED_TEST(TFlowSolverTest, LinearSolvesEndAtTheOuterPrecision)
{
    using Real = TypeParam;
    const double precision = sizeof(Real) == 8 ? 1e-6 : 1e-4;
    const TBlockModel model = HeatedChannel();
    // The same run twice; after convergence one goes on knowing the precision, the other
    // not (it then solves every equation, however small its residual).
    TFlowSolver<Real> told(model), blind(model);
    ASSERT_LT(told.Run(precision, 3000), 3000);
    ASSERT_LT(blind.Run(precision, 3000), 3000);
    blind.precision = 0.0;
    const std::vector<Real> settled = told.Temperature();
    int toldIterations = 0, blindIterations = 0;
    for (int i = 0; i < 10; ++i)
    {
        const double toldWorst = Worst(told.Iterate()), blindWorst = Worst(blind.Iterate());
        for (int e = 0; e < 5; ++e)
        {
            SCOPED_TRACE(e);
            EXPECT_FALSE(told.LinearSolves()[e].capped);
            toldIterations += told.LinearSolves()[e].iterations;
            blindIterations += blind.LinearSolves()[e].iterations;
        }
        // The residuals stay at the precision, or where the exact solves leave them (the
        // outer iterations go on falling, not always at once).
        EXPECT_LE(toldWorst, 1.001 * std::max(precision, blindWorst));
    }
    EXPECT_LT(toldIterations, blindIterations);
    const auto [lo, hi] = std::minmax_element(settled.begin(), settled.end());
    double change = 0.0;
    for (std::size_t c = 0; c < settled.size(); ++c)
        change = std::max(change, std::abs(static_cast<double>(told.Temperature()[c]) - settled[c]));
    EXPECT_LT(change, 10.0 * precision * (*hi - *lo));
}

} // namespace
} // namespace solver
