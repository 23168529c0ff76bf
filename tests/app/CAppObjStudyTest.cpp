// A design study run by the application on the headless host: the cases of a parametric study
// go through the stand-in solver one after another, each answering its objective request;
// their projects and results land in the run folder and their values in the case map. The
// optimiser sheet through the program's command route.
#include "THeadlessAppTest.h"

#include "studies/dialogs/COptCenterDlg.h"
#include "studies/dialogs/COptCenterTaskPage.h"

#include "solver/run/CSolverRunControl.h"
#include "solver/run/SolverServerSettings.h"

#include "studies/CCmdParameter.h"
#include "studies/CGridSettingsUpdater.h"
#include "studies/IStudyRunHost.h"

#include "grid/lines/CGridGenSettings.h"
#include "studies/COptCenter.h"

#include "viewer/fields/CPlotComponent.h"
#include "viewer/reader/CPlotFileData.h"
#include "viewer/reader/PlotFileReader.h"

#include "platform/CArchive.h"
#include "platform/CFile.h"

#include "document/CGlobalSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"

#include "model/props/CProps_EWP.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CommandIds.h"

#include "platform/CScriptedUiService.h"
#include "platform/window/WindowMessages.h"

#include "tests/platform/CScopedEnvironment.h"
#include "tests/platform/window/CProbeCmdUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
namespace fs = std::filesystem;

class CAppObjStudyTest : public THeadlessAppTest<>
{
protected:
    CAppObjStudyTest() : THeadlessAppTest("app-study") {}
    void SetUp() override
    {
        THeadlessAppTest::SetUp();
        m_ui.emplace(m_boxes);
    }
    void TearDown() override
    {
        if (m_previousServers)
            SetSolverServerSettings(*m_previousServers);
        m_block = nullptr;
        if (m_parameter)
            m_parameter->Release();
        m_ui.reset();
        THeadlessAppTest::TearDown();
    }

    /// Runs the user-interface thread's queue until the study is over or four minutes pass.
    bool PumpUntilStudyEnds()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(4);
        while (m_app->IsOptimizerRunning())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            if (m_host.WaitForPending(50))
                m_host.RunPending();
        }
        m_host.RunPending();
        return true;
    }

    /// A new project saved as `project` with a block whose x position takes the values in a
    /// parametric study that asks for the block's temperature (objective function 1); the
    /// study, or null when the project has none.
    COptCenter* MakeBlockStudy(const fs::path& project, std::initializer_list<double> xs)
    {
        CSorvikDoc& doc = *m_app->GetCurrentDocument();
        doc.SetModifiedFlag(FALSE);
        doc.OnNewDocument();
        m_block = CreateComponent(PROPS_SBL, GEOM_BOX);
        m_block->SetName("Block");
        m_block->GetGeometry()->SetSize({0.1, 0.1, 0.1});
        m_block->SetTransform(CTransform({0.4, 0.4, 0.4}, {}));
        doc.GetPackageRoot()->GetInterior()->AddChild(m_block.Get());
        doc.GetSolverSettings()->nMaxIterations = 30;
        doc.GetSolverSettings()->nCpuCores = 1;
        doc.GetSolverSettings()->bSavePlot = 1;
        doc.GetGlobalSettingsObject()->bEnableFlow = 0;
        if (!doc.OnSaveDocument(project.c_str()))
            return nullptr;
        doc.SetPathName(project.c_str(), FALSE);
        auto* study = dynamic_cast<COptCenter*>(doc.GetOptCenter());
        if (!study)
            return nullptr;
        m_parameter = new CCmdParameter;
        m_parameter->AddRef();
        m_parameter->name = "X";
        m_parameter->type = 9;
        for (const double x : xs)
            m_parameter->AddValue(x);
        COptCaseInstance* row = study->InsertCaseDefinition(-1, nullptr);
        row->SetObject(m_block.Get());
        row->SetProperty(0);
        row->SetParameter(m_parameter);
        CObjFuncInstance* objective = study->InsertObjFunc(-1, nullptr);
        objective->object = m_block.Get();
        objective->function = 1;
        return study;
    }

    /// The study's servers are this computer's `slots` slots alone: no secure-shell
    /// configuration and no cluster.
    void UseLocalSlotsOnly(int slots)
    {
        m_previousServers = GetSolverServerSettings();
        TSolverServerSettings settings = *m_previousServers;
        settings.sshConfig = (m_folder / "no_ssh_config").c_str();
        settings.localSlots = slots;
        settings.solverThreads = 1;
        SetSolverServerSettings(settings);
        m_noCluster.emplace("SLURM_CONF", (m_folder / "no_slurm.conf").c_str());
    }

    /// The task folder of slot `n` as the application's settings place it.
    static fs::path SlotFolder(int n)
    {
        return fs::path(GetSolverServerSettings().localTaskFolder.str()) /
               ("slot-" + std::to_string(n));
    }

    int CountStarted(const COptCenter& study) const
    {
        int started = 0;
        for (int i = 0; i < study.GetCaseCount(); ++i)
            started += study.GetCase(i)->status == COptCenterCase::kStarted ? 1 : 0;
        return started;
    }

    CScriptedUiService m_boxes;
    std::optional<TScopedRegistration<IUiService>> m_ui;
    std::optional<TSolverServerSettings> m_previousServers;
    std::optional<CScopedEnvironment> m_noCluster;
    CCmdParameter* m_parameter = nullptr;
    ObjRefHolder<CCompObj> m_block;
};

TEST_F(CAppObjStudyTest, AParametricStudyRunsEveryCaseThroughTheSolver)
{
    ASSERT_TRUE(m_app->GetPrograms().HasSolverPrograms());
    CSorvikDoc& doc = *m_app->GetCurrentDocument();
    const fs::path project = m_folder / "study.hcc";
    COptCenter* study = MakeBlockStudy(project, {0.2, 0.4, 0.6});
    ASSERT_NE(study, nullptr);
    CCompObj* block = m_block.Get();
    COptSetupTextLog log;
    study->Setup(log);
    ASSERT_EQ(study->GetCaseCount(), 3) << log.text.GetString();

    study->Start();
    EXPECT_TRUE(m_app->IsOptimizerRunning());
    ASSERT_TRUE(PumpUntilStudyEnds());
    const fs::path folder = m_folder / "study-Optimization";
    const double ambient = doc.GetGlobalSettingsObject()->fTemperature;
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const COptCenterCase& item = *study->GetCase(i);
        EXPECT_EQ(item.status, COptCenterCase::kFinished);
        ASSERT_EQ(item.functions.size(), 1u);
        // The block without power stays at the ambient temperature.
        EXPECT_NEAR(item.functions[0]->value, ambient, 0.5);
        const std::string name = "Case-" + std::to_string(i + 1);
        EXPECT_TRUE(fs::exists(folder / (name + ".hcc")));
        EXPECT_TRUE(fs::exists(folder / (name + ".fld")));
        EXPECT_TRUE(fs::exists(folder / (name + ".plt")));
    }
    ASSERT_FALSE(m_boxes.GetBoxes().empty());
    EXPECT_EQ(m_boxes.GetBoxes().back().text, "Optimization completed");
    // The project is where and what it was.
    EXPECT_EQ(doc.GetPathName(), project.c_str());
    double x = 0.0;
    ASSERT_TRUE(block->GetParamValue(0, x));
    EXPECT_NEAR(x, 0.4, 1e-9);
}

TEST_F(CAppObjStudyTest, ACasesSurfaceAnswersAreTheExtremesOfItsPlotFile)
{
    // A powered block at two places: the study asks for its lowest and highest surface
    // temperature; each case's plot file, read as the viewer reads it, holds the block's
    // surface values, whose extremes are those answers to the precision of the files.
    ASSERT_TRUE(m_app->GetPrograms().HasSolverPrograms());
    CSorvikDoc& doc = *m_app->GetCurrentDocument();
    const fs::path project = m_folder / "surface.hcc";
    COptCenter* study = MakeBlockStudy(project, {0.1, 0.4});
    ASSERT_NE(study, nullptr);
    // Large enough for several cells on every axis, so that its surface is not one value.
    m_block->GetGeometry()->SetSize({0.3, 0.3, 0.3});
    static_cast<CProps_SBL*>(m_block->GetProps())->GetHeatSource().SetPower(2.0);
    ASSERT_TRUE(doc.OnSaveDocument(project.c_str()));
    for (const int function : {3, 4})
    {
        CObjFuncInstance* objective = study->InsertObjFunc(-1, nullptr);
        objective->object = m_block.Get();
        objective->function = function;
    }
    COptSetupTextLog log;
    study->Setup(log);
    ASSERT_EQ(study->GetCaseCount(), 2) << log.text.GetString();
    study->Start();
    ASSERT_TRUE(PumpUntilStudyEnds());
    const double ambient = doc.GetGlobalSettingsObject()->fTemperature;
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const COptCenterCase& item = *study->GetCase(i);
        ASSERT_EQ(item.status, COptCenterCase::kFinished);
        ASSERT_EQ(item.functions.size(), 3u);
        const double lowest = item.functions[1]->value;
        const double highest = item.functions[2]->value;
        EXPECT_GT(lowest, ambient);
        EXPECT_LT(lowest, highest);
        EXPECT_LE(highest, item.functions[0]->value);

        const fs::path plot =
            m_folder / "surface-Optimization" / ("Case-" + std::to_string(i + 1) + ".plt");
        CFile file;
        ASSERT_TRUE(file.Open(plot.c_str(), CFile::modeRead, nullptr));
        CArchive archive(&file, CArchive::load);
        CPlotFileData data;
        ReadPlotFile(data, archive);
        const CSVarDescriptor* t = data.FindScalarVariable("T");
        ASSERT_NE(t, nullptr);
        const CPlotComponent* block = nullptr;
        for (const auto& component : data.m_components)
            if (std::string(component->GetName()).find("Block") != std::string::npos)
                block = component.get();
        ASSERT_NE(block, nullptr);
        CVariableStats surface;
        ASSERT_TRUE(const_cast<CPlotComponent*>(block)->FindSurfaceExtremes(t, surface));
        EXPECT_NEAR(surface.minimum, lowest, 2e-6 * lowest);
        EXPECT_NEAR(surface.maximum, highest, 2e-6 * highest);
    }
}

TEST_F(CAppObjStudyTest, ACaseWithCloselySpacedGridLinesRunsWithAWiderTolerance)
{
    ASSERT_TRUE(m_app->GetPrograms().HasSolverPrograms());
    CSorvikDoc& doc = *m_app->GetCurrentDocument();
    const fs::path project = m_folder / "close.hcc";
    COptCenter* study = MakeBlockStudy(project, {0.4});
    ASSERT_NE(study, nullptr);
    // Two more blocks whose faces lie 0.3 mm apart: closely spaced lines in the package's grid.
    for (const double x : {0.1, 0.1503})
    {
        ObjRefHolder<CCompObj> near = CreateComponent(PROPS_SBL, GEOM_BOX);
        near->SetName(x < 0.15 ? "Near A" : "Near B");
        near->GetGeometry()->SetSize({0.05, 0.1, 0.1});
        near->SetTransform(CTransform({x, 0.1, 0.1}, {}));
        doc.GetPackageRoot()->GetInterior()->AddChild(near.Get());
    }
    ASSERT_TRUE(doc.OnSaveDocument(project.c_str()));
    std::vector<TSavedGrid> grids;
    SaveGridTolerances(doc.GetModelRoot(), grids);
    ASSERT_FALSE(grids.empty()) << "the package has an object grid";
    const TToleranceCopy before = grids.front().aTolerance;
    ASSERT_LT(before.data[0], 3e-4);

    for (const bool fix : {false, true})
    {
        SCOPED_TRACE(fix ? "fixed" : "not fixed");
        study->SetFixCloselySpaced(fix);
        COptSetupTextLog log;
        study->Setup(log);
        ASSERT_EQ(study->GetCaseCount(), 1) << log.text.GetString();
        study->Start();
        ASSERT_TRUE(PumpUntilStudyEnds());
        EXPECT_EQ(study->GetCase(0)->status, COptCenterCase::kFinished);
        // The case's project holds the tolerance it ran with; the study's own is put back.
        const fs::path caseProject = m_folder / "close-Optimization" / "Case-1.hcc";
        ASSERT_TRUE(fs::exists(caseProject));
        CSorvikDoc ran;
        ASSERT_TRUE(ran.OnOpenDocument(caseProject.c_str()));
        std::vector<TSavedGrid> caseGrids;
        SaveGridTolerances(ran.GetModelRoot(), caseGrids);
        ASSERT_EQ(caseGrids.size(), grids.size());
        if (fix)
        {
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(caseGrids.front().settings->ATolerance.Get(axis), 3e-4, 1e-9);
        }
        else
            EXPECT_EQ(caseGrids.front().aTolerance, before);
        std::vector<TSavedGrid> after;
        SaveGridTolerances(doc.GetModelRoot(), after);
        ASSERT_FALSE(after.empty());
        EXPECT_EQ(after.front().aTolerance, before);
    }
}

TEST_F(CAppObjStudyTest, AParametricStudyRunsThreeCasesAtOnceOnLocalSlots)
{
    ASSERT_TRUE(m_app->GetPrograms().HasSolverPrograms());
    UseLocalSlotsOnly(3);
    CSorvikDoc& doc = *m_app->GetCurrentDocument();
    const fs::path project = m_folder / "slots.hcc";
    COptCenter* study = MakeBlockStudy(project, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6});
    ASSERT_NE(study, nullptr);
    // A powered block: each case's answer is its own, above the ambient temperature.
    static_cast<CProps_SBL*>(m_block->GetProps())->GetHeatSource().SetPower(1.0);
    ASSERT_TRUE(doc.OnSaveDocument(project.c_str()));
    COptSetupTextLog log;
    study->Setup(log);
    ASSERT_EQ(study->GetCaseCount(), 6) << log.text.GetString();
    study->SetUseServers(true);

    study->Start();
    ASSERT_TRUE(m_app->IsOptimizerRunning());
    // Three cases went to the three slots at once; the others wait for a slot.
    EXPECT_EQ(CountStarted(*study), 3);
    EXPECT_EQ(m_app->GetSolverRuns().GetStudyRuns().GetRunningCount(), 3);
    std::set<std::string> slots;
    for (int i = 0; i < 3; ++i)
        slots.insert(study->GetCase(i)->runLocation.str());
    EXPECT_EQ(slots, (std::set<std::string>{"local:1", "local:2", "local:3"}));
    int most = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(4);
    while (m_app->IsOptimizerRunning() && std::chrono::steady_clock::now() < end)
    {
        most = std::max(most, CountStarted(*study));
        if (m_host.WaitForPending(50))
            m_host.RunPending();
    }
    m_host.RunPending();
    ASSERT_FALSE(m_app->IsOptimizerRunning());
    EXPECT_LE(most, 3) << "never more cases than slots";

    const fs::path folder = m_folder / "slots-Optimization";
    const double ambient = doc.GetGlobalSettingsObject()->fTemperature;
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        const COptCenterCase& item = *study->GetCase(i);
        EXPECT_EQ(item.status, COptCenterCase::kFinished);
        EXPECT_EQ(item.runSlot, 0u) << "its slot was given back";
        ASSERT_EQ(item.functions.size(), 1u);
        EXPECT_GT(item.functions[0]->value, ambient + 0.01);
        EXPECT_LT(item.functions[0]->value, ambient + 100.0);
        const std::string name = "Case-" + std::to_string(i + 1);
        EXPECT_TRUE(fs::exists(folder / (name + ".hcc")));
        EXPECT_TRUE(fs::exists(folder / (name + ".fld")));
        EXPECT_TRUE(fs::exists(folder / (name + ".plt")));
    }
    // The residual records came back with the last case: the monitor data holds them.
    EXPECT_GT(TRegistry<IStudyRunHost>::Get().GetLastMaxResidual(), 0.0);
    EXPECT_EQ(m_app->GetSolverRuns().GetStudyRuns().GetRunningCount(), 0);
    ASSERT_FALSE(m_boxes.GetBoxes().empty());
    EXPECT_EQ(m_boxes.GetBoxes().back().text, "Optimization completed");
    EXPECT_EQ(doc.GetPathName(), project.c_str());
}

TEST_F(CAppObjStudyTest, StopAsksEveryRunningSlotCaseAndTheStudyEndsWithThem)
{
    ASSERT_TRUE(m_app->GetPrograms().HasSolverPrograms());
    UseLocalSlotsOnly(2);
    COptCenter* study = MakeBlockStudy(m_folder / "stopped.hcc", {0.1, 0.2, 0.3, 0.4});
    ASSERT_NE(study, nullptr);
    // Runs that would go on far longer than the test: only the stop request ends them.
    m_app->GetCurrentDocument()->GetSolverSettings()->nMaxIterations = 1000000;
    m_app->GetCurrentDocument()->GetSolverSettings()->fStopPrecision = 0.0;
    COptSetupTextLog log;
    study->Setup(log);
    ASSERT_EQ(study->GetCaseCount(), 4) << log.text.GetString();
    study->SetUseServers(true);
    for (int n = 1; n <= 2; ++n)
    {
        std::error_code ignored;
        fs::remove(SlotFolder(n) / "stop.dat", ignored);
    }

    study->Start();
    ASSERT_EQ(CountStarted(*study), 2);
    // A case may still be on its way up: its request is written once its solver runs.
    study->Stop();
    ASSERT_TRUE(PumpUntilStudyEnds());
    // Each started case ended, by the request or (a tiny case) converged before it came;
    // its console output came back.
    for (int n = 1; n <= 2; ++n)
    {
        SCOPED_TRACE(n);
        std::ifstream file(fs::path(m_app->GetTempFolder().str()) / "study" /
                               ("local_" + std::to_string(n)) / "output.dat",
                           std::ios::binary);
        const std::string output(std::istreambuf_iterator<char>(file), {});
        EXPECT_TRUE(output.find(">>>>>  Terminated by user") != std::string::npos ||
                    output.find(">>>>>  Case converged") != std::string::npos)
            << output;
    }
    EXPECT_EQ(CountStarted(*study), 0);
    EXPECT_EQ(m_app->GetSolverRuns().GetStudyRuns().GetRunningCount(), 0);
    for (int i = 2; i < 4; ++i)
        EXPECT_EQ(study->GetCase(i)->status, COptCenterCase::kWaiting) << i << " never started";
}

TEST_F(CAppObjStudyTest, AnOptimisationFindsTheHottestPlaceOfAHeatSourceMidwayBetweenHeldWalls)
{
    // A powered block moves along x in a box whose walls are held at the ambient temperature,
    // its two x walls alike: the block is hottest midway between them, where its heat has the
    // longest way out. Maximising its highest temperature brings it there; minimising would
    // push it against either wall.
    ASSERT_TRUE(m_app->GetPrograms().HasSolverPrograms());
    CSorvikDoc& doc = *m_app->GetCurrentDocument();
    doc.SetModifiedFlag(FALSE);
    doc.OnNewDocument();
    const TPoint3D box = doc.GetPackageRoot()->GetSize();
    const double side = 0.1 * box.x;
    const double middle = (box.x - side) / 2.0;
    // A range that does not hold the middle at its centre, so that the map's first cases do
    // not find it by themselves.
    const double low = 0.05 * box.x;
    const double high = middle + 0.25 * box.x;
    const fs::path project = m_folder / "hot spot.hcc";
    COptCenter* study = MakeBlockStudy(project, {low, high});
    ASSERT_NE(study, nullptr);
    m_block->GetGeometry()->SetSize({side, side, side});
    m_block->SetTransform(CTransform({low, (box.y - side) / 2.0, (box.z - side) / 2.0}, {}));
    static_cast<CProps_SBL*>(m_block->GetProps())->GetHeatSource().SetPower(10.0);
    // Held, not cooled by the default coefficient of 4 W/m2 K: such a wall warms where the
    // block faces it closely, and the block there then runs hotter than midway (by 0.1 K).
    CEnclosureObj* enclosure = doc.GetPackageRoot()->GetEnclosure();
    ASSERT_NE(enclosure, nullptr);
    for (int axis = 0; axis < 3; ++axis)
        for (int end = 0; end < 2; ++end)
        {
            CESideObj* side = enclosure->GetAxisSide(axis, end);
            ASSERT_NE(side, nullptr);
            auto* wall = dynamic_cast<CProps_EWP*>(side->GetSideComponent()->GetProps());
            ASSERT_NE(wall, nullptr);
            wall->Values().m_nHeatMode = CProps_EWP::TYPE_FIXED_TEMPERATURE;
            wall->Values().m_temperature =
                CDependentPropImpl(doc.GetGlobalSettingsObject()->fTemperature);
        }
    doc.GetSolverSettings()->nMaxIterations = 60;
    ASSERT_TRUE(doc.OnSaveDocument(project.c_str()));
    study->GetObjFunc(0)->sense = 1;
    study->SetStudyType(COptCenter::kOptimizationStudy);
    study->SetCasesPerParameter(2);
    constexpr double kPrecision = 0.05;
    study->SetOptimizationPrecision(kPrecision);
    COptSetupTextLog log;
    study->Setup(log);
    ASSERT_EQ(study->GetMapCaseCount(), 2) << log.text.GetString();

    study->Start();
    ASSERT_TRUE(PumpUntilStudyEnds());
    const int best = study->GetBestCase();
    ASSERT_GE(best, 0);
    const COptCenterCase& item = *study->GetCase(best);
    ASSERT_FALSE(item.parts.empty());
    // Within the search's smallest step: the range times the precision.
    EXPECT_NEAR(item.parts[0]->value, middle, (high - low) * kPrecision)
        << "best of " << study->GetCaseCount() << " cases";
    // The best case is hotter than the map's cases at the ends of the range.
    for (int i = 0; i < study->GetMapCaseCount(); ++i)
        EXPECT_GT(item.functions[0]->value, study->GetCase(i)->functions[0]->value) << i;
    EXPECT_EQ(m_boxes.GetBoxes().back().text, "Optimization completed");
}
} // namespace

TEST_F(CAppObjStudyTest, TunewellOpensTheSheetAndHoldsTheCommandUntilItCloses)
{
    CSorvikDoc& doc = *m_app->GetCurrentDocument();
    ASSERT_TRUE(ProbeCommand(*m_app, ID_VIEW_OPTCENTER).m_enabled);
    EXPECT_TRUE(m_app->OnCmdMsg(ID_VIEW_OPTCENTER, CN_COMMAND, nullptr, nullptr));
    auto* sheet = dynamic_cast<COptCenterDlg*>(m_app->GetOptCenterDlg());
    ASSERT_NE(sheet, nullptr);
    EXPECT_NE(sheet->GetSafeHwnd(), nullptr);
    EXPECT_EQ(sheet->GetPageCount(), COptCenterDlg::kPageCount);
    EXPECT_FALSE(ProbeCommand(*m_app, ID_VIEW_OPTCENTER).m_enabled) << "one sheet at a time";
    EXPECT_TRUE(doc.IsObjectEditOpen());

    // The Case Map page's push-like boxes follow the application's commands on idle, and
    // clicking one runs the command.
    ASSERT_TRUE(sheet->SetActivePage(COptCenterDlg::kCaseMapPage));
    COptCenterTaskPage& page = sheet->GetTaskPage();
    for (int click = 0; click < 2; ++click)
    {
        SCOPED_TRACE(click);
        m_app->OnIdle(0);
        const CProbeCmdUI yield = ProbeCommand(*m_app, ID_SOLVER_SETPRIORITY);
        ASSERT_GE(yield.m_check, 0);
        EXPECT_EQ(page.IsDlgButtonChecked(static_cast<int>(ID_SOLVER_SETPRIORITY)),
                  static_cast<UINT>(yield.m_check));
        ASSERT_TRUE(CHeadlessHost::Click(page, static_cast<int>(ID_SOLVER_SETPRIORITY)));
        EXPECT_NE(ProbeCommand(*m_app, ID_SOLVER_SETPRIORITY).m_check, yield.m_check);
    }

    // Closing during a run is refused with its message.
    TRegistry<IStudyRunHost>::Get().SetStudyRunning(true);
    sheet->SendMessage(WM_CLOSE);
    m_host.RunPending();
    ASSERT_EQ(m_app->GetOptCenterDlg(), sheet);
    ASSERT_FALSE(m_boxes.GetBoxes().empty());
    EXPECT_EQ(m_boxes.GetBoxes().back().text, "You should stop optimization processing first.");
    TRegistry<IStudyRunHost>::Get().SetStudyRunning(false);

    ASSERT_TRUE(CHeadlessHost::Click(*sheet, COptCenterDlg::IDC_CLOSE_BUTTON));
    m_host.RunPending();
    EXPECT_EQ(m_app->GetOptCenterDlg(), nullptr);
    EXPECT_FALSE(doc.IsObjectEditOpen());
    EXPECT_TRUE(ProbeCommand(*m_app, ID_VIEW_OPTCENTER).m_enabled);
    EXPECT_TRUE(CMainFrameLayout::IsValid(m_app->GetMainFrameLayout().m_optimiserPlacement));
}

TEST_F(CAppObjStudyTest, TheCaseMapPageBuildsRunsAndStopsAParametricStudy)
{
    ASSERT_TRUE(m_app->GetPrograms().HasSolverPrograms());
    // A blank in the project's name reaches the case files' folder.
    ASSERT_NE(MakeBlockStudy(m_folder / "four cases.hcc", {0.2, 0.3, 0.4, 0.5}), nullptr);

    COptCenterDlg::SetLastPage(COptCenterDlg::kCaseMapPage);
    ASSERT_TRUE(m_app->OnCmdMsg(ID_VIEW_OPTCENTER, CN_COMMAND, nullptr, nullptr));
    auto* sheet = dynamic_cast<COptCenterDlg*>(m_app->GetOptCenterDlg());
    ASSERT_NE(sheet, nullptr);
    COptCenterTaskPage& page = sheet->GetTaskPage();
    ASSERT_EQ(sheet->GetActivePage(), &page);
    ASSERT_TRUE(CHeadlessHost::Click(page, COptCenterTaskPage::IDC_BUILD_MAP));
    ASSERT_EQ(page.GetList().GetItemCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(page.GetList().GetItemImage(i), COptCenterCase::kWaiting);
    ASSERT_TRUE(page.GetDlgItem(COptCenterTaskPage::IDC_START)->IsWindowEnabled());

    ASSERT_TRUE(CHeadlessHost::Click(page, COptCenterTaskPage::IDC_START));
    EXPECT_TRUE(m_app->IsOptimizerRunning());
    EXPECT_EQ(page.GetList().GetItemImage(0), COptCenterCase::kStarted);
    EXPECT_TRUE(page.GetDlgItem(COptCenterTaskPage::IDC_STOP)->IsWindowEnabled());
    // The page cannot be left while the study runs.
    EXPECT_FALSE(sheet->SetActivePage(COptCenterDlg::kStudyTypePage));

    // The first case done, the study is stopped.
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (page.GetList().GetItemImage(0) != COptCenterCase::kFinished &&
           std::chrono::steady_clock::now() < end)
        if (m_host.WaitForPending(50))
            m_host.RunPending();
    ASSERT_EQ(page.GetList().GetItemImage(0), COptCenterCase::kFinished);
    EXPECT_NE(page.GetList().GetItemText(0, 3).Find("e+02"), -1) << "its temperature";
    ASSERT_TRUE(CHeadlessHost::Click(page, COptCenterTaskPage::IDC_STOP));
    ASSERT_TRUE(PumpUntilStudyEnds());
    EXPECT_EQ(page.GetList().GetItemImage(3), COptCenterCase::kWaiting) << "never started";
    EXPECT_TRUE(page.GetDlgItem(COptCenterTaskPage::IDC_START)->IsWindowEnabled());
    EXPECT_FALSE(page.GetDlgItem(COptCenterTaskPage::IDC_STOP)->IsWindowEnabled());
    sheet->OnClose();
    EXPECT_EQ(m_app->GetOptCenterDlg(), nullptr);
}

TEST_F(CAppObjStudyTest, TheCaseMapPageRunsItsCasesOnTwoLocalSlotsAndMarksTheBestCase)
{
    ASSERT_TRUE(m_app->GetPrograms().HasSolverPrograms());
    UseLocalSlotsOnly(2);
    const fs::path project = m_folder / "sheet slots.hcc";
    COptCenter* study = MakeBlockStudy(project, {0.2, 0.3, 0.4, 0.5});
    ASSERT_NE(study, nullptr);
    // Powered, the block is coolest nearest a wall: the cases differ and one is the best.
    static_cast<CProps_SBL*>(m_block->GetProps())->GetHeatSource().SetPower(1.0);
    ASSERT_TRUE(m_app->GetCurrentDocument()->OnSaveDocument(project.c_str()));

    COptCenterDlg::SetLastPage(COptCenterDlg::kCaseMapPage);
    ASSERT_TRUE(m_app->OnCmdMsg(ID_VIEW_OPTCENTER, CN_COMMAND, nullptr, nullptr));
    auto* sheet = dynamic_cast<COptCenterDlg*>(m_app->GetOptCenterDlg());
    ASSERT_NE(sheet, nullptr);
    COptCenterTaskPage& page = sheet->GetTaskPage();
    ASSERT_TRUE(CHeadlessHost::Click(page, COptCenterTaskPage::IDC_BUILD_MAP));
    ASSERT_EQ(page.GetList().GetItemCount(), 4);
    // The user ticks the servers' box.
    ASSERT_TRUE(CHeadlessHost::Click(page, COptCenterTaskPage::IDC_NETWORK));
    ASSERT_TRUE(study->GetUseServers());

    ASSERT_TRUE(CHeadlessHost::Click(page, COptCenterTaskPage::IDC_START));
    ASSERT_TRUE(m_app->IsOptimizerRunning());
    // The first two cases run at once, each on its slot; the others wait.
    std::set<std::string> locations;
    for (int row = 0; row < 2; ++row)
    {
        EXPECT_EQ(page.GetList().GetItemImage(row), COptCenterCase::kStarted) << row;
        locations.insert(page.GetList().GetItemText(row, 1).str());
    }
    EXPECT_EQ(locations, (std::set<std::string>{"local:1", "local:2"}));
    EXPECT_EQ(page.GetList().GetItemImage(2), COptCenterCase::kWaiting);
    ASSERT_TRUE(PumpUntilStudyEnds());

    const int best = study->GetBestCase();
    ASSERT_GE(best, 0);
    for (int row = 0; row < 4; ++row)
    {
        SCOPED_TRACE(row);
        EXPECT_EQ(page.GetList().GetItemImage(row), COptCenterCase::kFinished);
        COLORREF text = 0, back = 0;
        const bool isBest = static_cast<int>(page.GetList().GetItemData(row)) == best;
        EXPECT_EQ(page.GetRowColours(row, text, back), isBest);
        // The list shows the best case's colours as the cases finish.
        EXPECT_EQ(page.GetList().GetItemBkColor(row),
                  isBest ? COptCenterTaskPage::kBestBack : CLR_DEFAULT);
        EXPECT_EQ(page.GetList().GetItemTextColor(row),
                  isBest ? COptCenterTaskPage::kBestText : CLR_DEFAULT);
    }
    sheet->OnClose();
    EXPECT_EQ(m_app->GetOptCenterDlg(), nullptr);
}

namespace
{
constexpr const char* kPeerVariable = "SORVIK_STUDY_PEER";
constexpr const char* kPeerLine = "study-peer: ";

/// The second modeller: another copy of the program of the same user (the first one's
/// temporary and settings folders) with a study of its own, whose runs go on until the first
/// one tells it to stop them (stopped runs end as finished, with what they reached). Run only
/// by the test below, as a process of its own.
TEST_F(CAppObjStudyTest, DISABLED_SecondModeller)
{
    const char* first = std::getenv(kPeerVariable);
    if (!first)
        GTEST_SKIP() << "runs only as the second modeller of the two-modeller test";
    const fs::path shared = first;
    m_app->ExitInstance();
    m_app = std::make_unique<CAppObj>(TestAppOptions(shared));
    ASSERT_TRUE(m_app->InitInstance());
    ASSERT_TRUE(m_app->GetPrograms().HasSolverPrograms());
    UseLocalSlotsOnly(2);
    fs::create_directories(shared / "second");
    COptCenter* study = MakeBlockStudy(shared / "second" / "second.hcc", {0.1, 0.2, 0.3});
    ASSERT_NE(study, nullptr);
    CSorvikDoc& doc = *m_app->GetCurrentDocument();
    static_cast<CProps_SBL*>(m_block->GetProps())->GetHeatSource().SetPower(40.0);
    doc.GetSolverSettings()->nMaxIterations = 1000000;
    doc.GetSolverSettings()->fStopPrecision = 0.0;
    ASSERT_TRUE(doc.OnSaveDocument((shared / "second" / "second.hcc").c_str()));
    COptSetupTextLog log;
    study->Setup(log);
    ASSERT_EQ(study->GetCaseCount(), 3) << log.text.GetString();
    study->SetUseServers(true);
    study->Start();
    std::cout << kPeerLine << "started " << CountStarted(*study) << " in "
              << GetSolverServerSettings().localTaskFolder.str() << std::endl;
    std::string line;
    std::getline(std::cin, line);
    study->Stop();
    // The stop request went into this study's own cases' folders: the two endless runs end.
    // (The file itself is no proof: the solver takes it away as it reads it.)
    ASSERT_TRUE(PumpUntilStudyEnds());
    // The two stopped runs keep what they reached; the study ended with them, its third case
    // never started.
    EXPECT_EQ(CountStarted(*study), 0);
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(study->GetCase(i)->status, COptCenterCase::kWaiting) << i;
    EXPECT_EQ(study->GetCase(2)->status, COptCenterCase::kWaiting);
    std::cout << kPeerLine << "ended" << std::endl;
}

TEST_F(CAppObjStudyTest, ASecondModellersStudyAtTheSameTimeLeavesThisOneAlone)
{
    ASSERT_TRUE(m_app->GetPrograms().HasSolverPrograms());
    UseLocalSlotsOnly(2);
    CSorvikDoc& doc = *m_app->GetCurrentDocument();
    const fs::path project = m_folder / "first.hcc";
    COptCenter* study = MakeBlockStudy(project, {0.1, 0.2, 0.3, 0.4});
    ASSERT_NE(study, nullptr);
    static_cast<CProps_SBL*>(m_block->GetProps())->GetHeatSource().SetPower(1.0);
    ASSERT_TRUE(doc.OnSaveDocument(project.c_str()));
    COptSetupTextLog log;
    study->Setup(log);
    ASSERT_EQ(study->GetCaseCount(), 4) << log.text.GetString();
    study->SetUseServers(true);

    // The second modeller starts its endless cases first, on slots of its own.
    std::signal(SIGPIPE, SIG_IGN);
    int toPeer[2];
    int fromPeer[2];
    ASSERT_EQ(::pipe(toPeer), 0);
    ASSERT_EQ(::pipe(fromPeer), 0);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    std::string peerVariable = std::string(kPeerVariable) + "=" + m_folder.string();
    env.push_back(peerVariable.data());
    env.push_back(nullptr);
    std::string self = "/proc/self/exe";
    std::string filter = "--gtest_filter=CAppObjStudyTest.DISABLED_SecondModeller";
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        ::dup2(toPeer[0], STDIN_FILENO);
        ::dup2(fromPeer[1], STDOUT_FILENO);
        for (const int fd : {toPeer[0], toPeer[1], fromPeer[0], fromPeer[1]})
            ::close(fd);
        ::execve(argv[0], argv, env.data());
        ::_exit(127);
    }
    ::close(toPeer[0]);
    ::close(fromPeer[1]);
    FILE* peerOut = ::fdopen(fromPeer[0], "r");
    ASSERT_NE(peerOut, nullptr);
    std::string said, started;
    char buffer[1024];
    const std::string startedLine = std::string(kPeerLine) + "started ";
    while (started.empty() && std::fgets(buffer, sizeof buffer, peerOut))
    {
        said += buffer;
        if (std::string(buffer).rfind(startedLine, 0) == 0)
            started = buffer;
    }
    const bool peerRuns = !started.empty();
    EXPECT_TRUE(peerRuns) << said;
    EXPECT_EQ(started.rfind(startedLine + "2 in ", 0), 0u) << started;
    const std::string peerSlots =
        peerRuns
            ? started.substr(startedLine.size() + 5, started.find('\n') - startedLine.size() - 5)
            : std::string();

    // This study takes slots of its own while the other's cases run; the other one's stop
    // request is written while these run, into its own cases' folders.
    study->Start();
    EXPECT_EQ(CountStarted(*study), 2);
    const std::string mine = GetSolverServerSettings().localTaskFolder.str();
    EXPECT_NE(mine, peerSlots);
    const char stop[] = "stop\n";
    EXPECT_EQ(::write(toPeer[1], stop, sizeof stop - 1), static_cast<ssize_t>(sizeof stop - 1));
    ::close(toPeer[1]);
    ASSERT_TRUE(PumpUntilStudyEnds());
    while (std::fgets(buffer, sizeof buffer, peerOut))
        said += buffer;
    std::fclose(peerOut);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    EXPECT_NE(said.find(std::string(kPeerLine) + "ended"), std::string::npos) << said;

    // Every case of this study ran to its end with its own answer; no stop request reached
    // its slots.
    const fs::path folder = m_folder / "first-Optimization";
    const double ambient = doc.GetGlobalSettingsObject()->fTemperature;
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const COptCenterCase& item = *study->GetCase(i);
        EXPECT_EQ(item.status, COptCenterCase::kFinished);
        ASSERT_EQ(item.functions.size(), 1u);
        // 1 W: well below what the other modeller's 40 W block would reach.
        EXPECT_GT(item.functions[0]->value, ambient + 0.01);
        EXPECT_LT(item.functions[0]->value, ambient + 100.0);
        const std::string name = "Case-" + std::to_string(i + 1);
        EXPECT_TRUE(fs::exists(folder / (name + ".plt")));
    }
    for (int n = 1; n <= 2; ++n)
        EXPECT_FALSE(fs::exists(SlotFolder(n) / "stop.dat")) << n;
    // Each study's cases in its own run folder.
    EXPECT_FALSE(fs::exists(folder / "Case-5.hcc"));
    EXPECT_FALSE(fs::exists(m_folder / "second" / "second-Optimization" / "Case-3.plt"));
    ASSERT_FALSE(m_boxes.GetBoxes().empty());
    EXPECT_EQ(m_boxes.GetBoxes().back().text, "Optimization completed");
}
} // namespace
