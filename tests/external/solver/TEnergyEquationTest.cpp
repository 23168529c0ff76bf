// The energy equation with a given flow: what the flow carries is counted from the ambient, so
// that the temperature level of a run (kelvin or degrees) changes nothing but the level of the
// answer, even while the flow's iterations have not yet balanced every cell's mass.
#include "external/solver/TEnergyEquation.h"

#include "tests/external/solver/SolverTestModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace solver
{
namespace
{

using namespace test;

/// A box of air open at both x ends, 1 W in its middle, with the mass flows `flows` given.
TBlockModel OpenBox(double ambient)
{
    TBlockModel model;
    model.lines = {Uniform(8, 0.4), Uniform(4, 0.1), Uniform(3, 0.06)};
    model.materials = {Air()};
    model.ambient = ambient;
    model.referenceTemperature = ambient;
    model.patches = {Wall(model, EFace::XLow, EPatchKind::Opening, 0.0, ambient),
                     Wall(model, EFace::XHigh, EPatchKind::Opening, 0.0, ambient),
                     Wall(model, EFace::YLow, EPatchKind::Temperature, ambient, ambient)};
    model.volumeSources = {{{{3, 1, 1}, {5, 3, 2}}, 1.0}};
    return model;
}

/// Air along x at `speed` (m/s); with `imbalance` each face carries that fraction more than
/// the one before it, as a flow part-way through its iterations does, and some of it crosses
/// the y faces too.
TFaceFlows Flows(const TBlockModel& model, double speed, double imbalance)
{
    const std::array<int, 3> n{model.Cells(0), model.Cells(1), model.Cells(2)};
    const TBlockGeometry geometry(model);
    TFaceFlows flows;
    for (int a = 0; a < 3; ++a)
        flows.mass[a].assign(FaceCount(n, a), 0.0);
    for (int k = 0; k < n[2]; ++k)
        for (int j = 0; j < n[1]; ++j)
        {
            for (int i = 0; i <= n[0]; ++i)
                flows.mass[0][FaceIndex(n, 0, i, j, k)] = 1.2 * speed *
                                                          geometry.Area(0, 0, j, k) *
                                                          (1.0 + imbalance * (i + j));
            for (int i = 0; i < n[0]; ++i)
                if (j > 0)
                    flows.mass[1][FaceIndex(n, 1, i, j, k)] =
                        0.3 * imbalance * 1.2 * speed * geometry.Area(1, i, 0, k);
        }
    return flows;
}

TEST(TEnergyEquationTest, TheTemperatureLevelOnlyShiftsTheAnswer)
{
    struct TCase
    {
        std::string name;
        double speed, imbalance;
    };
    const TCase cases[] = {
        {"conduction alone", 0.0, 0.0},
        {"a balanced flow", 0.05, 0.0},
        {"a flow whose mass does not balance yet", 0.05, 0.01},
        {"a slow flow whose mass does not balance yet", 0.002, 0.02},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TBlockModel degrees = OpenBox(20.0), kelvin = OpenBox(293.15);
        const TFaceFlows flows = Flows(degrees, c.speed, c.imbalance);
        TEnergyEquation<double> low(degrees), high(kelvin);
        std::vector<double> tLow = low.Start(), tHigh = high.Start();
        ASSERT_TRUE(low.Solve(tLow, 1e-12, &flows).converged);
        ASSERT_TRUE(high.Solve(tHigh, 1e-12, &flows).converged);
        double rise = 0.0, worst = 0.0;
        for (std::size_t cell = 0; cell < tLow.size(); ++cell)
        {
            rise = std::max(rise, tLow[cell] - 20.0);
            worst = std::max(worst, std::abs((tHigh[cell] - 293.15) - (tLow[cell] - 20.0)));
        }
        EXPECT_GT(rise, 0.0);
        EXPECT_LT(worst, 1e-6 * rise);
        // The source's watt leaves through the boundary, at either level.
        EXPECT_NEAR(high.Balance(tHigh).outflow, 1.0, 1e-6);
        EXPECT_NEAR(low.Balance(tLow).outflow, 1.0, 1e-6);
    }
}

} // namespace
} // namespace solver
