// Turbulent flow against known answers: the wall distance of simple shapes, Spalding's law,
// and channels and a backward-facing step against the published correlations and
// measurements, for each turbulence model and wall treatment.
#include "external/solver/TFlowSolver.h"
#include "external/solver/TTurbulenceModel.h"
#include "external/solver/TWallDistance.h"

#include "tests/external/solver/SolverTestModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace solver
{
namespace
{

using namespace test;

/// Lines over [0, length] whose widths grow by `ratio` from a first one of `first`.
std::vector<double> Graded(double first, double ratio, double length)
{
    std::vector<double> lines{0.0};
    double width = first;
    while (lines.back() + width < length)
    {
        lines.push_back(lines.back() + width);
        width *= ratio;
    }
    // The last cell takes what is left, or joins the one before when that is thin.
    if (length - lines.back() < 0.5 * width / ratio && lines.size() > 1)
        lines.back() = length;
    else
        lines.push_back(length);
    return lines;
}

TMaterial Aluminium()
{
    TMaterial solid = TMaterial::Isotropic(200.0);
    solid.density = 2700.0;
    solid.heatCapacity = 900.0;
    return solid;
}

constexpr double kHalfHeight = 0.05; // m; the channel is twice as high
constexpr double kNu = 1.8e-5 / 1.2; // m2/s, of the air

/// How the wall is resolved: the first cells in the viscous sublayer, or in the log layer.
enum class EWall
{
    Resolved,
    LogLayer
};

struct TChannelResult
{
    double friction = 0.0; ///< Fanning friction coefficient of the developed flow
    double nusselt = 0.0;  ///< on the hydraulic diameter (twice the channel's height)
    std::pair<double, double> yPlus{0.0, 0.0};
};

/// Half a channel between parallel plates (the other half beyond a symmetry plane), one cell
/// deep, at the Reynolds number `re` of the bulk velocity and the channel's height; the wall
/// is an aluminium plate heated from outside by a uniform flux. The fluid enters with the
/// eddy viscosity `level`.
TChannelResult Channel(ETurbulenceModel turbulence, bool wallFunctions, EWall wall, double re,
                       double level)
{
    const double h = kHalfHeight, height = 2.0 * h, length = 40.0 * height;
    const double bulk = re * kNu / height;
    // The first cell's centre at y+ of about 0.5, or of 30 to 60 (from Dean's friction).
    const double uTau = bulk * std::sqrt(0.5 * 0.073 * std::pow(re, -0.25));
    std::vector<double> y{-1e-3};
    std::vector<double> fluid;
    if (wall == EWall::Resolved)
        fluid = Graded(kNu / uTau, 1.2, h);
    else
    {
        const int cells = std::max(4, static_cast<int>(std::round(h / (2.0 * 30.0 * kNu / uTau))));
        fluid = Uniform(cells, h);
    }
    y.insert(y.end(), fluid.begin(), fluid.end());
    TBlockModel model;
    const int nx = 80;
    model.lines = {Uniform(nx, length), y, Uniform(1, 0.01)};
    model.materials = {Air(), Aluminium()};
    // The plate spreads the heat across, not along: each stretch of the wall takes in what
    // the flux puts there.
    model.materials[1].conductivity[0] = model.materials[1].conductivity[2] =
        TPropertyTable::Constant(1e-3);
    model.Fill({{0, 0, 0}, {nx, 1, 1}}, 1);
    model.ambient = model.referenceTemperature = 20.0;
    model.turbulence.model = turbulence;
    model.turbulence.wallFunctions = wallFunctions;
    model.turbulence.level = level;
    const int ny = model.Cells(1);
    const double flux = 200.0; // W/m2
    const TCellBox air{{0, 1, 0}, {nx, ny, 1}};
    model.patches = {{EFace::XLow, air, EPatchKind::FixedFlow, bulk * h * 0.01, 20.0},
                     {EFace::XHigh, air, EPatchKind::Opening, 0.0, 20.0},
                     Wall(model, EFace::YHigh, EPatchKind::Symmetry, 0.0),
                     Wall(model, EFace::ZLow, EPatchKind::Symmetry, 0.0),
                     Wall(model, EFace::ZHigh, EPatchKind::Symmetry, 0.0),
                     Wall(model, EFace::YLow, EPatchKind::Flux, flux)};
    TFlowSolver<double> solver(model);
    // The answers settle well before the residuals of the long, thin cells near the wall do.
    // The residuals of the long, thin cells next to the wall fall slowly once the answers
    // have settled: the run stops there, and the answers must not move over its last
    // iterations.
    const auto answers = [&] { return std::pair{solver.Pressure(), solver.Temperature()}; };
    solver.Run(1e-3, 2500);
    const auto before = answers();
    solver.Run(1e-3, 300);
    TChannelResult result;
    const std::vector<double>& p = solver.Pressure();
    const TBlockGeometry geometry(model);
    const int from = nx * 3 / 4, to = nx - 4;
    const int mid = ny / 2;
    const double gradient = (p[model.Index(from, mid, 0)] - p[model.Index(to, mid, 0)]) /
                            (geometry.centre[0][to] - geometry.centre[0][from]);
    result.friction = gradient * h / (0.5 * 1.2 * bulk * bulk);
    // The Nusselt number from the wall's and the bulk's temperatures over the same stretch.
    const std::vector<double>& t = solver.Temperature();
    const std::vector<double>& u = solver.Velocity(0);
    double nusselt = 0.0;
    for (int i = from; i <= to; ++i)
    {
        const double wallTemperature = t[model.Index(i, 0, 0)] - flux * 0.5e-3 / 200.0;
        double sum = 0.0, weight = 0.0;
        for (int j = 1; j < ny; ++j)
        {
            const double uc = 0.5 * (u[FaceIndex(geometry.n, 0, i, j, 0)] +
                                     u[FaceIndex(geometry.n, 0, i + 1, j, 0)]);
            sum += uc * geometry.width[1][j] * t[model.Index(i, j, 0)];
            weight += uc * geometry.width[1][j];
        }
        nusselt += flux * 2.0 * height / (0.026 * (wallTemperature - sum / weight));
    }
    result.nusselt = nusselt / (to - from + 1);
    result.yPlus = solver.Turbulence().FirstCellYPlus();
    const auto after = answers();
    const double drop = p[model.Index(from, mid, 0)] - p[model.Index(to, mid, 0)];
    const double dropBefore =
        before.first[model.Index(from, mid, 0)] - before.first[model.Index(to, mid, 0)];
    EXPECT_NEAR(dropBefore, drop, 0.005 * drop);
    const std::size_t wallCell = model.Index(to, 0, 0);
    EXPECT_NEAR(before.second[wallCell], after.second[wallCell],
                0.005 * (after.second[wallCell] - 20.0));
    return result;
}

double Dean(double re) { return 0.073 * std::pow(re, -0.25); }

/// Gnielinski's Nusselt number at the Reynolds number `re` of the hydraulic diameter.
double Gnielinski(double re, double pr)
{
    const double f = std::pow(0.79 * std::log(re) - 1.64, -2.0);
    return f / 8.0 * (re - 1000.0) * pr /
           (1.0 + 12.7 * std::sqrt(f / 8.0) * (std::pow(pr, 2.0 / 3.0) - 1.0));
}

/// The wall distance of a few shapes against the exact one: flat walls, a solid block's
/// corner, a plate, and open faces that are no walls.
TEST(TurbulentFlowTest, WallDistance)
{
    TMaterial solid = TMaterial::Isotropic(1.0);
    struct TCase
    {
        const char* name;
        std::function<void(TBlockModel&)> shape;
        std::function<double(double, double)> exact; ///< at (x, y)
    };
    const TCase cases[] = {
        {"a channel between two walls", [](TBlockModel&) {},
         [](double, double y) { return std::min(y, 1.0 - y); }},
        {"open at the top",
         [](TBlockModel& m) { m.patches = {Wall(m, EFace::YHigh, EPatchKind::Opening, 0.0)}; },
         [](double, double y) { return y; }},
        {"a symmetry plane at the top and a fan below",
         [](TBlockModel& m)
         {
             m.patches = {Wall(m, EFace::YHigh, EPatchKind::Symmetry, 0.0),
                          Wall(m, EFace::YLow, EPatchKind::FixedFlow, 1.0)};
         },
         [](double, double) { return 2.0; }}, // no wall: the block's largest extent
        {"a solid block in the lower left corner, open above",
         [&](TBlockModel& m)
         {
             m.materials.push_back(solid);
             m.Fill({{0, 0, 0}, {10, 10, 1}}, 1); // x, y below 0.5
             m.patches = {Wall(m, EFace::YHigh, EPatchKind::Opening, 0.0),
                          Wall(m, EFace::XLow, EPatchKind::Opening, 0.0),
                          Wall(m, EFace::XHigh, EPatchKind::Opening, 0.0)};
         },
         [](double x, double y)
         {
             const double dx = std::max(x - 0.5, 0.0), dy = std::max(y - 0.5, 0.0);
             return std::min(y, std::sqrt(dx * dx + dy * dy));
         }},
        {"a plate across the middle, open above",
         [](TBlockModel& m)
         {
             m.plates = {{1, 10, {{0, 0, 0}, {40, 0, 1}}, 0.0, 0.0}};
             m.patches = {Wall(m, EFace::YHigh, EPatchKind::Opening, 0.0),
                          Wall(m, EFace::XLow, EPatchKind::Opening, 0.0),
                          Wall(m, EFace::XHigh, EPatchKind::Opening, 0.0)};
         },
         [](double, double y) { return y < 0.5 ? std::min(y, 0.5 - y) : y - 0.5; }},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TBlockModel model;
        model.lines = {Uniform(40, 2.0), Uniform(20, 1.0), Uniform(1, 0.1)};
        model.materials = {Air()};
        model.patches = {Wall(model, EFace::XLow, EPatchKind::Opening, 0.0),
                         Wall(model, EFace::XHigh, EPatchKind::Opening, 0.0),
                         Wall(model, EFace::ZLow, EPatchKind::Symmetry, 0.0),
                         Wall(model, EFace::ZHigh, EPatchKind::Symmetry, 0.0)};
        const std::vector<TPatch> sides = model.patches;
        model.patches.clear();
        c.shape(model);
        // The ends and the depth stay open unless the case says otherwise.
        std::vector<TPatch> patches = sides;
        patches.insert(patches.end(), model.patches.begin(), model.patches.end());
        model.patches = patches;
        const TWallDistance walls(model);
        const TBlockGeometry geometry(model);
        double worst = 0.0;
        for (int j = 0; j < 20; ++j)
            for (int i = 0; i < 40; ++i)
            {
                const std::size_t cell = model.Index(i, j, 0);
                if (!model.MaterialOf(cell).fluid)
                {
                    EXPECT_EQ(walls.Distance()[cell], 0.0);
                    continue;
                }
                const double expected = c.exact(geometry.centre[0][i], geometry.centre[1][j]);
                worst = std::max(worst, std::abs(walls.Distance()[cell] - expected));
            }
        EXPECT_LT(worst, 1e-9);
    }
}

/// Spalding's law and its inverse: the viscous sublayer, the log layer, and the round trip.
TEST(TurbulentFlowTest, SpaldingsLaw)
{
    EXPECT_NEAR(SpaldingYPlus(1.0), 1.0, 1e-3);
    // Far out it is the log law, u+ = ln(y+) / 0.41 + 5.2.
    const double u = std::log(1e4) / 0.41 + 5.2;
    EXPECT_NEAR(SpaldingYPlus(u), 1e4, 0.01 * 1e4);
    for (double reynolds : {1e-3, 1.0, 30.0, 1e3, 1e5, 1e8})
    {
        SCOPED_TRACE(reynolds);
        const double uPlus = SpaldingUPlus(reynolds);
        EXPECT_NEAR(uPlus * SpaldingYPlus(uPlus), reynolds, 1e-9 * reynolds);
    }
    EXPECT_EQ(SpaldingUPlus(0.0), 0.0);
}

TEST(TurbulentFlowTest, ChannelFrictionAndHeatTransfer)
{
    struct TCase
    {
        const char* name;
        ETurbulenceModel model;
        bool wallFunctions;
        EWall wall;
        std::vector<double> reynolds;
    };
    const TCase cases[] = {
        {"algebraic", ETurbulenceModel::Algebraic, false, EWall::Resolved, {1e4}},
        {"algebraic, first cells in the log layer", ETurbulenceModel::Algebraic, false,
         EWall::LogLayer, {1e4, 5e4}},
        {"Spalart-Allmaras", ETurbulenceModel::SpalartAllmaras, false, EWall::Resolved,
         {1e4, 5e4}},
        {"Spalart-Allmaras, wall functions", ETurbulenceModel::SpalartAllmaras, true,
         EWall::LogLayer, {1e4, 5e4}},
    };
    const double pr = 1.8e-5 * 1005.0 / 0.026;
    for (const TCase& c : cases)
        for (double re : c.reynolds)
        {
            SCOPED_TRACE(std::string(c.name) + ", Re " + std::to_string(re));
            // Entering turbulence well above the laminar viscosity: the boundary layers are
            // turbulent from the start, and the flow is developed within the channel.
            const TChannelResult r = Channel(c.model, c.wallFunctions, c.wall, re, 100.0 * kNu);
            // The grid puts the first cells where the wall treatment wants them.
            if (c.wall == EWall::Resolved)
                EXPECT_LT(r.yPlus.second, 3.0);
            else
                EXPECT_GT(r.yPlus.first, 20.0);
            EXPECT_NEAR(r.friction, Dean(re), 0.10 * Dean(re));
            EXPECT_NEAR(r.nusselt, Gnielinski(2.0 * re, pr), 0.15 * Gnielinski(2.0 * re, pr));
        }
}

/// Lines from `from` to `to` whose widths shrink (ratio below 1) or grow geometrically.
std::vector<double> Geometric(double from, double to, int cells, double ratio)
{
    std::vector<double> lines{from};
    double sum = 0.0, width = 1.0;
    for (int i = 0; i < cells; ++i, width *= ratio)
        sum += width;
    width = (to - from) / sum;
    for (int i = 0; i < cells; ++i, width *= ratio)
        lines.push_back(lines.back() + width);
    lines.back() = to;
    return lines;
}

/// The flow over a backward-facing step of height s into a channel 1.5 times as high as the
/// one before it, at the Reynolds number 3e4 of the step height and the inflow's bulk
/// velocity: the length (in step heights) from the step to where the flow along the lower
/// wall turns forward again.
double StepReattachment(bool wallFunctions)
{
    const double s = 0.05, re = 3e4, bulk = re * kNu / s;
    std::vector<double> x = Geometric(-10.0 * s, 0.0, 16, 0.85);
    const std::vector<double> after = Geometric(0.0, 30.0 * s, 56, 1.04);
    x.insert(x.end(), after.begin() + 1, after.end());
    const int rows = wallFunctions ? 10 : 30;
    const double ratio = wallFunctions ? 1.0 : 1.25;
    // Fine towards the walls and the shear layer leaving the step's edge.
    std::vector<double> y = Geometric(0.0, 0.5 * s, rows / 2, ratio);
    const std::vector<double> upper = Geometric(0.5 * s, s, rows / 2, 1.0 / ratio);
    y.insert(y.end(), upper.begin() + 1, upper.end());
    const std::vector<double> channel = Geometric(s, 2.0 * s, rows, ratio);
    y.insert(y.end(), channel.begin() + 1, channel.end());
    const std::vector<double> top = Geometric(2.0 * s, 3.0 * s, rows, 1.0 / ratio);
    y.insert(y.end(), top.begin() + 1, top.end());
    TBlockModel model;
    model.lines = {x, y, Uniform(1, 0.01)};
    model.materials = {Air(), Aluminium()};
    const int nx = model.Cells(0), ny = model.Cells(1), step = 16, stepRows = rows;
    model.Fill({{0, 0, 0}, {step, stepRows, 1}}, 1);
    model.ambient = model.referenceTemperature = 20.0;
    model.turbulence.model = ETurbulenceModel::SpalartAllmaras;
    model.turbulence.wallFunctions = wallFunctions;
    model.turbulence.level = 10.0 * kNu;
    const TCellBox inlet{{0, stepRows, 0}, {1, ny, 1}};
    model.patches = {{EFace::XLow, inlet, EPatchKind::FixedFlow, bulk * 2.0 * s * 0.01, 20.0},
                     Wall(model, EFace::XHigh, EPatchKind::Opening, 0.0, 20.0),
                     Wall(model, EFace::ZLow, EPatchKind::Symmetry, 0.0),
                     Wall(model, EFace::ZHigh, EPatchKind::Symmetry, 0.0)};
    TFlowSolver<double> solver(model);
    solver.solveHeat = false;
    EXPECT_LT(solver.Run(1e-4, 3000), 3000);
    // The last place downstream of the step where the flow next to the wall runs backwards.
    const std::vector<double>& u = solver.Velocity(0);
    const TBlockGeometry geometry(model);
    double reattachment = 0.0;
    for (int i = step; i < nx; ++i)
    {
        const double here = u[FaceIndex(geometry.n, 0, i, 0, 0)];
        const double next = u[FaceIndex(geometry.n, 0, i + 1, 0, 0)];
        if (here < 0.0 && next >= 0.0)
            reattachment = x[i] + (x[i + 1] - x[i]) * here / (here - next);
    }
    return reattachment / s;
}

TEST(TurbulentFlowTest, BackwardFacingStepReattaches)
{
    const double length = StepReattachment(true);
    EXPECT_GE(length, 5.0);
    EXPECT_LE(length, 7.5);
}

/// Fluid a flow source puts in brings its own turbulence level into Spalart-Allmaras' variable
/// (the block's when it gives none), as fluid entering through an opening does: where the
/// source dominates what its cells hold, their variable takes the source's level.
TEST(TurbulentFlowTest, FlowSourceBringsItsTurbulence)
{
    TBlockModel model;
    model.lines = {Uniform(12, 0.6), Uniform(6, 0.3), Uniform(1, 0.05)};
    model.materials = {Air()};
    model.ambient = model.referenceTemperature = 20.0;
    model.turbulence.model = ETurbulenceModel::SpalartAllmaras;
    model.turbulence.level = 10.0 * kNu;
    model.patches = {Wall(model, EFace::XHigh, EPatchKind::Opening, 0.0, 20.0),
                     Wall(model, EFace::ZLow, EPatchKind::Symmetry, 0.0),
                     Wall(model, EFace::ZHigh, EPatchKind::Symmetry, 0.0)};
    const TCellBox box{{4, 2, 0}, {6, 4, 1}};
    const auto sourceMean = [&](double level)
    {
        model.massSources = {{box, 0.02, 20.0, level}};
        TFlowSolver<double> solver(model);
        solver.solveHeat = false;
        solver.Run(1e-4, 400);
        const std::vector<double>& nu = solver.Turbulence().Transported();
        double mean = 0.0;
        for (int j = box.lo[1]; j < box.hi[1]; ++j)
            for (int i = box.lo[0]; i < box.hi[0]; ++i)
                mean += nu[model.Index(i, j, 0)] / 4.0;
        return mean;
    };
    for (double level : {1e-2, 1e-3})
    {
        SCOPED_TRACE(level);
        const double mean = sourceMean(level);
        EXPECT_GT(mean, 0.5 * level);
        EXPECT_LT(mean, 1.5 * level);
    }
    // Without a level of its own the source brings the block's.
    const double block = sourceMean(std::numeric_limits<double>::quiet_NaN());
    EXPECT_GT(block, 0.5 * model.turbulence.level);
    EXPECT_LT(block, 1.5 * model.turbulence.level);
}

/// A flow too slow to be turbulent, entering with no more eddy viscosity than the laminar
/// one, stays laminar under Spalart-Allmaras with wall functions: its friction and heat
/// transfer are the laminar ones.
TEST(TurbulentFlowTest, LaminarFlowStaysLaminar)
{
    const double re = 500.0;
    const TChannelResult laminar =
        Channel(ETurbulenceModel::Laminar, false, EWall::Resolved, re, 0.0);
    for (double level : {0.0, 1.0 * kNu})
    {
        SCOPED_TRACE("entering eddy viscosity " + std::to_string(level / kNu) + " nu");
        const TChannelResult r =
            Channel(ETurbulenceModel::SpalartAllmaras, true, EWall::Resolved, re, level);
        EXPECT_NEAR(r.friction, laminar.friction, 0.05 * laminar.friction);
        EXPECT_NEAR(r.nusselt, laminar.nusselt, 0.05 * laminar.nusselt);
    }
}

} // namespace
} // namespace solver
