// The solver's physics against known answers: each case computes its deviation from the
// analytic or published value and the bound it must stay within.
#include "external/solver/TEnergyEquation.h"
#include "external/solver/TFlowSolver.h"
#include "external/solver/TNestedEnergy.h"

#include "tests/external/solver/SolverTestModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace solver
{
namespace
{

using namespace test;

/// Lines growing geometrically (ratio 1.1 from one cell to the next) over [0, length].
std::vector<double> Stretched(int cells, double length)
{
    std::vector<double> lines{0.0};
    double width = 1.0, sum = 0.0;
    std::vector<double> widths;
    for (int i = 0; i < cells; ++i, width *= 1.1)
    {
        widths.push_back(width);
        sum += width;
    }
    for (double w : widths)
        lines.push_back(lines.back() + w * length / sum);
    lines.back() = length;
    return lines;
}

/// Each cell split in two: the same lines and one halfway between each pair.
std::vector<double> Halved(const std::vector<double>& lines)
{
    std::vector<double> out{lines.front()};
    for (std::size_t i = 1; i < lines.size(); ++i)
    {
        out.push_back(0.5 * (lines[i - 1] + lines[i]));
        out.push_back(lines[i]);
    }
    return out;
}

TBlockModel Block(std::vector<double> x, std::vector<double> y, std::vector<double> z, double k)
{
    TBlockModel model;
    model.lines = {std::move(x), std::move(y), std::move(z)};
    model.materials = {TMaterial::Isotropic(k)};
    return model;
}

std::vector<double> Solve(const TBlockModel& model, double precision = 1e-12)
{
    TEnergyEquation<double> equation(model);
    std::vector<double> t = equation.Start();
    const TSolveStats stats = equation.Solve(t, precision);
    EXPECT_TRUE(stats.converged);
    return t;
}

struct TDeviation
{
    double value, bound;
};

/// Between fixed temperatures on the two faces of one axis a slab is linear, whatever the
/// grid's spacing and the conductivity along the other axes.
TDeviation SlabIsLinear(int axis)
{
    std::array<std::vector<double>, 3> lines{Uniform(3, 1.0), Uniform(3, 1.0), Uniform(3, 1.0)};
    lines[axis] = Stretched(17, 0.4);
    TBlockModel model = Block(lines[0], lines[1], lines[2], 1.0);
    model.materials[0].conductivity[axis] = TPropertyTable::Constant(3.0);
    model.patches = {Wall(model, static_cast<EFace>(2 * axis), EPatchKind::Temperature, 20.0),
                     Wall(model, static_cast<EFace>(2 * axis + 1), EPatchKind::Temperature, 70.0)};
    const std::vector<double> t = Solve(model);
    const TBlockGeometry geometry(model);
    double worst = 0.0;
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
            {
                std::array<int, 3> c{i, j, k};
                for (c[axis] = 0; c[axis] < 17; ++c[axis])
                {
                    const double x = geometry.centre[axis][c[axis]];
                    const double expected = 20.0 + 50.0 * x / 0.4;
                    worst = std::max(worst, std::abs(t[model.Index(c[0], c[1], c[2])] - expected));
                }
            }
    return {worst, 1e-9};
}

/// Largest deviation from the parabola of a uniform source between two walls at 0.
double ParabolaError(const std::vector<double>& x)
{
    const double length = x.back(), k = 2.0, q = 1000.0; // W/m3
    TBlockModel model = Block(x, Uniform(1, 0.1), Uniform(1, 0.1), k);
    model.patches = {Wall(model, EFace::XLow, EPatchKind::Temperature, 0.0),
                     Wall(model, EFace::XHigh, EPatchKind::Temperature, 0.0)};
    model.volumeSources = {{model.All(), q * length * 0.01}};
    const std::vector<double> t = Solve(model);
    const TBlockGeometry geometry(model);
    double worst = 0.0;
    for (int i = 0; i < model.Cells(0); ++i)
    {
        const double c = geometry.centre[0][i];
        worst = std::max(worst, std::abs(t[i] - q / (2.0 * k) * c * (length - c)));
    }
    return worst;
}

/// Halving the spacing divides the error by about four: second order, also on a stretched grid.
TDeviation ParabolaConverges(const std::vector<double>& x)
{
    const double coarse = ParabolaError(x), fine = ParabolaError(Halved(x));
    EXPECT_GT(fine, 0.0);
    return {std::abs(coarse / fine - 4.0), 0.5};
}

/// Heat in from sources and a flux patch leaves through the fixed-temperature and the
/// heat-transfer patches, to the precision of the solve.
TDeviation SourcesLeaveThroughTheWalls()
{
    TBlockModel model = Block(Stretched(12, 0.2), Uniform(9, 0.1), Uniform(7, 0.05), 5.0);
    model.materials.push_back(TMaterial::Isotropic(150.0));
    model.Fill({{3, 2, 1}, {8, 6, 5}}, 1);
    model.patches = {Wall(model, EFace::XLow, EPatchKind::Temperature, 25.0),
                     Wall(model, EFace::ZHigh, EPatchKind::HeatTransfer, 10.0, 20.0),
                     {EFace::YLow, {{0, 0, 0}, {4, 1, 7}}, EPatchKind::Flux, 200.0, 0.0}};
    model.volumeSources = {{{{3, 2, 1}, {8, 6, 5}}, 12.0}};
    model.surfaceSources = {{1, 4, {{2, 0, 2}, {6, 9, 4}}, 3.0}};
    const double power = 12.0 + 3.0 + 200.0 * (model.lines[0][4] * 0.05);
    TEnergyEquation<double> equation(model);
    std::vector<double> t = equation.Start();
    EXPECT_TRUE(equation.Solve(t, 1e-12).converged);
    const TEnergyBalance balance = equation.Balance(t);
    EXPECT_NEAR(balance.sources, power, 1e-9 * power);
    return {std::abs(balance.sources - balance.outflow), 1e-6 * power};
}

/// A conductivity rising with temperature, k = k0 (1 + b T), between fixed temperatures: the
/// integral of k over T is linear in x.
TDeviation TabulatedConductivity()
{
    const double k0 = 1.0, slope = 0.01, t1 = 100.0;
    TBlockModel model = Block(Uniform(40, 1.0), Uniform(1, 1.0), Uniform(1, 1.0), 1.0);
    TPropertyTable table;
    for (double t = 0.0; t <= t1 + 1e-9; t += 5.0)
        table.points.push_back({t, k0 * (1.0 + slope * t)});
    model.materials[0].conductivity = {table, table, table};
    model.patches = {Wall(model, EFace::XLow, EPatchKind::Temperature, 0.0),
                     Wall(model, EFace::XHigh, EPatchKind::Temperature, t1)};
    const std::vector<double> t = Solve(model, 1e-12);
    const TBlockGeometry geometry(model);
    const double total = t1 + 0.5 * slope * t1 * t1;
    double worst = 0.0;
    for (int i = 0; i < 40; ++i)
    {
        // t + b t^2 / 2 = total * x
        const double rhs = total * geometry.centre[0][i];
        const double expected = (-1.0 + std::sqrt(1.0 + 2.0 * slope * rhs)) / slope;
        worst = std::max(worst, std::abs(t[i] - expected));
    }
    // The faces' conductivities are harmonic means of the cells': a second-order error of a
    // few hundredths of a kelvin here, against 8 K with the conductivity taken as constant.
    return {worst, 0.05};
}

/// Forced flow through a heated channel: the outlet's mean temperature rises by
/// Q / (rho c_p V), and the heat leaves by the outlet alone. With `buoyant` the warmed air also
/// rises across the channel, as the flow carries it along: the iterations settle all the same.
TDeviation HeatedChannel(bool buoyant)
{
    const double flow = 1e-4, power = 1.0; // m3/s, W
    TBlockModel model = Block(Stretched(30, 0.5), Uniform(6, 0.05), Uniform(4, 0.05), 1.0);
    model.materials = {Air()};
    model.ambient = model.referenceTemperature = 20.0;
    if (buoyant)
    {
        model.materials[0].expansion = 1.0 / 293.15;
        model.gravity = {0.0, -9.81, 0.0};
    }
    model.patches = {Wall(model, EFace::XLow, EPatchKind::FixedFlow, flow, 20.0),
                     Wall(model, EFace::XHigh, EPatchKind::Opening, 0.0, 20.0)};
    model.volumeSources = {{{{10, 1, 1}, {15, 5, 3}}, power}};
    TFlowSolver<double> flowSolver(model);
    const int iterations = flowSolver.Run(1e-6, 2000);
    EXPECT_LT(iterations, 2000);
    const std::vector<double>& t = flowSolver.Temperature();
    const std::vector<double>& mass = flowSolver.Flows().mass[0];
    double massOut = 0.0, heatOut = 0.0;
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 6; ++j)
        {
            const double m = mass[FaceIndex({30, 6, 4}, 0, 30, j, k)];
            massOut += m;
            heatOut += m * t[model.Index(29, j, k)];
        }
    EXPECT_NEAR(massOut, 1.2 * flow, 1e-6 * 1.2 * flow);
    const TEnergyBalance balance = flowSolver.Energy().Balance(t);
    EXPECT_NEAR(balance.sources, balance.outflow, 1e-6 * power);
    const double rise = heatOut / massOut - 20.0, expected = power / (1.2 * 1005.0 * flow);
    return {std::abs(rise - expected), 0.01 * expected};
}

/// Plug flow through a porous box filling a channel with slip walls: the pressure falls
/// across it by (linear u + quadratic rho u^2 / 2) times its length.
TDeviation PorousResistance()
{
    const double flow = 2e-3, area = 0.1 * 0.05, u = flow / area, length = 0.2;
    TBlockModel model = Block(Uniform(20, 0.5), Uniform(4, 0.1), Uniform(2, 0.05), 1.0);
    model.materials = {Air()};
    model.patches = {Wall(model, EFace::XLow, EPatchKind::FixedFlow, flow, 20.0),
                     Wall(model, EFace::XHigh, EPatchKind::Opening, 0.0, 20.0)};
    for (EFace face : {EFace::YLow, EFace::YHigh, EFace::ZLow, EFace::ZHigh})
        model.patches.push_back(Wall(model, face, EPatchKind::Symmetry, 0.0));
    TPorousBox porous;
    porous.cells = {{6, 0, 0}, {14, 4, 2}}; // x from 0.15 to 0.35
    porous.linear = {40.0, 0.0, 0.0};
    porous.quadratic = {30.0, 0.0, 0.0};
    model.porous = {porous};
    TFlowSolver<double> flowSolver(model);
    flowSolver.solveHeat = false;
    EXPECT_LT(flowSolver.Run(1e-7, 2000), 2000);
    const std::vector<double>& p = flowSolver.Pressure();
    const double drop = p[model.Index(5, 1, 0)] - p[model.Index(14, 1, 0)];
    const double expected = (40.0 * u + 30.0 * 0.5 * 1.2 * u * u) * length;
    return {std::abs(drop - expected), 0.01 * expected};
}

/// Laminar flow between two plates, 0.1 apart: once developed, the pressure falls by
/// 12 mu U / H^2 per metre. The plates are the block's faces, or rows of solid cells.
enum class EPlates
{
    BlockFaces,
    SolidCells,
    ThinPlate, ///< a thin plate along the middle of a channel twice as high
};
TDeviation PlateChannel(EPlates plates)
{
    const bool solidPlates = plates == EPlates::SolidCells;
    const bool split = plates == EPlates::ThinPlate;
    const double height = 0.1, mean = 1.0, mu = 0.1;
    const int layers = solidPlates ? 2 : 0, rows = (split ? 32 : 16) + 2 * layers;
    const double cell = height / 16;
    std::vector<double> y;
    for (int j = 0; j <= rows; ++j)
        y.push_back((j - layers) * cell);
    TMaterial fluid = TMaterial::Isotropic(1.0);
    fluid.fluid = true;
    fluid.viscosity = mu;
    TBlockModel model = Block(Uniform(40, 1.0), y, Uniform(1, 0.05), 1.0);
    model.materials = {fluid, TMaterial::Isotropic(1.0)};
    if (solidPlates)
    {
        model.Fill({{0, 0, 0}, {40, layers, 1}}, 1);
        model.Fill({{0, rows - layers, 0}, {40, rows, 1}}, 1);
    }
    if (split)
        model.plates = {{1, 16, model.All(), 0.0, 0.0}};
    model.patches = {Wall(model, EFace::XLow, EPatchKind::FixedFlow,
                          (split ? 2 : 1) * mean * height * 0.05),
                     Wall(model, EFace::XHigh, EPatchKind::Opening, 0.0),
                     Wall(model, EFace::ZLow, EPatchKind::Symmetry, 0.0),
                     Wall(model, EFace::ZHigh, EPatchKind::Symmetry, 0.0)};
    TFlowSolver<double> flowSolver(model);
    flowSolver.solveHeat = false;
    EXPECT_LT(flowSolver.Run(1e-7, 3000), 3000);
    const std::vector<double>& p = flowSolver.Pressure();
    const int j = split ? 8 : rows / 2; // the middle of one of the two channels
    const double gradient = (p[model.Index(20, j, 0)] - p[model.Index(35, j, 0)]) / (15 * 0.025);
    const double expected = 12.0 * mu * mean / (height * height);
    return {std::abs(gradient - expected), 0.02 * expected};
}

/// Plug flow through a porous plate across a channel with slip walls: the pressure falls across
/// it by loss * rho u^2 / 2 + linear * u; through a vent of the same resistance the block's
/// pressure rises above the surroundings' by that and one dynamic head more (an opening always
/// loses it).
TDeviation ResistanceAcrossAChannel(bool vent, double linear)
{
    const double flow = 2e-3, area = 0.1 * 0.05, u = flow / area, loss = 3.0;
    TBlockModel model = Block(Uniform(20, 0.5), Uniform(4, 0.1), Uniform(2, 0.05), 1.0);
    model.materials = {Air()};
    model.patches = {Wall(model, EFace::XLow, EPatchKind::FixedFlow, flow, 20.0),
                     Wall(model, EFace::XHigh, EPatchKind::Opening, 0.0, 20.0)};
    for (EFace face : {EFace::YLow, EFace::YHigh, EFace::ZLow, EFace::ZHigh})
        model.patches.push_back(Wall(model, face, EPatchKind::Symmetry, 0.0));
    if (vent)
    {
        model.patches[1].loss = loss;
        model.patches[1].linear = linear;
    }
    else
        model.plates = {{0, 10, model.All(), 0.0, 0.0, true, loss, linear}};
    TFlowSolver<double> flowSolver(model);
    flowSolver.solveHeat = false;
    EXPECT_LT(flowSolver.Run(1e-7, 2000), 2000);
    const std::vector<double>& p = flowSolver.Pressure();
    const double head = 0.5 * 1.2 * u * u;
    const double drop = vent ? p[model.Index(19, 1, 0)] : p[model.Index(9, 1, 0)] - p[model.Index(10, 1, 0)];
    const double expected = (vent ? 1.0 + loss : loss) * head + linear * u;
    return {std::abs(drop - expected), 0.01 * expected};
}

/// The mass flow (kg/s) out of the far end of the 20 x 4 x 2 channel of `model`, once solved
/// without the heat.
double MassOutOfTheChannel(const TBlockModel& model)
{
    TFlowSolver<double> flowSolver(model);
    flowSolver.solveHeat = false;
    EXPECT_LT(flowSolver.Run(1e-7, 2000), 2000);
    double out = 0.0;
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 4; ++j)
            out += flowSolver.Flows().mass[0][FaceIndex({20, 4, 2}, 0, 20, j, k)];
    return out;
}

/// A fan across the middle of a channel open at both ends: the air it drives leaves by the end
/// it blows towards and comes in by the other, all of its flow.
TDeviation FanInsideTheChannel(double flow)
{
    TBlockModel model = Block(Uniform(20, 0.5), Uniform(4, 0.1), Uniform(2, 0.05), 1.0);
    model.materials = {Air()};
    model.patches = {Wall(model, EFace::XLow, EPatchKind::Opening, 0.0, 20.0),
                     Wall(model, EFace::XHigh, EPatchKind::Opening, 0.0, 20.0)};
    model.innerFans = {{0, 10, model.All(), flow, {}}};
    const double out = MassOutOfTheChannel(model);
    return {std::abs(out - 1.2 * flow), 1e-6 * 1.2 * std::abs(flow)};
}

/// A fan with a curve (20 Pa at shut-off falling linearly to 0 at 4 l/s) inside a channel with
/// slip walls, open at both ends, a porous plate (loss 3) across it: the fan runs where its
/// rise meets the channel's drop, the plate's and the two openings' dynamic heads:
/// 20 (1 - Q / 0.004) = (2 + 3) rho / 2 (Q / A)^2.
TDeviation FanCurveInsideTheChannel(double direction)
{
    const double area = 0.1 * 0.05, rho = 1.2, loss = 3.0;
    TBlockModel model = Block(Uniform(20, 0.5), Uniform(4, 0.1), Uniform(2, 0.05), 1.0);
    model.materials = {Air()};
    model.patches = {Wall(model, EFace::XLow, EPatchKind::Opening, 0.0, 20.0),
                     Wall(model, EFace::XHigh, EPatchKind::Opening, 0.0, 20.0)};
    for (EFace face : {EFace::YLow, EFace::YHigh, EFace::ZLow, EFace::ZHigh})
        model.patches.push_back(Wall(model, face, EPatchKind::Symmetry, 0.0));
    model.plates = {{0, 5, model.All(), 0.0, 0.0, true, loss, 0.0}};
    TInnerFan fan{0, 10, model.All(), direction * 0.004, {}};
    fan.curve = {{0.0, 20.0}, {0.004, 0.0}};
    model.innerFans = {fan};
    const double out = MassOutOfTheChannel(model);
    // a Q^2 + b Q - c = 0
    const double a = (2.0 + loss) * rho / 2.0 / (area * area), b = 20.0 / 0.004, c = 20.0;
    const double expected = (-b + std::sqrt(b * b + 4.0 * a * c)) / (2.0 * a);
    return {std::abs(direction * out / rho - expected), 0.01 * expected};
}

/// A thin plate across a slab between fixed temperatures adds its resistance (thickness over
/// conductivity) to the slab's: the heat through it is dT / (L / k + h / k_plate) exactly.
/// A plate that does not conduct lets none through.
TDeviation PlateInASlab(double plateConductivity)
{
    const double k = 2.0, length = 0.4, area = 0.01, h = 0.002, dT = 50.0;
    TBlockModel model = Block(Stretched(10, length), Uniform(2, 0.1), Uniform(1, 0.1), k);
    model.patches = {Wall(model, EFace::XLow, EPatchKind::Temperature, 70.0),
                     Wall(model, EFace::XHigh, EPatchKind::Temperature, 20.0)};
    model.plates = {{0, 4, model.All(), h, plateConductivity}};
    TEnergyEquation<double> equation(model);
    std::vector<double> t = equation.Start();
    EXPECT_TRUE(equation.Solve(t, 1e-12).converged);
    const double heat = equation.PatchOutflow(1, t);
    const double expected =
        plateConductivity > 0.0 ? dT * area / (length / k + h / plateConductivity) : 0.0;
    return {std::abs(heat - expected), 1e-9 * dT * area * k / length};
}

/// A square cavity heated from one side, Pr = 0.71, on a grid of `cells` x `cells`: its hot
/// wall's mean Nusselt number as the benchmark solutions give it, and how close the grid comes.
struct TCavity
{
    double rayleigh;
    int cells;
    double nusselt;
    double share;
};
/// Ra 1e4 on 32^2 within 3 %, Ra 1e5 on 64^2 within 1.5 % of de Vahl Davis's figures.
constexpr TCavity kCavityRa1e4{1e4, 32, 2.243, 0.03};
constexpr TCavity kCavityRa1e5{1e5, 64, 4.519, 0.015};

/// The square cavity heated from one side (a thin slice with symmetry front and back): the hot
/// wall's mean Nusselt number is the benchmark's, in either precision, and whatever the
/// temperature level (`level` is added to every temperature: 273.15 is a run in kelvin, where
/// the flow's iterations leave each cell's mass a little unbalanced at a level hundreds of
/// times the walls' difference). `precision` 0 is the usual one of each precision; single
/// precision must reach 1e-6 as well, also in kelvin and at Ra 1e5 on 64^2: the corrections
/// and changes its last place would lose add up in double, and the momentum's source takes the
/// relaxation at the centre coefficient the solve rounds.
template <typename Real>
TDeviation HeatedCavity(double level = 0.0, double precision = 0.0,
                        const TCavity& cavity = kCavityRa1e4)
{
    TMaterial fluid = TMaterial::Isotropic(1.0);
    fluid.fluid = true;
    fluid.viscosity = 0.71;
    fluid.expansion = 1.0;
    TBlockModel model =
        Block(Uniform(cavity.cells, 1.0), Uniform(cavity.cells, 1.0), Uniform(1, 0.1), 1.0);
    model.materials = {fluid};
    // Ra = g beta dT L^3 / (nu alpha), with beta dT = L = alpha = 1 and nu = 0.71.
    model.gravity = {0.0, -0.71 * cavity.rayleigh, 0.0};
    model.referenceTemperature = model.ambient = level + 0.5;
    model.patches = {Wall(model, EFace::XLow, EPatchKind::Temperature, level + 1.0),
                     Wall(model, EFace::XHigh, EPatchKind::Temperature, level),
                     Wall(model, EFace::ZLow, EPatchKind::Symmetry, 0.0),
                     Wall(model, EFace::ZHigh, EPatchKind::Symmetry, 0.0)};
    TFlowSolver<Real> flowSolver(model);
    if (precision == 0.0)
        precision = sizeof(Real) == 8 ? 1e-6 : 1e-4;
    const int iterations = flowSolver.Run(precision, 3000);
    EXPECT_LT(iterations, 3000);
    const double heatIn = -flowSolver.Energy().PatchOutflow(0, flowSolver.Temperature());
    const double nusselt = heatIn / 0.1; // L / (k dT A) = 1 / 0.1
    return {std::abs(nusselt - cavity.nusselt), cavity.share * cavity.nusselt};
}

/// A heated solid block in the middle of a closed box of gas, in kelvin, its walls cooled by
/// heat transfer to the ambient, with buoyancy: the iterations settle, no temperature falls
/// below the ambient (the only source heats) and the walls pass the block's watt on.
TDeviation HeatedBlockInAClosedBox()
{
    const double ambient = 293.15, power = 1.0;
    TMaterial gas = Air();
    gas.viscosity = 1.8e-4; // ten times air's: a laminar flow that settles to a steady one
    gas.conductivity = {TPropertyTable::Constant(0.25), TPropertyTable::Constant(0.25),
                        TPropertyTable::Constant(0.25)};
    gas.expansion = 1.0 / ambient;
    // A metre cube, its lines closing in on the block from 0.4 to 0.6 on every axis.
    const std::vector<double> lines{0.0,    0.0843, 0.1578, 0.2181, 0.2681, 0.3098, 0.3446,
                                    0.3739, 0.4,    0.4493, 0.5,    0.5509, 0.6,    0.6262,
                                    0.6555, 0.6902, 0.7318, 0.7818, 0.842,  0.915,  1.0};
    TBlockModel model = Block(lines, lines, lines, 1.0);
    model.materials = {gas, TMaterial::Isotropic(167.0)};
    model.Fill({{8, 8, 8}, {12, 12, 12}}, 1);
    model.gravity = {0.0, -9.81, 0.0};
    model.referenceTemperature = model.ambient = ambient;
    for (int face = 0; face < 6; ++face)
        model.patches.push_back(
            Wall(model, static_cast<EFace>(face), EPatchKind::HeatTransfer, 4.0, ambient));
    model.volumeSources = {{{{8, 8, 8}, {12, 12, 12}}, power}};
    TFlowSolver<double> flowSolver(model);
    const int iterations = flowSolver.Run(1e-3, 500);
    EXPECT_LT(iterations, 500);
    const std::vector<double>& t = flowSolver.Temperature();
    EXPECT_GE(*std::min_element(t.begin(), t.end()), ambient - 1e-6);
    const TEnergyBalance balance = flowSolver.Energy().Balance(t);
    return {std::abs(balance.outflow - power), 1e-6 * power};
}

/// Lines over a metre closing in on a 0.2 m block in its middle: `outer` cells on each side,
/// each 1.3 times narrower than the one before it towards the block, and two across it.
std::vector<double> ClosingInOnTheMiddle(int outer)
{
    std::vector<double> widths;
    double width = 1.0, sum = 0.0;
    for (int i = 0; i < outer; ++i, width /= 1.3)
    {
        widths.push_back(width);
        sum += width;
    }
    std::vector<double> lines{0.0};
    for (double w : widths)
        lines.push_back(lines.back() + 0.4 * w / sum);
    lines.back() = 0.4;
    lines.push_back(0.5);
    lines.push_back(0.6);
    for (auto w = widths.rbegin(); w != widths.rend(); ++w)
        lines.push_back(lines.back() + 0.4 * *w / sum);
    lines.back() = 1.0;
    return lines;
}

/// A 1 W block in the middle of a closed metre cube of air, in kelvin, its walls cooled by heat
/// transfer to the ambient, with buoyancy, on a coarse grid. In air itself the plume and the
/// slow stratified air around it, with the temperatures following every new flow at once,
/// swing about the steady state; the iterations must settle all the same, well within a
/// run's 500, in either precision, with the heat passed on to the walls and the block the
/// hottest part.
template <typename Real> TDeviation HeatedBlockInAClosedBoxOfAir()
{
    const double ambient = 293.15, power = 1.0;
    TMaterial air = Air();
    air.expansion = 1.0 / ambient;
    const std::vector<double> lines = ClosingInOnTheMiddle(4);
    TBlockModel model = Block(lines, lines, lines, 1.0);
    const TCellBox block{{4, 4, 4}, {6, 6, 6}};
    model.materials = {air, TMaterial::Isotropic(167.0)};
    model.Fill(block, 1);
    model.gravity = {0.0, -9.81, 0.0};
    model.referenceTemperature = model.ambient = ambient;
    for (int face = 0; face < 6; ++face)
        model.patches.push_back(
            Wall(model, static_cast<EFace>(face), EPatchKind::HeatTransfer, 4.0, ambient));
    model.volumeSources = {{block, power}};
    TFlowSolver<Real> flowSolver(model);
    const int iterations = flowSolver.Run(1e-3, 500);
    EXPECT_LT(iterations, 350);
    const std::vector<Real>& t = flowSolver.Temperature();
    EXPECT_GE(*std::min_element(t.begin(), t.end()), ambient - 1e-3);
    const int hottest = static_cast<int>(std::max_element(t.begin(), t.end()) - t.begin());
    const int nx = model.Cells(0), ny = model.Cells(1);
    EXPECT_TRUE(block.Contains(hottest % nx, hottest / nx % ny, hottest / (nx * ny)))
        << "hottest cell " << hottest;
    const TEnergyBalance balance = flowSolver.Energy().Balance(t);
    return {std::abs(balance.outflow - power), 0.01 * power};
}

/// A block over the given lines: a conductor with an anisotropic insert, a uniform source,
/// one face held at 10 degrees and one cooled by heat transfer to 20 degrees.
TBlockModel Conductor(std::vector<double> x, std::vector<double> y, std::vector<double> z)
{
    TBlockModel model = Block(std::move(x), std::move(y), std::move(z), 2.0);
    TMaterial insert;
    insert.conductivity = {TPropertyTable::Constant(50.0), TPropertyTable::Constant(5.0),
                           TPropertyTable::Constant(0.5)};
    model.materials.push_back(insert);
    const TBlockGeometry geometry(model);
    model.cellMaterial.assign(model.CellCount(), 0);
    double volume = 0.0;
    for (int k = 0; k < model.Cells(2); ++k)
        for (int j = 0; j < model.Cells(1); ++j)
            for (int i = 0; i < model.Cells(0); ++i)
            {
                volume += geometry.Volume(i, j, k);
                const double cx = geometry.centre[0][i], cy = geometry.centre[1][j];
                if (cx > 0.3 && cx < 0.6 && cy > 0.2 && cy < 0.5)
                    model.cellMaterial[model.Index(i, j, k)] = 1;
            }
    model.volumeSources = {{model.All(), 5000.0 * volume}};
    model.patches = {Wall(model, EFace::XLow, EPatchKind::Temperature, 10.0),
                     Wall(model, EFace::YHigh, EPatchKind::HeatTransfer, 25.0, 20.0)};
    return model;
}

/// A nested block whose lines are its parent's, with the parent's outer layer around it,
/// coupled both ways: the pair gives the one grid's solution. With `onlyInside` the parent
/// knows nothing of the insert and the sources in the nested block's region: they reach it
/// through the nested block alone.
TDeviation NestedBlockMatchesOneGrid(bool onlyInside)
{
    const double precision = 1e-7;
    const std::vector<double> x = Stretched(14, 1.0), y = Uniform(10, 0.7), z = Uniform(6, 0.3);
    const TBlockModel whole = Conductor(x, y, z);
    const std::vector<double> single = Solve(whole, 1e-12);
    // The nested block covers the parent's cells 4..10 x 2..7 across z, with an outer layer
    // on its x and y faces; its z faces are the parent's.
    const TBlockModel inner = Conductor(Part(x, 3, 12), Part(y, 1, 9), Part(z, 0, 6));
    const TCellBox covered{{4, 2, 0}, {11, 8, 6}};
    TBlockModel parent = whole;
    if (onlyInside)
    {
        parent.cellMaterial.assign(parent.CellCount(), 0);
        const TBlockGeometry geometry(parent);
        parent.volumeSources.clear();
        for (int k = 0; k < 6; ++k)
            for (int j = 0; j < 10; ++j)
                for (int i = 0; i < 14; ++i)
                    if (!covered.Contains(i, j, k))
                        parent.volumeSources.push_back(
                            {{{i, j, k}, {i + 1, j + 1, k + 1}}, 5000.0 * geometry.Volume(i, j, k)});
    }
    TNestedBlock outerBlock{&parent, -1, {}};
    TNestedBlock innerBlock{&inner, 0, {true, true, true, true, false, false}};
    TNestedEnergy<double> nested({outerBlock, innerBlock});
    EXPECT_LT(nested.Solve(precision, 500), 500);
    double lo = single[0], hi = lo, worst = 0.0;
    for (double t : single)
    {
        lo = std::min(lo, t);
        hi = std::max(hi, t);
    }
    const std::vector<double>& parentT = nested.Temperature(0);
    for (std::size_t c = 0; c < single.size(); ++c)
        worst = std::max(worst, std::abs(parentT[c] - single[c]));
    const std::vector<double>& innerT = nested.Temperature(1);
    for (int k = 0; k < 6; ++k)
        for (int j = 1; j < 7; ++j)
            for (int i = 1; i < 8; ++i)
                worst = std::max(worst, std::abs(innerT[inner.Index(i, j, k)] -
                                                 single[whole.Index(i + 3, j + 1, k)]));
    return {worst / (hi - lo), 10.0 * precision};
}

struct TCase
{
    std::string name;
    std::function<TDeviation()> run;
};

TEST(SolverPhysicsTest, KnownAnswers)
{
    const TCase cases[] = {
        {"slab along x", [] { return SlabIsLinear(0); }},
        {"slab along y", [] { return SlabIsLinear(1); }},
        {"slab along z", [] { return SlabIsLinear(2); }},
        {"parabola, uniform grid", [] { return ParabolaConverges(Uniform(10, 0.3)); }},
        {"parabola, stretched grid", [] { return ParabolaConverges(Stretched(10, 0.3)); }},
        {"sources leave through the walls", SourcesLeaveThroughTheWalls},
        {"tabulated conductivity", TabulatedConductivity},
        {"nested block", [] { return NestedBlockMatchesOneGrid(false); }},
        {"nested block holding the details", [] { return NestedBlockMatchesOneGrid(true); }},
        {"heated channel", [] { return HeatedChannel(false); }},
        {"heated channel with buoyancy", [] { return HeatedChannel(true); }},
        {"porous resistance", PorousResistance},
        {"plates as block faces", [] { return PlateChannel(EPlates::BlockFaces); }},
        {"plates as solid cells", [] { return PlateChannel(EPlates::SolidCells); }},
        {"a thin plate splitting the channel", [] { return PlateChannel(EPlates::ThinPlate); }},
        {"a porous plate across a channel", [] { return ResistanceAcrossAChannel(false, 0.0); }},
        {"a porous plate with a linear part", [] { return ResistanceAcrossAChannel(false, 2.0); }},
        {"a vent's resistance", [] { return ResistanceAcrossAChannel(true, 0.0); }},
        {"a vent's resistance with a linear part", [] { return ResistanceAcrossAChannel(true, 2.0); }},
        {"a fan inside a channel, along x", [] { return FanInsideTheChannel(2e-3); }},
        {"a fan inside a channel, against x", [] { return FanInsideTheChannel(-2e-3); }},
        {"a fan's curve inside a channel, along x", [] { return FanCurveInsideTheChannel(1.0); }},
        {"a fan's curve inside a channel, against x",
         [] { return FanCurveInsideTheChannel(-1.0); }},
        {"a plate's resistance across a slab", [] { return PlateInASlab(0.5); }},
        {"an insulating plate across a slab", [] { return PlateInASlab(0.0); }},
        {"heated cavity", [] { return HeatedCavity<double>(); }},
        {"heated cavity, single precision", [] { return HeatedCavity<float>(); }},
        {"heated cavity, single precision to 1e-6", [] { return HeatedCavity<float>(0.0, 1e-6); }},
        {"heated cavity in kelvin", [] { return HeatedCavity<double>(273.15); }},
        {"a heated block in a closed box, in kelvin", HeatedBlockInAClosedBox},
        {"heated cavity in kelvin, single precision", [] { return HeatedCavity<float>(273.15); }},
        {"heated cavity in kelvin, single precision to 1e-6",
         [] { return HeatedCavity<float>(273.15, 1e-6); }},
        {"heated cavity at Ra 1e5 on 64^2, single precision to 1e-6",
         [] { return HeatedCavity<float>(0.0, 1e-6, kCavityRa1e5); }},
        {"a heated block in a closed box of air", HeatedBlockInAClosedBoxOfAir<double>},
        {"a heated block in a closed box of air, single precision",
         HeatedBlockInAClosedBoxOfAir<float>},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TDeviation deviation = c.run();
        EXPECT_LE(deviation.value, deviation.bound);
    }
}

} // namespace
} // namespace solver
