// The energy equation's devices against hand answers: a thermoelectric cooler pumping a load
// between two blocks, and a slab of phase-change material melting from a hot wall (the
// one-phase Stefan problem).
#include "external/solver/TEnergyEquation.h"

#include "tests/external/solver/SolverTestModels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace solver
{
namespace
{

using namespace test;

/// Two copper blocks of 5 cells along x with a cooler of 2 cells between them: the cold one
/// carries `load` W and loses heat only through the cooler, the hot one ends on a wall at
/// 300 K.
struct TCooledPair
{
    TBlockModel model;
    std::vector<double> t;
    TEnergyBalance balance;
    TEnergyEquation<double>::TCoolerHeat heat;

    TCooledPair(double load, double current, bool coldHigh)
    {
        model.lines = {Uniform(12, 0.12), Uniform(1, 0.01), Uniform(1, 0.01)};
        model.materials = {TMaterial::Isotropic(400.0), TMaterial::Isotropic(0.0)};
        model.ambient = 300.0;
        model.Fill({{5, 0, 0}, {7, 1, 1}}, 1);
        // The cold block is on the cooler's cold side.
        const TCellBox low{{0, 0, 0}, {5, 1, 1}}, high{{7, 0, 0}, {12, 1, 1}};
        model.volumeSources.push_back({coldHigh ? high : low, load});
        model.patches.push_back(Wall(model, coldHigh ? EFace::XLow : EFace::XHigh,
                                     EPatchKind::Temperature, 300.0));
        const TThermoelectric cooler = TenCoupleCooler({{5, 0, 0}, {7, 1, 1}}, 0, coldHigh, current);
        model.coolers.push_back(cooler);
        TEnergyEquation<double> energy(model);
        t.assign(model.CellCount(), model.ambient);
        energy.SolveChange(t, 1e-10);
        balance = energy.Balance(t);
        heat = energy.CoolerHeat(0, t);
    }
};

TEST(TEnergyEquationTest, CoolerPumpsTheLoadOfItsColdSide)
{
    struct TCase
    {
        double load, current;
        bool coldHigh;
    };
    for (const TCase& c : {TCase{1.0, 2.0, false}, TCase{1.0, 2.0, true}, TCase{0.3, 4.0, false},
                           TCase{0.0, 1.0, false}})
    {
        SCOPED_TRACE(testing::Message() << c.load << " W at " << c.current << " A");
        const TCooledPair pair(c.load, c.current, c.coldHigh);
        const TThermoelectric& cooler = pair.model.coolers[0];
        // Steady: the cold block's only way out is the cooler, which takes exactly its load.
        const double tc = pair.heat.cold, th = pair.heat.hot;
        const double formula = cooler.seebeck * c.current * tc -
                               0.5 * c.current * c.current * cooler.resistance -
                               cooler.conductance * (th - tc);
        EXPECT_NEAR(formula, c.load, 0.01 * std::max(c.load, 0.1));
        EXPECT_NEAR(pair.heat.coldHeat, formula, 1e-9);
        // The wall takes the load and the electric power alpha I (Th - Tc) + I^2 R.
        const double electric =
            cooler.seebeck * c.current * (th - tc) + c.current * c.current * cooler.resistance;
        EXPECT_NEAR(pair.balance.sources, c.load + electric, 1e-6 * (c.load + electric));
        EXPECT_NEAR(pair.balance.outflow, pair.balance.sources, 1e-6 * pair.balance.sources);
        // The cold side is below the wall only when the cooler pumps more than its leak.
        EXPECT_GT(th, tc - 1e-9);
    }
}

TEST(TEnergyEquationTest, CoolerWithAFaceOnTheBlocksBoundaryIdles)
{
    // Its cold face would be the block's low x face: nothing to pump from, so it does nothing
    // rather than pump against a side it cannot see.
    TBlockModel model;
    model.lines = {Uniform(6, 0.06), Uniform(1, 0.01), Uniform(1, 0.01)};
    model.materials = {TMaterial::Isotropic(400.0), TMaterial::Isotropic(0.0)};
    model.ambient = 300.0;
    model.Fill({{0, 0, 0}, {2, 1, 1}}, 1);
    model.patches.push_back(Wall(model, EFace::XHigh, EPatchKind::Temperature, 300.0));
    const TThermoelectric cooler = TenCoupleCooler({{0, 0, 0}, {2, 1, 1}}, 0, false, 2.0);
    model.coolers.push_back(cooler);
    TEnergyEquation<double> energy(model);
    std::vector<double> t(model.CellCount(), model.ambient);
    energy.SolveChange(t, 1e-10);
    EXPECT_EQ(energy.CoolerHeat(0, t).coldHeat, 0.0);
    EXPECT_EQ(energy.Balance(t).sources, 0.0);
    for (double temperature : t)
        EXPECT_NEAR(temperature, 300.0, 1e-9);
}

/// A slab of 0.1 m of a phase-change material along x, 1 mm cells, from 299.995 K (just solid)
/// with its low face at `wall` K; melting at 300 K over 0.01 K.
TBlockModel MeltingSlab(double wall)
{
    TBlockModel model;
    model.lines = {Uniform(100, 0.1), Uniform(1, 0.01), Uniform(1, 0.01)};
    TMaterial wax = TMaterial::Isotropic(0.5);
    wax.density = 1000.0;
    wax.heatCapacity = 2000.0;
    model.materials = {wax};
    model.ambient = 299.995;
    model.patches.push_back(Wall(model, EFace::XLow, EPatchKind::Temperature, wall));
    model.phaseChanges.push_back({model.All(), 300.0, 0.01, 2e5});
    return model;
}

TEST(TEnergyEquationTest, MeltingFrontFollowsTheStefanSolution)
{
    const double wall = 310.0, melting = 300.0, latent = 2e5, c = 2000.0;
    const double diffusivity = 0.5 / (1000.0 * c);
    // lambda exp(lambda^2) erf(lambda) = St / sqrt(pi), St = c (Tw - Tm) / L.
    const double stefan = c * (wall - melting) / latent;
    double lo = 0.0, hi = 2.0;
    for (int i = 0; i < 100; ++i)
    {
        const double lambda = 0.5 * (lo + hi);
        (lambda * std::exp(lambda * lambda) * std::erf(lambda) > stefan / std::sqrt(M_PI) ? hi : lo) =
            lambda;
    }
    const double lambda = 0.5 * (lo + hi);

    const TBlockModel model = MeltingSlab(wall);
    TEnergyEquation<double> energy(model);
    std::vector<double> t(model.CellCount(), model.ambient);
    const std::vector<double> capacity = energy.Capacities();
    const double step = 20.0;
    double time = 0.0;
    for (const double check : {2000.0, 8000.0, 18000.0})
    {
        while (time < check - 1e-9)
        {
            energy.SetTimeStep({step, capacity, t});
            energy.SolveChange(t, 1e-8);
            time += step;
        }
        // The front: the melted thickness.
        const double front = energy.MeltedFraction(0) * 0.1;
        const double expected = 2.0 * lambda * std::sqrt(diffusivity * time);
        SCOPED_TRACE(testing::Message() << "at " << time << " s");
        EXPECT_NEAR(front, expected, 0.05 * expected);
        // What the wall gave is in the cells, as heat and as melt.
        const TEnergyBalance balance = energy.Balance(t);
        EXPECT_NEAR(balance.stored, -balance.outflow, 1e-6 * std::fabs(balance.outflow));
    }
}

TEST(TEnergyEquationTest, SteadyRunReportsTheMeltedFraction)
{
    // Steady, the slab between 310 K and an adiabatic end is 310 K throughout: all melted;
    // below the range none is; a wall in the range melts its share.
    struct TCase
    {
        double wall, melted;
    };
    for (const TCase& c : {TCase{310.0, 1.0}, TCase{290.0, 0.0}, TCase{300.0025, 0.75}})
    {
        SCOPED_TRACE(c.wall);
        const TBlockModel model = MeltingSlab(c.wall);
        TEnergyEquation<double> energy(model);
        std::vector<double> t(model.CellCount(), model.ambient);
        energy.SolveChange(t, 1e-10);
        EXPECT_NEAR(energy.MeltedFraction(0), c.melted, 1e-3);
    }
}

} // namespace
} // namespace solver
