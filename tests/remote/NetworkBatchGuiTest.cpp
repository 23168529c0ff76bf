// The batch queue dialog on the toolkit following a network batch on the sshd fixture's two
// hosts: two flow cases show running at their servers while the third waits; asked to stop,
// they end as stopped by the user and the third runs on a freed server. The dialog is
// saved as a picture when the batch is over (SORVIK_SCREENSHOT names the folder when set); a
// process captures the screen once, so that is the one picture.
#include "tests/app/DrivenFlowCase.h"
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/CScopedEnvironment.h"
#include "tests/platform/TempFolder.h"
#include "tests/remote/RemoteTestRun.h"

#include "app/CAppObj.h"

#include "solver/CBatchProcDlg.h"
#include "solver/run/BatchDialogIds.h"
#include "solver/run/CBatchList.h"

#include "document/CGlobalSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CommandIds.h"

#include "platform/CScriptedUiService.h"
#include "platform/window/CWndPeer.h"
#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

/// Saves the dialog's window after letting it paint.
void SaveDialog(CBatchProcDlg& dialog, const fs::path& path)
{
    wxWindow* window = CWxHost::WindowOf(dialog.GetPeer());
    ASSERT_NE(window, nullptr);
    for (int i = 0; i < 5; ++i)
    {
        wxMilliSleep(50);
        Pump();
    }
    SaveScreenshot(*window, path.string().c_str());
    EXPECT_TRUE(fs::is_regular_file(path)) << path;
}
} // namespace

TEST(NetworkBatchGuiTest, DialogFollowsTheCasesOnTheirServers)
{
    const fs::path fixture = remote_test::FixtureFolder("SORVIK_TEST_SSH");
    if (fixture.empty())
        GTEST_SKIP() << "no sshd fixture (SORVIK_TEST_SSH)";
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("network-batch-gui");
    const fs::path folder = testFolder.Path();
    RunSession(
        folder,
        [&](CAppObj& app, CWxMainFrame& wxFrame)
        {
            (void)wxFrame;
            ASSERT_TRUE(app.GetPrograms().HasSolverPrograms());
            // The batch's boxes are answered here: a real one would wait for a click.
            CScriptedUiService boxes;
            const TScopedRegistration<IUiService> answers(boxes);
            const CScopedEnvironment noCluster("SLURM_CONF", (fixture / "no_slurm.conf").c_str());
            const remote_test::CScopedServerSettings servers(
                remote_test::WriteServersConfig(fixture, "gui_config", {"srv1", "srv2"}));
            CSorvikDoc& doc = *app.GetCurrentDocument();
            CBatchList& queue = app.GetBatchQueue().GetBatchList();
            // Only this batch's runs write their output there.
            const fs::path tasks = fixture / "home" / "SorvikTask";
            std::error_code error;
            for (const char* host : {"srv1", "srv2"})
                fs::remove(tasks / host / "output.dat", error);
            for (const char* name : {"Alpha", "Bravo", "Charlie"})
            {
                // The first two keep the solver going with the air's flow until they are
                // stopped; the third is heat alone, done in a moment.
                const bool flow = std::string(name) != "Charlie";
                doc.SetModifiedFlag(FALSE);
                doc.OnNewDocument();
                ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, 1);
                block->SetName("Block");
                // A block of a size the model check accepts (a new one has none yet).
                block->GetGeometry()->SetSize({0.1, 0.1, 0.1});
                block->SetTransform(CTransform({0.4, 0.4, 0.4}, {}));
                doc.GetPackageRoot()->GetInterior()->AddChild(block.Get());
                doc.GetSolverSettings()->nMaxIterations = flow ? 100000 : 200;
                doc.GetSolverSettings()->nCpuCores = 1;
                doc.GetGlobalSettingsObject()->bEnableFlow = 0;
                // Only the stop ends a flow case.
                if (flow)
                    MakeDrivenFlowCase(doc, *block);
                const fs::path project = folder / (std::string(name) + ".hcc");
                ASSERT_TRUE(doc.OnSaveDocument(project.c_str()));
                doc.SetPathName(project.c_str(), FALSE);
                queue.InsertItem(queue.GetCount(), new BatchItem(project.c_str()));
            }

            app.GetCommandRoute().OnCmdMsg(ID_BATCH_CONFIG, CN_COMMAND, nullptr, nullptr);
            Pump();
            auto* dialog = dynamic_cast<CBatchProcDlg*>(app.GetBatchQueue().GetBatchDialog());
            ASSERT_NE(dialog, nullptr);
            dialog->CheckDlgButton(ID_BATCH_NETWORK, BST_CHECKED);
            dialog->SendMessage(WM_COMMAND, ID_BATCH_START);
            ASSERT_TRUE(app.IsBatchRunning());
            // The first row is selected: its case runs on the first server, the second on
            // the other, and the third waits for one of them.
            EXPECT_EQ(dialog->GetStatusLine(2).GetFullText(), "Running at ssh:srv1");
            EXPECT_EQ(queue.GetItem(1)->state, BatchItem::kRunning);
            EXPECT_EQ(queue.GetItem(2)->state, BatchItem::kWaiting);

            // As "Skip to the next project" does: the running cases stop after their
            // iteration, and the runner goes on with the third. Each solver is held, some
            // iterations into its case and not converged, while the request is written, so
            // that a loaded machine cannot let it end first. A failed check here goes on to the
            // end of the batch, where the dialog closes: the session cannot end while it is open.
            remote_test::CHeldSolvers held;
            for (const char* host : {"srv1", "srv2"})
            {
                SCOPED_TRACE(host);
                EXPECT_TRUE(WaitFor(
                    [&] { return remote_test::SolverReached(tasks / host, kIterationsBeforeStop); },
                    60));
                EXPECT_TRUE(held.Hold(remote_test::RunningSolver(tasks / host)))
                    << remote_test::ReadSolverOutput(tasks / host).text;
                const remote_test::TSolverOutput said = remote_test::ReadSolverOutput(tasks / host);
                EXPECT_EQ(said.status, "") << said.text;
            }
            EXPECT_EQ(queue.GetItem(0)->state, BatchItem::kRunning) << "ended before the request";
            EXPECT_EQ(queue.GetItem(1)->state, BatchItem::kRunning) << "ended before the request";
            const int requested = app.RequestSolverStop();
            held.Release();
            EXPECT_EQ(requested, 1);
            const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
            while (app.IsBatchRunning() && std::chrono::steady_clock::now() < end)
            {
                wxMilliSleep(50);
                Pump();
            }
            Pump();
            ASSERT_FALSE(app.IsBatchRunning());
            // Both read the request: stopped, failed.
            for (int i = 0; i < 2; ++i)
            {
                SCOPED_TRACE(i);
                EXPECT_EQ(queue.GetItem(i)->state, BatchItem::kFailed);
                EXPECT_EQ(queue.GetItem(i)->message, ">>>>>  Terminated by user");
            }
            EXPECT_EQ(queue.GetItem(2)->state, BatchItem::kDone)
                << queue.GetItem(2)->message.GetString();
            EXPECT_EQ(dialog->GetStatusLine(2).GetFullText(),
                      "Failed at ssh:srv1: >>>>>  Terminated by user");
            SaveDialog(*dialog, ScreenshotPath(folder, "network-batch-over.png"));
            const std::vector<std::string> completed = {"Batch job has been completed"};
            std::vector<std::string> told;
            for (const auto& box : boxes.GetBoxes())
                told.emplace_back(box.text.GetString());
            EXPECT_EQ(told, completed);

            // Nothing runs: the dialog closes (its changed queue not saved).
            boxes.QueueAnswers({IDNO});
            dialog->SendMessage(WM_COMMAND, IDCANCEL);
            Pump();
            EXPECT_EQ(app.GetBatchQueue().GetBatchDialog(), nullptr);
        });
}
