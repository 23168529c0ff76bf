// Projects set up as a user sets them up, their input set written by the modeller's writers
// and run by the stand-in solver program: what the listing says is checked against answers
// worked out by hand (a lumped body's exponential, a cooler's energy balance, the radiation
// between grey plates, a flux wall's balance).
#include "tests/e2e/SolverChainRun.h"
#include "tests/grid/DocumentGridsFixture.h"
#include "tests/platform/TempFolder.h"

#include "grid/lines/CGridGenSettings.h"
#include "grid/lines/CObjectGrid.h"

#include "document/CGlobalSettings.h"
#include "document/CSolverSettings.h"

#include "model/props/CProps_EWP.h"
#include "model/props/CProps_PCM.h"
#include "model/props/CProps_RGN.h"
#include "model/props/CProps_SBL.h"
#include "model/props/CProps_TEC.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CPackageObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace solver_chain;

/// What a run left: its exit code, console and listing.
struct TPhysicsRun
{
    int exitCode = -1;
    std::string console;
    std::string listing;

    /// The mean temperature of the listing's component whose name starts with `name`.
    std::optional<double> ComponentMean(const std::string& name) const
    {
        const std::size_t at = listing.find("\nComponents\n");
        if (at == std::string::npos)
            return std::nullopt;
        std::istringstream lines(listing.substr(at + 1));
        for (std::string line; std::getline(lines, line) && !line.empty();)
            if (line.rfind(name, 0) == 0 && line.size() > 33)
                return std::stod(line.substr(33));
        return std::nullopt;
    }
};

/// The numbers of the row of the listing's section `title` whose name starts with `name`.
std::vector<double> SectionRow(const std::string& listing, const std::string& title,
                               const std::string& name)
{
    const std::size_t at = listing.find("\n" + title + "\n");
    if (at == std::string::npos)
        return {};
    std::istringstream lines(listing.substr(at + title.size() + 2));
    for (std::string line; std::getline(lines, line) && !line.empty();)
        if (line.rfind(name, 0) == 0)
        {
            std::istringstream fields(line.substr(name.size()));
            std::vector<double> row;
            for (double value = 0.0; fields >> value;)
                row.push_back(value);
            return row;
        }
    return {};
}

class SolverPhysicsChainTest : public CDocumentGridsFixture
{
protected:
    SolverPhysicsChainTest()
    {
        m_doc->SetPathName((m_project / "physics.prj").c_str(), FALSE);
        CGlobalSettings& global = *m_doc->GetGlobalSettingsObject();
        global.bEnableRadiation = 0;
    }

    /// A new project in place of the last, bound to its grids, of `size`, with heat
    /// transfer alone (no flow, no radiation).
    void NewProject(const TPoint3D& size)
    {
        m_doc = std::make_unique<CSorvikDoc>();
        m_doc->InitNewDocument();
        m_grids = dynamic_cast<CGridAndElements*>(m_doc->GetGridShift());
        ASSERT_NE(m_grids, nullptr);
        m_grids->SetDocument(m_doc.get());
        m_doc->SetPathName((m_project / "physics.prj").c_str(), FALSE);
        m_doc->GetPackageRoot()->SetSize(size);
        CGlobalSettings& global = *m_doc->GetGlobalSettingsObject();
        global.bEnableFlow = 0;
        global.bEnableRadiation = 0;
    }

    /// The wall set of the enclosure's side `end` (0 low, 1 high) of `axis`.
    CProps_EWP* Wall(int axis, int end)
    {
        CESideObj* side = m_doc->GetPackageRoot()->GetEnclosure()->GetAxisSide(axis, end);
        side->SetSideKind(PROPS_EWP);
        return dynamic_cast<CProps_EWP*>(side->GetSideComponent()->GetProps());
    }

    /// A solid block of copper (k = 400 W/m K).
    CCompObj* AddCopper(const char* name, const TPoint3D& at, const TPoint3D& size)
    {
        CCompObj* block = AddBoxComponent(Interior(), PROPS_SBL, at, size);
        block->SetName(name);
        static_cast<CProps_SBL*>(block->GetProps())->SetConductivity(400.0, 400.0, 400.0);
        return block;
    }

    /// A transient run of `interval` seconds in steps of `step`, with an output at its end.
    void MakeTransient(double interval, double step)
    {
        CSolverSettings& settings = *m_doc->GetSolverSettings();
        settings.nTemporalMode = 1;
        settings.fTimeInterval = interval;
        settings.depTimeStep = CDependentPropImpl(step);
        settings.OutputTimes.RemoveAll();
        settings.OutputTimes.Add(interval);
    }

    /// The model check finds no conflict; the input set is written into a folder of its own
    /// and the solver program runs on it to the end it says `status` is.
    TPhysicsRun Run(const std::string& name, const char* status = kConverged)
    {
        TPhysicsRun run;
        m_doc->GetSolverSettings()->bSaveListing = 1;
        const fs::path folder = m_run.Path() / name;
        const TInputSetWrite write =
            WriteInputSet(*m_doc, *m_grids, folder, "a", SORVIK_PROGRAM_FOLDER);
        EXPECT_EQ(write.conflicts, 0) << name;
        EXPECT_TRUE(write.written) << write.message;
        if (!write.written)
            return run;
        std::ofstream(folder / "batch.dat", std::ios::binary) << RunListText(folder, "a");
        run.exitCode =
            RunSolver(SOLVER_PROGRAM, folder, folder / "batch.dat", folder / "output.dat");
        run.console = ReadText(folder / "output.dat");
        run.listing = ReadText(folder / "a.lst");
        EXPECT_EQ(run.exitCode, 0) << ConsoleTail(run.console);
        EXPECT_EQ(StatusLine(run.console), status) << ConsoleTail(run.console);
        return run;
    }

    TempFolder m_project;
    TempFolder m_run;
};

/// A 0.1 m cube filling the enclosure, conducting well (Biot number 1e-3), starting at its
/// initial temperature of 393.15 K and cooled through the enclosure's walls by their default
/// coefficient of 4 W/m2 K to 293.15 K: it cools as one lump, its excess falling as
/// exp(-t / tau) with tau = rho c V / (h A) = 416.7 s. Whatever the object that fills it: a
/// solid block, a phase-change block that does not melt, a region of a conducting liquid.
TEST_F(SolverPhysicsChainTest, FilledEnclosureCoolsFromItsInitialTemperature)
{
    const double side = 0.1, k = 200.0, rho = 1000.0, c = 100.0, h = 4.0;
    const double ambient = 293.15, start = 393.15;
    const double tau = rho * c * side / 6.0 / h;
    const double expected = ambient + (start - ambient) * std::exp(-1.0);
    for (const int kind : {PROPS_SBL, PROPS_PCM, PROPS_RGN})
    {
        SCOPED_TRACE(kind);
        ASSERT_NO_FATAL_FAILURE(NewProject({side, side, side}));
        // Backward Euler over 200 steps: 0.25 % of the excess too warm at t = tau.
        MakeTransient(tau, tau / 200.0);
        CCompObj* body = AddBoxComponent(Interior(), kind, {0, 0, 0}, {side, side, side});
        body->SetName("Body");
        if (auto* block = dynamic_cast<CProps_SBL*>(body->GetProps()))
        {
            block->SetConductivity(k, k, k);
            block->GetDensity() = CDependentPropImpl(rho);
            block->GetHeatCapacity() = CDependentPropImpl(c);
            block->SetInitialTemperature(start);
        }
        else if (auto* pcm = dynamic_cast<CProps_PCM*>(body->GetProps()))
        {
            pcm->GetConductivity() = CDependentPropImpl(k);
            pcm->GetDensity() = CDependentPropImpl(rho);
            pcm->GetHeatCapacity() = CDependentPropImpl(c);
            pcm->SetInitialTemperature(start);
            pcm->SetMeltingTemperature(500.0);
        }
        else if (auto* region = dynamic_cast<CProps_RGN*>(body->GetProps()))
        {
            region->SetFluidType(FLUID_REGION_LIQUID);
            region->SetConductivity(k);
            region->GetDensity() = CDependentPropImpl(rho);
            region->SetHeatCapacity(c);
            region->SetInitialTemperature(start);
        }
        else
            FAIL() << "no property set of its kind";

        const TPhysicsRun run =
            Run("cool-" + std::to_string(kind), ">>>>>  Assigned time was reached");
        const std::optional<double> mean = run.ComponentMean("Body");
        ASSERT_TRUE(mean) << run.listing;
        EXPECT_NEAR(*mean - ambient, expected - ambient, 0.01 * (expected - ambient))
            << run.listing;
    }
}

/// A cooler of 40 x 40 mm between two copper blocks filling an enclosure whose walls are
/// adiabatic but the one behind the first block, held at 300 K: the other block gives off
/// 5 W, which the cooler pumps into the first, at 1.15 A, driven by 3 V, or holding its cold
/// side at 285 K (at the smaller current that solves the balance below). Its module of 127
/// couples (Seebeck coefficient 2.02e-4 V/K, resistivity 1.01e-5 ohm m, conductivity 1.51
/// W/m K, geometry factor 1.18 mm) has alpha = 2 N S, R = 2 N rho / G and K = 2 N lambda G.
/// Driven by a voltage, its current is I = (V - alpha (Th - Tc)) / R. Its cold side settles
/// where alpha I Tc - I^2 R / 2 - K (Th - Tc) = 5 W, Tc = (5 W + I^2 R / 2 + K Th) / (alpha I
/// + K); the walls take the 5 W with the electric power I^2 R + alpha I (Th - Tc). Its own
/// cells stand between its faces, and its row gives its current.
TEST_F(SolverPhysicsChainTest, CoolerDrivesSolveTheirBalance)
{
    const double power = 5.0, wall = 300.0, given = 1.15, voltage = 3.0, target = 285.0;
    const int couples = 127;
    const double seebeck = 2.02e-4, resistivity = 1.01e-5, lambda = 1.51, g = 0.00118;
    const double alpha = 2 * couples * seebeck, r = 2 * couples * resistivity / g;
    const double k = 2 * couples * lambda * g;
    for (const int drive : {TEC_DRIVE_CURRENT, TEC_DRIVE_VOLTAGE, TEC_DRIVE_COLD_SIDE_TEMPERATURE})
    {
        SCOPED_TRACE(drive);
        ASSERT_NO_FATAL_FAILURE(NewProject({0.04, 0.024, 0.04}));
        for (int axis = 0; axis < 3; ++axis)
            for (int end = 0; end < 2; ++end)
            {
                CProps_EWP* side = Wall(axis, end);
                ASSERT_NE(side, nullptr);
                if (axis == 1 && end == 0)
                {
                    side->Values().m_nHeatMode = CProps_EWP::TYPE_FIXED_TEMPERATURE;
                    side->Values().m_temperature = CDependentPropImpl(wall);
                }
                else
                {
                    side->Values().m_nHeatMode = CProps_EWP::TYPE_HEAT_FLUX;
                    side->Values().m_heatFlux = CDependentPropImpl(0.0);
                }
            }
        AddCopper("Base", {0, 0, 0}, {0.04, 0.01, 0.04});
        CCompObj* load = AddCopper("Load", {0, 0.014, 0}, {0.04, 0.01, 0.04});
        static_cast<CProps_SBL*>(load->GetProps())->GetHeatSource().SetPower(power);
        CCompObj* cooler =
            AddBoxComponent(Interior(), PROPS_TEC, {0, 0.01, 0}, {0.04, 0.004, 0.04});
        cooler->SetName("Cooler");
        auto* tec = dynamic_cast<CProps_TEC*>(cooler->GetProps());
        ASSERT_NE(tec, nullptr);
        tec->SetDriveType(drive);
        tec->SetCurrent(given);
        tec->SetVoltage(voltage);
        tec->SetColdSideTemperature(target);
        tec->SetMaxCurrent(6.0);
        tec->SetCouplesCount(couples);
        tec->SetGFactor(g);
        tec->GetSeebeck() = CDependentPropImpl(seebeck);
        tec->GetResistivity() = CDependentPropImpl(resistivity);
        tec->GetCouplesConductivity() = CDependentPropImpl(lambda);

        const TPhysicsRun run = Run("cooler-" + std::to_string(drive));
        // Its cold side is the high one along y, towards the load.
        const std::vector<double> row = SectionRow(run.listing, "Thermoelectric coolers", "Cooler");
        ASSERT_EQ(row.size(), 5u) << run.listing;
        const double tc = row[0], th = row[1], qc = row[2], current = row[4];
        // Held at its cold side: the smaller root of R / 2 I^2 - alpha Tc I + (5 W + K (Th -
        // Tc)) = 0.
        const double c = power + k * (th - tc);
        const double held = (alpha * tc - std::sqrt(alpha * alpha * tc * tc - 2 * r * c)) / r;
        const double expected = drive == TEC_DRIVE_CURRENT   ? given
                                : drive == TEC_DRIVE_VOLTAGE ? (voltage - alpha * (th - tc)) / r
                                                             : held;
        if (drive == TEC_DRIVE_COLD_SIDE_TEMPERATURE)
            EXPECT_NEAR(tc, target, 0.1) << run.listing;
        EXPECT_NEAR(current, expected, 0.01 * expected) << run.listing;
        EXPECT_NEAR(qc, power, 0.01 * power) << run.listing;
        const double hand = (power + current * current * r / 2 + k * th) / (alpha * current + k);
        EXPECT_NEAR(tc, hand, 0.01 * (th - hand)) << run.listing;
        const double electric = current * current * r + alpha * current * (th - tc);
        const std::optional<double> sources = ListingValue(run.listing, "Sources");
        ASSERT_TRUE(sources) << run.listing;
        EXPECT_NEAR(*sources, power + electric, 0.01 * (power + electric)) << run.listing;
        const std::optional<double> middle = run.ComponentMean("Cooler");
        ASSERT_TRUE(middle) << run.listing;
        EXPECT_NEAR(*middle, 0.5 * (tc + th), 0.01 * std::abs(th - tc)) << run.listing;
    }
}

/// A copper cube of 0.1 m filling the enclosure, its floor held at 300 K, its ceiling taking
/// in 800 W/m2 (8 W), the rest adiabatic: the listing books the 8 W once, as a source that
/// leaves through the floor, and nothing through the adiabatic walls; the cube's mean stands
/// at 300 K + 8 W x (L / 2) / (k A) = 300.1 K. The components' rows name every side.
TEST_F(SolverPhysicsChainTest, HeatFluxWallIsBookedOnce)
{
    const double side = 0.1, flux = 800.0, power = flux * side * side;
    ASSERT_NO_FATAL_FAILURE(NewProject({side, side, side}));
    for (int axis = 0; axis < 3; ++axis)
        for (int end = 0; end < 2; ++end)
        {
            CProps_EWP* wall = Wall(axis, end);
            ASSERT_NE(wall, nullptr);
            wall->Values().m_nHeatMode = CProps_EWP::TYPE_HEAT_FLUX;
            wall->Values().m_heatFlux = CDependentPropImpl(axis == 2 && end == 1 ? flux : 0.0);
            if (axis == 2 && end == 0)
            {
                wall->Values().m_nHeatMode = CProps_EWP::TYPE_FIXED_TEMPERATURE;
                wall->Values().m_temperature = CDependentPropImpl(300.0);
            }
        }
    AddCopper("Cube", {0, 0, 0}, {side, side, side});

    const TPhysicsRun run = Run("flux");
    const std::optional<double> sources = ListingValue(run.listing, "Sources");
    const std::optional<double> floor = ListingValue(run.listing, "Outflow, fixed temperature");
    const std::optional<double> given = ListingValue(run.listing, "Outflow, heat flux");
    const std::optional<double> rest =
        ListingValue(run.listing, "Outflow, adiabatic walls and the rest");
    const std::optional<double> total = ListingValue(run.listing, "Outflow, total");
    ASSERT_TRUE(sources && floor && given && rest && total) << run.listing;
    // The conduction is solved to the run's precision, 1e-3: the floor's share to 1 %.
    EXPECT_NEAR(*sources, power, 1e-6 * power) << run.listing;
    EXPECT_NEAR(*floor, power, 0.01 * power) << run.listing;
    EXPECT_NEAR(*given, 0.0, 1e-6 * power) << run.listing;
    EXPECT_NEAR(*rest, 0.0, 1e-6 * power) << run.listing;
    EXPECT_NEAR(*total, *floor, 1e-6 * power) << run.listing;
    // The enclosure's six sides are told apart by their paths.
    for (const char* side : {"X min", "X max", "Y min", "Y max", "Z min", "Z max"})
        EXPECT_NE(run.listing.find(std::string("/Enclosure/") + side + "/"), std::string::npos)
            << side << run.listing;
    const std::optional<double> mean = run.ComponentMean("Cube");
    ASSERT_TRUE(mean) << run.listing;
    EXPECT_NEAR(*mean, 300.0 + power * side / 2 / (400.0 * side * side), 0.01) << run.listing;
}

/// A block of 1 x 1 m filling the floor of an enclosure 10 mm below its ceiling; the block
/// gives off 500 W, conducts well and has an emissivity of 0.8, the ceiling 0.9, the gap's
/// sides none (they reflect all). The ceiling is held at 300 K, or cooled by h = 10^4 W/m2 K
/// from 300 K outside, which holds its surface at 300 K + 500 W / (h A) = 300.05 K. Across the
/// gap the block radiates as a grey plate to a parallel one does, sigma (T1^4 - T2^4) A / (1 /
/// eps1 + 1 / eps2 - 1), less what the gap's reflecting sides take: with F12 = 0.9804 between
/// the two faces and the rest to the sides, the three-surface network gives 0.9928 of it.
/// Within 2 % of that, in either radiation model; the radiation listing gives off what the
/// faces take up, within 1 %.
TEST_F(SolverPhysicsChainTest, BlockRadiatesToTheCeilingAsParallelPlates)
{
    const double side = 1.0, gap = 0.01, thickness = 0.02, power = 500.0, outside = 300.0;
    const double e1 = 0.8, e2 = 0.9, sigma = 5.670374419e-8, h = 1e4;
    for (const int model : {0, 1})
        for (const bool cooled : {false, true})
        {
            SCOPED_TRACE(testing::Message()
                         << "model " << model << (cooled ? ", cooled" : ", held"));
            ASSERT_NO_FATAL_FAILURE(NewProject({side, side, thickness + gap}));
            CGlobalSettings& global = *m_doc->GetGlobalSettingsObject();
            global.bEnableRadiation = 1;
            global.nRadiationModel = model;
            for (int axis = 0; axis < 3; ++axis)
                for (int end = 0; end < 2; ++end)
                {
                    CProps_EWP* wall = Wall(axis, end);
                    ASSERT_NE(wall, nullptr);
                    CProps_EWP::TValues& values = wall->Values();
                    if (axis == 2 && end == 1 && cooled)
                    {
                        values.m_nHeatMode = CProps_EWP::TYPE_HEAT_TRANSFER;
                        values.m_bGlobalAmbient = 0;
                        values.m_ambTemperature = CDependentPropImpl(outside);
                        values.m_bHtcTransient = 0;
                        values.m_htcTCurve = CDependentPropImpl(h);
                        values.m_dEmissivity = e2;
                    }
                    else if (axis == 2 && end == 1)
                    {
                        values.m_nHeatMode = CProps_EWP::TYPE_FIXED_TEMPERATURE;
                        values.m_temperature = CDependentPropImpl(outside);
                        values.m_dEmissivity = e2;
                    }
                    else
                    {
                        values.m_nHeatMode = CProps_EWP::TYPE_HEAT_FLUX;
                        values.m_heatFlux = CDependentPropImpl(0.0);
                        values.m_dEmissivity = 0.0;
                    }
                }
            CCompObj* block = AddCopper("Plate", {0, 0, 0}, {side, side, thickness});
            auto* props = static_cast<CProps_SBL*>(block->GetProps());
            props->GetHeatSource().SetPower(power);
            props->SetEmissivity(e1);
            props->SetEmissivityEnabled(1);

            const TPhysicsRun run =
                Run("plates-" + std::to_string(model) + (cooled ? "-cooled" : "-held"));
            const std::optional<double> t1 = run.ComponentMean("Plate");
            ASSERT_TRUE(t1) << run.listing;
            const std::vector<double> radiated =
                SectionRow(run.listing, "Radiation (W given off, net)", "Plate");
            ASSERT_EQ(radiated.size(), 1u) << run.listing;
            const double t2 = cooled ? outside + power / (h * side * side) : outside;
            const double t14 = *t1 * *t1 * *t1 * *t1, t24 = t2 * t2 * t2 * t2;
            const double plates = sigma * (t14 - t24) * side * side / (1.0 / e1 + 1.0 / e2 - 1.0);
            const double f12 = 0.9804, sides = 1.0 - f12;
            const double network = (1.0 / e1 + 1.0 / e2 - 1.0) /
                                   ((1.0 - e1) / e1 + 1.0 / (f12 + sides / 2.0) + (1.0 - e2) / e2);
            const double hand = network * plates;
            EXPECT_NEAR(radiated[0], hand, 0.02 * hand) << run.listing;
            // What the plate gives off is all of the radiation, and the faces take it up.
            const std::optional<double> total = ListingValue(run.listing, "Given off, total");
            const std::optional<double> imbalance =
                ListingValue(run.listing, "Radiation imbalance");
            ASSERT_TRUE(total && imbalance) << run.listing;
            EXPECT_NEAR(*total, radiated[0], 0.01 * hand) << run.listing;
            EXPECT_LE(std::abs(*imbalance), 0.01 * hand) << run.listing;
        }
}

/// The new project's 1 m box with a block of 0.2 m giving off 10 W on its floor, laminar
/// flow without radiation, on about 20 cells an axis: the air's Rayleigh number is some 3e9,
/// where laminar buoyant flow has no steady state. A run stopped at its iteration limit says
/// so, with the number (of the temperatures reached so far), and what to try, in the console
/// and the listing.
TEST_F(SolverPhysicsChainTest, UnsettledBuoyantFlowSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(NewProject({1.0, 1.0, 1.0}));
    CGlobalSettings& global = *m_doc->GetGlobalSettingsObject();
    global.bEnableFlow = 1;
    global.nFlowMode = 0;
    auto* grid = dynamic_cast<CObjectGrid*>(m_doc->GetPackageRoot()->GetObjectGrid());
    ASSERT_NE(grid, nullptr);
    grid->GetSettings().NodesDistrib.Data[0].CellSize = 20.0;
    m_doc->GetSolverSettings()->nMaxIterations = 60;
    CCompObj* block = AddBoxComponent(Interior(), PROPS_SBL, {0.4, 0.4, 0.0}, {0.2, 0.2, 0.2});
    block->SetName("Block");
    auto* props = static_cast<CProps_SBL*>(block->GetProps());
    props->SetConductivity(20.0, 20.0, 20.0);
    props->GetHeatSource().SetPower(10.0);

    const TPhysicsRun run = Run("stall", ">>>>>  Not converged: Max iterations reached");
    for (const std::string* text : {&run.console, &run.listing})
    {
        const std::size_t at = text->find("Rayleigh number is about ");
        ASSERT_NE(at, std::string::npos) << ConsoleTail(*text);
        const double rayleigh = std::stod(text->substr(at + 25));
        // Of the temperatures the run reached, short of the settled 3e9.
        EXPECT_GT(rayleigh, 1e8) << ConsoleTail(*text);
        EXPECT_LT(rayleigh, 1e10) << ConsoleTail(*text);
        EXPECT_NE(text->find("Try turbulent flow or a transient run"), std::string::npos);
    }
}

} // namespace
