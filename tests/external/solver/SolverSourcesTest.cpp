// Flow sources, resistances on a block's openings, fans that fill a volume, porous boxes given
// by one pressure drop and heat sources that follow their temperature, each read from the
// records the modeller writes and solved against a known answer.
#include "external/solver/TEnergyEquation.h"
#include "external/solver/TFlowSolver.h"
#include "external/solver/TNestedFlow.h"
#include "external/solver/input/CElementsFileReader.h"
#include "external/solver/input/CSolverCaseReader.h"
#include "external/solver/run/CBlockSteppers.h"

#include "tests/external/solver/SolverInputText.h"
#include "tests/external/solver/SolverTestModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace solver
{
namespace
{

using namespace testing_text;

constexpr double kRho = 1.2, kCp = 1005.0, kAmbient = 20.0;

/// Air as a liquid of constant properties: no buoyancy, no gas law.
TTaskSettings Task(bool steady = true)
{
    TTaskSettings task;
    task.steady = steady;
    task.medium = 2;
    task.temperatureLevel = kAmbient;
    task.density = {{0.0, kRho}};
    task.viscosity = {{0.0, 1.8e-5}};
    task.conductivity = {{0.0, 0.026}};
    task.heatCapacity = kCp;
    return task;
}

/// Blocks numbered from 1 over the given lines, each holding its records (numbered from 1 in
/// order).
TSolverCase Case(const std::vector<std::array<std::vector<double>, 3>>& lines,
                 const std::vector<std::vector<std::string>>& records, bool steady = true)
{
    std::string text = "# Elements File\n" + kHeader + Integer(34, "VersionNumber");
    std::vector<TGridBlockLines> grid(lines.size());
    for (std::size_t b = 0; b < lines.size(); ++b)
    {
        text += BlockHead(static_cast<int>(b + 1), {});
        for (std::size_t r = 0; r < records[b].size(); ++r)
            text += Heading(static_cast<int>(r + 1)) + records[b][r];
        text += "ENDGB\n";
        grid[b].number = static_cast<int>(b + 1);
        grid[b].lines = lines[b];
    }
    text += Integer(0, "Number of PROBEs") + Integer(0, "Number of ArbProps");
    return BuildSolverCase(Task(steady), grid, "elements.dat",
                           CElementsFileReader::Read("elements.dat", text), {});
}

/// One block over the given lines holding the records.
TSolverCase Case(std::array<std::vector<double>, 3> lines, const std::vector<std::string>& records,
                 bool steady = true)
{
    return Case(std::vector<std::array<std::vector<double>, 3>>{std::move(lines)}, {records},
                steady);
}

/// A record without its heading: kind, serial number, path, link id, ranges and properties.
std::string Element(const std::string& kind, int id, const std::string& ranges,
                    const std::string& properties)
{
    return kind + "\n" + std::to_string(100 + id) + "\n" + "Box/" + kind + std::to_string(id) +
           "\n" + std::to_string(id) + "\n" + ranges + properties;
}

std::string Open(int id, const std::string& ranges)
{
    return Element("OPEN", id, ranges,
                   Real(0, "turbOut_OPEN") + Real(0.9, "emissivity_OPEN") + Real(0, "skyT_OPEN") +
                       Flag(true, "Use_skyT") + Table("EOP.GaugePressure", "Time", {{0, 0}}) +
                       Table("EOP.AmbTemperature", "Time", {{0, kAmbient}}));
}

std::string Symmetry(int id, const std::string& ranges)
{
    return Element("SYMM", id, ranges, "");
}

/// A fan of a fixed flow (type 2) or of a curve (type 3, points (rise, flow)); a box's
/// direction is written as for a plate normal to x.
std::string Fan(int id, const std::string& ranges, int type, double flow,
                const std::array<double, 3>& direction,
                const std::vector<std::pair<double, double>>& curve = {})
{
    return Element("FAN", id, ranges,
                   Flag(false, "FailedFan") + Integer(type, "Type_FAN") + Real(0, "Velocity_FAN") +
                       Real(flow, "FlowRate_FAN") + Real(0, "ConstT1_FAN") +
                       (curve.empty() ? Integer(0, "FAN.FlowRate.numPoints")
                                      : Table("FAN.FlowRate", "dP", curve)) +
                       Real(0, "turbOut_FAN") + Real(0, "turb_FAN") + Real(0, "omega") +
                       Real(direction[0], "FlowDir_Norm") + Real(direction[1], "FlowDir_Y") +
                       Real(direction[2], "FlowDir_Z") +
                       Table("FAN.AmbTemperature", "Time", {{0, kAmbient}}) +
                       Integer(0, "nGauges_FAN"));
}

/// A flow source on a plane (direction: its normal component, then the two others) or in a
/// box (direction as for a plate normal to x); an outlet has a negative mass flow.
std::string FlowSource(int id, const std::string& ranges, double mass, double temperature,
                       const std::array<double, 3>& direction, int normal)
{
    const char* const axes[3] = {"X", "Y", "Z"};
    return Element("MSRC", id, ranges,
                   Real(mass, "MSRC.MassFlowRate") + Real(direction[0], "MSRC.FlowDir.Norm") +
                       Real(direction[1], std::string("MSRC.FlowDir.") + axes[(normal + 1) % 3]) +
                       Real(direction[2], std::string("MSRC.FlowDir.") + axes[(normal + 2) % 3]) +
                       Real(0, "MSRC.Turbulence") +
                       Table("MSRC.AmbTemperature", "Time", {{0, temperature}}) +
                       Integer(0, "MSRC.NumberInlet"));
}

/// A heat source of the power, or of the table against the temperature (type 3); its ranges
/// are grid lines.
std::string HeatSource(int id, const std::string& ranges, double power,
                       const std::vector<std::pair<double, double>>& table = {})
{
    return Element("HSRC", id, ranges,
                   Integer(table.empty() ? 1 : 3, "Type_HSRC") + Real(power, "Const_Power") +
                       Real(0.0, "Const_C") + Integer(1, "Probe_Type") + Integer(-1, "Probe_Ind") +
                       Integer(1, "Probe_Type") + Integer(-1, "Probe_Ind") +
                       (table.empty() ? Integer(0, "HSRC.power.numPoints")
                                      : Table("HSRC.power", "temperature", table)) +
                       Real(0, "Current"));
}

double MassThrough(const TFlowSolver<double>& solver, const TBlockModel& model, int axis, int face)
{
    const std::array<int, 3> n{model.Cells(0), model.Cells(1), model.Cells(2)};
    double mass = 0.0;
    std::array<int, 3> c{0, 0, 0};
    const int b = (axis + 1) % 3, d = (axis + 2) % 3;
    c[axis] = face;
    for (c[b] = 0; c[b] < n[b]; ++c[b])
        for (c[d] = 0; c[d] < n[d]; ++c[d])
            mass += solver.Flows().mass[axis][FaceIndex(n, axis, c[0], c[1], c[2])];
    return mass;
}

struct TDeviation
{
    double value, bound;
};

/// The closed box of 16 x 8 x 2 cells (0.4 x 0.2 x 0.1 m) open at its high x face.
const std::array<std::vector<double>, 3> kBox{test::Uniform(16, 0.4), test::Uniform(8, 0.2),
                                              test::Uniform(2, 0.1)};

/// A flow source of 0.1 l/s of air at 30 degrees and a heater of 0.5 W in the closed box: all
/// the air leaves by the opening, and with it the heater's heat and the heat the air brought,
/// 1.2e-4 * 1005 * 10 W. An outlet's flow comes in by the opening. `planar`: on the plane
/// x = 0.1 over the middle of the box, else in a box of cells.
TDeviation FlowSourceInAClosedBox(bool planar, double mass, const std::array<double, 3>& direction)
{
    const double heater = 0.5;
    const std::string ranges = planar ? PlateCells(0, 4, 3, 6, 1, 2) : Cells(5, 8, 3, 6, 1, 2);
    const TSolverCase c = Case(kBox, {Open(1, PlateCells(0, 16, 1, 8, 1, 2)),
                                      FlowSource(2, ranges, mass, kAmbient + 10.0, direction, 0),
                                      HeatSource(3, Cells(10, 14, 2, 6, 0, 2), heater)});
    const TBlockModel& model = c.blocks[0];
    EXPECT_TRUE(c.notes.empty()) << c.notes.front();
    TFlowSolver<double> solver(model);
    EXPECT_LT(solver.Run(1e-6, 2000), 2000);
    const TEnergyBalance balance = solver.Energy().Balance(solver.Temperature());
    EXPECT_NEAR(balance.sources, heater, 1e-12);
    EXPECT_NEAR(balance.outflow, balance.sources, 1e-6 * heater);
    // The listing names what the flow source carries: the walls around are adiabatic, so
    // nothing is left for them.
    const TListingBalance listing = BlockBalance(model, solver.Energy(), solver.Temperature());
    double listed = 0.0;
    for (const auto& [name, watts] : listing.outflow)
    {
        listed += watts;
        if (name == "adiabatic walls and the rest")
        {
            EXPECT_NEAR(watts, 0.0, 1e-6 * heater);
        }
    }
    EXPECT_NEAR(listed, balance.outflow, 1e-9 * heater);
    const auto flowSources =
        std::find_if(listing.outflow.begin(), listing.outflow.end(),
                     [](const auto& entry) { return entry.first == "flow sources"; });
    EXPECT_NE(flowSources, listing.outflow.end());
    const double out = MassThrough(solver, model, 0, 16);
    if (mass < 0.0) // the heat leaves by the outlet and the opening both
        return {std::abs(out - mass), 1e-5 * std::abs(mass)};
    EXPECT_NEAR(out, mass, 1e-5 * mass);
    const double heat = solver.Energy().PatchOutflow(0, solver.Temperature());
    const double expected = heater + mass * kCp * 10.0;
    return {std::abs(heat - expected), 1e-6 * expected};
}

TEST(SolverSourcesTest, FlowSourcesInAClosedBox)
{
    const struct
    {
        std::string name;
        bool planar;
        double mass;
        std::array<double, 3> direction;
    } cases[] = {
        {"on a plane, blowing along x", true, 1.2e-4, {1, 0, 0}},
        {"on a plane, blowing against x", true, 1.2e-4, {-1, 0, 0}},
        {"on a plane, blowing sideways", true, 1.2e-4, {0, 1, 0}},
        {"on a plane, slanted", true, 1.2e-4, {0.6, 0, 0.8}},
        {"in a box of cells", false, 1.2e-4, {1, 0, 0}},
        {"an outlet on a plane", true, -1.2e-4, {1, 0, 0}},
        {"an outlet in a box of cells", false, -1.2e-4, {0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TDeviation deviation = FlowSourceInAClosedBox(c.planar, c.mass, c.direction);
        EXPECT_LE(deviation.value, deviation.bound);
    }
}

/// Air 10 degrees above the ambient blown into the closed box, nothing heating it: the box
/// fills with air of that temperature, a field with no span, and the run must still see its
/// temperatures settle (their changes were once measured against the span alone).
template <typename Real> void UniformlyWarmAirSettles()
{
    const double warm = 10.0;
    const TSolverCase c =
        Case(kBox, {Open(1, PlateCells(0, 16, 1, 8, 1, 2)),
                    FlowSource(2, PlateCells(0, 4, 3, 6, 1, 2), 1.2e-4, kAmbient + warm, {1, 0, 0},
                               0)});
    TFlowSolver<Real> solver(c.blocks[0]);
    EXPECT_LT(solver.Run(1e-3, 2000), 2000);
    for (const Real t : solver.Temperature())
        EXPECT_NEAR(static_cast<double>(t), kAmbient + warm, 1e-3 * warm);
}

TEST(SolverSourcesTest, UniformlyWarmAirSettlesInEitherPrecision)
{
    UniformlyWarmAirSettles<double>();
    UniformlyWarmAirSettles<float>();
}

TEST(SolverSourcesTest, AFlowSourceOnAPlaneFeedsTheSideItBlowsInto)
{
    // Along x all of it enters the cells above the plane, against x those below, sideways
    // half each; an outlet pointing along x takes it from the cells above, the side of the
    // air it draws (a unit's inlet points out of the unit's face, as its outlets do).
    const struct
    {
        double mass, normal, low, high;
    } cases[] = {{1.0, 1.0, 0.0, 1.0}, {1.0, -1.0, 1.0, 0.0},  {1.0, 0.0, 0.5, 0.5},
                 {1.0, 0.6, 0.2, 0.8}, {-1.0, 1.0, 0.0, -1.0}, {-1.0, -0.6, -0.8, -0.2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mass * c.normal);
        const TSolverCase solverCase =
            Case(kBox, {FlowSource(1, PlateCells(0, 4, 3, 6, 1, 2), c.mass, kAmbient,
                                   {c.normal, std::sqrt(1.0 - c.normal * c.normal), 0.0}, 0)});
        double low = 0.0, high = 0.0;
        for (const TMassSource& source : solverCase.blocks[0].massSources)
        {
            EXPECT_EQ(source.cells.hi[0] - source.cells.lo[0], 1);
            EXPECT_EQ(source.cells.lo[1], 2);
            EXPECT_EQ(source.cells.hi[1], 6);
            (source.cells.lo[0] == 3 ? low : high) += source.mass;
        }
        EXPECT_NEAR(low, c.low, 1e-12);
        EXPECT_NEAR(high, c.high, 1e-12);
    }
}

TEST(SolverSourcesTest, InATransientRunSourcesAndFansFollowTheModelTime)
{
    const std::string source = Element("HSRC", 1, Cells(3, 6, 1, 8, 0, 1),
                                       Integer(5, "Type_HSRC") + Real(2.0, "Const_Power") +
                                           Table("HSRC.power", "time", {{0.0, 2.0}, {10.0, 4.0}}));
    const std::string fan =
        Fan(2, PlateCells(0, 0, 1, 8, 1, 1), 6, 1e-3, {1, 0, 0}, {{0.0, 1e-3}, {9.0, 2e-3}});
    const TSolverCase c =
        Case({test::Uniform(16, 0.4), test::Uniform(8, 0.2), test::Uniform(1, 0.1)},
             {source, fan, Open(3, PlateCells(0, 16, 1, 8, 1, 1))}, false);
    EXPECT_TRUE(c.notes.empty()) << c.notes.front();
    const TBlockModel& model = c.blocks[0];
    ASSERT_EQ(model.volumeSources.size(), 1u);
    ASSERT_EQ(model.fanTimeTables.size(), 1u);
    const std::size_t patch = model.fanTimeTables[0].fan;
    ASSERT_LT(patch, model.patches.size());
    EXPECT_EQ(model.patches[patch].kind, EPatchKind::FixedFlow);
    EXPECT_DOUBLE_EQ(model.patches[patch].value, 1e-3); // the flow at the start

    // Halfway through their tables, the source gives 3 W and the fan drives 1.5 l/s.
    TFlowSolver<double> solver(model);
    solver.SetTime(4.5);
    EXPECT_NEAR(solver.PatchFlow(static_cast<int>(patch)), 1.5e-3, 1e-12);
    TEnergyEquation<double> energy(model);
    energy.SetTime(5.0);
    const std::vector<double> t = energy.Start();
    energy.Assemble(t, nullptr);
    EXPECT_NEAR(energy.Balance(t).sources, 3.0, 1e-12);
}

TEST(SolverSourcesTest, WhatCannotBeSolvedIsNotedAndLeftOut)
{
    const std::string perf = Real(0.001, "h_PERF") + Real(20, "lam_PERF") +
                             Real(0.5, "kappa_PERF") + Integer(1, "type") +
                             Table("PERF.Velocity", "dP", {{2.0, 0.4}});
    const struct
    {
        std::string name;
        std::string record;
        std::string note; ///< a piece of the one note expected
        bool held;        ///< solved at its constant value, not left out
    } cases[] = {
        {"a resistance on a closed face", Element("PERF", 1, PlateCells(0, 0, 1, 8, 1, 1), perf),
         "where it is not open", false},
        {"a volume fan without a direction", Fan(1, Cells(3, 6, 1, 8, 1, 1), 2, 1e-3, {0, 0, 0}),
         "without a flow direction", false},
        {"a volume fan one cell thick along a block of one",
         Fan(1, Cells(3, 6, 1, 8, 1, 1), 2, 1e-3, {0, 0, 1}), "grid plane inside the block", false},
        {"a porous box without any loss",
         Element("POROUS", 1, Cells(3, 6, 1, 8, 1, 1),
                 Integer(3, "type") + Integer(1, "direction") +
                     Table("POROUS.Velocity", "dP", {{0.0, 0.0}})),
         "without loss values", false},

        {"a heat source following the time",
         Element("HSRC", 1, Cells(3, 6, 1, 8, 0, 1),
                 Integer(5, "Type_HSRC") + Real(2.0, "Const_Power") +
                     Table("HSRC.power", "time", {{0.0, 2.0}, {10.0, 4.0}})),
         "depend on time", true},
        {"Joule heating on a plane",
         Element("HSRC", 1, Cells(3, 6, 1, 8, 1, 1),
                 Integer(6, "Type_HSRC") + Real(2.0, "Const_Power") + Real(10.0, "Current") +
                     Integer(1, "CurrDir") + Real(1.68e-8, "Resistivity") + Real(0.0039, "Coeff") +
                     Real(293.15, "Tref") + Real(100.0, "Tbeg") + Real(1350.0, "Tend")),
         "no cross-section", true},
        {"a fan following the time",
         Fan(1, PlateCells(0, 8, 1, 8, 1, 1), 6, 1e-3, {1, 0, 0}, {{0.0, 1e-3}, {9.0, 2e-3}}),
         "depends on time", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A box one cell thick along z.
        const TSolverCase solverCase = Case(
            {test::Uniform(16, 0.4), test::Uniform(8, 0.2), test::Uniform(1, 0.1)}, {c.record});
        ASSERT_EQ(solverCase.notes.size(), 1u);
        EXPECT_NE(solverCase.notes[0].find(c.note), std::string::npos) << solverCase.notes[0];
        const TBlockModel& model = solverCase.blocks[0];
        const std::size_t built = model.patches.size() + model.porous.size() +
                                  model.massSources.size() + model.plates.size() +
                                  model.innerFans.size() + model.volumeSources.size() +
                                  model.surfaceSources.size();
        EXPECT_EQ(built, c.held ? 1u : 0u);
    }
}

/// The channel of 20 x 4 x 2 cells (0.5 x 0.1 x 0.05 m).
const std::array<std::vector<double>, 3> kChannel{test::Uniform(20, 0.5), test::Uniform(4, 0.1),
                                                  test::Uniform(2, 0.05)};
constexpr double kChannelArea = 0.1 * 0.05;

/// Slip walls along the channel: symmetry sides on its y and z faces.
std::vector<std::string> SlipWalls(int firstId)
{
    return {Symmetry(firstId, PlateCells(1, 0, 1, 2, 1, 20)),
            Symmetry(firstId + 1, PlateCells(1, 4, 1, 2, 1, 20)),
            Symmetry(firstId + 2, PlateCells(2, 0, 1, 20, 1, 4)),
            Symmetry(firstId + 3, PlateCells(2, 2, 1, 20, 1, 4))};
}

/// Plug flow of `flow` into the channel, out by an opening at its far end with a planar
/// resistance on it whose curve (pressure drop, velocity) the points give: the pressure inside
/// the opening stands above the surroundings by the curve's drop at the velocity and the one
/// dynamic head the opening always loses.
TDeviation ResistanceOnTheOutlet(double flow, const std::vector<std::pair<double, double>>& curve,
                                 double expectedDrop)
{
    std::vector<std::string> records = SlipWalls(3);
    records.push_back(Fan(1, PlateCells(0, 0, 1, 4, 1, 2), 2, flow, {1, 0, 0}));
    records.push_back(Open(2, PlateCells(0, 20, 1, 4, 1, 2)));
    records.push_back(Element("PERF", 7, PlateCells(0, 20, 1, 4, 1, 2),
                              Real(0.001, "h_PERF") + Real(20, "lam_PERF") +
                                  Real(0.5, "kappa_PERF") + Integer(1, "type") +
                                  Real(0, "cFlt_PERF") + Real(0, "kFlt_PERF") +
                                  Table("PERF.Velocity", "dP", curve)));
    const TSolverCase c = Case(kChannel, records);
    EXPECT_TRUE(c.notes.empty()) << c.notes.front();
    TFlowSolver<double> solver(c.blocks[0]);
    solver.solveHeat = false;
    EXPECT_LT(solver.Run(1e-7, 2000), 2000);
    const double u = flow / kChannelArea, head = 0.5 * kRho * u * u;
    const double drop = solver.Pressure()[c.blocks[0].Index(19, 1, 0)] - head;
    return {std::abs(drop - expectedDrop), 0.01 * expectedDrop};
}

/// The channel with a nested block over its cells 5 to 12 (an outer layer of the parent's
/// cells 5 and 12 at its two x faces) whose plane `line` carries a planar resistance of loss
/// 3 across the whole channel: in plug flow the pressure falls across it by 3 rho u^2 / 2,
/// on the nested block's faces as inside it.
TDeviation ResistanceInANestedBlock(int line)
{
    const double flow = 2e-3, u = flow / kChannelArea;
    std::vector<std::string> outer = SlipWalls(3);
    outer.push_back(Fan(1, PlateCells(0, 0, 1, 4, 1, 2), 2, flow, {1, 0, 0}));
    outer.push_back(Open(2, PlateCells(0, 20, 1, 4, 1, 2)));
    outer.push_back("GRDBLK\n2\n" + Integer(1, "").substr(0, 8) + "\n" + Cells(6, 11, 1, 4, 1, 2));
    const std::vector<double> x = test::Uniform(20, 0.5);
    const std::vector<std::string> inner{
        Symmetry(3, PlateCells(1, 0, 1, 2, 1, 8)), Symmetry(4, PlateCells(1, 4, 1, 2, 1, 8)),
        Symmetry(5, PlateCells(2, 0, 1, 8, 1, 4)), Symmetry(6, PlateCells(2, 2, 1, 8, 1, 4)),
        Element("PERF", 7, PlateCells(0, line, 1, 4, 1, 2),
                Real(0.001, "h_PERF") + Real(20, "lam_PERF") + Real(0.5, "kappa_PERF") +
                    Integer(1, "type") +
                    Table("PERF.Velocity", "dP", {{1.8 * 0.16, 0.4}, {1.8 * 0.64, 0.8}}))};
    const TSolverCase c =
        Case({kChannel, {test::Part(x, 4, 12), kChannel[1], kChannel[2]}}, {outer, inner});
    EXPECT_TRUE(c.notes.empty()) << c.notes.front();
    TNestedFlow<double> nested(
        {{&c.blocks[0], -1, c.outerLayers[0]}, {&c.blocks[1], 0, c.outerLayers[1]}});
    nested.Solver(0).solveHeat = nested.Solver(1).solveHeat = false;
    EXPECT_LT(nested.Run(1e-7, 3000), 3000);
    const std::vector<double>& p = nested.Solver(0).Pressure();
    const double drop = p[c.blocks[0].Index(2, 1, 0)] - p[c.blocks[0].Index(14, 1, 0)];
    const double expected = 3.0 * 0.5 * kRho * u * u;
    return {std::abs(drop - expected), 0.01 * expected};
}

/// A porous box of type 3 along the channel's middle fifth, given by the one point (12 Pa at
/// 0.4 m/s), in plug flow: the pressure falls across it by 12 (u / 0.4)^2.
TDeviation PorousBoxOfOnePoint(double flow)
{
    std::vector<std::string> records = SlipWalls(3);
    records.push_back(Fan(1, PlateCells(0, 0, 1, 4, 1, 2), 2, flow, {1, 0, 0}));
    records.push_back(Open(2, PlateCells(0, 20, 1, 4, 1, 2)));
    records.push_back(Element("POROUS", 7, Cells(7, 14, 1, 4, 1, 2),
                              Integer(1, "type_POROUS") + Integer(3, "type") +
                                  Integer(1, "direction") + Real(0, "cFlt_POROUS") +
                                  Real(0, "kFlt_POROUS") +
                                  Table("POROUS.Velocity", "dP", {{12.0, 0.4}})));
    const TSolverCase c = Case(kChannel, records);
    EXPECT_TRUE(c.notes.empty()) << c.notes.front();
    const TBlockModel& model = c.blocks[0];
    TFlowSolver<double> solver(model);
    solver.solveHeat = false;
    EXPECT_LT(solver.Run(1e-7, 2000), 2000);
    const std::vector<double>& p = solver.Pressure();
    const double drop = p[model.Index(5, 1, 0)] - p[model.Index(14, 1, 0)];
    const double u = flow / kChannelArea, expected = 12.0 * (u / 0.4) * (u / 0.4);
    return {std::abs(drop - expected), 0.01 * expected};
}

/// A fan filling the channel's middle (cells 7 to 11), open at both ends: a fixed flow comes
/// out of the end it blows towards, all of it; a curve (20 Pa at shut-off falling to 0 at
/// 4 l/s) runs where its rise meets the openings' two dynamic heads.
TDeviation VolumeFan(int type, double direction)
{
    const std::vector<std::pair<double, double>> curve{{20.0, 0.0}, {0.0, 0.004}};
    std::vector<std::string> records = SlipWalls(3);
    records.push_back(Open(1, PlateCells(0, 0, 1, 4, 1, 2)));
    records.push_back(Open(2, PlateCells(0, 20, 1, 4, 1, 2)));
    records.push_back(Fan(7, Cells(8, 12, 1, 4, 1, 2), type, 2e-3, {direction, 0, 0},
                          type == 3 ? curve : std::vector<std::pair<double, double>>{}));
    const TSolverCase c = Case(kChannel, records);
    EXPECT_TRUE(c.notes.empty()) << c.notes.front();
    TFlowSolver<double> solver(c.blocks[0]);
    solver.solveHeat = false;
    EXPECT_LT(solver.Run(1e-7, 2000), 2000);
    const double out = direction * MassThrough(solver, c.blocks[0], 0, 20) / kRho;
    // The rise is spread along the box (cells 7 to 11), not left at the plane it drives its
    // flow across (between cells 9 and 10).
    const std::vector<double>& p = solver.Pressure();
    const auto at = [&](int i) { return p[c.blocks[0].Index(i, 1, 0)]; };
    EXPECT_LT(std::abs(at(10) - at(9)), 0.05 * std::abs(at(12) - at(6)));
    EXPECT_GT(direction * (at(12) - at(6)), 0.0);
    double expected = 2e-3;
    if (type == 3)
    {
        // 20 (1 - Q / 0.004) = 2 rho / 2 (Q / A)^2
        const double a = kRho / (kChannelArea * kChannelArea), b = 20.0 / 0.004;
        expected = (-b + std::sqrt(b * b + 4.0 * a * 20.0)) / (2.0 * a);
    }
    return {std::abs(out - expected), (type == 3 ? 0.01 : 1e-6) * expected};
}

/// Air drawn through the channel by a fan whose flow falls with the temperature of the air
/// beside it (4 l/s at 20 degrees, 1 l/s at 30), past a heater of 5 W across the channel:
/// the fan runs where its table meets the air's rise, 5 / (rho cp Q). The fan is the far
/// end's patch, or one across the channel near that end, open there.
TDeviation FanFollowingTheTemperature(bool inner)
{
    const double power = 5.0, rhoCp = kRho * kCp;
    const std::vector<std::pair<double, double>> table{{20.0, 0.004}, {30.0, 0.001}};
    std::vector<std::string> records = SlipWalls(3);
    records.push_back(Open(1, PlateCells(0, 0, 1, 4, 1, 2)));
    records.push_back(HeatSource(2, Cells(4, 6, 0, 4, 0, 2), power));
    if (inner)
    {
        records.push_back(Open(7, PlateCells(0, 20, 1, 4, 1, 2)));
        records.push_back(Fan(8, PlateCells(0, 16, 1, 4, 1, 2), 4, 0.0, {1, 0, 0}, table));
    }
    else
        records.push_back(Fan(8, PlateCells(0, 20, 1, 4, 1, 2), 4, 0.0, {1, 0, 0}, table));
    const TSolverCase c = Case(kChannel, records);
    EXPECT_TRUE(c.notes.empty()) << c.notes.front();
    TFlowSolver<double> solver(c.blocks[0]);
    EXPECT_LT(solver.Run(1e-7, 2000), 2000);
    const double out = MassThrough(solver, c.blocks[0], 0, 20) / kRho;
    // Q = a + s rise, rise = P / (rho cp Q): rho cp Q^2 - a rho cp Q - s P = 0.
    const double a = 0.004, s = -0.0003; // the table at the ambient, and its slope
    const double expected =
        (a * rhoCp + std::sqrt(a * a * rhoCp * rhoCp + 4.0 * rhoCp * s * power)) / (2.0 * rhoCp);
    return {std::abs(out - expected), 1e-4 * expected};
}

/// A bar of 40 cells (0.2 m long, 0.02 by 0.02 m across, k = 5) held at 20 degrees at x = 0,
/// heated through its volume by a source whose power follows the table against its mean
/// temperature: with the mean P L / (3 k A) above the wall, the power settles where the
/// table meets that line.
TDeviation SourceFollowingItsTemperature(const std::vector<std::pair<double, double>>& table)
{
    const double length = 0.2, k = 5.0, area = 4e-4;
    const std::string solid = Integer(1, "type_SOLID") + Real(k, "lam_SOLID_X") +
                              Real(k, "lam_SOLID_Y") + Real(k, "lam_SOLID_Z") +
                              Flag(false, "SBL.useTable");
    const std::string wall =
        Integer(1, "type_WALL") + Real(0.9, "emiss_WALL") + Flag(false, "radToAmb_WALL") +
        Table("EWP.Temperature", "Time", {{0, 0.0}}) + Integer(0, "HTC_dep_WALL");
    // The source is cut into two elements, each carrying the whole table.
    const TSolverCase c =
        Case({test::Uniform(40, length), test::Uniform(1, 0.02), test::Uniform(1, 0.02)},
             {Element("SOLID", 1, Cells(1, 40, 1, 1, 1, 1), solid),
              HeatSource(2, Cells(0, 10, 0, 1, 0, 1), table.front().second, table),
              HeatSource(2, Cells(10, 40, 0, 1, 0, 1), table.front().second, table),
              Element("WALL", 3, PlateCells(0, 0, 1, 1, 1, 1), wall)});
    EXPECT_TRUE(c.notes.empty()) << c.notes.front();
    TEnergyEquation<double> equation(c.blocks[0]);
    std::vector<double> t = equation.Start();
    EXPECT_TRUE(equation.Solve(t, 1e-12).converged);
    const TEnergyBalance balance = equation.Balance(t);
    EXPECT_NEAR(balance.outflow, balance.sources, 1e-9 * balance.sources);
    // P = p0 + s (T - t0) with T = 20 + P L / (3 k A): the table's segment there.
    const double r = length / (3.0 * k * area);
    double expected = 0.0;
    for (std::size_t i = 1; i < table.size(); ++i)
    {
        const auto [t0, p0] = table[i - 1];
        const auto [t1, p1] = table[i];
        const double s = (p1 - p0) / (t1 - t0);
        const double power = (p0 + s * (kAmbient - t0)) / (1.0 - s * r);
        if (kAmbient + power * r >= t0 && kAmbient + power * r <= t1)
            expected = power;
    }
    EXPECT_GT(expected, 0.0);
    // The cell-centred grid puts every temperature q dx^2 / 8k high: a few 1e-4 of the mean.
    return {std::abs(balance.sources - expected), 1e-3 * expected};
}

/// The bar above carrying `current` A along x through a resistivity of 1.68e-8 Ohm m at 20
/// degrees, rising by `coefficient` per degree up to `high`, beyond which it holds: the
/// power I^2 rho(T) L / A settles where it meets the line of the mean temperature.
TDeviation JouleHeatedBar(double current, double coefficient, double high)
{
    const double length = 0.2, k = 5.0, area = 4e-4, rho = 1.68e-8;
    const std::string solid = Integer(1, "type_SOLID") + Real(k, "lam_SOLID_X") +
                              Real(k, "lam_SOLID_Y") + Real(k, "lam_SOLID_Z") +
                              Flag(false, "SBL.useTable");
    const std::string wall =
        Integer(1, "type_WALL") + Real(0.9, "emiss_WALL") + Flag(false, "radToAmb_WALL") +
        Table("EWP.Temperature", "Time", {{0, 0.0}}) + Integer(0, "HTC_dep_WALL");
    const std::string joule =
        Integer(6, "Type_HSRC") + Real(0.0, "Const_Power") + Real(0.0, "Const_C") +
        Integer(1, "Probe_Type") + Integer(-1, "Probe_Ind") + Integer(1, "Probe_Type") +
        Integer(-1, "Probe_Ind") + Integer(0, "HSRC.power.numPoints") + Real(current, "Current") +
        Integer(1, "CurrDir") + Real(rho, "Resistivity") + Real(coefficient, "Coeff") +
        Real(kAmbient, "Tref") + Real(kAmbient - 100.0, "Tbeg") + Real(high, "Tend");
    // The conductor is cut into two elements along the current: the pieces in series make
    // the one resistance of the whole bar.
    const TSolverCase c =
        Case({test::Uniform(40, length), test::Uniform(1, 0.02), test::Uniform(1, 0.02)},
             {Element("SOLID", 1, Cells(1, 40, 1, 1, 1, 1), solid),
              Element("HSRC", 2, Cells(0, 10, 0, 1, 0, 1), joule),
              Element("HSRC", 2, Cells(10, 40, 0, 1, 0, 1), joule),
              Element("WALL", 3, PlateCells(0, 0, 1, 1, 1, 1), wall)});
    EXPECT_TRUE(c.notes.empty()) << c.notes.front();
    TEnergyEquation<double> equation(c.blocks[0]);
    std::vector<double> t = equation.Start();
    EXPECT_TRUE(equation.Solve(t, 1e-12).converged);
    const TEnergyBalance balance = equation.Balance(t);
    EXPECT_NEAR(balance.outflow, balance.sources, 1e-9 * balance.sources);
    // P = P0 (1 + a (T - 20)) with T = 20 + P r the bar's mean temperature; held at
    // P0 (1 + a (high - 20)) once T passes `high`.
    const double r = length / (3.0 * k * area);
    const double p0 = current * current * rho * length / area;
    double expected = p0 / (1.0 - p0 * coefficient * r);
    if (kAmbient + expected * r > high)
        expected = p0 * (1.0 + coefficient * (high - kAmbient));
    return {std::abs(balance.sources - expected), 1e-3 * expected};
}

struct TCase
{
    std::string name;
    std::function<TDeviation()> run;
};

TEST(SolverSourcesTest, KnownAnswers)
{
    const std::vector<std::pair<double, double>> quadratic{{2.0 * 0.2 + 1.8 * 0.04, 0.2},
                                                           {2.0 * 0.4 + 1.8 * 0.16, 0.4},
                                                           {2.0 * 0.8 + 1.8 * 0.64, 0.8}};
    const TCase cases[] = {
        {"a resistance's curve on the outlet",
         [&] { return ResistanceOnTheOutlet(2e-3, quadratic, 2.0 * 0.4 + 1.8 * 0.16); }},
        {"the same curve at half the flow",
         [&] { return ResistanceOnTheOutlet(1e-3, quadratic, 2.0 * 0.2 + 1.8 * 0.04); }},
        {"a linear resistance on the outlet",
         [] {
             return ResistanceOnTheOutlet(2e-3, {{2.0, 0.4}, {4.0, 0.8}}, 2.0);
         }},
        {"a resistance on a nested block's low face", [] { return ResistanceInANestedBlock(1); }},
        {"a resistance on a nested block's high face", [] { return ResistanceInANestedBlock(7); }},
        {"a resistance inside a nested block", [] { return ResistanceInANestedBlock(4); }},
        {"a porous box of one point at its velocity", [] { return PorousBoxOfOnePoint(2e-3); }},
        {"a porous box of one point at twice it", [] { return PorousBoxOfOnePoint(4e-3); }},
        {"a volume fan along x", [] { return VolumeFan(2, 1.0); }},
        {"a volume fan against x", [] { return VolumeFan(2, -1.0); }},
        {"a volume fan's curve", [] { return VolumeFan(3, 1.0); }},
        {"a fan's flow following the temperature",
         [] { return FanFollowingTheTemperature(false); }},
        {"the same fan inside the channel", [] { return FanFollowingTheTemperature(true); }},
        {"a source falling with its temperature",
         [] {
             return SourceFollowingItsTemperature({{20.0, 10.0}, {120.0, 0.0}});
         }},
        {"a source rising with its temperature",
         [] {
             return SourceFollowingItsTemperature({{20.0, 1.0}, {120.0, 2.0}});
         }},
        {"a conductor heated by its current", [] { return JouleHeatedBar(345.0, 0.0039, 500.0); }},
        {"the same above its resistivity's range",
         [] { return JouleHeatedBar(345.0, 0.0039, kAmbient + 20.0); }},
        {"a resistivity falling with the temperature",
         [] { return JouleHeatedBar(345.0, -0.002, 500.0); }},
        {"a source along a table of three points",
         [] {
             return SourceFollowingItsTemperature({{0.0, 12.0}, {50.0, 6.0}, {200.0, 3.0}});
         }},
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
