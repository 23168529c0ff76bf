// Stopping a run from the Solver menu on the toolkit: while a long run of the stand-in solver
// goes, Start/Stop asks whether to stop; Yes ends the run at the next iteration, long before
// its limit, and its results are kept.
#include "tests/app/DrivenFlowCase.h"
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"

#include "app/CAppObj.h"

#include "solver/run/CIterationLogBase.h"
#include "solver/run/CMonitorData.h"
#include "solver/run/CSolverRun.h"
#include "solver/run/CSolverRunControl.h"

#include "document/CSolverSettings.h"

#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "platform/CMutex.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
/// The records the run's monitor data holds.
int StoredRecords(CMonitorData& data)
{
    CSingleLock lock(&data.GetMutex(), true);
    return data.GetLogCount() > 0 ? data.GetLog(data.GetLogCount() - 1)->GetCount() : 0;
}
} // namespace

TEST(SolverStopGuiTest, TheMenusStartStopStopsALongRunAndKeepsItsResults)
{
    ASSERT_TRUE(StartWxForTests());
    constexpr int kLimit = 3000;
    const char* const item = "Start/Stop";
    CWxBoxAnswers answers;
    const TempFolder testFolder("solver-stop-gui");
    const std::filesystem::path folder = testFolder.Path();
    RunSession(folder,
               [&](CAppObj& app, CWxMainFrame& frame)
               {
                   ASSERT_TRUE(app.GetPrograms().HasSolverPrograms());
                   CSorvikDoc& doc = *app.GetCurrentDocument();
                   ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, 1);
                   block->SetName("Block");
                   doc.GetPackageRoot()->GetInterior()->AddChild(block.Get());
                   MakeDrivenFlowCase(doc, *block);
                   doc.GetSolverSettings()->nMaxIterations = kLimit;
                   doc.GetSolverSettings()->nCpuCores = 1;
                   const std::filesystem::path project = folder / "Stop.hcc";
                   ASSERT_TRUE(doc.OnSaveDocument(project.c_str()));
                   doc.SetPathName(project.c_str(), FALSE);
                   auto* data = dynamic_cast<CMonitorData*>(doc.GetMonitorData());
                   ASSERT_NE(data, nullptr);

                   // The menu item starts the run, and the same item asks to stop it.
                   ASSERT_TRUE(ChooseMenu(frame, "Solver", item));
                   ASSERT_TRUE(app.IsSolverRunning());
                   ASSERT_TRUE(
                       WaitFor([&] { return StoredRecords(*data) >= kIterationsBeforeStop; }, 240));
                   // Yes to the stop question, No to the end's offer of the results.
                   answers.Queue({IDYES, IDNO});
                   ASSERT_TRUE(ChooseMenu(frame, "Solver", item)) << "not offered during the run";
                   ASSERT_TRUE(WaitFor([&] { return !app.IsSolverRunning(); }, 240));
                   ASSERT_TRUE(WaitFor([&] { return answers.GetBoxes().size() >= 2; }, 30));
                   EXPECT_EQ(answers.GetBoxes()[0].text, "Terminate Solver on next iteration?");
                   EXPECT_NE(answers.GetBoxes()[1].text.Find("terminated by user"), -1)
                       << answers.GetBoxes()[1].text;
                   EXPECT_LT(StoredRecords(*data), kLimit / 2) << "the run went on";
                   // The stopped run's results are kept.
                   const std::filesystem::path plot =
                       app.GetSolverRuns().GetRun().GetPlotPath().str();
                   EXPECT_TRUE(std::filesystem::is_regular_file(plot)) << plot;
               });
}
