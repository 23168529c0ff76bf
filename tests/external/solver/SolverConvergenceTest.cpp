// The flow solver on models as the modeller makes them: buoyant and fan-driven flows round
// heated components, on grids packed towards them. Each case must settle to the task's
// precision within a run's iterations and give what the physics demands of its answer.
#include "external/solver/TFlowSolver.h"

#include "tests/external/solver/SolverTestModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace solver
{
namespace
{

using namespace test;

/// The task's precision when it gives none, and the iterations a run may make.
constexpr double kTaskPrecision = 1e-3;
constexpr int kRunIterations = 1000;

/// Lines over [0, outer + half]: `n` cells over [0, outer] growing geometrically away from
/// `outer`, the first of them as wide as the `m` equal cells over [outer, outer + half] that
/// follow, as the modeller packs lines towards a component's face.
std::vector<double> PackedTowards(double outer, double half, int n, int m)
{
    const double first = half / m;
    double lo = 0.5, hi = 3.0; // the growth, by bisection: the widths sum to `outer`
    for (int step = 0; step < 100; ++step)
    {
        const double growth = 0.5 * (lo + hi);
        double sum = 0.0, width = first;
        for (int i = 0; i < n; ++i, width *= growth)
            sum += width;
        (sum > outer ? hi : lo) = growth;
    }
    std::vector<double> widths;
    double width = first;
    for (int i = 0; i < n; ++i, width *= lo)
        widths.push_back(width);
    std::vector<double> lines{0.0};
    for (auto w = widths.rbegin(); w != widths.rend(); ++w)
        lines.push_back(lines.back() + *w);
    lines.back() = outer;
    for (int i = 1; i <= m; ++i)
        lines.push_back(outer + half * i / m);
    return lines;
}

struct TSealedBox
{
    TBlockModel model;
    TCellBox block;
};

/// A sealed box of air, 0.1 m each way, its walls at 20 degrees, across it at 0.04 m a board
/// 2 mm thick (50 W/m K), and on the board a 20 mm block giving off 10 W, gravity across the
/// board. Only the quarter of the box on the low side of its two vertical planes of symmetry
/// is solved. `n` cells lie between the block and each wall, `m` across half the block.
TSealedBox SealedBoxWithABoard(int n, int m)
{
    TSealedBox box;
    TBlockModel& model = box.model;
    const std::vector<double> across = PackedTowards(0.04, 0.01, n, m);
    std::vector<double> up = PackedTowards(0.04, 0.002, n, 1); // to the board's top
    for (int i = 1; i <= 2 * m; ++i)
        up.push_back(0.042 + 0.02 * i / (2 * m));
    const std::vector<double> above = PackedTowards(0.038, 0.01, n, m);
    for (int i = n - 1; i >= 0; --i)
        up.push_back(0.1 - above[i]);
    model.lines = {across, across, up};
    TMaterial air = Air();
    air.expansion = 1.0 / 293.15;
    model.materials = {air, TMaterial::Isotropic(200.0), TMaterial::Isotropic(50.0)};
    const int side = n + m;
    model.Fill({{0, 0, n}, {side, side, n + 1}}, 2);
    box.block = {{n, n, n + 1}, {side, side, n + 1 + 2 * m}};
    model.Fill(box.block, 1);
    model.volumeSources = {{box.block, 10.0 / 4}};
    for (EFace face : {EFace::XLow, EFace::YLow, EFace::ZLow, EFace::ZHigh})
        model.patches.push_back(Wall(model, face, EPatchKind::Temperature, 20.0));
    for (EFace face : {EFace::XHigh, EFace::YHigh})
        model.patches.push_back(Wall(model, face, EPatchKind::Symmetry, 0.0));
    model.gravity = {0.0, 0.0, -9.81};
    model.ambient = model.referenceTemperature = 20.0;
    return box;
}

/// The mean temperature of the cells of `box`.
template <typename Real>
double MeanTemperature(const TBlockModel& model, const std::vector<Real>& t, const TCellBox& box)
{
    const TBlockGeometry geometry(model);
    double sum = 0.0, volume = 0.0;
    for (int k = box.lo[2]; k < box.hi[2]; ++k)
        for (int j = box.lo[1]; j < box.hi[1]; ++j)
            for (int i = box.lo[0]; i < box.hi[0]; ++i)
            {
                sum += geometry.Volume(i, j, k) * t[model.Index(i, j, k)];
                volume += geometry.Volume(i, j, k);
            }
    return sum / volume;
}

/// The block's temperature rise above the walls once the run has settled: it must settle to
/// the task's precision, and the heat leave through the walls.
template <typename Real> double SealedBoxBlockRise(int n, int m)
{
    const TSealedBox box = SealedBoxWithABoard(n, m);
    TFlowSolver<Real> flow(box.model);
    EXPECT_LT(flow.Run(kTaskPrecision, kRunIterations), kRunIterations) << n << " cells";
    const TEnergyBalance balance = flow.Energy().Balance(flow.Temperature());
    EXPECT_NEAR(balance.outflow, 2.5, 1e-4 * 2.5);
    return MeanTemperature(box.model, flow.Temperature(), box.block) - 20.0;
}

struct TDeviation
{
    double value, bound;
};

/// On three grids, each finer by half again, the block's rise changes by less than 2 % from
/// the middle one to the finest, and by less than from the coarsest to the middle one.
TDeviation SealedBoxConvergesWithTheGrid()
{
    const double coarse = SealedBoxBlockRise<double>(8, 2);
    const double middle = SealedBoxBlockRise<double>(12, 3);
    const double fine = SealedBoxBlockRise<double>(16, 4);
    EXPECT_LT(std::abs(fine - middle), std::abs(middle - coarse));
    return {std::abs(fine - middle) / fine, 0.02};
}

/// Single precision settles as double does, to the same answer within the precision.
TDeviation SealedBoxInSinglePrecision()
{
    const double single = SealedBoxBlockRise<float>(12, 3);
    const double twice = SealedBoxBlockRise<double>(12, 3);
    return {std::abs(single - twice) / twice, kTaskPrecision};
}

/// A box of air, 0.2 x 0.1 x 0.1 m, a fan blowing 0.5 l/s of air at 20 degrees in through the
/// upper part of one end, a vent (loss 2) on the lower part of the other, and two solid blocks
/// on the floor giving off 2 W and 1 W, gravity on. The walls are adiabatic: what the fan
/// blows in leaves by the vent, with all the heat.
TBlockModel FanVentAndTwoBlocks()
{
    TBlockModel model;
    model.lines = {Uniform(24, 0.2), Uniform(12, 0.1), Uniform(12, 0.1)};
    TMaterial air = Air();
    air.expansion = 1.0 / 293.15;
    model.materials = {air, TMaterial::Isotropic(200.0)};
    const TCellBox first{{5, 3, 0}, {9, 7, 4}}, second{{14, 5, 0}, {18, 10, 5}};
    model.Fill(first, 1);
    model.Fill(second, 1);
    model.volumeSources = {{first, 2.0}, {second, 1.0}};
    model.patches = {{EFace::XLow, {{0, 2, 5}, {1, 10, 11}}, EPatchKind::FixedFlow, 5e-4, 20.0},
                     {EFace::XHigh, {{23, 1, 1}, {24, 11, 6}}, EPatchKind::Opening, 0.0, 20.0}};
    model.patches[1].loss = 2.0;
    model.gravity = {0.0, 0.0, -9.81};
    model.ambient = model.referenceTemperature = 20.0;
    return model;
}

/// The fan, vent and blocks settle to the task's precision; the mass leaving by the vent is the
/// fan's to 1e-6 of it, the heat leaving is the blocks' to 1e-4 of it, in either precision.
template <typename Real> TDeviation FanAndVent()
{
    const TBlockModel model = FanVentAndTwoBlocks();
    TFlowSolver<Real> flow(model);
    EXPECT_LT(flow.Run(kTaskPrecision, kRunIterations), kRunIterations);
    const double fan = 1.2 * 5e-4;
    double out = 0.0;
    for (int k = 0; k < 12; ++k)
        for (int j = 0; j < 12; ++j)
            out += flow.Flows().mass[0][FaceIndex({24, 12, 12}, 0, 24, j, k)];
    EXPECT_NEAR(out, fan, 1e-6 * fan);
    const TEnergyBalance balance = flow.Energy().Balance(flow.Temperature());
    EXPECT_NEAR(balance.sources, 3.0, 1e-9 * 3.0);
    return {std::abs(balance.outflow - 3.0), 1e-4 * 3.0};
}

/// The two blocks' mean rise above the air let in, once the fan, vent and blocks have settled.
template <typename Real> std::array<double, 2> FanAndVentBlockRises()
{
    const TBlockModel model = FanVentAndTwoBlocks();
    TFlowSolver<Real> flow(model);
    EXPECT_LT(flow.Run(kTaskPrecision, kRunIterations), kRunIterations);
    const TCellBox first{{5, 3, 0}, {9, 7, 4}}, second{{14, 5, 0}, {18, 10, 5}};
    return {MeanTemperature(model, flow.Temperature(), first) - 20.0,
            MeanTemperature(model, flow.Temperature(), second) - 20.0};
}

/// Single and double precision settle to the same blocks' temperatures, within the task's
/// precision of their rise.
TDeviation FanAndVentPrecisionsAgree()
{
    const std::array<double, 2> single = FanAndVentBlockRises<float>();
    const std::array<double, 2> twice = FanAndVentBlockRises<double>();
    double worst = 0.0;
    for (int b = 0; b < 2; ++b)
        worst = std::max(worst, std::abs(single[b] - twice[b]) / twice[b]);
    return {worst, kTaskPrecision};
}

/// A metre cube of air, its walls passing heat to the ambient (20 degrees) at 4 W/m2 K, a
/// 0.2 m block in its middle giving off 1 W, gravity on, on the lines the modeller packs
/// towards the block; with `radiation`, the walls and the block (emissivity 0.9) radiate
/// too. Radiation takes most of the block's heat straight to the walls: the buoyant flow it
/// leaves is weak and spread round the whole box, and such a flow needs far longer false
/// time steps than the one it damps at first.
TBlockModel ClosedBoxWithABlock(bool radiation)
{
    const double ambient = 293.15;
    const std::vector<double> lines{0.0,    0.0843, 0.1578, 0.2181, 0.2681, 0.3098, 0.3446,
                                    0.3739, 0.4,    0.4493, 0.5,    0.5509, 0.6,    0.6262,
                                    0.6555, 0.6902, 0.7318, 0.7818, 0.842,  0.915,  1.0};
    TBlockModel model;
    model.lines = {lines, lines, lines};
    TMaterial air = Air();
    air.expansion = 1.0 / ambient;
    TMaterial solid = TMaterial::Isotropic(167.0);
    solid.emissivity = 0.9;
    model.materials = {air, solid};
    const TCellBox block{{8, 8, 8}, {12, 12, 12}};
    model.Fill(block, 1);
    model.volumeSources = {{block, 1.0}};
    model.gravity = {0.0, -9.81, 0.0};
    model.referenceTemperature = model.ambient = ambient;
    model.radiation.on = radiation;
    model.radiation.facePatchSize = model.radiation.patchSize = 0.3;
    for (int face = 0; face < 6; ++face)
    {
        TPatch wall =
            Wall(model, static_cast<EFace>(face), EPatchKind::HeatTransfer, 4.0, ambient);
        wall.emissivity = 0.9;
        model.patches.push_back(wall);
    }
    return model;
}

/// The box settles to the task's precision within the iterations a new project allows (500),
/// and the block's rise above the ambient is that of a run to a tenth of the precision.
TDeviation ClosedBoxSettles(bool radiation)
{
    const TBlockModel model = ClosedBoxWithABlock(radiation);
    const TCellBox block{{8, 8, 8}, {12, 12, 12}};
    TFlowSolver<double> run(model);
    EXPECT_LT(run.Run(kTaskPrecision, 500), 500);
    TFlowSolver<double> tight(model);
    EXPECT_LT(tight.Run(0.1 * kTaskPrecision, kRunIterations), kRunIterations);
    const double rise = MeanTemperature(model, run.Temperature(), block) - model.ambient;
    const double settled = MeanTemperature(model, tight.Temperature(), block) - model.ambient;
    EXPECT_GT(settled, 0.0);
    return {std::abs(rise - settled), 1e-2 * settled};
}

struct TCase
{
    std::string name;
    std::function<TDeviation()> run;
};

void RunCases(const std::vector<TCase>& cases)
{
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TDeviation deviation = c.run();
        EXPECT_LE(deviation.value, deviation.bound);
    }
}

// Two tables, so that a test run can take them side by side.
TEST(SolverConvergenceTest, SealedBuoyantBox)
{
    RunCases({
        {"a sealed box with a 10 W block, three grids", SealedBoxConvergesWithTheGrid},
        {"the sealed box in single precision", SealedBoxInSinglePrecision},
    });
}

TEST(SolverConvergenceTest, ClosedBoxWithAWeakBuoyantFlow)
{
    RunCases({
        {"a closed box with a 1 W block, radiation on", [] { return ClosedBoxSettles(true); }},
        {"the closed box without radiation", [] { return ClosedBoxSettles(false); }},
    });
}

// A restart goes on with the false time step the run had grown to; a state kept before the
// step grew (one value shorter) still restarts, from the plain step.
TEST(SolverConvergenceTest, ARestartKeepsTheFalseTimeStepsGrowth)
{
    const TSealedBox box = SealedBoxWithABoard(8, 2);
    TFlowSolver<double> first(box.model);
    first.precision = kTaskPrecision;
    for (int i = 0; i < 60; ++i)
        first.Iterate();
    const std::vector<double> state = first.State();
    ASSERT_GT(state.back(), 1.0); // the residuals fell steadily
    const std::vector<double> t(first.Temperature().begin(), first.Temperature().end());
    const std::vector<double> p(first.Pressure().begin(), first.Pressure().end());
    std::array<std::vector<double>, 3> u;
    for (int a = 0; a < 3; ++a)
        u[a].assign(first.Velocity(a).begin(), first.Velocity(a).end());

    TFlowSolver<double> again(box.model);
    ASSERT_TRUE(again.Restore(t, p, u, state));
    EXPECT_EQ(again.Iterations(), 60);
    EXPECT_EQ(again.State(), state);

    TFlowSolver<double> older(box.model);
    ASSERT_TRUE(older.Restore(t, p, u, {state.begin(), state.end() - 1}));
    EXPECT_EQ(older.Iterations(), 60);
    EXPECT_EQ(older.State().back(), 1.0);
    // Both settle from there to the same answer.
    again.Run(kTaskPrecision, kRunIterations);
    older.Run(kTaskPrecision, kRunIterations);
    const double rise = MeanTemperature(box.model, again.Temperature(), box.block) - 20.0;
    EXPECT_NEAR(MeanTemperature(box.model, older.Temperature(), box.block) - 20.0, rise,
                5e-3 * rise);
}

TEST(SolverConvergenceTest, FanVentAndHeatedBlocks)
{
    RunCases({
        {"a fan, a vent and two heated blocks", FanAndVent<double>},
        {"a fan, a vent and two heated blocks, single precision", FanAndVent<float>},
        {"the blocks' temperatures agree in both precisions", FanAndVentPrecisionsAgree},
    });
}

} // namespace
} // namespace solver
