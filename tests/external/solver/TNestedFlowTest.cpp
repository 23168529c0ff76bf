// Flow and heat across nested blocks: a heated channel whose middle is a nested block with
// the parent's lines gives the one grid's velocities and temperatures, both in the nested
// block and around it.
#include "external/solver/TNestedFlow.h"

#include "tests/external/solver/SolverTestModels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace solver
{
namespace
{

using namespace test;

/// A channel along x with slip sides in z, a fan's flow in at x = 0 and open at the far end.
/// With `details` a box of cells at `offset` (along x) is heated and a solid block beside it
/// stands in the flow.
TBlockModel Channel(std::vector<double> x, std::vector<double> y, std::vector<double> z,
                    bool details, int offset = 0)
{
    TBlockModel model;
    model.lines = {std::move(x), std::move(y), std::move(z)};
    model.materials = {Air()};
    model.ambient = 20.0;
    model.referenceTemperature = 20.0;
    model.patches = {{EFace::XLow, model.All(), EPatchKind::FixedFlow, 2e-5, 20.0},
                     {EFace::XHigh, model.All(), EPatchKind::Opening, 0.0, 20.0},
                     {EFace::ZLow, model.All(), EPatchKind::Symmetry, 0.0, 0.0},
                     {EFace::ZHigh, model.All(), EPatchKind::Symmetry, 0.0, 0.0}};
    if (!details)
        return model;
    model.volumeSources = {{{{6 - offset, 1, 0}, {10 - offset, 4, 2}}, 0.2}};
    model.materials.push_back(TMaterial::Isotropic(5.0));
    model.cellMaterial.assign(model.CellCount(), 0);
    model.Fill({{7 - offset, 4, 0}, {9 - offset, 6, 2}}, 1);
    return model;
}

struct TSpan
{
    double lo = 1e300, hi = -1e300;
    void Add(double v)
    {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    double Width() const { return hi - lo; }
};

TEST(TNestedFlowTest, AChannelThroughANestedBlockMatchesOneGrid)
{
    const double precision = 1e-5;
    const std::vector<double> x = Uniform(16, 0.4), y = Uniform(6, 0.05), z = Uniform(2, 0.02);
    const TBlockModel whole = Channel(x, y, z, true);
    TFlowSolver<double> single(whole);
    single.Run(1e-9, 4000);

    // The nested block covers the parent's cells 5..10 along x (with an outer layer on both x
    // faces) and the whole height and depth, whose faces are the parent's. It alone holds
    // the source and the solid: they reach the parent through it.
    TBlockModel inner = Channel(Part(x, 4, 12), y, z, true, 4);
    inner.patches.erase(inner.patches.begin(), inner.patches.begin() + 2);
    const TBlockModel parent = Channel(x, y, z, false);
    TNestedFlow<double> nested(
        {{&parent, -1, {}}, {&inner, 0, {true, true, false, false, false, false}}});
    const int iterations = nested.Run(precision, 4000);
    EXPECT_LT(iterations, 4000);
    EXPECT_LT(nested.Mismatch(), precision);

    TSpan t, u;
    for (double v : single.Temperature())
        t.Add(v);
    for (double v : single.Velocity(0))
        u.Add(v);
    double worstT = 0.0, worstU = 0.0;
    const TFlowSolver<double>& outer = nested.Solver(0);
    const TFlowSolver<double>& child = nested.Solver(1);
    for (std::size_t c = 0; c < whole.CellCount(); ++c)
        worstT = std::max(worstT, std::abs(outer.Temperature()[c] - single.Temperature()[c]));
    for (int a = 0; a < 3; ++a)
        for (std::size_t f = 0; f < single.Velocity(a).size(); ++f)
            worstU = std::max(worstU, std::abs(outer.Velocity(a)[f] - single.Velocity(a)[f]));
    const std::array<int, 3> n{16, 6, 2}, m{8, 6, 2};
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 6; ++j)
            for (int i = 1; i < 7; ++i)
            {
                worstT = std::max(worstT, std::abs(child.Temperature()[inner.Index(i, j, k)] -
                                                   single.Temperature()[whole.Index(i + 4, j, k)]));
                worstU = std::max(worstU, std::abs(child.Velocity(0)[FaceIndex(m, 0, i, j, k)] -
                                                   single.Velocity(0)[FaceIndex(n, 0, i + 4, j, k)]));
                worstU = std::max(worstU, std::abs(child.Velocity(1)[FaceIndex(m, 1, i, j, k)] -
                                                   single.Velocity(1)[FaceIndex(n, 1, i + 4, j, k)]));
            }
    EXPECT_LE(worstT / t.Width(), 10.0 * precision);
    EXPECT_LE(worstU / u.Width(), 10.0 * precision);
}

} // namespace
} // namespace solver
