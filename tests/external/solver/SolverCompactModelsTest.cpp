// Resistor blocks, DELPHI networks, linked flow sources and compact heat sinks, read from the
// records the modeller writes and solved against answers worked out by hand.
#include "external/solver/TEnergyEquation.h"
#include "external/solver/TFlowSolver.h"
#include "external/solver/TFlowSources.h"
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
#include <limits>
#include <string>
#include <vector>

namespace solver
{
namespace
{

using namespace testing_text;

constexpr double kRho = 1.2, kCp = 1005.0, kLevel = 20.0;

TTaskSettings AirTask()
{
    TTaskSettings task;
    task.medium = 2;
    task.temperatureLevel = kLevel;
    task.density = {{0.0, kRho}};
    task.viscosity = {{0.0, 1.8e-5}};
    task.conductivity = {{0.0, 0.026}};
    task.heatCapacity = kCp;
    return task;
}

std::string ElementsText(const std::vector<std::string>& records)
{
    std::string text = "# Elements File\n" + kHeader + Integer(34, "VersionNumber") + BlockHead(1, {});
    for (std::size_t r = 0; r < records.size(); ++r)
        text += Heading(static_cast<int>(r + 1)) + records[r];
    return text + "ENDGB\n" + Integer(0, "Number of PROBEs") + Integer(0, "Number of ArbProps");
}

TSolverCase OneBlock(const std::array<std::vector<double>, 3>& lines,
                     const std::vector<std::string>& records)
{
    std::vector<TGridBlockLines> grid(1);
    grid[0].number = 1;
    grid[0].lines = lines;
    return BuildSolverCase(AirTask(), grid, "elements.dat",
                           CElementsFileReader::Read("elements.dat", ElementsText(records)), {});
}

/// A record: kind, serial number, path "Box/<name>", link id, ranges and properties.
std::string Element(const std::string& kind, int id, const std::string& name,
                    const std::string& ranges, const std::string& properties)
{
    return kind + "\n" + std::to_string(100 + id) + "\n" + "Box/" + name + "\n" +
           std::to_string(id) + "\n" + ranges + properties;
}

std::string Solid(const std::array<double, 3>& k)
{
    return Integer(1, "type_SOLID") + Real(k[0], "lam_SOLID_X") + Real(k[1], "lam_SOLID_Y") +
           Real(k[2], "lam_SOLID_Z") + Flag(false, "SBL.useTable");
}

/// A solid block carrying a resistor network of `type` along the signed axis `orient`.
std::string ResistorLines(int type, int orient, double jb, double jc, double js)
{
    return Solid({30.0, 0.0, 0.0}) + Integer(type, "type_RESISTOR") +
           Integer(orient, "orient_RESISTOR") + Real(jb, "rjb_RESISTOR") +
           Real(jc, "rjc_RESISTOR") + Real(js, "rjs_RESISTOR");
}

/// A DELPHI network along `dir` with its resistor lines (node i, node j, resistance).
std::string DelphiLines(int dir, double power, const std::vector<std::string>& resistors)
{
    std::string text = Integer(1, "Model Type") + Integer(dir, "Dir") +
                       Table("DELPHI.power", "time", {{0.0, power}}) +
                       Integer(static_cast<long long>(resistors.size()), "Number of Resistors");
    for (const std::string& line : resistors)
        text += line + "\n";
    return text;
}

std::string ResistorLine(int a, int b, double r)
{
    char text[64];
    std::snprintf(text, sizeof text, "%8d%8d%23.9E", a, b, r);
    return text;
}

std::string HeatSourceLines(double power)
{
    return Integer(1, "Type_HSRC") + Real(power, "Const_Power") + Real(0.0, "Const_C") +
           Integer(1, "Probe_Type") + Integer(-1, "Probe_Ind") + Integer(1, "Probe_Type") +
           Integer(-1, "Probe_Ind") + Integer(0, "HSRC.power.numPoints") + Real(0, "Current");
}

/// A line of the input without its end.
std::string Line(const std::string& text) { return text.substr(0, text.size() - 1); }

/// A wall at `excess` above the temperature level.
std::string WallLines(double excess)
{
    return Integer(1, "type_WALL") + Real(0.9, "emiss_WALL") + Flag(false, "radToAmb_WALL") +
           Table("EWP.Temperature", "Time", {{0, excess}}) + Integer(0, "HTC_dep_WALL");
}

/// A flow source on a plane normal to x; linked to `inlets` with its supply control when
/// `inlets` is not empty.
std::string FlowSourceLines(double mass, double temperature, const std::vector<std::string>& inlets,
                            double supply = 0.0, double returned = 0.0, double slope = 1.0,
                            double thermostat = 0.0)
{
    std::string text = Real(mass, "MSRC.MassFlowRate") + Real(mass > 0 ? 1.0 : -1.0, "MSRC.FlowDir.Norm") +
                       Real(0, "MSRC.FlowDir.Y") + Real(0, "MSRC.FlowDir.Z") +
                       Real(0, "MSRC.Turbulence") +
                       Table("MSRC.AmbTemperature", "Time", {{0, temperature}}) +
                       Integer(static_cast<long long>(inlets.size()), "MSRC.NumberInlet");
    for (const std::string& inlet : inlets)
        text += inlet + "\n";
    return text + Real(returned, "MSRC.ReturnAirTemperature") +
           Real(supply, "MSRC.SupplyAirTemperature") + Real(slope, "MSRC.Slope") +
           Real(thermostat, "MSRC.ThermControlT");
}

/// An opening to the air at the level.
std::string OpenLines()
{
    return Real(0, "turbOut_OPEN") + Real(0.9, "emissivity_OPEN") + Real(0, "skyT_OPEN") +
           Flag(true, "Use_skyT") + Table("EOP.GaugePressure", "Time", {{0, 0}}) +
           Table("EOP.AmbTemperature", "Time", {{0, kLevel}});
}

struct TDeviation
{
    double value, bound;
};

// A column of 3 x 3 x 3 cells of 1 cm x 1 cm x 2 mm; the middle cell is the package. Around
// it a solid conducting along one axis only, so that its heat reaches the wall under the
// face the network gives it to and nowhere else.
constexpr double kCell = 0.01, kHeight = 0.002, kLayer = 2.0, kPower = 1.5;

/// The junction temperature of a package in the middle of the column, `axis` the one along
/// which the solid around it conducts, a wall at 5 K above the level on the face `wallHigh`
/// of that axis.
double JunctionAbove(const std::string& package, int axis, bool wallHigh, bool heatSource)
{
    std::array<double, 3> k{0.0, 0.0, 0.0};
    k[axis] = kLayer;
    std::vector<std::string> records = {
        Element("SOLID", 1, "Layer", Cells(1, 3, 1, 3, 1, 3), Solid(k)), package,
        Element("WALL", 3, "Wall", PlateCells(axis, wallHigh ? 3 : 0, 1, 3, 1, 3), WallLines(5.0))};
    if (heatSource)
        records.push_back(Element("HSRC", 2, "Package", Cells(1, 2, 1, 2, 1, 2), HeatSourceLines(kPower)));
    const TSolverCase c = OneBlock({test::Uniform(3, 3 * kCell), test::Uniform(3, 3 * kCell),
                                    {0.0, kHeight, 2 * kHeight, 3 * kHeight}},
                                   records);
    EXPECT_TRUE(c.notes.empty()) << c.notes.front();
    const TBlockModel& model = c.blocks[0];
    EXPECT_EQ(model.networks.size(), 1u);
    TEnergyEquation<double> equation(model);
    std::vector<double> t = equation.Start();
    EXPECT_TRUE(equation.Solve(t, 1e-12).converged);
    const TEnergyBalance balance = equation.Balance(t);
    EXPECT_NEAR(balance.sources, kPower, 1e-9 * kPower);
    EXPECT_NEAR(balance.outflow, kPower, 1e-9 * kPower);
    // The package's cell shows its junction.
    EXPECT_NEAR(t[model.Index(1, 1, 1)], equation.JunctionTemperature(0), 1e-9);
    return equation.JunctionTemperature(0);
}

/// The resistance of one cell of the layer across `axis`.
double CellResistance(int axis)
{
    const double width[3] = {kCell, kCell, kHeight};
    const double area = width[(axis + 1) % 3] * width[(axis + 2) % 3];
    return width[axis] / (kLayer * area);
}

TDeviation ResistorBlock(int type, int orient, int axis, bool wallHigh,
                         const std::array<double, 3>& jbJcJs, double through)
{
    const std::string package =
        Element("SOLID", 2, "Package", Cells(2, 2, 2, 2, 2, 2),
                ResistorLines(type, orient, jbJcJs[0], jbJcJs[1], jbJcJs[2]));
    const double tj = JunctionAbove(package, axis, wallHigh, true);
    const double expected = kLevel + 5.0 + kPower * (through + CellResistance(axis));
    return {std::abs(tj - expected) / (expected - kLevel), 1e-6};
}

/// A package whose power follows the model time, `time` (s) into a transient run, or in a
/// steady one (`time` below 0): a resistor block fed by a heat source of a time table, or a
/// DELPHI network of its own table, 1 W at 0 s rising to 3 W at 10 s; only its board side
/// (4 K/W) open, on the column and wall of JunctionAbove. Solved steady at that time's power,
/// the junction stands where that power alone would put it; a steady run takes the first.
TDeviation PowerAtTime(bool delphi, double time)
{
    const std::vector<std::pair<double, double>> table{{0.0, 1.0}, {10.0, 3.0}};
    std::vector<std::string> records = {
        Element("SOLID", 1, "Layer", Cells(1, 3, 1, 3, 1, 3), Solid({0.0, 0.0, kLayer})),
        Element("WALL", 3, "Wall", PlateCells(2, 0, 1, 3, 1, 3), WallLines(5.0))};
    if (delphi)
        records.push_back(Element("DELPHI", 2, "Package", Cells(2, 2, 2, 2, 2, 2),
                                  Integer(1, "Model Type") + Integer(3, "Dir") +
                                      Table("DELPHI.power", "time", table) +
                                      Integer(1, "Number of Resistors") + ResistorLine(4, 2, 4.0) +
                                      "\n"));
    else
    {
        records.push_back(Element("SOLID", 2, "Package", Cells(2, 2, 2, 2, 2, 2),
                                  ResistorLines(3, -3, 4.0, 1e10, 1e10)));
        std::string source = HeatSourceLines(1.0);
        source = Replace(source, "Type_HSRC", Line(Integer(5, "Type_HSRC")));
        source = Replace(source, "HSRC.power.numPoints", Line(Table("HSRC.power", "Time", table)));
        records.push_back(Element("HSRC", 2, "Package", Cells(1, 2, 1, 2, 1, 2), source));
    }
    TTaskSettings task = AirTask();
    task.steady = time < 0.0;
    std::vector<TGridBlockLines> grid(1);
    grid[0].number = 1;
    grid[0].lines = {test::Uniform(3, 3 * kCell), test::Uniform(3, 3 * kCell),
                     {0.0, kHeight, 2 * kHeight, 3 * kHeight}};
    const TSolverCase c = BuildSolverCase(task, grid, "elements.dat",
                                          CElementsFileReader::Read("elements.dat", ElementsText(records)), {});
    EXPECT_TRUE(c.notes.empty()) << c.notes.front();
    TEnergyEquation<double> equation(c.blocks[0]);
    if (time >= 0.0)
        equation.SetTime(time);
    std::vector<double> t = equation.Start();
    EXPECT_TRUE(equation.Solve(t, 1e-12).converged);
    const double power = time < 0.0 ? 1.0 : time >= 10.0 ? 3.0 : 1.0 + 0.2 * time;
    EXPECT_NEAR(equation.Balance(t).sources, power, 1e-9 * power);
    const double expected = kLevel + 5.0 + power * (4.0 + CellResistance(2));
    return {std::abs(equation.JunctionTemperature(0) - expected) / (expected - kLevel), 1e-6};
}

/// A resistor block fed by a heat source whose power follows its temperature, the line from
/// `atLevel` W at the level to `at40` W 40 K above it; only the board side (4 K/W) open, on the
/// column and wall of JunctionAbove. The source's cells stand at the junction: with R the
/// resistance to the wall, x = T_j - level solves x = 5 + R (P0 + s x).
TDeviation PowerFollowsTheJunction(double atLevel, double at40)
{
    const std::vector<std::pair<double, double>> table{{kLevel, atLevel}, {kLevel + 40.0, at40}};
    std::string source = HeatSourceLines(1.0);
    source = Replace(source, "Type_HSRC", Line(Integer(3, "Type_HSRC")));
    source = Replace(source, "HSRC.power.numPoints", Line(Table("HSRC.power", "Temperature", table)));
    const std::string package = Element("SOLID", 2, "Package", Cells(2, 2, 2, 2, 2, 2),
                                        ResistorLines(3, -3, 4.0, 1e10, 1e10));
    const std::vector<std::string> records = {
        Element("SOLID", 1, "Layer", Cells(1, 3, 1, 3, 1, 3), Solid({0.0, 0.0, kLayer})), package,
        Element("WALL", 3, "Wall", PlateCells(2, 0, 1, 3, 1, 3), WallLines(5.0)),
        Element("HSRC", 2, "Package", Cells(1, 2, 1, 2, 1, 2), source)};
    const TSolverCase c = OneBlock({test::Uniform(3, 3 * kCell), test::Uniform(3, 3 * kCell),
                                    {0.0, kHeight, 2 * kHeight, 3 * kHeight}},
                                   records);
    EXPECT_TRUE(c.notes.empty()) << c.notes.front();
    EXPECT_EQ(c.blocks[0].networks.at(0).temperatureTables.size(), 1u);
    TEnergyEquation<double> equation(c.blocks[0]);
    std::vector<double> t = equation.Start();
    EXPECT_TRUE(equation.Solve(t, 1e-12).converged);
    const double r = 4.0 + CellResistance(2), slope = (at40 - atLevel) / 40.0;
    const double x = (5.0 + r * atLevel) / (1.0 - r * slope);
    const double power = atLevel + slope * x;
    const TEnergyBalance balance = equation.Balance(t);
    EXPECT_NEAR(balance.sources, power, 1e-6 * power);
    EXPECT_NEAR(balance.outflow, power, 1e-6 * power);
    return {std::abs(equation.JunctionTemperature(0) - kLevel - x) / x, 1e-6};
}

/// A DELPHI network whose top zones and bottom zones are each tied by a tiny resistance
/// against the two-resistor block of the same totals, on a grid where each face has inner
/// and outer cells: 4 x 4 cells under the package.
TDeviation DelphiAsTwoResistors(bool wallHigh)
{
    const auto junction = [&](const std::string& lines, const std::string& kind)
    {
        const std::vector<double> across = test::Uniform(6, 0.06);
        std::vector<std::string> records = {
            Element("SOLID", 1, "Layer", Cells(1, 6, 1, 6, 1, 3), Solid({0.0, 0.0, kLayer})),
            Element(kind, 2, "Package", Cells(2, 5, 2, 5, 2, 2), lines),
            Element("WALL", 3, "Wall", PlateCells(2, wallHigh ? 3 : 0, 1, 6, 1, 6), WallLines(5.0))};
        if (kind == "SOLID")
            records.push_back(Element("HSRC", 2, "Package", Cells(1, 5, 1, 5, 1, 2),
                                      HeatSourceLines(kPower)));
        const TSolverCase c = OneBlock({across, across, {0.0, kHeight, 2 * kHeight, 3 * kHeight}}, records);
        EXPECT_TRUE(c.notes.empty()) << c.notes.front();
        TEnergyEquation<double> equation(c.blocks[0]);
        std::vector<double> t = equation.Start();
        EXPECT_TRUE(equation.Solve(t, 1e-12).converged);
        // Columns that end at the package settle slowly: the passes stop a little short.
        EXPECT_NEAR(equation.Balance(t).outflow, kPower, 1e-4 * kPower);
        return equation.JunctionTemperature(0);
    };
    // Junction 4 to top inner 6 (3 K/W) and outer 5 (6 K/W): 2 K/W; to bottom inner 2 (4 K/W)
    // and outer 1 (12 K/W): 3 K/W. Node 0 joins nothing.
    const double delphi = junction(DelphiLines(3, kPower,
                                               {ResistorLine(4, 6, 3.0), ResistorLine(4, 5, 6.0),
                                                ResistorLine(5, 6, 1e-5), ResistorLine(4, 2, 4.0),
                                                ResistorLine(4, 1, 12.0), ResistorLine(1, 2, 1e-5),
                                                ResistorLine(0, 4, 0.1)}),
                                   "DELPHI");
    // The resistor block's axis is written with its sign turned: -3 is the DELPHI's 3.
    const double block = junction(ResistorLines(4, -3, 3.0, 2.0, 1e10), "SOLID");
    return {std::abs(delphi - block) / (block - kLevel), 1e-3};
}

/// A channel of 20 x 4 x 2 cells (0.5 x 0.1 x 0.05 m): air comes in at the low x face at the
/// level, leaves by the opening at the high one; a rack takes all of it in at x = 0.125 and
/// gives it back at x = 0.375, `rise` warmer (slope 1 on the return it was given).
TDeviation RackRaisesTheAir(double rise)
{
    const double mass = kRho * 2e-3;
    const TSolverCase c = OneBlock(
        {test::Uniform(20, 0.5), test::Uniform(4, 0.1), test::Uniform(2, 0.05)},
        {Element("MSRC", 1, "Supply", PlateCells(0, 0, 1, 4, 1, 2), FlowSourceLines(mass, kLevel, {})),
         Element("OPEN", 2, "Exit", PlateCells(0, 20, 1, 4, 1, 2), OpenLines()),
         Element("MSRC", 3, "Rack/Inlet", PlateCells(0, 5, 1, 4, 1, 2), FlowSourceLines(-mass, 0.0, {})),
         Element("MSRC", 4, "Rack/Outlet", PlateCells(0, 15, 1, 4, 1, 2),
                 FlowSourceLines(mass, 0.0, {"Box/Rack/Inlet"}, 30.0 + rise, 30.0, 1.0))});
    EXPECT_TRUE(c.notes.empty()) << c.notes.front();
    const TBlockModel& model = c.blocks[0];
    EXPECT_EQ(model.linkedSources.size(), 1u);
    TFlowSolver<double> solver(model);
    EXPECT_LT(solver.Run(1e-7, 3000), 3000);
    const std::vector<double>& t = solver.Temperature();
    // The air leaving by the opening, by its mass.
    double out = 0.0, carried = 0.0;
    const std::array<int, 3> n{20, 4, 2};
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 4; ++j)
        {
            const double m = solver.Flows().mass[0][FaceIndex(n, 0, 20, j, k)];
            out += m;
            carried += m * t[model.Index(19, j, k)];
        }
    const double power = mass * kCp * rise;
    const TListingBalance listing = BlockBalance(model, solver.Energy(), t);
    double listed = 0.0;
    for (const auto& entry : listing.outflow)
        listed += entry.second;
    EXPECT_NEAR(listing.sources, power, 1e-3 * power);
    EXPECT_NEAR(listed, listing.sources, 1e-6 * power);
    return {std::abs(carried / out - kLevel - rise), 0.01};
}

/// The channel of RackRaisesTheAir with a nested block over its cells 2 to 8 (an outer layer
/// of the parent's cells 2 and 8 at its x faces) that holds the inlet of a rack drawing half
/// the air, and a heater before it; the parent holds the rack's outlet. The rack takes its
/// return from the nested block's air.
TDeviation RackDrawsFromANestedBlock(double rise)
{
    const double mass = kRho * 2e-3, kHeater = 2.0;
    const std::vector<double> x = test::Uniform(20, 0.5), y = test::Uniform(4, 0.1),
                              z = test::Uniform(2, 0.05);
    const std::string inlet = FlowSourceLines(-0.5 * mass, 0.0, {});
    const std::vector<std::string> outer = {
        Element("MSRC", 1, "Supply", PlateCells(0, 0, 1, 4, 1, 2), FlowSourceLines(mass, kLevel, {})),
        Element("OPEN", 2, "Exit", PlateCells(0, 20, 1, 4, 1, 2), OpenLines()),
        Element("MSRC", 4, "Rack/Outlet", PlateCells(0, 15, 1, 4, 1, 2),
                FlowSourceLines(0.5 * mass, 0.0, {"Box/Rack/Inlet"}, 30.0 + rise, 30.0, 1.0)),
        "GRDBLK\n2\n" + Integer(1, "").substr(0, 8) + "\n" + Cells(4, 8, 1, 4, 1, 2)};
    const std::vector<std::string> inner = {
        Element("MSRC", 3, "Rack/Inlet", PlateCells(0, 3, 1, 4, 1, 2), inlet),
        Element("HSRC", 5, "Heater", Cells(2, 2, 1, 4, 1, 2), HeatSourceLines(kHeater))};
    std::string text = "# Elements File\n" + kHeader + Integer(34, "VersionNumber");
    std::vector<TGridBlockLines> grid(2);
    const std::vector<std::string>* records[2] = {&outer, &inner};
    for (int b = 0; b < 2; ++b)
    {
        text += BlockHead(b + 1, {});
        for (std::size_t r = 0; r < records[b]->size(); ++r)
            text += Heading(static_cast<int>(r + 1)) + (*records[b])[r];
        text += "ENDGB\n";
        grid[b].number = b + 1;
        grid[b].lines = {b == 0 ? x : test::Part(x, 2, 9), y, z};
    }
    text += Integer(0, "Number of PROBEs") + Integer(0, "Number of ArbProps");
    const TSolverCase c = BuildSolverCase(AirTask(), grid, "elements.dat",
                                          CElementsFileReader::Read("elements.dat", text), {});
    EXPECT_TRUE(c.notes.empty()) << c.notes.front();
    const TLinkedSource& linked = c.blocks.at(0).linkedSources.at(0);
    EXPECT_TRUE(linked.inletSources.empty());
    EXPECT_EQ(linked.remoteInlets.size(), 1u);
    TNestedFlow<double> nested({{&c.blocks[0], -1, c.outerLayers[0]}, {&c.blocks[1], 0, c.outerLayers[1]}});
    EXPECT_LT(nested.Run(1e-7, 3000), 3000);
    // The return: the mean over the nested block's cells its inlet draws from.
    const TBlockModel& fine = c.blocks[1];
    const std::vector<double>& tFine = nested.Solver(1).Temperature();
    const TBlockGeometry geometry(fine);
    double drawn = 0.0, carried = 0.0;
    for (const std::size_t s : linked.remoteInlets.at(0).sources)
        for (const auto& [cell, share] : VolumeSourceCells(fine, geometry, fine.massSources.at(s).cells))
        {
            drawn += share;
            carried += share * tFine[cell];
        }
    const TLinkedFlows& flows = nested.Solver(0).Energy().LinkedFlows();
    EXPECT_NEAR(flows.Returned(0), carried / drawn, 1e-6);
    EXPECT_NEAR(flows.Supplied(0), flows.Returned(0) + rise, 1e-9);
    // The heater warms the air the rack draws: its return stands above the level.
    EXPECT_NEAR(flows.Returned(0), kLevel + kHeater / (mass * kCp), 0.01);
    double sources = 0.0;
    for (int b = 0; b < 2; ++b)
        sources += BlockBalance(c.blocks[b], nested.Solver(b).Energy(), nested.Solver(b).Temperature()).sources;
    const double power = 0.5 * mass * kCp * rise + kHeater;
    EXPECT_NEAR(sources, power, 1e-3 * power);
    // The air leaving by the opening, by its mass: half of it came through the rack.
    const std::vector<double>& t = nested.Solver(0).Temperature();
    double out = 0.0, leaving = 0.0;
    const std::array<int, 3> n{20, 4, 2};
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 4; ++j)
        {
            const double m = nested.Solver(0).Flows().mass[0][FaceIndex(n, 0, 20, j, k)];
            out += m;
            leaving += m * t[c.blocks[0].Index(19, j, k)];
        }
    return {std::abs(leaving / out - kLevel - kHeater / (mass * kCp) - 0.5 * rise), 0.01};
}

/// A room of 16 x 8 x 2 cells (0.4 x 0.2 x 0.1 m) with a heater and a small opening;
/// a cooler draws its return air at x = 0.1 and supplies it at x = 0.3: supply 15 above the
/// level at a return 5 above it, slope 0.5, the thermostat `thermostat` above the level (0:
/// none). At convergence the supply is the rule's for the return the cooler's inlet draws.
TDeviation CoolerFollowsItsReturn(double thermostat, double heater)
{
    const double mass = kRho * 1e-3;
    const TSolverCase c = OneBlock(
        {test::Uniform(16, 0.4), test::Uniform(8, 0.2), test::Uniform(2, 0.1)},
        {Element("OPEN", 1, "Vent", PlateCells(1, 8, 1, 2, 15, 16), OpenLines()),
         Element("HSRC", 2, "Heater", Cells(6, 10, 2, 6, 0, 2), HeatSourceLines(heater)),
         Element("MSRC", 3, "Cooler/Return", PlateCells(0, 4, 2, 7, 1, 2), FlowSourceLines(-mass, 0.0, {})),
         Element("MSRC", 4, "Cooler/Supply", PlateCells(0, 12, 2, 7, 1, 2),
                 FlowSourceLines(mass, 0.0, {"Box/Cooler/Return"}, kLevel + 15.0, kLevel + 5.0,
                                 0.5, thermostat > 0.0 ? kLevel + thermostat : 0.0))});
    EXPECT_TRUE(c.notes.empty()) << c.notes.front();
    const TBlockModel& model = c.blocks[0];
    TFlowSolver<double> solver(model);
    EXPECT_LT(solver.Run(1e-7, 3000), 3000);
    const std::vector<double>& t = solver.Temperature();
    // The return: the mean over the cells the inlet draws from, by their volume (all fluid).
    double drawn = 0.0, carried = 0.0;
    const TBlockGeometry geometry(model);
    for (const std::size_t s : model.linkedSources.at(0).inletSources)
        for (const auto& [cell, share] : VolumeSourceCells(model, geometry, model.massSources[s].cells))
        {
            const double part = share * std::abs(model.massSources[s].mass);
            drawn += part;
            carried += part * t[cell];
        }
    const double returned = carried / drawn;
    const double rule = thermostat > 0.0 && returned < kLevel + thermostat
                            ? returned
                            : kLevel + 15.0 + 0.5 * (returned - kLevel - 5.0);
    const TLinkedFlows& linked = solver.Energy().LinkedFlows();
    const TEnergyBalance balance = solver.Energy().Balance(t);
    EXPECT_NEAR(balance.outflow, balance.sources, 1e-6 * std::max(heater, 1.0));
    EXPECT_NEAR(linked.Returned(0), returned, 1e-6);
    return {std::abs(linked.Supplied(0) - rule), 1e-6};
}

/// A plate-fin heat sink of one column (1 x 1 cm, fins 2 cm high over 20 cells) on a base
/// cell heated by 0.5 W that conducts nowhere but into the fins; the air around the fins held
/// at the level. The base's rise is P over the fin's conductance sqrt(hP kA) tanh(m H), m =
/// sqrt(hP / kA): kA = k f A, hP = h S A with the laminar channel's h.
TDeviation FinArrayAsAFin()
{
    const double power = 0.5, k = 200.0, height = 0.02, side = 0.01;
    const std::string fins =
        Integer(4, "type_POROUS") + Real(k, "lam_POROUS_X") + Real(k, "lam_POROUS_Y") +
        Real(k, "lam_POROUS_Z") + Integer(2, "type") + Integer(1, "direction") +
        Integer(4, "numPinsW_POROUS") + Integer(1, "numPinsL_POROUS") +
        Real(0.001, "sizePinsW_POROUS") + Real(side, "sizePinsL_POROUS") +
        Real(0, "offPinsW_POROUS") + Real(0, "offPinsL_POROUS") + Integer(-3, "baseSide_POROUS") +
        Integer(2, "lwDir_POROUS");
    std::vector<double> z{0.0};
    for (int i = 0; i <= 20; ++i)
        z.push_back(0.002 + height * i / 20);
    const TSolverCase c = OneBlock({std::vector<double>{0.0, side}, std::vector<double>{0.0, side}, z},
                                   {Element("SOLID", 1, "Base", Cells(1, 1, 1, 1, 1, 1), Solid({0.0, 0.0, 0.0})),
                                    Element("HSRC", 1, "Base", Cells(0, 1, 0, 1, 0, 1), HeatSourceLines(power)),
                                    Element("POROUS", 2, "Fins", Cells(1, 1, 1, 1, 2, 21), fins)});
    EXPECT_TRUE(c.notes.empty()) << c.notes.front();
    const TBlockModel& model = c.blocks[0];
    EXPECT_EQ(model.networks.size(), 1u);
    TEnergyEquation<double> equation(model);
    std::vector<double> held(model.CellCount(), kLevel);
    held[0] = std::numeric_limits<double>::quiet_NaN();
    equation.SetFixed(held);
    std::vector<double> t = equation.Start();
    EXPECT_TRUE(equation.Solve(t, 1e-12).converged);
    // The box spans the plates from the first one's outer face to the last one's: three
    // channels of 2 mm between the four plates, a solid share of 0.4.
    const double gap = 0.002, h = 7.54 * 0.026 / (2 * gap);
    const double kA = k * 0.4 * side * side, hP = h * (2 * 4 / side) * side * side;
    const double m = std::sqrt(hP / kA);
    const double conductance = std::sqrt(hP * kA) * std::tanh(m * height);
    // The porous box resists along the length as the channel does.
    EXPECT_NEAR(model.porous.at(0).linear[1], 12 * 1.8e-5 / (0.6 * gap * gap), 1e-9);
    const double expected = power / conductance;
    return {std::abs(t[0] - kLevel - expected) / expected, 2e-3};
}

struct TCase
{
    std::string name;
    std::function<TDeviation()> run;
};

TEST(SolverCompactModelsTest, KnownAnswers)
{
    const double open = 1e10;
    const TCase cases[] = {
        {"a resistor block through Rjb to a wall below",
         [&] { return ResistorBlock(3, -3, 2, false, {4.0, open, open}, 4.0); }},
        {"a resistor block upside down through Rjb to a wall above",
         [&] { return ResistorBlock(3, 3, 2, true, {4.0, open, open}, 4.0); }},
        {"a resistor block through Rjc to a wall above",
         [&] { return ResistorBlock(4, -3, 2, true, {open, 2.5, open}, 2.5); }},
        {"a resistor block through Rjs to a wall at its side",
         [&] { return ResistorBlock(3, -3, 1, false, {open, open, 7.0}, 7.0); }},
        {"a resistor block whose case takes in the sides, to a wall at its side",
         [&] { return ResistorBlock(5, -3, 0, true, {open, 1.5, 7.0}, 1.5); }},
        {"a resistor block along x, its board on the wall at high x",
         [&] { return ResistorBlock(3, 1, 0, true, {3.0, open, open}, 3.0); }},
        {"a resistor block fed by a source that follows the time, halfway up its table",
         [] { return PowerAtTime(false, 5.0); }},
        {"a resistor block fed by a source that follows the time, past its table",
         [] { return PowerAtTime(false, 20.0); }},
        {"a DELPHI network that follows its table of the time", [] { return PowerAtTime(true, 2.5); }},
        {"a DELPHI network in a steady run: its first power", [] { return PowerAtTime(true, -1.0); }},
        {"a resistor block whose source's power falls with its temperature",
         [] { return PowerFollowsTheJunction(2.0, 1.0); }},
        {"a resistor block whose source's power rises with its temperature",
         [] { return PowerFollowsTheJunction(1.0, 2.0); }},
        {"a DELPHI network against two resistors, wall below", [] { return DelphiAsTwoResistors(false); }},
        {"a DELPHI network against two resistors, wall above", [] { return DelphiAsTwoResistors(true); }},
        {"a plate-fin heat sink as a fin", [] { return FinArrayAsAFin(); }},
        {"a rack raising the air by 10 K", [] { return RackRaisesTheAir(10.0); }},
        {"a rack drawing its return from a nested block",
         [] { return RackDrawsFromANestedBlock(10.0); }},
        {"a cooler following its return air", [] { return CoolerFollowsItsReturn(0.0, 20.0); }},
        // Without heat the room stays at the level, below the thermostat: the air comes back
        // as it went (the rule alone would supply it 12.5 K warmer).
        {"a cooler whose thermostat stops it", [] { return CoolerFollowsItsReturn(10.0, 0.0); }},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TDeviation d = c.run();
        EXPECT_LE(d.value, d.bound);
    }
}

/// A ducted heat sink on a heated base in a channel of one fin pitch between two symmetry
/// sides, the air coming in at the low x face at the level and leaving by an opening at the
/// high one. Its fins drawn as solid cells or put into one porous box as the compact model
/// takes them: the base's mean rise and the pressure drop from the plane before the fins to
/// the plane after them.
struct TChannelSink
{
    double baseRise = 0.0;
    double pressureDrop = 0.0;
};

/// The fins: plates (one pitch holds half a plate at each side and one channel between) or
/// rows of square pins (half a pin at each side, one row per 3 mm); 1 mm thick, 20 mm high,
/// 2 mm apart, over 30 mm of the channel.
TChannelSink SinkInAChannel(bool pins, bool compact, double velocity)
{
    constexpr double kPitch = 0.003, kThick = 0.001, kFinHeight = 0.02, kBase = 0.002;
    constexpr double kLength = 0.03, kUp = 0.01, kDown = 0.02, kFinK = 200.0, kPowerIn = 0.2;
    constexpr int kRows = 10, kFinCells = 10;
    // Along x: 2 cells before, 1 mm cells over the fins (a pin row: gap, pin, gap), 4 after.
    std::vector<double> x{0.0, 0.5 * kUp};
    for (int i = 0; i <= 3 * kRows; ++i)
        x.push_back(kUp + kLength * i / (3 * kRows));
    for (int i = 1; i <= 4; ++i)
        x.push_back(kUp + kLength + kDown * i / 4);
    std::vector<double> y = test::Uniform(6, kPitch);
    std::vector<double> z{0.0};
    for (int i = 0; i <= kFinCells; ++i)
        z.push_back(kBase + kFinHeight * i / kFinCells);
    const int nx = static_cast<int>(x.size()) - 1, first = 3, last = 2 + 3 * kRows;
    const double area = kPitch * kFinHeight, mass = kRho * velocity * area;
    std::vector<std::string> records = {
        Element("MSRC", 1, "Supply", PlateCells(0, 0, 1, 6, 2, kFinCells + 1),
                FlowSourceLines(mass, kLevel, {})),
        Element("OPEN", 2, "Exit", PlateCells(0, nx, 1, 6, 2, kFinCells + 1), OpenLines()),
        Element("SYMM", 3, "Left", PlateCells(1, 0, 1, kFinCells + 1, 1, nx), ""),
        Element("SYMM", 4, "Right", PlateCells(1, 6, 1, kFinCells + 1, 1, nx), ""),
        Element("SOLID", 5, "Floor", Cells(1, nx, 1, 6, 1, 1), Solid({0.0, 0.0, 0.0})),
        Element("SOLID", 6, "Base", Cells(first, last, 1, 6, 1, 1), Solid({kFinK, kFinK, kFinK})),
        Element("HSRC", 6, "Base", Cells(first, last, 1, 6, 1, 1), HeatSourceLines(kPowerIn))};
    if (compact)
    {
        const std::string lines =
            Integer(pins ? 3 : 4, "type_POROUS") + Real(kFinK, "lam_POROUS_X") +
            Real(kFinK, "lam_POROUS_Y") + Real(kFinK, "lam_POROUS_Z") + Integer(2, "type") +
            Integer(1, "direction") + Integer(1, "numPinsW_POROUS") +
            Integer(pins ? kRows : 1, "numPinsL_POROUS") + Real(kThick, "sizePinsW_POROUS") +
            Real(pins ? kThick : kLength, "sizePinsL_POROUS") + Real(0, "offPinsW_POROUS") +
            Real(0, "offPinsL_POROUS") + Integer(-3, "baseSide_POROUS") + Integer(1, "lwDir_POROUS");
        // The box spans the pins from the first row's front to the last row's back, as the
        // heat sink's compact model is drawn; a plate of the pitch stands for its period.
        records.push_back(Element("POROUS", 7, "Fins",
                                  Cells(pins ? first + 1 : first, pins ? last - 1 : last, 1, 6, 2,
                                        kFinCells + 1),
                                  lines));
    }
    else
    {
        // Half a fin at each side (its other half lies beyond the symmetry side).
        const std::string fin = Solid({kFinK, kFinK, kFinK});
        for (const int j : {1, 6})
        {
            if (!pins)
                records.push_back(Element("SOLID", 7 + j, "Fin" + std::to_string(j),
                                          Cells(first, last, j, j, 2, kFinCells + 1), fin));
            else
                for (int row = 0; row < kRows; ++row)
                    records.push_back(Element("SOLID", 20 + 10 * j + row,
                                              "Pin" + std::to_string(j) + "_" + std::to_string(row),
                                              Cells(first + 3 * row + 1, first + 3 * row + 1, j, j, 2,
                                                    kFinCells + 1),
                                              fin));
        }
    }
    const TSolverCase c = OneBlock({x, y, z}, records);
    EXPECT_TRUE(c.notes.empty()) << c.notes.front();
    const TBlockModel& model = c.blocks[0];
    TFlowSolver<double> solver(model);
    EXPECT_LT(solver.Run(1e-5, 4000), 4000);
    const std::vector<double>& t = solver.Temperature();
    const std::vector<double>& p = solver.Pressure();
    TChannelSink result;
    for (int i = first - 1; i < last; ++i)
        for (int j = 0; j < 6; ++j)
            result.baseRise += (t[model.Index(i, j, 0)] - kLevel) / (6.0 * (last - first + 1));
    // The mean pressure of the air in the planes of cells just before and just after the fins.
    const auto plane = [&](int i)
    {
        double sum = 0.0;
        for (int k = 1; k <= kFinCells; ++k)
            for (int j = 0; j < 6; ++j)
                sum += p[model.Index(i, j, k)] / (6.0 * kFinCells);
        return sum;
    };
    result.pressureDrop = plane(first - 2) - plane(last);
    // The air takes all of the base's heat.
    EXPECT_NEAR(solver.Energy().Balance(t).outflow, kPowerIn, 1e-3 * kPowerIn);
    return result;
}

// The compact model against the fins it stands for: the base's rise within 15 %, the pressure
// drop within 25 %. The drawn plates are first held to the channel's own answers, so that
// the comparison is not of the solver with itself alone.
TEST(SolverCompactModelsTest, CompactHeatSinksMatchTheirFins)
{
    const double velocity = 0.5;
    for (const bool pins : {false, true})
    {
        SCOPED_TRACE(pins ? "pin fins" : "plate fins");
        const TChannelSink fins = SinkInAChannel(pins, false, velocity);
        const TChannelSink compact = SinkInAChannel(pins, true, velocity);
        EXPECT_NEAR(compact.baseRise, fins.baseRise, 0.15 * fins.baseRise);
        EXPECT_NEAR(compact.pressureDrop, fins.pressureDrop, 0.25 * fins.pressureDrop);
        if (pins)
            continue;
        // The drawn plates against the channel's answers.
        const double mu = 1.8e-5, gap = 0.002, height = 0.02, length = 0.03, k = 200.0;
        const double inChannel = velocity * 1.5, head = kRho / 2 * inChannel * inChannel;
        // Fully developed laminar flow in the 2 x 20 mm duct: Shah and London's fRe (Fanning)
        // of the side ratio 0.1, dp = 2 fRe mu u L / Dh^2.
        const double ratio = gap / height;
        const double fRe = 24.0 * (1 - 1.3553 * ratio + 1.9467 * std::pow(ratio, 2) -
                                   1.7012 * std::pow(ratio, 3) + 0.9564 * std::pow(ratio, 4) -
                                   0.2537 * std::pow(ratio, 5));
        const double dh = 2 * gap * height / (gap + height);
        const double developed = 2 * fRe * mu * inChannel * length / (dh * dh);
        // The channel's entry and exit add the developing profile's 0.67 of a head (parallel
        // plates) and the contraction and expansion at two thirds open, together under 1.5.
        EXPECT_GE(fins.pressureDrop, developed + 0.67 * head);
        EXPECT_LE(fins.pressureDrop, developed + 1.5 * head);
        // Above the air's mean rise (half its rise at the outlet) the base stands at the heat
        // over the fins' conductance: two faces of half a fin, eta h A with the fully
        // developed channel's h = 7.54 k / (2 gap), which the developing flow beats by some.
        const double airRise = 0.2 / (kRho * velocity * 0.003 * height * kCp);
        const double h = 7.54 * 0.026 / (2 * gap), m = std::sqrt(h / (k * 0.0005));
        const double eta = std::tanh(m * height) / (m * height);
        const double finRise = 0.2 / (eta * h * 2 * length * height);
        EXPECT_LE(fins.baseRise - airRise / 2, finRise);
        EXPECT_GE(fins.baseRise - airRise / 2, 0.7 * finRise);
    }
}

/// The fin channels' coefficient at its two ends: a channel long beside its entry length
/// keeps the developed flow's Nu = 7.54 (on Dh = 2 gaps); a short one is a pair of flat
/// plates whose boundary layers have not met, Pohlhausen's mean h = 0.664 k / L Re_L^0.5
/// Pr^(1/3); between them it falls with the length.
TEST(SolverCompactModelsTest, FinChannelCoefficientSpansEntryToDevelopedFlow)
{
    TThermalNetwork::TFinChannel channel;
    channel.active = true;
    channel.open = 0.5;
    channel.hydraulic = 0.004;
    channel.viscosity = 1.8e-5;
    channel.conductivity = 0.026;
    channel.prandtl = 0.7;
    const double mass = 0.3; // kg/m2 s through the footprint: Re 133 in the gaps
    const double reynolds = mass / channel.open * channel.hydraulic / channel.viscosity;
    const double developed = 7.54 * channel.conductivity / channel.hydraulic;
    EXPECT_NEAR(FinChannelCoefficient(channel, 0.0), developed, 1e-12);
    struct TLength
    {
        double length, expected, share;
    };
    const auto plates = [&](double length)
    {
        return 0.664 * channel.conductivity / length *
               std::sqrt(reynolds * length / channel.hydraulic) * std::cbrt(channel.prandtl);
    };
    for (const TLength& c : {TLength{100.0, developed, 1e-3}, TLength{1e-7, plates(1e-7), 0.02}})
    {
        channel.length = c.length;
        EXPECT_NEAR(FinChannelCoefficient(channel, mass), c.expected, c.share * c.expected)
            << c.length;
    }
    double last = std::numeric_limits<double>::infinity();
    for (const double length : {0.001, 0.01, 0.03, 0.1, 1.0})
    {
        channel.length = length;
        const double h = FinChannelCoefficient(channel, mass);
        EXPECT_LT(h, last) << length;
        EXPECT_GT(h, developed) << length;
        last = h;
    }
}

/// Faulty records are refused at their line: one console line naming the file and the line.
TEST(SolverCompactModelsTest, BadNetworksAndLinksAreRefusedAtTheirLine)
{
    const std::string resistor = ResistorLines(3, 3, 4.0, 2.0, 1e10);
    const std::string delphi = DelphiLines(3, 1.0, {ResistorLine(4, 6, 3.0), ResistorLine(4, 2, 4.0)});
    const std::string linked = FlowSourceLines(1e-3, 0.0, {"Box/In"}, 30.0, 20.0, 1.0);
    const struct
    {
        std::string name;
        std::string record;
        std::string fault; ///< a piece of the message
    } cases[] = {
        {"a negative Rjb", Replace(resistor, "rjb_RESISTOR", Line(Real(-1.0, "rjb_RESISTOR"))),
         "Rjb is below 0"},
        {"an Rjc that is not a number",
         Replace(resistor, "rjc_RESISTOR", "              nan      rjc_RESISTOR"), "rjc_RESISTOR"},
        {"an orientation of 4", Replace(resistor, "orient_RESISTOR", Line(Integer(4, "orient_RESISTOR"))),
         "not +-1, 2 or 3"},
        {"a DELPHI node 7", Replace(delphi, "       4       6", ResistorLine(4, 7, 3.0)),
         "outside 0-6"},
        {"a negative DELPHI resistance", Replace(delphi, "       4       2", ResistorLine(4, 2, -4.0)),
         "below 0"},
        {"a DELPHI resistance that is not a number",
         Replace(delphi, "       4       2", "       4       2                    inf"), "below 0"},
        {"an inlet count larger than its paths",
         Replace(linked, "MSRC.NumberInlet", Line(Integer(3, "MSRC.NumberInlet"))),
         "larger than its path lines"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string kind = c.record.find("type_RESISTOR") != std::string::npos ? "SOLID"
                                 : c.record.find("Model Type") != std::string::npos  ? "DELPHI"
                                                                                     : "MSRC";
        const std::vector<std::string> records = {
            Element("MSRC", 1, "In", PlateCells(0, 1, 1, 3, 1, 3), FlowSourceLines(-1e-3, 0.0, {})),
            Element(kind, 2, "Faulty", kind == "MSRC" ? PlateCells(0, 2, 1, 3, 1, 3) : Cells(2, 2, 2, 2, 2, 2),
                    c.record)};
        const std::string text = ElementsText(records);
        const int line = LineOf(text, "\n" + kind + "\n102") + 1;
        try
        {
            OneBlock({test::Uniform(3, 0.03), test::Uniform(3, 0.03), test::Uniform(3, 0.03)}, records);
            ADD_FAILURE() << "read without complaint";
        }
        catch (const CSolverInputError& error)
        {
            EXPECT_EQ(error.ConsoleLine().rfind("elements.dat(" + std::to_string(line) + "): ", 0), 0u)
                << error.ConsoleLine();
            EXPECT_NE(error.ConsoleLine().find(c.fault), std::string::npos) << error.ConsoleLine();
        }
    }
}

/// What the compact models read: the package's power moves to its junction, unknown inlets
/// are noted once and left out, and a DELPHI record is no longer left out.
TEST(SolverCompactModelsTest, RecordsBecomeNetworksAndLinks)
{
    const TSolverCase c = OneBlock(
        {test::Uniform(4, 0.04), test::Uniform(4, 0.04), test::Uniform(4, 0.04)},
        {Element("SOLID", 1, "Chip", Cells(2, 2, 2, 2, 2, 2), ResistorLines(5, 2, 4.0, 2.0, 9.0)),
         Element("HSRC", 1, "Chip", Cells(1, 2, 1, 2, 1, 2), HeatSourceLines(2.0)),
         Element("DELPHI", 2, "Delphi", Cells(3, 3, 3, 3, 3, 3),
                 DelphiLines(1, 0.5, {ResistorLine(4, 6, 3.0), ResistorLine(0, 2, 1.0)})),
         Element("MSRC", 3, "Return", PlateCells(0, 1, 1, 4, 1, 4), FlowSourceLines(-1e-3, 0.0, {})),
         Element("MSRC", 4, "Supply", PlateCells(0, 3, 1, 4, 1, 4),
                 FlowSourceLines(1e-3, 0.0, {"Box/Return", "", "Box/Missing"}, 30.0, 20.0, 1.0))});
    ASSERT_EQ(c.notes.size(), 1u);
    EXPECT_NE(c.notes[0].find("not in the model"), std::string::npos) << c.notes[0];
    const TBlockModel& model = c.blocks[0];
    ASSERT_EQ(model.networks.size(), 2u);
    const TThermalNetwork& chip = model.networks[0];
    EXPECT_DOUBLE_EQ(chip.power, 2.0);
    EXPECT_DOUBLE_EQ(model.volumeSources.at(0).power, 0.0);
    // Orientation 2 (the package's z along -y): the board is the high y face, the case the
    // low one with the sides.
    ASSERT_EQ(chip.zones.size(), 2u);
    EXPECT_EQ(chip.zones[0].at(0).face, EFace::YHigh);
    EXPECT_EQ(chip.zones[1].at(0).face, EFace::YLow);
    EXPECT_EQ(chip.zones[1].size(), 5u);
    ASSERT_EQ(chip.resistors.size(), 2u);
    EXPECT_DOUBLE_EQ(chip.resistors[0].resistance, 4.0);
    EXPECT_DOUBLE_EQ(chip.resistors[1].resistance, 2.0);
    // The box conducts nothing.
    EXPECT_EQ(model.MaterialOf(model.Index(1, 1, 1)).conductivity[0].At(0.0), 0.0);
    const TThermalNetwork& delphi = model.networks[1];
    EXPECT_DOUBLE_EQ(delphi.power, 0.5);
    ASSERT_EQ(delphi.resistors.size(), 1u); // node 0 joins nothing
    EXPECT_EQ(delphi.resistors[0].a, 0);
    EXPECT_EQ(delphi.zones[delphi.resistors[0].b - 1].at(0).face, EFace::XHigh);
    EXPECT_EQ(delphi.zones[delphi.resistors[0].b - 1].at(0).part, EFacePart::Inner);
    ASSERT_EQ(model.linkedSources.size(), 1u);
    const TLinkedSource& linked = model.linkedSources[0];
    // Normal to their planes, each puts all of its flow on the one side it blows into.
    EXPECT_EQ(linked.inletSources.size(), 1u);
    EXPECT_EQ(linked.outletSources.size(), 1u);
    EXPECT_DOUBLE_EQ(linked.supply, 30.0);
    EXPECT_DOUBLE_EQ(linked.returnReference, 20.0);
}

} // namespace
} // namespace solver
