// Projects set up as a user sets them up, their input set written by the modeller's writers
// and run by the stand-in solver program: what the listing says is checked against answers
// worked out by hand (a lumped body's exponential).
#include "tests/e2e/SolverChainRun.h"
#include "tests/grid/DocumentGridsFixture.h"
#include "tests/platform/TempFolder.h"

#include "document/CGlobalSettings.h"
#include "document/CSolverSettings.h"

#include "model/props/CProps_PCM.h"
#include "model/props/CProps_RGN.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CPackageObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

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
        // Backward Euler over 100 steps: 0.5 % of the excess too warm at t = tau.
        MakeTransient(tau, tau / 100.0);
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

} // namespace
