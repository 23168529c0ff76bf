// The batch queue dialog on the toolkit with a local batch of three small projects run by the
// stand-in solver: the dialog opens over the minimised main window, shows each case's state
// as the batch goes on, and is saved as a picture (to SORVIK_SCREENSHOT when set).
#include "tests/app/frame/MainFrameGuiSession.h"

#include "app/CAppObj.h"

#include "solver/BatchCommandIds.h"
#include "solver/CBatchList.h"
#include "solver/CBatchProcDlg.h"

#include "document/CGlobalSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"
#include "document/CommandIds.h"

#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "platform/CScriptedUiService.h"
#include "platform/window/CWndPeer.h"
#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

TEST(BatchQueueGuiTest, LocalBatchShowsEachCaseDoneInTheDialog)
{
    ASSERT_TRUE(StartWxForTests());
    const std::filesystem::path folder = MakeTestFolder("batch-queue-gui");
    RunSession(
        folder,
        [&](CAppObj& app, CWxMainFrame& wxFrame)
        {
            (void)wxFrame;
            ASSERT_TRUE(app.HasSolverPrograms());
            // The batch's boxes are answered here: a real one would wait for a click.
            CScriptedUiService boxes;
            const TScopedRegistration<IUiService> answers(boxes);
            CSorvikDoc& doc = *app.GetCurrentDocument();
            CBatchList& queue = app.GetBatchList();
            for (const char* name : {"Alpha", "Bravo", "Charlie"})
            {
                doc.SetModifiedFlag(FALSE);
                doc.OnNewDocument();
                ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, 1);
                block->SetName("Block");
                doc.GetPackageRoot()->GetInterior()->AddChild(block.Get());
                doc.GetSolverSettings()->nMaxIterations = 200;
                doc.GetSolverSettings()->nCpuCores = 1;
                doc.GetGlobalSettingsObject()->bEnableFlow = 0;
                const std::filesystem::path project = folder / (std::string(name) + ".hcc");
                ASSERT_TRUE(doc.OnSaveDocument(project.c_str()));
                doc.SetPathName(project.c_str(), FALSE);
                queue.InsertItem(queue.GetCount(), new BatchItem(project.c_str()));
            }

            app.GetCommandRoute().OnCmdMsg(ID_BATCH_CONFIG, CN_COMMAND, nullptr, nullptr);
            Pump();
            CBatchProcDlg* dialog = app.GetBatchDialog();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->GetList().GetItemCount(), 3);

            dialog->SendMessage(WM_COMMAND, ID_BATCH_START);
            EXPECT_TRUE(app.IsBatchRunning());
            const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(4);
            while (app.IsBatchRunning() && std::chrono::steady_clock::now() < end)
            {
                wxMilliSleep(50);
                Pump();
            }
            Pump();
            ASSERT_FALSE(app.IsBatchRunning());
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(queue.GetItem(i)->state, BatchItem::kDone)
                    << queue.GetItem(i)->message.GetString();
            EXPECT_EQ(dialog->GetStatusLine(2).GetFullText(), "Successfully completed");
            if (wxWindow* window = CWxHost::WindowOf(dialog->GetPeer()))
            {
                for (int i = 0; i < 5; ++i)
                {
                    wxMilliSleep(50);
                    Pump();
                }
                SaveScreenshot(*window, ScreenshotPath(folder, "batch-queue.png").string().c_str());
            }
            // Nothing runs: the dialog closes (its changed queue not saved) and the main
            // window comes back.
            boxes.QueueAnswers({IDNO});
            dialog->SendMessage(WM_COMMAND, IDCANCEL);
            Pump();
            EXPECT_EQ(app.GetBatchDialog(), nullptr);
        });
}
