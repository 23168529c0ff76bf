// The run's description from the elements and model files over a grid: materials, sources
// with each component's power shared over its elements, patches on the faces, fans with fixed
// flows and curves, plates, porous boxes, nesting with outer layers, components and monitors;
// and damaged elements files, each refused at the line of its fault.
#include "external/solver/input/CElementsFileReader.h"
#include "external/solver/input/CModelFileReader.h"
#include "external/solver/input/CSolverCaseReader.h"
#include "external/solver/input/CSolverInputError.h"

#include "tests/external/solver/SolverInputText.h"

#include "external/zuvdata/CZuvData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include <cstdio>
#include <map>
#include <string>

namespace solver
{
namespace
{

using namespace testing_text;

// One heat-source body. The power passed in is the component's total, not the element's share, so
// two elements of one component are both written with the same number. The power table has zero
// points, so the constant is the only power given.
std::string Source(double power)
{
    return Integer(1, "Type_HSRC") + Real(power, "Const_Power") + Real(0.0, "Const_C") +
           Integer(1, "Probe_Type") + Integer(-1, "Probe_Ind") + Integer(1, "Probe_Type") +
           Integer(-1, "Probe_Ind") + Integer(0, "HSRC.power.numPoints") + Real(0, "Current");
}

// The type decides which of the wall's numbers count: 1 reads a temperature table, 2 a heat flux
// table, 3 an ambient temperature table together with the heat transfer coefficient. The caller
// must pass the table that fits the type. The coefficient table is written for each type, but
// holds 5 only for type 3.
std::string Wall(int type, const std::string& table)
{
    return Integer(type, "type_WALL") + Real(0.9, "emiss_WALL") + Flag(false, "radToAmb_WALL") +
           table + Integer(0, "HTC_dep_WALL") +
           Table("EWP.HTCoef", "Temperature", {{0.0, type == 3 ? 5.0 : 0.0}});
}

// Type 2 is a fan with the fixed flow given in `flow`; type 3 takes its flow from `curve`, a whole
// table in text form, and `flow` is then left at 0. Without a curve the table is written as a bare
// point count of zero. The sign of `direction` is the sense of blowing along the positive axis of
// the fan's plane, so -1 on a high face blows into the block.
std::string Fan(int type, double flow, double direction, const std::string& curve)
{
    return Flag(false, "FailedFan") + Integer(type, "Type_FAN") + Real(0, "Velocity_FAN") +
           Real(flow, "FlowRate_FAN") + Real(0, "ConstT1_FAN") + Integer(1, "Probe_Type") +
           Integer(-1, "Probe_Ind") + Integer(2, "Probe_Type") + " Box/Gauge 1\n" +
           (curve.empty() ? Integer(0, "FAN.FlowRate.numPoints") : curve) + Real(0, "turbOut_FAN") +
           Real(0, "turb_FAN") + Real(0, "omega") + Real(direction, "FlowDir_Norm") +
           Real(0, "FlowDir_X") + Real(0, "FlowDir_Y") +
           Table("FAN.GaugePressure", "Time", {{0, 0}}) +
           Table("FAN.AmbTemperature", "Time", {{0, 0}}) + Integer(1, "nGauges_FAN") +
           " Box/#Gauge\n";
}

// The number serves twice, in the heading and on the line under the path. The coordinates are
// positions in space, not cell numbers, and it is the reader that has to find the block holding
// them.
std::string Probe(int number, const std::string& path, double x, double y, double z)
{
    return Heading(number) + "PROBE\n" + path + "\n" + std::to_string(number) + "\n" +
           Real(x, "X-coord") + Real(y, "Y-coord") + Real(z, "Z-coord") + Integer(1, "Flags");
}

// The sound input that most of the tests start from. The damage tests cut and replace pieces of it
// by exact text, and the patch test expects the patches in the order of the records here, so
// moving or rewording a record means updating those tests as well.
std::string ElementsFile()
{
    std::string text = "# Elements File\n" + kHeader + Integer(34, "VersionNumber");
    text +=
        BlockHead(1, {{"Number of SOLIDs", 1}, {"Number of HSRCs", 3}, {"Number of GRDBLK", 1}});
    // Cell ranges of bodies count from 1 and include both ends: 1..1, 1..3, 1..2 becomes the
    // half-open box from (0, 0, 0) to (1, 3, 2). With the table in use, the three constants 10, 20
    // and 40 only give the ratio between the axes.
    text += Record(1, "SOLID", "Box/Chip", 3, Cells(1, 1, 1, 3, 1, 2),
                   Integer(1, "type_SOLID") + Real(10, "lam_SOLID_X") + Real(20, "lam_SOLID_Y") +
                       Real(40, "lam_SOLID_Z") + Flag(true, "SBL.useTable") +
                       Table("SBL.lam", "Temperature", {{0, 100}, {100, 200}}) +
                       Table("SBL.rho", "Temperature", {{0, 2700}}) +
                       Table("SBL.C", "Temperature", {{0, 900}}) + Real(0.9, "emiss_SOLID"));
    // One source cut into two elements: each carries the whole power.
    text += Record(2, "HSRC", "Box/Chip", 3, Cells(0, 1, 0, 1, 0, 1), Source(9.0));
    text += Record(3, "HSRC", "Box/Chip", 3, Cells(0, 1, 1, 3, 0, 1), Source(9.0));
    text += Record(4, "HSRC", "Board/Res", 4, Cells(0, 1, 2, 2, 0, 2), Source(2.0));
    // A wall's temperature is written relative to the temperature level: 10 here is expected as 20
    // + 10 = 30.
    text += Record(5, "WALL", "Wall A", 5, PlateCells(0, 0, 1, 3, 1, 2),
                   Wall(1, Table("EWP.Temperature", "Time", {{0, 10}})));
    // The heat flux changes sign on reading: -50 in the file is a patch value of 50.
    text += Record(6, "WALL", "Wall B", 6, PlateCells(0, 4, 1, 3, 1, 2),
                   Wall(2, Table("EWP.HeatFlux", "Time", {{0, -50}})));
    // The ambient temperature of a type 3 wall is relative to the temperature level as well: 5
    // becomes 20 + 5 = 25, with the coefficient of 5 as the patch's value.
    text += Record(7, "WALL", "Wall C", 7, PlateCells(2, 0, 1, 4, 1, 3),
                   Wall(3, Table("EWP.AmbTemperature", "Time", {{0, 5}})));
    // After the axis and the line come the cell ranges of the other two axes in cyclic order. For
    // a plane across Y that is Z first, then X: 1..2 along Z and 1..4 along X. Unlike a wall's,
    // the opening's ambient temperature of 22 is taken as it stands and not added to the
    // temperature level.
    text += Record(8, "OPEN", "Open", 8, PlateCells(1, 3, 1, 2, 1, 4),
                   Real(0, "turbOut_OPEN") + Real(0.9, "emissivity_OPEN") + Real(0, "skyT_OPEN") +
                       Flag(true, "Use_skyT") + Table("EOP.GaugePressure", "Time", {{0, 0}}) +
                       Table("EOP.AmbTemperature", "Time", {{0, 22}}));
    text += Record(9, "FAN", "Fan A", 9, PlateCells(2, 2, 1, 1, 1, 1), Fan(2, 0.01, -1.0, ""));
    // The curve's points are written as pressure drop and flow, (50, 0) and (0, 0.02). The reader
    // turns them round to flow and pressure, rising by flow, and starts the fan at 0.02, where the
    // pressure is zero.
    text += Record(10, "FAN", "Fan B", 10, PlateCells(1, 0, 1, 1, 4, 4),
                   Fan(3, 0.0, 1.0, Table("FAN.FlowRate", "dP", {{50, 0}, {0, 0.02}})));
    text += Record(11, "PLATE", "Board/Plate", 11, PlateCells(0, 1, 1, 1, 1, 1),
                   Integer(1, "type_PLATE") + Flag(false, "disk_PLATE") + Real(0.002, "h_PLATE") +
                       Real(50, "lam_PLATE") + Real(50, "lam_PLATE_Y") + Real(50, "lam_PLATE_Z"));
    // A virtual element has the same path, link id and cells as a real one but no properties after
    // them, so a reader that expected a fan's properties here would run into the next record.
    text += Record(12, "VFAN", "Fan C", 12, PlateCells(2, 1, 1, 1, 1, 1), "");
    // A vent's keyword begins with the virtual mark's letter; a lone mark is a virtual
    // element of a kind without a keyword.
    text += Record(13, "VENT", "Vent", 15, PlateCells(0, 4, 3, 3, 2, 2),
                   Real(0.001, "h_VENT") + Real(1.0, "lam_VENT") + Real(0.5, "kappa_VENT") +
                       Integer(0, "type") + Table("VENT.Velocity", "dP", {{3.0, 1.5}}) +
                       Table("EVT.AmbTemperature", "Time", {{0, 24}}));
    // The virtual part lies on the same face and shares the vent's path and link id. The patch
    // count of seven in the patch test holds only if it adds no patch of its own.
    text += Record(14, "VVENT", "Vent", 15, PlateCells(0, 4, 3, 3, 1, 1), "");
    text += Record(15, "V", "Empty", 16, Cells(1, 1, 1, 1, 1, 1), "");
    text +=
        Heading(16) + "GRDBLK\n2\n" + Integer(1, "").substr(0, 8) + "\n" + Cells(2, 3, 1, 3, 1, 2);
    text += "ENDGB\n";
    text += BlockHead(2, {{"Number of REGIONs", 1}, {"Number of POROUSs", 1}});
    // From here on the cell numbers are the nested block's own, not the parent's. Its cells 2 and
    // 3 along X are the two halves of the parent's second cell.
    text += Record(1, "REGION", "Box/Water", 13, Cells(2, 3, 1, 1, 1, 1),
                   Integer(2, "type_REGION") + Table("rho_REGION", "Temperature", {{0, 1000}}) +
                       Real(4000, "C_REGION") + Table("mu_REGION", "Temperature", {{0, 1e-3}}) +
                       Real(0.6, "lam_REGION"));
    // The resistance is given by one point, a drop of 10 at a velocity of 1. Cells 4 and 5 reach
    // from 2 to 3 along X, so the box is 1 thick in the flow direction, and the coefficient per
    // length has the same number as the one for the whole box.
    text += Record(2, "POROUS", "Box/Filter", 14, Cells(4, 5, 2, 3, 1, 2),
                   Integer(1, "type_POROUS") + Integer(0, "type") + Integer(1, "direction") +
                       Table("POROUS.Velocity", "dP", {{10, 1}}));
    // Type 2 gives the resistance by coefficients in place of a curve, so the table of a single
    // zero point must not be fitted.
    text += Record(4, "POROUS", "Box/Mesh", 18, Cells(1, 2, 1, 3, 1, 2),
                   Integer(1, "type_POROUS") + Integer(2, "type") + Integer(1, "direction") +
                       Real(30, "cFlt_POROUS") + Real(1e-6, "kFlt_POROUS") +
                       Table("POROUS.Velocity", "dP", {{0, 0}}));
    text += Record(5, "FAN", "Box/Inner fan", 19, PlateCells(0, 3, 1, 3, 1, 2),
                   Fan(2, 0.005, -1.0, ""));
    // The permeability of 1e20 is so large that the linear part has to come out as exactly zero.
    // The record's number is also lower than those before it, so the reader cannot count on rising
    // numbers.
    text += Record(3, "PERF", "Box/Grille", 17, PlateCells(0, 3, 1, 3, 1, 2),
                   Real(0.001, "h_PERF") + Real(20, "lam_PERF") + Real(0.4, "kappa_PERF") +
                       Integer(2, "type") + Real(4.0, "cFlt_PERF") + Real(1e20, "kFlt_PERF") +
                       Table("PERF.Velocity", "dP", {{0, 0}}));
    text += "ENDGB\n";
    // The first probe, at X = 0.5, is outside the nested zone. The second, at X = 1.2, is inside
    // both the parent and the zone from 1 to 3, and has to be given to the nested block.
    text += Integer(2, "Number of PROBEs") + Probe(0, "Box/Chip", 0.5, 1.5, 1.0) +
            Probe(1, "Probe 1", 1.2, 1.0, 1.0) + Integer(0, "Number of ArbProps");
    return text;
}

std::vector<TGridBlockLines> Grid()
{
    // The parent has 4 x 3 x 2 = 24 cells and the nested block 6 x 3 x 2 = 36, which makes the 60
    // cells of the summary.
    std::vector<TGridBlockLines> grid(2);
    grid[0].number = 1;
    grid[0].lines = {std::vector<double>{0, 1, 2, 3, 4}, std::vector<double>{0, 1, 2, 3},
                     std::vector<double>{0, 1, 2}};
    // Nested over the parent's second and third cells along X, with an outer layer there.
    grid[1].number = 2;
    // The first and last X cells, 0 to 1 and 3 to 4, are the outer layers: they lie outside the
    // zone from 1 to 3 that the parent's record names. Along Y and Z the lines are the parent's
    // and the zone covers them all, so no layer is needed there.
    grid[1].lines = {std::vector<double>{0, 1, 1.5, 2, 2.5, 3, 4}, std::vector<double>{0, 1, 2, 3},
                     std::vector<double>{0, 1, 2}};
    return grid;
}

TTaskSettings Task()
{
    TTaskSettings task;
    // This level is the base of several expected values: the walls' relative temperatures, the
    // ambient of patches that give none, and the point at which property tables are read.
    task.temperatureLevel = 20.0;
    task.density = {{20.0, 1.2}};
    task.viscosity = {{0.0, 1.8e-5}};
    task.conductivity = {{0.0, 0.026}};
    task.gravity = {0.0, -9.81, 0.0};
    return task;
}

/// A model file of two components with their link ids; the chip has a power.
std::string ModelBytes()
{
    CZuvData* data = nullptr;
    CZuvData::CreateNew(&data);
    CZuvNodeGroup* root = nullptr;
    CZuvNodeGroup::CreateNew(&root);
    root->SetNodeInfo("Box", "", 18, 0, false);
    // The link id ties a component to its elements: 3 and 4 are used in the elements file, 40 by
    // no element. That third component shows what becomes of a part that was never meshed.
    const struct
    {
        const char* name;
        int id;
        double power;
    } items[] = {{"Chip", 3, 9.0}, {"Res", 4, 2.0}, {"Spare", 40, 0.0}};
    for (const auto& item : items)
    {
        CZuvNodeComponent* component = nullptr;
        CZuvNodeComponent::CreateNew(&component);
        component->SetNodeInfo(item.name, "", 1, 0, false);
        component->SetLinkId(item.id);
        // The component without power gets no power entry at all, instead of an entry of zero.
        if (item.power > 0.0)
            component->SetPower(1, item.power);
        root->AppendNode(component);
        // Objects here are counted by reference and each `CreateNew` leaves one reference with
        // this function. It can be dropped once the node is appended, because the group holds its
        // own; the same goes for the root below, which is still written out after its release.
        component->Release();
    }
    data->SetRootObject(root);
    root->Release();
    std::string bytes;
    // The bytes have to be taken before the last reference to the data is released.
    data->WriteObject(bytes);
    data->Release();
    return bytes;
}

// Runs the whole path from text to solver case over the fixed two-block grid. Tests vary the
// elements text, the model bytes or the task, and leave the rest at the defaults. The file names
// passed in matter too, since errors report them.
TSolverCase Build(const std::string& elements, const std::string& model = ModelBytes(),
                  const TTaskSettings& task = Task())
{
    return BuildSolverCase(task, Grid(), "elements.dat",
                           CElementsFileReader::Read("elements.dat", elements),
                           CModelFileReader::Read("zuv.dat", model));
}

// Volume and surface sources are kept in separate lists, so a check of the whole power has to add
// up both.
double TotalPower(const TBlockModel& block)
{
    double power = 0.0;
    for (const auto& source : block.volumeSources)
        power += source.power;
    for (const auto& source : block.surfaceSources)
        power += source.power;
    return power;
}

// The same file is read with plain and with carriage-return line ends, and each expectation has to
// hold for both. A stray carriage return left on a path or keyword would show up here.
TEST(CSolverCaseReaderTest, BuildsBlocksMaterialsAndSourcesWithEitherLineEnd)
{
    for (const std::string& text : {ElementsFile(), CrLf(ElementsFile())})
    {
        const TSolverCase c = Build(text);
        ASSERT_EQ(c.blocks.size(), 2u);
        const TBlockModel& outer = c.blocks[0];
        EXPECT_EQ(c.blockNumbers, (std::vector<int>{1, 2}));
        EXPECT_EQ(outer.gravity, (std::array<double, 3>{0.0, -9.81, 0.0}));
        EXPECT_EQ(outer.ambient, 20.0);

        // The fluid from the task, then the chip's anisotropic tabulated solid.
        ASSERT_EQ(outer.materials.size(), 2u);
        EXPECT_TRUE(outer.materials[0].fluid);
        EXPECT_DOUBLE_EQ(outer.materials[0].density, 1.2);
        const TMaterial& chip = outer.materials[1];
        EXPECT_FALSE(chip.fluid);
        // The table gives 150 at 50 degrees, halfway from 100 to 200. Along X it is scaled by
        // 10/40 to 37.5; along Z, whose constant is the 40, it stays 150.
        EXPECT_DOUBLE_EQ(chip.conductivity[0].At(50.0), 150.0 * 10.0 / 40.0);
        EXPECT_DOUBLE_EQ(chip.conductivity[2].At(50.0), 150.0);
        EXPECT_DOUBLE_EQ(chip.density, 2700.0);
        EXPECT_DOUBLE_EQ(chip.heatCapacity, 900.0);
        ASSERT_EQ(outer.cellMaterial.size(), 24u);
        // `cellMaterial` holds an index into `materials` for each cell. The cell (0, 2, 1) is the
        // far corner of the chip's box and (1, 0, 0) the first cell beyond it, so an end that is
        // off by one would fail here.
        EXPECT_EQ(outer.cellMaterial[outer.Index(0, 2, 1)], 1);
        EXPECT_EQ(outer.cellMaterial[outer.Index(1, 0, 0)], 0);

        // The chip's power is shared over its two elements by volume; the resistor's lies
        // on a plane.
        ASSERT_EQ(outer.volumeSources.size(), 2u);
        EXPECT_DOUBLE_EQ(outer.volumeSources[0].power, 3.0);
        EXPECT_DOUBLE_EQ(outer.volumeSources[1].power, 6.0);
        ASSERT_EQ(outer.surfaceSources.size(), 1u);
        EXPECT_EQ(outer.surfaceSources[0].axis, 1);
        EXPECT_EQ(outer.surfaceSources[0].line, 2);
        EXPECT_NEAR(TotalPower(outer), 11.0, 1e-12);

        ASSERT_EQ(outer.plates.size(), 1u);
        EXPECT_EQ(outer.plates[0].axis, 0);
        EXPECT_EQ(outer.plates[0].line, 1);
        EXPECT_DOUBLE_EQ(outer.plates[0].thickness, 0.002);

        const TBlockModel& inner = c.blocks[1];
        // Two materials only: the task's fluid and the water region. The porous boxes add none of
        // their own; they are resistances laid over the fluid.
        ASSERT_EQ(inner.materials.size(), 2u);
        EXPECT_TRUE(inner.materials[1].fluid);
        EXPECT_DOUBLE_EQ(inner.materials[1].density, 1000.0);
        EXPECT_DOUBLE_EQ(inner.materials[1].heatCapacity, 4000.0);
        ASSERT_EQ(inner.porous.size(), 2u);
        // From drop = coefficient x density / 2 x velocity squared x length: 2 x 10 / (1.2 x 1 x
        // 1), about 16.67.
        EXPECT_NEAR(inner.porous[0].quadratic[0], 2.0 * 10.0 / 1.2, 1e-9);
        EXPECT_EQ(inner.porous[0].cells.lo[0], 3);
        // Loss values: an inertial coefficient per metre and a permeability, on every axis.
        const double mu = inner.materials[0].viscosity;
        for (int a = 0; a < 3; ++a)
        {
            EXPECT_DOUBLE_EQ(inner.porous[1].quadratic[a], 30.0);
            // The linear part is viscosity over permeability: 1.8e-5 / 1e-6 = 18. The viscosity is
            // that of the block's fluid, not of the porous record.
            EXPECT_DOUBLE_EQ(inner.porous[1].linear[a], mu / 1e-6);
        }
    }
}

TEST(CSolverCaseReaderTest, AGasTakesItsPropertiesFromItsModelNotTheLiquidsTables)
{
    // The tables are a liquid's (water); the task's medium decides which are used.
    struct TCase
    {
        std::string name;
        int medium;
        bool polyatomic;
        double density, viscosity, conductivity, expansion;
    };
    // `r` is the gas constant per kilogram, about 287.1. The ideal gas law then gives a density of
    // 101325 / (287.1 x 293.15), about 1.204.
    const double mu = 1.8135e-5, r = 8314.462618 / 28.96;
    // The conductivity of a gas follows from its viscosity, with a different formula for
    // polyatomic and monoatomic gases: about 0.0248 and 0.0195 here. Its expansion is one over the
    // temperature. The liquid's values are far from these, so a mix-up of the two branches cannot
    // pass the tolerances.
    const TCase cases[] = {
        {"air, an ideal gas", 1, true, 1.2040, mu, mu * (1007.0 + 1.25 * r), 1.0 / 293.15},
        {"a monoatomic gas", 1, false, 1.2040, mu, mu * 3.75 * r, 1.0 / 293.15},
        // A liquid expands as its density table falls: 1.67 kg/m3 over the 20 K below.
        {"a liquid", 2, true, 998.2, 9.59e-4, 0.606, (999.87 - 998.2) / 20.0 / 998.2},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TTaskSettings task = Task();
        task.medium = c.medium;
        task.polyatomic = c.polyatomic;
        // This level is also the last point of the density table. The liquid's expansion must
        // still come from the slope of the segment below it, and not be zero as it is beyond the
        // table.
        task.temperatureLevel = 293.15;
        task.pressureLevel = 101325.0;
        task.heatCapacity = 1007.0;
        task.density = {{273.15, 999.87}, {293.15, 998.2}};
        task.viscosity = {{0.0, 9.59e-4}};
        task.conductivity = {{0.0, 0.606}};
        const TMaterial fluid = Build(ElementsFile(), ModelBytes(), task).blocks[0].materials[0];
        ASSERT_TRUE(fluid.fluid);
        EXPECT_NEAR(fluid.density, c.density, 1e-3 * c.density);
        EXPECT_NEAR(fluid.viscosity, c.viscosity, 1e-3 * c.viscosity);
        EXPECT_NEAR(fluid.conductivity[0].At(293.15), c.conductivity, 1e-3 * c.conductivity);
        EXPECT_NEAR(fluid.expansion, c.expansion, 1e-9);
        EXPECT_DOUBLE_EQ(fluid.heatCapacity, 1007.0);
    }
}

// The level of 300 is halfway between the tables' points, so each value has to be interpolated: a
// density of 995 and a viscosity of 1.0e-3. Medium 3 is read from the tables just like medium 2 in
// the test before.
TEST(CSolverCaseReaderTest, ALiquidTakesItsConductivityAndExpansionFromItsTables)
{
    TTaskSettings task = Task();
    task.medium = 3;
    task.temperatureLevel = 300.0;
    task.density = {{280.0, 1000.0}, {320.0, 990.0}};
    task.viscosity = {{280.0, 1.4e-3}, {320.0, 0.6e-3}};
    task.conductivity = {{280.0, 0.58}, {320.0, 0.64}};
    const TMaterial fluid = Build(ElementsFile(), ModelBytes(), task).blocks[0].materials[0];
    EXPECT_DOUBLE_EQ(fluid.density, 995.0);
    EXPECT_NEAR(fluid.viscosity, 1.0e-3, 1e-12);
    // The conductivity stays a function of temperature and is not frozen at the level: at 310 it
    // is 0.58 + 0.06 x 30/40 = 0.625.
    EXPECT_NEAR(fluid.conductivity[1].At(310.0), 0.625, 1e-12);
    // The slope of the density table, 10 over 40 K, divided by the density at the level, about
    // 2.51e-4 per kelvin.
    EXPECT_NEAR(fluid.expansion, 10.0 / 40.0 / 995.0, 1e-12);
    // Outside its table the density is constant: no expansion.
    task.temperatureLevel = 350.0;
    EXPECT_EQ(Build(ElementsFile(), ModelBytes(), task).blocks[0].materials[0].expansion, 0.0);
}

// The fit is drop = linear x u + loss x density / 2 x u squared. One point cannot tell the two
// parts apart and goes wholly to the quadratic one: 2 x 3 / (1.2 x 1.5 x 1.5), about 2.22.
TEST(CSolverCaseReaderTest, AVentsPressureDropCurveGivesTheResistanceThatFitsItsPoints)
{
    // The vent's curve as (pressure drop, velocity) points; the fluid's density is 1.2.
    struct TCase
    {
        std::string name;
        std::vector<std::pair<double, double>> points;
        double loss, linear;
    };
    // With a quadratic factor of 0.6 and a density of 1.2 the loss is 2 x 0.6 / 1.2 = 1, and the
    // linear part is 2. The case built on it also holds the point (0, 0), which tells the fit
    // nothing and must not upset it.
    const auto drop = [](double u) { return 2.0 * u + 0.6 * u * u; };
    const TCase cases[] = {
        {"one point", {{3.0, 1.5}}, 2.0 * 3.0 / (1.2 * 1.5 * 1.5), 0.0},
        {"a linear and a quadratic part",
         {{0.0, 0.0}, {drop(0.5), 0.5}, {drop(1.0), 1.0}, {drop(2.0), 2.0}},
         2.0 * 0.6 / 1.2,
         2.0},
        {"a linear curve", {{5.0, 1.0}, {10.0, 2.0}, {15.0, 3.0}}, 0.0, 5.0},
        {"a quadratic curve", {{0.6, 1.0}, {2.4, 2.0}, {5.4, 3.0}}, 1.0, 0.0},
    };
    // This has to match the vent's table in the elements file character for character; the
    // assertion below stops the test if the two drift apart.
    const std::string single = Table("VENT.Velocity", "dP", {{3.0, 1.5}});
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string text = ElementsFile();
        const std::size_t at = text.find(single);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, single.size(), Table("VENT.Velocity", "dP", c.points));
        const TSolverCase built = Build(text);
        // The vent is the seventh patch of the outer block, after three walls, the opening and two
        // fans.
        const TPatch& vent = built.blocks[0].patches[6];
        EXPECT_NEAR(vent.loss, c.loss, 1e-9);
        EXPECT_NEAR(vent.linear, c.linear, 1e-9);
    }
}

TEST(CSolverCaseReaderTest, AFanInsideABlockKeepsItsCurve)
{
    std::string text = ElementsFile();
    // The flow of 0.005 is what makes this text find the inner fan and not the fan on the high Z
    // face, which has 0.01.
    const std::string fixed = Fan(2, 0.005, -1.0, "");
    const std::size_t at = text.find(fixed);
    ASSERT_NE(at, std::string::npos);
    text.replace(
        at, fixed.size(),
        Fan(3, 0.0, -1.0, Table("FAN.FlowRate", "dP", {{40, 0}, {10, 0.003}, {0, 0.004}})));
    const TSolverCase c = Build(text);
    ASSERT_EQ(c.blocks[1].innerFans.size(), 1u);
    const TInnerFan& fan = c.blocks[1].innerFans[0];
    // It starts at its free delivery, against X, and works along its curve from there.
    EXPECT_DOUBLE_EQ(fan.flow, -0.004);
    // Flow comes first and rises, so the points are in the reverse of the order in which a falling
    // pressure writes them. Flows in the curve stay positive; only `flow` carries the direction as
    // its sign.
    EXPECT_EQ(fan.curve,
              (std::vector<std::pair<double, double>>{{0.0, 40.0}, {0.003, 10.0}, {0.004, 0.0}}));
    EXPECT_TRUE(std::find(c.notes.begin(), c.notes.end(),
                          "Fans inside a block run at their curve's free delivery") ==
                c.notes.end());
}

TEST(CSolverCaseReaderTest, PatchesFansNestingComponentsAndMonitors)
{
    const TSolverCase c = Build(ElementsFile());
    const std::vector<TPatch>& patches = c.blocks[0].patches;
    ASSERT_EQ(patches.size(), 7u);
    // The rows follow the order of the records in the file. Elements that lie inside a block, such
    // as the plate, have no row, and neither have the virtual ones. An ambient of 20 is the
    // temperature level, for patches that give none.
    const struct
    {
        EFace face;
        EPatchKind kind;
        double value;
        double ambient;
    } expected[] = {
        {EFace::XLow, EPatchKind::Temperature, 30.0, 20.0},
        {EFace::XHigh, EPatchKind::Flux, 50.0, 20.0},
        {EFace::ZLow, EPatchKind::HeatTransfer, 5.0, 25.0},
        {EFace::YHigh, EPatchKind::Opening, 0.0, 22.0},
        // Blowing along -Z through the high Z face: into the block.
        {EFace::ZHigh, EPatchKind::FixedFlow, 0.01, 20.0},
        // A curve: starting at its free delivery.
        {EFace::YLow, EPatchKind::FixedFlow, 0.02, 20.0},
        // The vent, open at its own ambient; its virtual part adds nothing.
        {EFace::XHigh, EPatchKind::Opening, 0.0, 24.0},
    };
    // The size check above has to stop the test on a mismatch, because the loop indexes the
    // expected rows by the number of patches read.
    for (std::size_t i = 0; i < patches.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(patches[i].face, expected[i].face);
        EXPECT_EQ(patches[i].kind, expected[i].kind);
        EXPECT_DOUBLE_EQ(patches[i].value, expected[i].value);
        EXPECT_DOUBLE_EQ(patches[i].ambient, expected[i].ambient);
    }
    // The vent loses what its point (3 Pa at 1.5 m/s) gives, besides the dynamic head.
    EXPECT_DOUBLE_EQ(patches[6].loss, 2.0 * 3.0 / (c.blocks[0].materials[0].density * 1.5 * 1.5));
    // A plain opening adds no loss of its own, in contrast to the vent.
    EXPECT_EQ(patches[3].loss, 0.0);
    // The fan inside the nested block blows against X.
    ASSERT_EQ(c.blocks[1].innerFans.size(), 1u);
    EXPECT_EQ(c.blocks[1].innerFans[0].axis, 0);
    EXPECT_EQ(c.blocks[1].innerFans[0].line, 3);
    EXPECT_DOUBLE_EQ(c.blocks[1].innerFans[0].flow, -0.005);
    // The planar resistance inside the nested block: a porous plate whose computed loss
    // coefficient is per unit thickness (no permeability: no linear part).
    ASSERT_EQ(c.blocks[1].plates.size(), 1u);
    const TPlate& grille = c.blocks[1].plates[0];
    EXPECT_TRUE(grille.porous);
    EXPECT_EQ(grille.axis, 0);
    EXPECT_EQ(grille.line, 3);
    // The file's coefficient of 4 is per unit of thickness, so the plate as a whole gets 4 x 0.001
    // = 0.004.
    EXPECT_DOUBLE_EQ(grille.loss, 4.0 * 0.001);
    EXPECT_EQ(grille.linear, 0.0);
    EXPECT_DOUBLE_EQ(grille.thickness, 0.001);
    EXPECT_DOUBLE_EQ(grille.conductivity, 20.0);
    // Along the patch's own plane the cells become half-open and zero-based: 1..4 along X turns
    // into 0 to 4, and 1..3 along Y into 0 to 3.
    EXPECT_EQ(patches[2].cells.lo[0], 0);
    EXPECT_EQ(patches[2].cells.hi[0], 4);
    EXPECT_EQ(patches[2].cells.hi[1], 3);
    ASSERT_EQ(c.blocks[0].fanCurves.size(), 1u);
    // A fan curve refers to its patch by position in the list, here the sixth. Anything that
    // reorders or drops patches after reading has to renumber these.
    EXPECT_EQ(c.blocks[0].fanCurves[0].patch, 5u);
    EXPECT_EQ(c.blocks[0].fanCurves[0].points,
              (std::vector<std::pair<double, double>>{{0.0, 50.0}, {0.02, 0.0}}));

    // Parents are positions in the list of blocks, not block numbers: block 2 has the block at
    // position 0 as its parent, and -1 marks the outermost.
    EXPECT_EQ(c.parents, (std::vector<int>{-1, 0}));
    // The flags go low side then high side for X, Y and Z. Only the two X sides have a layer.
    EXPECT_EQ(c.outerLayers[1], (std::array<bool, 6>{true, true, false, false, false, false}));

    // Components in the model file's order, with their cells and power.
    ASSERT_EQ(c.components.size(), 3u);
    EXPECT_EQ(c.components[0].name, "Chip");
    EXPECT_EQ(c.components[0].linkId, 3);
    EXPECT_EQ(c.components[0].block, 0);
    // The box encloses all elements with the component's link id. The chip's sources end at 1
    // along Z, and it is the solid that takes the box up to 2.
    EXPECT_EQ(c.components[0].cells.lo, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(c.components[0].cells.hi, (std::array<int, 3>{1, 3, 2}));
    EXPECT_DOUBLE_EQ(c.components[0].power, 9.0);
    EXPECT_EQ(c.components[1].name, "Res");
    EXPECT_DOUBLE_EQ(c.components[1].power, 2.0);
    // The unmeshed component is kept in the list, so the order of the model file holds, but it has
    // no block.
    EXPECT_EQ(c.components[2].block, -1);

    ASSERT_EQ(c.monitors.size(), 2u);
    EXPECT_EQ(c.monitors[0].name, "Box/Chip");
    EXPECT_EQ(c.monitors[0].block, 0);
    EXPECT_EQ(c.monitors[1].name, "Probe 1");
    EXPECT_EQ(c.monitors[1].block, 1);
    EXPECT_EQ(c.modelFileBytes, ModelBytes());
    // What is read and not solved is said once.
    EXPECT_TRUE(c.notes.empty()) << c.notes.front();
    // The virtual fan carries no properties and is left out.
    EXPECT_EQ(SolverCaseSummary(c), "2 grid blocks, 60 cells, 3 components, 2 monitors, 11 W");
}

/// The file with the line holding `key` replaced by `line` (its line end dropped).
std::string Damaged(const std::string& file, const std::string& key, std::string line)
{
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    return Replace(file, key, line);
}

/// The file with the first `from` replaced by `to`.
std::string Swapped(std::string file, const std::string& from, const std::string& to)
{
    // If `from` is not in the file, `replace` throws for a position past the end. A test whose key
    // no longer matches therefore fails loudly, instead of passing on an undamaged file.
    return file.replace(file.find(from), from.size(), to);
}

/// One block of 4 x 2 x 1 cells with a cooler, a phase-change block and (read by advanced
/// radiation only) a radiation surface.
std::string DevicesFile(int coldSide, int faceCode)
{
    std::string text = "# Elements File\n" + kHeader + Integer(34, "VersionNumber");
    text += BlockHead(1, {{"Number of TECs", 1}, {"Number of PCMs", 1}, {"Number of RADSRFs", 1}});
    // The cold side is a signed axis counted from 1: -1 is the low X side. The record carries the
    // values of every drive at once (current, voltage, cold temperature and largest current), and
    // the type tells which of them is used.
    text += Record(1, "TEC", "Box/Cooler", 8, Cells(2, 2, 1, 2, 1, 1),
                   Integer(2, "type") + Integer(coldSide, "coldSide") + Real(280, "thDesired") +
                       Real(2.0, "Current") + Real(5, "Voltage") +
                       Table("TEC.lamCouples", "Temperature", {{0, 1.5}}) + Real(7000, "rhoC") +
                       Real(300, "capacityC") + Real(6, "maxCurrent") + Real(1e-3, "GFactor") +
                       Integer(10, "nCouples") + Real(0.8, "emiss") +
                       Table("TEC.resistivity", "Temperature", {{0, 1e-5}}) +
                       Table("TEC.Seebeck", "Temperature", {{0, 2e-4}}));
    text += Record(2, "PCM", "Box/Wax", 9, Cells(4, 4, 1, 1, 1, 1),
                   Table("PCM.lam", "Temperature", {{0, 0.5}}) +
                       Table("PCM.rho", "Temperature", {{0, 900}}) +
                       Table("PCM.C", "Temperature", {{0, 2100}}) + Real(20, "TInit_PCM") +
                       Real(30, "TMelting_PCM") + Real(0.001, "TMeltRange_PCM") +
                       Real(2e5, "LatentHeat_PCM") + Real(0.95, "emiss_PCM"));
    // Radiation surfaces follow in a section of their own, numbered from 1 again. The face code is
    // a signed axis like the cold side, followed by the grid line. The link id 9 is that of the
    // phase-change block.
    text += "#\n# Radiation Surfaces\n#\n" + Heading(1) + "RADSRF\nBox/Wax\n9\n" +
            Range(faceCode, 3, "nNorm, iCell") + Range(1, 2, "jBeg, jEnd") +
            Range(1, 1, "kBeg, kEnd") + Real(0.7, "emiss_RADSRF");
    text += "ENDGB\n" + Integer(0, "Number of PROBEs") + Integer(0, "Number of ArbProps");
    return text;
}

TEST(CSolverCaseReaderTest, ReadsCoolersPhaseChangeAndRadiationSurfaces)
{
    std::vector<TGridBlockLines> grid(1);
    grid[0].number = 1;
    grid[0].lines = {std::vector<double>{0, 1, 2, 3, 4}, std::vector<double>{0, 1, 2},
                     std::vector<double>{0, 1}};
    // The empty model stands for a run without a model file's contents. The two patch sizes differ
    // on purpose, so that the checks can tell which one was put where.
    const auto build = [&](int radiation, const std::string& text)
    {
        TTaskSettings task = Task();
        task.radiation = radiation;
        task.patchSizeExternal = 0.3;
        task.patchSizeInternal = 0.1;
        task.radiationRelaxation = 0.5;
        return BuildSolverCase(task, grid, "elements.dat",
                               CElementsFileReader::Read("elements.dat", text), {});
    };
    const TSolverCase advanced = build(2, DevicesFile(-1, -1));
    const TBlockModel& block = advanced.blocks[0];
    EXPECT_TRUE(block.radiation.on);
    EXPECT_EQ(block.radiation.patchSize, 0.1);
    EXPECT_EQ(block.radiation.facePatchSize, 0.3);
    EXPECT_EQ(block.radiation.relaxation, 0.5);
    ASSERT_EQ(block.radiationPatches.size(), 1u);
    const TRadiationPatch& patch = block.radiationPatches[0];
    EXPECT_EQ(patch.axis, 0);
    // The code -1 gives axis 0 and the low side; its magnitude less one is the axis and its sign
    // is the side.
    EXPECT_FALSE(patch.high);
    EXPECT_EQ(patch.line, 3);
    EXPECT_EQ(patch.cells.lo[1], 0);
    EXPECT_EQ(patch.cells.hi[1], 2);
    EXPECT_EQ(patch.cells.hi[2], 1);
    EXPECT_EQ(patch.emissivity, 0.7);
    EXPECT_EQ(patch.linkId, 9);

    // The module of 10 couples: alpha = 2 N S, R = 2 N rho / G, K = 2 N lambda G.
    ASSERT_EQ(block.coolers.size(), 1u);
    const TThermoelectric& cooler = block.coolers[0];
    EXPECT_EQ(cooler.axis, 0);
    EXPECT_FALSE(cooler.coldHigh);
    EXPECT_EQ(cooler.cells.lo[0], 1);
    EXPECT_EQ(cooler.cells.hi[0], 2);
    // 2 x 10 x 2e-4 = 4e-3; the resistance is 2 x 10 x 1e-5 / 1e-3 = 0.2 and the conductance 2 x
    // 10 x 1.5 x 1e-3 = 0.03. Each couple counts twice because it has two legs.
    EXPECT_DOUBLE_EQ(cooler.seebeck, 4e-3);
    EXPECT_DOUBLE_EQ(cooler.resistance, 0.2);
    EXPECT_DOUBLE_EQ(cooler.conductance, 0.03);
    EXPECT_EQ(cooler.current, 2.0);
    // The cell of the module has no conductivity of its own across it, because the conductance
    // above already carries that heat; a value here would count it twice.
    EXPECT_EQ(block.MaterialOf(block.Index(1, 0, 0)).conductivity[0].At(20.0), 0.0);
    EXPECT_FALSE(cooler.voltageDrive);
    EXPECT_FALSE(cooler.coldSideDrive);
    // Driven by a voltage, or holding its cold side at a temperature below a largest current;
    // a drive the solver does not know is refused.
    const std::string current = Integer(2, "type");
    // The drive types are 1 for a held cold side, 2 for a given current and 3 for a given voltage.
    // The current drive sets neither flag.
    const TSolverCase driven = build(2, Swapped(DevicesFile(-1, -1), current, Integer(3, "type")));
    EXPECT_TRUE(driven.blocks[0].coolers[0].voltageDrive);
    EXPECT_EQ(driven.blocks[0].coolers[0].voltage, 5.0);
    EXPECT_TRUE(driven.notes.empty()) << driven.notes.front();
    const TSolverCase held = build(2, Swapped(DevicesFile(-1, -1), current, Integer(1, "type")));
    const TThermoelectric& holding = held.blocks[0].coolers[0];
    EXPECT_TRUE(holding.coldSideDrive);
    EXPECT_EQ(holding.coldTarget, 280.0);
    EXPECT_EQ(holding.maxCurrent, 6.0);
    EXPECT_TRUE(held.notes.empty()) << held.notes.front();
    EXPECT_THROW(build(2, Swapped(DevicesFile(-1, -1), current, Integer(4, "type"))),
                 CSolverInputError);

    // The melting range is at least 0.01 K.
    ASSERT_EQ(block.phaseChanges.size(), 1u);
    EXPECT_EQ(block.phaseChanges[0].melting, 30.0);
    EXPECT_EQ(block.phaseChanges[0].range, 0.01);
    EXPECT_EQ(block.phaseChanges[0].latent, 2e5);
    const TMaterial& wax = block.MaterialOf(block.Index(3, 0, 0));
    EXPECT_EQ(wax.emissivity, 0.95);
    EXPECT_EQ(wax.density, 900.0);

    // Fast radiation cuts its own surfaces; without radiation there are none.
    EXPECT_TRUE(build(1, DevicesFile(-1, -1)).blocks[0].radiationPatches.empty());
    // Fast radiation takes the external patch size, 0.3, where the advanced kind above takes the
    // internal one, 0.1.
    EXPECT_EQ(build(1, DevicesFile(-1, -1)).blocks[0].radiation.patchSize, 0.3);
    EXPECT_FALSE(build(0, DevicesFile(-1, -1)).blocks[0].radiation.on);

    // A cold side or a face code that is no signed axis is refused.
    EXPECT_THROW(build(2, DevicesFile(0, -1)), CSolverInputError);
    EXPECT_THROW(build(2, DevicesFile(-1, 4)), CSolverInputError);
}

/// A block of 4 x 4 x 4 unit cells with a surface record: the closed box from (1, 1, 1) to
/// (3, 3, 3) in twelve triangles over the cells `cells`, `triangles` as the written count, the
/// cut-field flag as given.
std::string SurfaceFile(const std::string& cells, long long triangles, bool cutField)
{
    const double lo = 1.0, hi = 3.0;
    const double corner[8][3] = {{lo, lo, lo}, {hi, lo, lo}, {hi, hi, lo}, {lo, hi, lo},
                                 {lo, lo, hi}, {hi, lo, hi}, {hi, hi, hi}, {lo, hi, hi}};
    // Two triangles a face, counter-clockwise seen from outside.
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    static const char* const keys[9] = {"CoordX1", "CoordY1", "CoordZ1", "CoordX2", "CoordY2",
                                        "CoordZ2", "CoordX3", "CoordY3", "CoordZ3"};
    std::string list;
    for (const auto& f : faces)
        for (const auto& t :
             {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}})
        {
            // The normals are written as zeros, so what the test expects can only come from the
            // order of the corners.
            list += Real(0, "NormalX") + Real(0, "NormalY") + Real(0, "NormalZ");
            for (int v = 0; v < 3; ++v)
                for (int c = 0; c < 3; ++c)
                    list += Real(corner[t[static_cast<std::size_t>(v)]][c], keys[3 * v + c]);
        }
    std::string text = "# Elements File\n" + kHeader + Integer(34, "VersionNumber");
    text += BlockHead(1, {{"Number of TRICELLs", 1}});
    // The triangle count is written apart from the list, which always has twelve, so a test can
    // make the two disagree.
    text += Record(1, "SURFACE", "Box/Body", 5, cells,
                   Real(10, "RefinementSize") + Integer(0, "Properties ID") +
                       Flag(cutField, "CutFieldQV") + Integer(triangles, "NumTriangles") + list +
                       Integer(0, "NumEdges"));
    text += "ENDGB\n" + Integer(0, "Number of PROBEs") + Integer(0, "Number of ArbProps");
    return text;
}

TEST(CSolverCaseReaderTest, ASurfaceTakesTheFluidCellsInsideItOutOfTheFlow)
{
    std::vector<TGridBlockLines> grid(1);
    grid[0].number = 1;
    grid[0].lines = {std::vector<double>{0, 1, 2, 3, 4}, std::vector<double>{0, 1, 2, 3, 4},
                     std::vector<double>{0, 1, 2, 3, 4}};
    const auto build = [&](const std::string& text)
    {
        return BuildSolverCase(Task(), grid, "elements.dat",
                               CElementsFileReader::Read("elements.dat", text), {});
    };
    struct TCase
    {
        const char* name;
        std::string cells;
        bool cutField;
        std::size_t taken;
    };
    // The box spans 1 to 3 and the cell centres lie at 0.5, 1.5, 2.5 and 3.5, so two cells along
    // each axis are inside: 2 x 2 x 2 = 8, or 2 x 2 = 4 when the record covers a single layer.
    const TCase cases[] = {
        // The eight cells whose centres lie inside the box, out of the whole block.
        {"the whole block", Cells(1, 4, 1, 4, 1, 4), false, 8},
        // Only the cells of the record's ranges are looked at.
        {"the cells of one layer", Cells(1, 4, 1, 4, 2, 2), false, 4},
        {"a blower's scroll bounds no body", Cells(1, 4, 1, 4, 1, 4), true, 0},
    };
    for (const TCase& t : cases)
    {
        SCOPED_TRACE(t.name);
        const TSolverCase solved = build(SurfaceFile(t.cells, 12, t.cutField));
        const TBlockModel& block = solved.blocks[0];
        ASSERT_EQ(block.surfaceBodies.size(), 1u);
        const TSurfaceBody& body = block.surfaceBodies[0];
        EXPECT_EQ(body.path, "Box/Body");
        EXPECT_EQ(body.triangles, 12u);
        // The enclosed volume is the geometry of the whole surface, 2 x 2 x 2, and does not depend
        // on which cells were taken. It is 8 in all three cases, while the taken volume varies.
        EXPECT_NEAR(body.enclosed, 8.0, 1e-12);
        EXPECT_EQ(body.cutsField, t.cutField);
        EXPECT_EQ(body.cellsTaken, t.taken);
        EXPECT_NEAR(body.volumeTaken, static_cast<double>(t.taken), 1e-12);
        // Counts the cells that are no longer fluid and checks the materials themselves, not just
        // the numbers the body reports. Cells outside the box must stay fluid in each case; inside
        // it the count decides.
        std::size_t still = 0;
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                {
                    const bool inside = i >= 1 && i <= 2 && j >= 1 && j <= 2 && k >= 1 && k <= 2;
                    const bool fluid = block.MaterialOf(block.Index(i, j, k)).fluid;
                    still += fluid ? 0 : 1;
                    if (!inside)
                    {
                        EXPECT_TRUE(fluid) << i << " " << j << " " << k;
                    }
                }
        EXPECT_EQ(still, t.taken);
    }
    // A triangle count that the lines after it cannot hold, or a corner that is no number.
    EXPECT_THROW(build(SurfaceFile(Cells(1, 4, 1, 4, 1, 4), 13, false)), CSolverInputError);
    EXPECT_THROW(build(SurfaceFile(Cells(1, 4, 1, 4, 1, 4), -1, false)), CSolverInputError);
    std::string noNumber = SurfaceFile(Cells(1, 4, 1, 4, 1, 4), 12, false);
    // The first such line belongs to the first triangle, whose first corner has X = 1. Parsers
    // such as `strtod` accept "nan" as a number, so refusing it takes a check of its own.
    noNumber.replace(noNumber.find(Real(1, "CoordX1")), Real(1, "CoordX1").size(), "nan CoordX1\n");
    EXPECT_THROW(build(noNumber), CSolverInputError);
}

// A gauge on a grid plane measures the flow through it; one through a volume is refused.
TEST(CSolverCaseReaderTest, ReadsGaugesOnGridPlanesAndRefusesThoseThroughAVolume)
{
    std::vector<TGridBlockLines> grid(1);
    grid[0].number = 1;
    grid[0].lines = {std::vector<double>{0, 1, 2, 3, 4}, std::vector<double>{0, 1, 2},
                     std::vector<double>{0, 1}};
    const auto build = [&](const std::string& cells)
    {
        std::string text = "# Elements File\n" + kHeader + Integer(34, "VersionNumber");
        text += BlockHead(1, {{"Number of HOLEs", 1}});
        text += Record(1, "HOLE", "Box/Gauge", 4, cells, "");
        text += "ENDGB\n" + Integer(0, "Number of PROBEs") + Integer(0, "Number of ArbProps");
        return BuildSolverCase(Task(), grid, "elements.dat",
                               CElementsFileReader::Read("elements.dat", text), {});
    };
    const TSolverCase c = build(PlateCells(0, 2, 1, 2, 1, 1));
    ASSERT_EQ(c.blocks[0].gauges.size(), 1u);
    const TGauge& gauge = c.blocks[0].gauges[0];
    EXPECT_EQ(gauge.axis, 0);
    EXPECT_EQ(gauge.line, 2);
    EXPECT_EQ(gauge.cells.lo[1], 0);
    EXPECT_EQ(gauge.cells.hi[1], 2);
    EXPECT_EQ(gauge.linkId, 4);
    EXPECT_TRUE(c.notes.empty()) << c.notes.front();
    EXPECT_THROW(build(Cells(1, 2, 1, 2, 1, 1)), CSolverInputError);
}

// What the solver takes simpler than the input gives it says, once.
TEST(CSolverCaseReaderTest, SaysWhatItTakesSimplerThanGiven)
{
    // Returns how many notes contain the text, not whether one does, so that a note repeated for
    // each block or element would fail the comparison with 1.
    const auto says = [](const TSolverCase& c, const std::string& part)
    {
        return std::count_if(c.notes.begin(), c.notes.end(),
                             [&](const std::string& note)
                             { return note.find(part) != std::string::npos; });
    };
    const std::string file = ElementsFile();
    TTaskSettings radiating = Task();
    radiating.radiation = 1;
    // The note needs both radiation and nesting: the same file without radiation must not give it,
    // as the next check shows.
    EXPECT_EQ(says(Build(file, ModelBytes(), radiating), "a nested block and those around it"), 1);
    EXPECT_EQ(says(Build(file), "nested block"), 0);
    // A region's density over temperature is taken at the temperature level.
    const std::string rho = Table("rho_REGION", "Temperature", {{0, 1000}});
    const TSolverCase liquid =
        Build(Swapped(file, rho, Table("rho_REGION", "Temperature", {{0, 1000}, {100, 960}})));
    EXPECT_EQ(says(liquid, "at the temperature level (20), not cell by cell"), 1);
    // The expected density is the table's value at the level of 20: 1000 - 40 x 20/100 = 992. The
    // material is looked for by value, so its place in the list does not matter.
    const std::vector<TMaterial>& materials = liquid.blocks[1].materials;
    EXPECT_TRUE(std::any_of(materials.begin(), materials.end(),
                            [](const TMaterial& m)
                            { return m.fluid && std::abs(m.density - 992.0) < 1e-9; }));
}

TEST(CSolverCaseReaderTest, RefusesDamagedElementsFilesAtTheirLine)
{
    const std::string file = ElementsFile();
    const int wall = LineOf(file, "WALL\n");
    const int solid = LineOf(file, "SOLID\n");
    // The newline in front keeps the key from matching the end of the head's "Number of GRDBLK"
    // line. The match then begins on the line before the keyword, hence the 1 added.
    const int grdblk = LineOf(file, "\nGRDBLK\n") + 1;
    // Each row damages the sound file in one place only and names the line to be reported. A wrong
    // count is reported at its own line, whereas a fault in the cells or properties of an element
    // is mostly reported at the element's keyword line.
    const TDamage damages[] = {
        {"not an elements file", "# Grid File\n" + file.substr(file.find('\n') + 1), 1},
        {"unknown version", Damaged(file, "VersionNumber", Integer(33, "VersionNumber")),
         LineOf(file, "VersionNumber")},
        {"count beyond the file",
         Damaged(file, "Number of SOLIDs", Integer(99999999, "Number of SOLIDs")),
         LineOf(file, "Number of SOLIDs")},
        {"cells beyond the block",
         Damaged(file, "       1       1       iBeg", Range(1, 9, "iBeg")), solid},
        {"cells running backwards",
         Damaged(file, "       1       3       jBeg, jEnd", Range(3, 1, "jBeg")), solid},
        {"normal axis beyond Z", Damaged(file, "nNorm, iCell", Range(4, 0, "nNorm, iCell")), wall},
        {"wall of no known type", Damaged(file, "type_WALL", Integer(7, "type_WALL")), wall},
        // Solved nowhere: a patch away from its block's faces would change the answer unsaid.
        {"wall inside its block",
         Swapped(file, PlateCells(0, 0, 1, 3, 1, 2), PlateCells(0, 2, 1, 3, 1, 2)), wall},
        {"missing property", Swapped(file, Real(20, "lam_SOLID_Y"), ""), solid},
        {"table count beyond the file",
         Damaged(file, "SBL.lam.numPoints", Integer(99999999, "SBL.lam.numPoints")),
         LineOf(file, "SBL.lam.numPoints")},
        {"link id beyond 16 bits", Swapped(file, "Box/Chip\n3\n", "Box/Chip\n70000\n"), solid + 3},
        {"nested block not in the file", Swapped(file, "GRDBLK\n2\n", "GRDBLK\n9\n"), grdblk},
        {"nested block beside its zone",
         Damaged(file, "       2       3       iBeg", Range(2, 2, "iBeg")), grdblk},
        {"blocks out of the grid file's order",
         Damaged(file, "       2               Number of Grid Block",
                 Integer(3, "Number of Grid Block")),
         LineOf(file, "       2               Number of Grid Block") - 1},
        {"block without its end", file.substr(0, file.find("ENDGB")), LineOf(file, "ENDGB")},
        {"probe count beyond the file",
         Damaged(file, "Number of PROBEs", Integer(5000, "Number of PROBEs")),
         LineOf(file, "Number of PROBEs")},
        {"two ranges in one field", Damaged(file, "iBeg, iEnd", "   1   1"), solid + 4},
    };
    for (const TDamage& damage : damages)
        ExpectRefused([](const std::string& text) { Build(text); }, damage, "elements.dat");
}

TEST(CSolverCaseReaderTest, RefusesADamagedModelFile)
{
    std::string bytes = ModelBytes();
    // Half of the bytes keeps a genuine beginning, so the reader has to notice the missing end and
    // cannot rely on the first bytes alone.
    bytes.resize(bytes.size() / 2);
    try
    {
        CModelFileReader::Read("zuv.dat", bytes);
        // Reached only when the damaged file was accepted; without it the test would pass when
        // nothing is thrown.
        ADD_FAILURE();
    }
    catch (const CSolverInputError& error)
    {
        EXPECT_EQ(error.File(), "zuv.dat");
        // `rfind` from position 0 compares the beginning only, so the rest of the message may
        // change freely. The line is given as 0, as the model file is binary and has no lines to
        // point at.
        EXPECT_EQ(error.ConsoleLine().rfind("zuv.dat(0): not a sound model file", 0), 0u);
    }
}

} // namespace
} // namespace solver
