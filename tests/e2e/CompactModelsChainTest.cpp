// Projects built of the modeller's own objects (or imported from a layout's tables), their
// input set written by its writers and run by the stand-in solver program: each case is
// checked against figures worked out by hand (the energy balance, the air's rise) and, where a
// compact model stands for a detailed one, against that detailed model.
#include "tests/document/DocCommandTestSupport.h"
#include "tests/e2e/SolverChainRun.h"
#include "tests/grid/DocumentGridsFixture.h"
#include "tests/model/FakeDocumentSource.h"
#include "tests/platform/TempFolder.h"

#include "grid/lines/CGridGenSettings.h"
#include "grid/lines/CObjectGrid.h"
#include "grid/solverinput/CSolverInputWriter.h"

#include "check/CPreprocModelData.h"

#include "exchange/commands/CExchangeCommands.h"
#include "exchange/model/HvacTableReader.h"

#include "objects/packages/CChipObj.h"
#include "objects/packages/CChipObjLayout_Bga.h"
#include "objects/packages/CCompactModel.h"
#include "objects/datacenter/CCRAC.h"
#include "objects/datacenter/CCRACLayout.h"
#include "objects/datacenter/CRack.h"
#include "objects/datacenter/CRackLayout.h"
#include "objects/datacenter/CRoomSettings.h"
#include "objects/datacenter/CTile.h"
#include "objects/datacenter/CTileLayout.h"
#include "objects/parametric/CHeatSinkPinsLayout.h"
#include "objects/parametric/CHeatSinkPinsObj.h"
#include "objects/parametric/CImportedBodies.h"
#include "objects/pcb/CNewPcbBoardGrp.h"
#include "objects/pcb/CNewPcbLayer.h"
#include "objects/pcb/CNewPcbObj.h"
#include "objects/pcb/CPcbBoardPropsQuery.h"

#include "document/CGlobalSettings.h"
#include "document/CSolverSettings.h"
#include "document/HvacModel.h"

#include "model/ActiveDocument.h"
#include "model/props/CHeatSourceOwnerProps.h"
#include "model/props/CProps_EWP.h"
#include "model/props/CProps_FANx.h"
#include "model/props/CProps_HSx.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CPackageObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

    /// The power column of the listing's components, by name (a name may hold spaces: the
    /// four numbers end the row).
    std::vector<std::pair<std::string, double>> ComponentPowers() const
    {
        std::vector<std::pair<std::string, double>> powers;
        const std::size_t at = listing.find("\nComponents\n");
        if (at == std::string::npos)
            return powers;
        std::istringstream lines(listing.substr(at + 12));
        std::string line;
        std::getline(lines, line); // the column heads
        while (std::getline(lines, line) && !line.empty())
        {
            std::istringstream fields(line);
            std::vector<std::string> words;
            for (std::string word; fields >> word;)
                words.push_back(word);
            if (words.size() < 5)
                continue;
            std::string name = words[0];
            for (std::size_t w = 1; w + 4 < words.size(); ++w)
                name += " " + words[w];
            powers.emplace_back(name, std::stod(words.back()));
        }
        return powers;
    }
};

/// The rows of the listing's section `title`: each row's first word and the numbers after it.
std::vector<std::pair<std::string, std::vector<double>>> SectionRows(const std::string& listing,
                                                                     const std::string& title)
{
    std::vector<std::pair<std::string, std::vector<double>>> rows;
    const std::size_t at = listing.find("\n" + title + "\n");
    if (at == std::string::npos)
        return rows;
    std::istringstream lines(listing.substr(at + title.size() + 2));
    for (std::string line; std::getline(lines, line) && !line.empty();)
    {
        std::istringstream fields(line);
        std::pair<std::string, std::vector<double>> row;
        fields >> row.first;
        for (double value = 0.0; fields >> value;)
            row.second.push_back(value);
        if (!row.second.empty())
            rows.push_back(std::move(row));
    }
    return rows;
}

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

    /// A new project in place of the fixture's, bound to its grids.
    void NewProject()
    {
        m_doc = std::make_unique<CSorvikDoc>();
        m_doc->InitNewDocument();
        m_grids = dynamic_cast<CGridAndElements*>(m_doc->GetGridShift());
        ASSERT_NE(m_grids, nullptr);
        m_grids->SetDocument(m_doc.get());
        m_doc->SetPathName((m_project.Path() / "chain.prj").c_str(), FALSE);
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
        m_doc->GetSolverSettings()->bSaveListing = 1;
        const fs::path folder = m_run.Path() / name;
        const TInputSetWrite write =
            WriteInputSet(*m_doc, *m_grids, folder, "a", SORVIK_PROGRAM_FOLDER);
        EXPECT_EQ(write.conflicts, 0) << name;
        EXPECT_TRUE(write.written) << write.message;
        if (!write.written)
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

    /// The coldest temperature of the block: the air coming in, or in still air that of the
    /// place furthest from the heat.
    static double Coldest(const TChainRun& run)
    {
        std::istringstream lines(run.listing.substr(run.listing.find("\nBlocks\n") + 1));
        std::string line, block, cells;
        // The section's name and its column heads come first.
        std::getline(lines, line);
        std::getline(lines, line);
        std::getline(lines, line);
        double minimum = 0.0;
        std::istringstream(line) >> block >> cells >> minimum;
        return minimum;
    }

    TempFolder m_project;
    TempFolder m_run;
    /// The boards' layers, as the program registers them for the grid.
    CPcbBoardPropsQuery m_boards;
    TScopedRegistration<IPcbBoardPropsQuery> m_boardsRegistration{m_boards};
    /// The owners of arbitrary geometry (racks, coolers, imported bodies), as the program
    /// registers them, so that their shells reach the solver.
    CImportedBodies m_bodies;
    TScopedRegistration<IImportedBodies> m_bodiesRegistration{m_bodies};
    /// The private folder the resistor-network program runs in.
    CFolderUndoHost m_undoHost;
    TScopedRegistration<const IUndoHost> m_undoRegistration{m_undoHost};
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
        ASSERT_NO_FATAL_FAILURE(NewProject());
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
        rise[compact] = *block - Coldest(run);
    }
    // The compact model's channels take the mean coefficient of a flow developing over the
    // sink's length (with the developed flow's alone it stood 26 % warmer, 69 K against 54 K).
    // It still stands about 11 % warmer (61 K against 54 K), what the box's averaging leaves
    // (one air and one fin temperature per cell): by less than 15 %.
    EXPECT_GE(rise[1], rise[0]);
    EXPECT_LE(rise[1], 1.15 * rise[0]);
}

/// A BGA of 12 x 12 mm (64 balls, a 5 x 5 mm die giving off 1 W) on a board of 50 x 50 x
/// 1.6 mm in still air, conduction alone: the package drawn part by part, and as the resistor
/// block the resistor-network program makes of the same parts. The junction (the die's mean
/// temperature, the block's) rises alike.
TEST_F(CompactModelsChainTest, BgaOnABoardCompactAndDetailed)
{
    const double power = 1.0;
    setenv(CCompactModel::kProgramOverride, RNETCALC_PROGRAM, 1);
    double rise[2] = {0.0, 0.0};
    for (const int compact : {0, 1})
    {
        SCOPED_TRACE(compact ? "compact" : "detailed");
        ASSERT_NO_FATAL_FAILURE(NewProject());
        m_doc->GetPackageRoot()->SetSize({0.06, 0.06, 0.012});
        m_doc->GetGlobalSettingsObject()->bEnableFlow = 0;
        m_doc->GetGlobalSettingsObject()->bEnableRadiation = 0;
        CCompObj* board = AddBoxComponent(Interior(), PROPS_SBL, {0.005, 0.005, 0.002},
                                          {0.05, 0.05, 0.0016});
        board->SetName("Board");
        auto* laminate = static_cast<CProps_SBL*>(board->GetProps());
        laminate->SetConductivity(0, 20.0);
        laminate->SetConductivity(1, 20.0);
        laminate->SetConductivity(2, 0.4);
        ObjRefHolder<CChipObj> package(new CChipObj(2));
        package->SetName("U1");
        package->SetDefaults(m_doc.get());
        auto& layout = *dynamic_cast<CChipObjLayout_Bga*>(package->GetLayout());
        layout.BallsAcross = layout.BallsAlong = 8;
        layout.BallCount = 64;
        layout.Width = layout.Length = 0.012;
        layout.DieWidth = layout.DieLength = 0.005;
        layout.CompactFlag = compact;
        layout.CompactVariant = 0;
        auto* die = dynamic_cast<CHeatSourceOwnerProps*>(layout.GetPowerProps());
        ASSERT_NE(die, nullptr);
        die->GetHeatSource().SetPower(power);
        package->Regenerate();
        package->SetTransform(CTransform({0.024, 0.024, 0.0036}, {}));
        Interior().AddChild(package.Get());

        const TChainRun run = Run(compact ? "compact" : "detailed");
        ExpectBalance(run, power, 0.01);
        const std::optional<double> junction = run.ComponentMean(compact ? "U1" : "Die");
        ASSERT_TRUE(junction) << run.listing;
        rise[compact] = *junction - Coldest(run);
    }
    unsetenv(CCompactModel::kProgramOverride);
    EXPECT_NEAR(rise[1], rise[0], 0.2 * rise[0]);
    // The board's conduction alone bounds the rise from below: the heat spreading radially
    // in the laminate from the package's edge (6 mm) to the board's (25 mm), kt = 20 x 1.6 mm,
    // ln(25 / 6) / (2 pi k t) = 7.1 K/W, before any of it reaches the air.
    for (const double r : rise)
        EXPECT_GT(r, power * std::log(25.0 / 6.0) / (2 * M_PI * 20.0 * 0.0016));
}

/// A board of 50 x 50 x 1.6 mm with four copper layers (the outer ones 34 um thick at 20 %
/// copper, two inner planes 17 um at 90 %) under a 10 x 10 mm block giving off 1 W, in still
/// air, conduction alone. The PCB object, whose board the grid cuts into slices, each mixed
/// from the parts of the layers and the dielectric it holds, against the same board drawn as
/// blocks: a block per layer of the layer's own mixed conductivity and the dielectric between
/// them, every one of its own cell layer. The block on the board rises alike, within 5 %.
TEST_F(CompactModelsChainTest, CopperLayersAgainstLayeredBlocks)
{
    const double power = 1.0, dielectric = 0.3, side = 0.05, thickness = 0.0016, lift = 0.002;
    struct TLayer
    {
        double z, thickness, coverage;
    };
    const TLayer layers[] = {{0.0, 34e-6, 20.0},
                             {0.5e-3, 17e-6, 90.0},
                             {1.1e-3 - 17e-6, 17e-6, 90.0},
                             {thickness - 34e-6, 34e-6, 20.0}};
    double rise[2] = {0.0, 0.0};
    for (const int drawn : {0, 1})
    {
        SCOPED_TRACE(drawn ? "layered blocks" : "PCB object");
        ASSERT_NO_FATAL_FAILURE(NewProject());
        m_doc->GetPackageRoot()->SetSize({0.06, 0.06, 0.012});
        m_doc->GetGlobalSettingsObject()->bEnableFlow = 0;
        m_doc->GetGlobalSettingsObject()->bEnableRadiation = 0;
        const TPoint3D corner{0.005, 0.005, lift};
        double copper = 0.0;
        if (!drawn)
        {
            ObjRefHolder<CNewPcbObj> pcb(new CNewPcbObj);
            pcb->SetName("PCB");
            CNewPcbBoardGrp* board = pcb->GetBoardGroup();
            ASSERT_NE(board, nullptr);
            board->SetSize({side, side, thickness});
            board->m_nConductionMode = CNewPcbBoardGrp::kModeLayers;
            board->SetDielectricProps(dielectric, 1200.0, 880.0);
            ASSERT_EQ(pcb->GetLayerCount(), 4);
            for (int i = 0; i < 4; ++i)
            {
                CNewPcbLayer* layer = pcb->GetLayer(i);
                layer->m_dZ = layers[i].z;
                layer->m_dThickness = layers[i].thickness;
                layer->m_dCoverage = layers[i].coverage;
                copper = layer->m_dConductivity;
            }
            pcb->UpdateBoardProperties();
            pcb->SetTransform(CTransform(corner, {}));
            Interior().AddChild(pcb.Get());
        }
        else
        {
            copper = CNewPcbObj().GetLayer(0)->m_dConductivity;
            // From the bottom up: each layer, then the dielectric up to the next one.
            for (int i = 0; i < 4; ++i)
            {
                const TLayer& l = layers[i];
                const double mixed = (1.0 - l.coverage / 100.0) * dielectric +
                                     l.coverage / 100.0 * copper;
                CCompObj* sheet = AddBoxComponent(Interior(), PROPS_SBL,
                                                  {corner.x, corner.y, lift + l.z},
                                                  {side, side, l.thickness});
                sheet->SetName(("Layer " + std::to_string(i)).c_str());
                static_cast<CProps_SBL*>(sheet->GetProps())->SetConductivity(mixed, mixed, mixed);
                const double top = l.z + l.thickness;
                const double next = i < 3 ? layers[i + 1].z : thickness;
                if (next - top <= 0.0)
                    continue;
                CCompObj* core = AddBoxComponent(Interior(), PROPS_SBL,
                                                 {corner.x, corner.y, lift + top},
                                                 {side, side, next - top});
                core->SetName(("Dielectric " + std::to_string(i)).c_str());
                static_cast<CProps_SBL*>(core->GetProps())
                    ->SetConductivity(dielectric, dielectric, dielectric);
            }
        }
        ASSERT_GT(copper, 300.0);
        // Both on one fine grid: about 40 cells along each axis, several through every solid
        // (the slices of the PCB object's board then part its layers as the drawn blocks do).
        auto* grid = dynamic_cast<CObjectGrid*>(m_doc->GetPackageRoot()->GetObjectGrid());
        ASSERT_NE(grid, nullptr);
        grid->GetSettings().MinCellsInSolids = 4;
        grid->GetSettings().NodesDistrib.Data[0].CellSize = 40.0;
        CCompObj* block = AddPoweredBlock("Heater", {0.02, 0.02, lift + thickness},
                                          {0.01, 0.01, 0.002}, power);
        static_cast<CProps_SBL*>(block->GetProps())->SetConductivity(20.0, 20.0, 20.0);

        const TChainRun run = Run(drawn ? "layers" : "pcb");
        ExpectBalance(run, power, 0.01);
        const std::optional<double> heater = run.ComponentMean("Heater");
        ASSERT_TRUE(heater) << run.listing;
        rise[drawn] = *heater - Coldest(run);
    }
    EXPECT_NEAR(rise[0], rise[1], 0.05 * rise[1]);
}

/// A room of 3.66 x 3 x 3.66 m on a raised floor 0.6 m high that leaks nowhere: a CRAC
/// blowing 1 m3/s into the floor, two racks of 3 kW in a row and two open perforated tiles in
/// front of them. The racks' air takes up their heat and the CRAC's takes it out again, as the
/// linked flow sources of their inlets and outlets; all the CRAC blows comes up the tiles.
TEST_F(CompactModelsChainTest, RacksAndACracOnARaisedFloor)
{
    CFakeDocumentSource source{m_doc.get()};
    TScopedRegistration<IActiveDocumentSource> active{source};
    auto* room = dynamic_cast<CRoomSettings*>(m_doc->GetRoomSettings());
    ASSERT_NE(room, nullptr);
    room->RaisedFloor = 1;
    room->FloorHeight = 0.6;
    room->FloorLeakage = 0.0;
    room->CreateFloorAndCeiling(TPoint3D(3.6576, 3.0, 3.6576), 0.0);
    CGlobalSettings& global = *m_doc->GetGlobalSettingsObject();
    global.bEnableFlow = 1;
    global.nFlowMode = 0;
    global.bEnableRadiation = 0;
    // Walls that let no heat through: what the racks give off, the CRAC alone takes out.
    CEnclosureObj* enclosure = m_doc->GetPackageRoot()->GetEnclosure();
    ASSERT_NE(enclosure, nullptr);
    for (int axis = 0; axis < 3; ++axis)
        for (int end = 0; end < 2; ++end)
        {
            CESideObj* side = enclosure->GetAxisSide(axis, end);
            ASSERT_NE(side, nullptr);
            auto* wall = dynamic_cast<CProps_EWP*>(side->GetSideComponent()->GetProps());
            ASSERT_NE(wall, nullptr);
            ASSERT_TRUE(wall->SetParamValue(CProps_EWP::kParamHeatTransferCoefficient, 0.0));
        }
    const auto add = [&](CParametricObj* object, const char* name, const TPoint3D& at)
    {
        object->SetName(name);
        Interior().AddChild(object);
        object->GetTransform().SetTranslation(at);
        object->Regenerate();
    };
    const double flow = 1.0, heat = 3000.0;
    auto* crac = new CCRAC;
    add(crac, "CRAC", {0.3, 0.6, 0.0});
    crac->GetCRACLayout()->FlowRate = flow;
    crac->Regenerate();
    for (const auto& [name, x] : {std::pair{"Rack-1", 1.2192}, std::pair{"Rack-2", 1.8288}})
    {
        auto* rack = new CRack;
        add(rack, name, {x, 0.6, 2.4384});
        RackServer& server = rack->GetRackLayout()->Servers[0];
        server.FlowGiven = 1;
        server.FlowRate = heat / (CCoolMdlLayout::kAirDensity * CCoolMdlLayout::kAirHeatCapacity *
                                  RackServer::kDefaultTempRise);
        server.HeatLoad = heat;
        rack->Regenerate();
    }
    for (const auto& [name, x] : {std::pair{"Tile-1", 1.2192}, std::pair{"Tile-2", 1.8288}})
        add(new CTile, name, {x, 0.0, 1.8288});

    const TChainRun run = Run("room");
    const auto sources = SectionRows(run.listing, "Linked flow sources");
    const auto plates = SectionRows(run.listing, "Porous plates (kg/s through, along the axis)");
    ASSERT_FALSE(sources.empty()) << run.listing;
    ASSERT_FALSE(plates.empty()) << run.listing;
    double racks = 0.0, cooler = 0.0, tiles = 0.0;
    for (const auto& [path, values] : sources)
        (path.rfind("/Interior/CRAC/", 0) == 0 ? cooler : racks) += values.back();
    for (const auto& [path, values] : plates)
        if (path.rfind("/Interior/Tile-", 0) == 0)
            tiles += values.back();
    EXPECT_NEAR(racks, 2 * heat, 0.01 * 2 * heat) << run.listing;
    EXPECT_NEAR(-cooler, racks, 0.01 * racks) << run.listing;
    // The components' rows: each rack's its heat load, the CRAC's the heat its air took out
    // (not its rated capacity); together they are the sources of the balance, to the rows'
    // six digits.
    double listed = 0.0;
    std::optional<double> cracRow;
    for (const auto& [name, power] : run.ComponentPowers())
    {
        listed += power;
        if (name == "CRAC")
            cracRow = power;
    }
    ASSERT_TRUE(cracRow) << run.listing;
    EXPECT_NEAR(*cracRow, cooler, 1e-5 * racks) << run.listing;
    const std::optional<double> balanced = ListingValue(run.listing, "Sources");
    ASSERT_TRUE(balanced) << run.listing;
    EXPECT_NEAR(listed, *balanced, 1e-5 * racks) << run.listing;
    // Up through the tiles: all that the CRAC's outlets blow into the floor.
    const double supplied = flow * CCoolMdlLayout::kAirDensity;
    EXPECT_NEAR(tiles, supplied, 0.01 * supplied) << run.listing;
}

/// A rack in an air stream: its shell reaches the solver as a closed surface around the
/// rack's box, and the solver takes the cells inside it out of the flow. With the rack's solid
/// body in place the body holds those cells already; with the body taken away the shell alone
/// keeps the air out of the rack, which the air then passes round.
TEST_F(CompactModelsChainTest, RackShellKeepsTheAirOutOfTheRack)
{
    // Air blown up through a room of 2.4 m, the rack standing in it.
    MakeChannel({2.4, 2.4, 2.4}, 0.2);
    const TPoint3D at(0.6, 0.0, 0.6);
    struct TCase
    {
        const char* name;
        bool keepBody;
    };
    for (const TCase& t : {TCase{"with-body", true}, TCase{"shell-only", false}})
    {
        SCOPED_TRACE(t.name);
        auto* rack = new CRack;
        rack->SetName("Rack");
        Interior().AddChild(rack);
        rack->GetTransform().SetTranslation(at);
        rack->Regenerate();
        const TPoint3D size = rack->GetSize();
        if (!t.keepBody)
        {
            CNodeObj* body = rack->FindChildByName("Body");
            ASSERT_NE(body, nullptr);
            (void)rack->RemoveChild(body);
        }

        const TChainRun run = Run(t.name);
        const auto surfaces =
            SectionRows(run.listing,
                        "Surfaces (triangles, m3 enclosed, cells taken from the flow, their m3)");
        ASSERT_EQ(surfaces.size(), 1u) << run.listing;
        const auto& [path, values] = surfaces[0];
        EXPECT_EQ(path, "/Interior/Rack/Rack");
        ASSERT_EQ(values.size(), 4u);
        const double box = size.x * size.y * size.z;
        // The box's twelve triangles, cut finer for the solver.
        EXPECT_GE(values[0], 12.0);
        EXPECT_NEAR(values[1], box, 1e-6 * box);
        if (t.keepBody)
        {
            EXPECT_EQ(values[2], 0.0) << "the body's cells are solid already";
        }
        else
        {
            EXPECT_GT(values[2], 0.0);
            EXPECT_NEAR(values[3], box, 1e-6 * box);
        }
        (void)Interior().RemoveChild(rack);
    }
}

/// A room of 4 x 2 x 2 m imported from the three tables of an HVAC layout, as a spreadsheet
/// writes them: a supply opening of 0.5 x 0.5 m in the west wall blowing 0.25 m3/s in, an
/// exhaust as large in the east wall drawing as much out, and a cabinet on the floor giving
/// off its heat load. The enclosure's walls and the floor patch pass no heat: the exhaust
/// carries all of it out. The room has no opening: nothing but the two fans' flows bounds it,
/// and the solver alone must hold its pressure level. Laminar and turbulent, at a small and a
/// large load, the run settles and the heat balances.
TEST_F(CompactModelsChainTest, ImportedHvacRoomWithTwoOppositeFans)
{
    const fs::path tables = m_project.Path() / "hvac";
    fs::create_directories(tables);
    const char* header = "Name,X,Y,Z,DX,DY,DZ,VX,VY,VZ,T,Separate\r\n";
    std::ofstream(tables / "supply.csv", std::ios::binary)
        << header << "\"Supply, west\",0,1.5,0,0,0.5,0.5,1,0,0,20,0\r\n";
    std::ofstream(tables / "exhaust.csv", std::ios::binary)
        << header << "Exhaust,4,1.5,1.5,0,0.5,0.5,1,0,0,20,0\r\n";
    const struct
    {
        const char* name;
        int flowMode; ///< 0 laminar, 1 turbulent
        double power;
    } cases[] = {
        {"laminar-175", 0, 175.0},
        {"laminar-1750", 0, 1750.0},
        {"turbulent-175", 1, 175.0},
        {"turbulent-1750", 1, 1750.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(NewProject());
        char block[256];
        std::snprintf(block, sizeof block,
                      "Name,X,Y,Z,DX,DY,DZ,Density,Cp,K,Power,Emissivity,Floor R,Floor T\r\n"
                      "Cabinet,1.5,0,0.5,1,1.2,1,800,900,10,%g W,0.9,1e9,20\r\n",
                      c.power);
        std::ofstream(tables / "block.csv", std::ios::binary) << block;
        HvacTables rows;
        ASSERT_TRUE(ReadHvacBlocks((tables / "block.csv").c_str(), rows.blocks));
        ASSERT_TRUE(ReadHvacOpenings((tables / "supply.csv").c_str(), rows.inlets));
        ASSERT_TRUE(ReadHvacOpenings((tables / "exhaust.csv").c_str(), rows.exhausts));
        rows.threshold = 0.1;
        CExchangeCommands::ImportHvacTables(*m_doc, rows);
        CEnclosureObj* enclosure = m_doc->GetPackageRoot()->GetEnclosure();
        ASSERT_NE(enclosure, nullptr);
        for (int axis = 0; axis < 3; ++axis)
            for (int end = 0; end < 2; ++end)
            {
                auto* wall = dynamic_cast<CProps_EWP*>(
                    enclosure->GetAxisSide(axis, end)->GetSideComponent()->GetProps());
                ASSERT_NE(wall, nullptr);
                ASSERT_TRUE(wall->SetParamValue(CProps_EWP::kParamHeatTransferCoefficient, 0.0));
            }
        CGlobalSettings& global = *m_doc->GetGlobalSettingsObject();
        global.bEnableFlow = 1;
        global.nFlowMode = c.flowMode;
        global.bEnableRadiation = 0;

        // A coarse grid of about 12 cells along each axis keeps the case short.
        auto* grid = dynamic_cast<CObjectGrid*>(m_doc->GetPackageRoot()->GetObjectGrid());
        ASSERT_NE(grid, nullptr);
        grid->GetSettings().NodesDistrib.Data[0].CellSize = 12.0;
        // The cabinet's plume at the large load swings the laminar room's air about longer
        // than a new project's 500 outer iterations allow (520 here, about 800 on the default
        // grid of 20 cells along each axis).
        m_doc->GetSolverSettings()->nMaxIterations = 1200;

        const TChainRun run = Run(c.name);
        // Settled: the mass residual (the listing's p) below the task's precision, and all
        // the heat leaves with the exhaust's air.
        const std::size_t at = run.listing.find("\nResiduals:");
        ASSERT_NE(at, std::string::npos) << run.listing;
        const std::size_t p = run.listing.find(" p ", at);
        ASSERT_NE(p, std::string::npos) << run.listing;
        EXPECT_LT(std::stod(run.listing.substr(p + 3)), 1e-3) << run.listing;
        ExpectBalance(run, c.power, 1e-3);
        const std::optional<double> fans = ListingValue(run.listing, "Outflow, fans and inlets");
        ASSERT_TRUE(fans) << run.listing;
        EXPECT_NEAR(*fans, c.power, 1e-3 * c.power) << run.listing;
    }
}

} // namespace

/// A room of 3.66 x 3 x 3.66 m on a raised floor of 0.6 m with a CRAC, a rack and a tile as
/// they come, and the same with the rack giving off 6 kW inside walls that pass no heat. The
/// CRAC's outlets supply air by its operating point (287.85 K at a return of 297.04 K, 0.66 K
/// more per kelvin), so its heat follows from its return alone: m cp (Ts - Tr), and it takes
/// out what comes in (the rack's heat, or what the walls let in from the 20 C outside). The
/// return is where those meet: its no-load point, where the line gives Ts = Tr (270.01 K),
/// plus the heat over m cp (1 - slope). With a rack that gives off nothing the room is held
/// below freezing by what the defaults ask.
TEST_F(CompactModelsChainTest, RoomOfDefaultsBalancesTheCracAgainstWhatComesIn)
{
    struct TCase
    {
        const char* name;
        double rackHeat;
        bool wallsPassHeat;
    };
    for (const TCase& t : {TCase{"defaults", 0.0, true}, TCase{"loaded", 6000.0, false}})
    {
        SCOPED_TRACE(t.name);
        ASSERT_NO_FATAL_FAILURE(NewProject());
        // The equipment builds itself in the active document's room.
        CFakeDocumentSource source{m_doc.get()};
        TScopedRegistration<IActiveDocumentSource> active{source};
        auto* room = dynamic_cast<CRoomSettings*>(m_doc->GetRoomSettings());
        ASSERT_NE(room, nullptr);
        room->RaisedFloor = 1;
        room->FloorHeight = 0.6;
        room->CreateFloorAndCeiling(TPoint3D(3.6576, 3.0, 3.6576), 0.0);
        if (!t.wallsPassHeat)
        {
            CEnclosureObj* enclosure = m_doc->GetPackageRoot()->GetEnclosure();
            ASSERT_NE(enclosure, nullptr);
            for (int axis = 0; axis < 3; ++axis)
                for (int end = 0; end < 2; ++end)
                {
                    CESideObj* side = enclosure->GetAxisSide(axis, end);
                    ASSERT_NE(side, nullptr);
                    auto* wall = dynamic_cast<CProps_EWP*>(side->GetSideComponent()->GetProps());
                    ASSERT_NE(wall, nullptr);
                    ASSERT_TRUE(
                        wall->SetParamValue(CProps_EWP::kParamHeatTransferCoefficient, 0.0));
                }
        }
        const auto add = [&](CParametricObj* object, const char* name, const TPoint3D& at)
        {
            object->SetName(name);
            Interior().AddChild(object);
            object->GetTransform().SetTranslation(at);
            object->Regenerate();
        };
        auto* crac = new CCRAC;
        add(crac, "CRAC", {0.3, 0.6, 0.0});
        auto* rack = new CRack;
        add(rack, "Rack", {1.2192, 0.6, 2.4384});
        if (t.rackHeat > 0.0)
        {
            RackServer& server = rack->GetRackLayout()->Servers[0];
            server.FlowGiven = 1;
            server.HeatLoad = t.rackHeat;
            server.FlowRate =
                t.rackHeat / (CCoolMdlLayout::kAirDensity * CCoolMdlLayout::kAirHeatCapacity *
                              RackServer::kDefaultTempRise);
            rack->Regenerate();
        }
        add(new CTile, "Tile", {1.2192, 0.0, 1.8288});

        const TChainRun run = Run(t.name);
        const CCRACLayout& unit = *crac->GetCRACLayout();
        const double massCp =
            unit.FlowRate * CCoolMdlLayout::kAirDensity * CCoolMdlLayout::kAirHeatCapacity;
        const double slope = unit.SupplyRisePer5K / 5.0;
        const double noLoad = (unit.SupplyTemp - slope * unit.ReturnTemp) / (1.0 - slope);
        double removed = 0.0, racks = 0.0, returned = 0.0;
        for (const auto& [path, values] : SectionRows(run.listing, "Linked flow sources"))
        {
            SCOPED_TRACE(path);
            ASSERT_EQ(values.size(), 3u);
            if (path.rfind("/Interior/CRAC/", 0) != 0)
            {
                racks += values[2];
                continue;
            }
            returned = values[0];
            const double supplied = values[1];
            EXPECT_NEAR(supplied, unit.SupplyTemp + slope * (returned - unit.ReturnTemp), 2e-3);
            // Each of the two outlets blows half the flow.
            EXPECT_NEAR(values[2], 0.5 * massCp * (supplied - returned), 1e-3 * 0.5 * massCp);
            removed -= values[2];
        }
        EXPECT_NEAR(racks, t.rackHeat, 1e-3 * t.rackHeat + 1e-6) << run.listing;
        // What comes in: the racks' heat, and through the walls by their coefficient and
        // by radiation from the outside.
        const double walls =
            -ListingValue(run.listing, "Outflow, heat transfer coefficient").value_or(0.0) -
            ListingValue(run.listing, "Outflow, radiation to the surroundings").value_or(0.0);
        const double in = t.rackHeat + walls;
        EXPECT_NEAR(removed, in, 1e-3 * std::max(in, 100.0)) << run.listing;
        if (t.wallsPassHeat)
        {
            EXPECT_GT(walls, 1000.0) << run.listing;
        }
        else
        {
            EXPECT_NEAR(walls, 0.0, 1.0) << run.listing;
        }
        EXPECT_NEAR(returned, noLoad + in / (massCp * (1.0 - slope)), 0.01) << run.listing;
    }
}
