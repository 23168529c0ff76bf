// Projects built of the modeller's own objects, their input set written by its writers and run
// by the stand-in solver program: each case is checked against figures worked out by hand
// (the energy balance, the air's rise) and, where a compact model stands for a detailed one,
// against that detailed model.
#include "tests/e2e/SolverChainRun.h"
#include "tests/grid/DocumentGridsFixture.h"
#include "tests/platform/TempFolder.h"

#include "grid/solverinput/CSolverInputWriter.h"

#include "check/CPreprocModelData.h"

#include "objects/parametric/CHeatSinkPinsLayout.h"
#include "objects/parametric/CHeatSinkPinsObj.h"

#include "document/CGlobalSettings.h"
#include "document/CSolverSettings.h"

#include "model/props/CProps_FANx.h"
#include "model/props/CProps_HSx.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CESideObj.h"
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
struct TChainRun
{
    int exitCode = -1;
    std::string console;
    std::string listing;

    /// The mean temperature of the listing's component whose name starts with `name`.
    std::optional<double> ComponentMean(const std::string& name) const
    {
        std::istringstream lines(listing.substr(listing.find("\nComponents\n") + 1));
        for (std::string line; std::getline(lines, line) && !line.empty();)
            if (line.rfind(name, 0) == 0 && line.size() > 33)
                return std::stod(line.substr(33));
        return std::nullopt;
    }
};

class CompactModelsChainTest : public CDocumentGridsFixture
{
protected:
    CompactModelsChainTest() { m_doc->SetPathName((m_project / "chain.prj").c_str(), FALSE); }

    /// An enclosure of `size` through which air is blown along y: an enclosure fan of `flow`
    /// m3/s on the y min side, an opening on the y max side; flow solved.
    void MakeChannel(const TPoint3D& size, double flow)
    {
        m_doc->GetPackageRoot()->SetSize(size);
        CEnclosureObj* enclosure = m_doc->GetPackageRoot()->GetEnclosure();
        ASSERT_NE(enclosure, nullptr);
        CESideObj* in = enclosure->GetAxisSide(1, 0);
        CESideObj* out = enclosure->GetAxisSide(1, 1);
        ASSERT_TRUE(in && out);
        in->SetSideKind(PROPS_EFN);
        out->SetSideKind(PROPS_EOP);
        auto* fan = dynamic_cast<CProps_FANx*>(in->GetSideComponent()->GetProps());
        ASSERT_NE(fan, nullptr);
        ASSERT_TRUE(fan->SetParamValue(CProps_FANx::kParamFlowRate, flow));
        // Laminar air without radiation: the cases' figures are worked out so.
        CGlobalSettings& global = *m_doc->GetGlobalSettingsObject();
        global.bEnableFlow = 1;
        global.nFlowMode = 0;
        global.bEnableRadiation = 0;
    }

    /// A solid block of `size` at `at` giving off `power`.
    CCompObj* AddPoweredBlock(const char* name, const TPoint3D& at, const TPoint3D& size,
                              double power)
    {
        CCompObj* block = AddBoxComponent(Interior(), PROPS_SBL, at, size);
        block->SetName(name);
        static_cast<CProps_SBL*>(block->GetProps())->GetHeatSource().SetPower(power);
        return block;
    }

    /// The model check finds no conflict; the input set is written into a folder of its own
    /// and the solver program runs on it.
    TChainRun Run(const std::string& name)
    {
        TChainRun run;
        m_doc->GetPackageRoot()->RenewObjectId();
        auto* data = dynamic_cast<CPreprocModelData*>(m_doc->GetPreprocModelData());
        EXPECT_NE(data, nullptr);
        if (data)
        {
            data->RunModelCheck();
            EXPECT_EQ(data->CountConflicts(), 0) << name;
        }
        m_doc->GetSolverSettings()->bSaveListing = 1;
        const fs::path folder = m_run.Path() / name;
        fs::create_directories(folder);
        TSolverInputPaths paths;
        paths.task = folder / "a.tsk";
        paths.elements = folder / "a.elm";
        paths.grid = folder / "a.grd";
        paths.model = folder / "a.zuv";
        paths.stub = folder / "a.cvs";
        paths.block = folder / "a.cvd";
        TSolverInputResult result;
        const bool written = CSolverInputWriter::WriteSolverInput(
            *m_doc, m_grids->GetSolvElems(true), paths, {}, result, SORVIK_PROGRAM_FOLDER);
        EXPECT_TRUE(written) << result.message;
        if (!written)
            return run;
        std::ofstream(folder / "batch.dat", std::ios::binary) << RunListText(folder, "a");
        run.exitCode = RunSolver(SOLVER_PROGRAM, folder, folder / "batch.dat", folder / "output.dat");
        run.console = ReadText(folder / "output.dat");
        run.listing = ReadText(folder / "a.lst");
        EXPECT_EQ(run.exitCode, 0) << ConsoleTail(run.console);
        EXPECT_EQ(StatusLine(run.console), kConverged) << ConsoleTail(run.console);
        return run;
    }

    /// The listing's sources and total outflow both equal `power` within `share` of it.
    static void ExpectBalance(const TChainRun& run, double power, double share)
    {
        const std::optional<double> sources = ListingValue(run.listing, "Sources");
        const std::optional<double> outflow = ListingValue(run.listing, "Outflow, total");
        ASSERT_TRUE(sources && outflow) << run.listing;
        EXPECT_NEAR(*sources, power, share * power) << run.listing;
        EXPECT_NEAR(*outflow, power, share * power) << run.listing;
    }

    /// The temperature of the air coming in: the coldest of the block.
    static double Inlet(const TChainRun& run)
    {
        std::istringstream lines(run.listing.substr(run.listing.find("\nBlocks\n") + 1));
        std::string line, block, cells;
        std::getline(lines, line);
        std::getline(lines, line);
        double minimum = 0.0;
        std::istringstream(line) >> block >> cells >> minimum;
        return minimum;
    }

    TempFolder m_project;
    TempFolder m_run;
};

/// A plate-fin heat sink of 40 x 40 mm (five fins 10 mm high) on a 5 W block in a channel of
/// 60 x 30 mm at 0.33 m/s, in detailed and compact form: the air and the walls take the
/// block's heat, and the block's mean temperature rises alike.
TEST_F(CompactModelsChainTest, HeatSinkOnAPoweredBlockInAChannel)
{
    const double power = 5.0, flow = 0.6e-3;
    double rise[2] = {0.0, 0.0};
    for (const int compact : {0, 1})
    {
        SCOPED_TRACE(compact ? "compact" : "detailed");
        m_doc = std::make_unique<CSorvikDoc>();
        m_doc->InitNewDocument();
        m_grids = dynamic_cast<CGridAndElements*>(m_doc->GetGridShift());
        ASSERT_NE(m_grids, nullptr);
        m_grids->SetDocument(m_doc.get());
        m_doc->SetPathName((m_project.Path() / "chain.prj").c_str(), FALSE);
        ASSERT_NO_FATAL_FAILURE(MakeChannel({0.06, 0.12, 0.03}, flow));
        AddPoweredBlock("Block", {0.01, 0.04, 0.0}, {0.04, 0.04, 0.005}, power);
        ObjRefHolder<CHeatSinkPinsObj> sink(new CHeatSinkPinsObj);
        sink->SetName("Sink");
        sink->SetPinFins(false);
        sink->SetDefaults(m_doc.get());
        CHeatSinkPinsLayout& layout = *sink->GetHeatSinkLayout();
        layout.BaseSizeX = 0.04;
        layout.BaseSizeY = 0.04;
        layout.BaseThickness = 0.004;
        layout.SetProportionalDefaults();
        layout.CompactModel = compact;
        sink->Regenerate();
        sink->SetTransform(CTransform({0.01, 0.04, 0.005}, {}));
        Interior().AddChild(sink.Get());

        const TChainRun run = Run(compact ? "compact" : "detailed");
        ExpectBalance(run, power, 0.01);
        const std::optional<double> block = run.ComponentMean("Block");
        ASSERT_TRUE(block) << run.listing;
        rise[compact] = *block - Inlet(run);
    }
    // The compact model's channels take the developed flow's coefficient; over a sink this
    // short the flow between the fins is still developing and takes off more: the compact
    // block stands warmer, by less than a fifth.
    EXPECT_GE(rise[1], rise[0]);
    EXPECT_LE(rise[1], 1.2 * rise[0]);
}

} // namespace
