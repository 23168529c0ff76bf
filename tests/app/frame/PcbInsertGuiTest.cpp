// A PCB created through the running program's menu (Components, PCB Components, Create PCB):
// the board is drawn in the 3-D panel, and copper artwork given to its top layer is drawn on
// the board's face. The main window is saved as a picture (kept in the folder
// SORVIK_SCREENSHOT names, when set).
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/app/frame/View3DPicture.h"
#include "tests/platform/TempFolder.h"

#include "document/CSorvikDoc.h"

#include "objects/pcb/CNewPcbBoardGrp.h"
#include "objects/pcb/CNewPcbLayer.h"
#include "objects/pcb/CNewPcbLayerEntity.h"
#include "objects/pcb/CNewPcbObj.h"

#include "foundation/UpdateHints.h"

#include <gtest/gtest.h>

#include <wx/wx.h>

#include <filesystem>
#include <vector>

TEST(PcbInsertGuiTest, CreatePcbFromTheMenuIsDrawnWithItsArtwork)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("pcb-gui");
    const std::filesystem::path folder = testFolder.Path();
    CMainFrameGuiSession session;
    session.Start(folder);
    if (!session.IsUp())
        return;
    CAppObj& app = *session.GetApp();
    CWxMainFrame* frame = session.GetFrame();
    CSorvikDoc* doc = app.GetCurrentDocument();
    ASSERT_NE(doc, nullptr);
    C3DView* view = ActivePanel3DView(app);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->HasContext());
    const TPicture empty = Grab(*view);

    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const int create = bar->FindMenuItem("Components", "Create PCB");
    ASSERT_NE(create, wxNOT_FOUND);
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    bar->UpdateMenus();
    ASSERT_TRUE(bar->IsEnabled(create));
    ChooseCommand(*frame, create);
    CNewPcbObj* pcb = doc->GetCurrentObject() ? doc->GetCurrentObject()->AsNewPcbObj() : nullptr;
    ASSERT_NE(pcb, nullptr);
    ASSERT_NE(pcb->GetBoardGroup(), nullptr);
    Pump();
    const TPicture board = Grab(*view);
    EXPECT_GT(CountChangedPixels(empty, board), 200) << "the board is not drawn";
    const wxImage before = CaptureScreen(frame->GetScreenRect()).ConvertToImage();

    // Copper artwork on the top layer: a wide trace and a pad with a hole, on the board face.
    CNewPcbLayer* top = pcb->GetLayer(pcb->GetLayerCount() - 1);
    ASSERT_NE(top, nullptr);
    top->m_nArtwork = 1;
    ASSERT_TRUE(top->AddEntity(new CNewPcbLayerEntity_Line(0.02F, 0.05F, 0.18F, 0.35F, 2e-3F, 0)));
    ASSERT_TRUE(top->AddEntity(new CNewPcbLayerEntity_Polygon(
        {{0.03, 0.25}, {0.15, 0.25}, {0.15, 0.37}, {0.03, 0.37}, {0.06, 0.34}, {0.12, 0.34},
         {0.12, 0.28}, {0.06, 0.28}},
        {4, 4}, 0.0108)));
    doc->RebuildPreprocData();
    doc->NotifyUpdate(nullptr, kHintPropertiesApplied, pcb);
    Pump();
    // The board lies edge-on in the 3-D panel's first view; its top view in the 2-D panel
    // shows the copper on the board's face. On a busy machine the views may take a while.
    int changed = 0;
    for (int attempt = 0; attempt < 40 && changed <= 500; ++attempt)
    {
        if (attempt > 0)
            Pump();
        const wxImage after = CaptureScreen(frame->GetScreenRect()).ConvertToImage();
        ASSERT_EQ(before.GetWidth(), after.GetWidth());
        ASSERT_EQ(before.GetHeight(), after.GetHeight());
        changed = 0;
        const unsigned char* a = before.GetData();
        const unsigned char* b = after.GetData();
        for (int i = 0; i < before.GetWidth() * before.GetHeight() * 3; i += 3)
            changed += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    }
    EXPECT_GT(changed, 500) << "the artwork is not drawn";
    SaveScreenshot(*frame, ScreenshotPath(folder, "pcb-created.png").c_str());
    session.Finish();
}

TEST(PcbInsertGuiTest, AddIcPackageFromTheMenuPutsAPackageOnTheBoardAndUndoes)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("pcb-package-gui");
    const std::filesystem::path folder = testFolder.Path();
    CMainFrameGuiSession session;
    session.Start(folder);
    if (!session.IsUp())
        return;
    CAppObj& app = *session.GetApp();
    CWxMainFrame* frame = session.GetFrame();
    CSorvikDoc* doc = app.GetCurrentDocument();
    ASSERT_NE(doc, nullptr);
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const int create = bar->FindMenuItem("Components", "Create PCB");
    const int addPackage = bar->FindMenuItem("Components", "Add IC Package");
    const int undo = bar->FindMenuItem("Edit", "Undo");
    ASSERT_NE(create, wxNOT_FOUND);
    ASSERT_NE(addPackage, wxNOT_FOUND);
    ASSERT_NE(undo, wxNOT_FOUND);
    auto enabled = [&](int item)
    {
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        bar->UpdateMenus();
        return bar->IsEnabled(item);
    };
    // The PCB objects below the model's root, and the parts they hold besides their boards.
    auto countPcbs = [&](int& parts)
    {
        int pcbs = 0;
        parts = 0;
        std::vector<CNodeObj*> pending{doc->GetModelRoot()};
        while (!pending.empty())
        {
            CNodeObj* node = pending.back();
            pending.pop_back();
            CGroupObj* group = node ? node->AsGroupObj() : nullptr;
            if (!group)
                continue;
            if (node->AsNewPcbObj())
            {
                ++pcbs;
                parts += group->GetChildCount() - 1;
            }
            for (int i = 0; i < group->GetChildCount(); ++i)
                pending.push_back(group->GetChild(i));
        }
        return pcbs;
    };
    int parts = 0;
    ASSERT_EQ(countPcbs(parts), 0);
    // Without a PCB the package has nowhere to go.
    EXPECT_FALSE(enabled(addPackage));

    ChooseCommand(*frame, create);
    CNewPcbObj* pcb = doc->GetCurrentObject() ? doc->GetCurrentObject()->AsNewPcbObj() : nullptr;
    ASSERT_NE(pcb, nullptr);
    ASSERT_TRUE(enabled(addPackage));
    ChooseCommand(*frame, addPackage);
    Pump();
    CNodeObj* package = doc->GetCurrentObject();
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->GetParent(), pcb);
    EXPECT_STREQ(package->GetName(), "U1");
    EXPECT_EQ(pcb->GetChildCount(), 2);
    SaveScreenshot(*frame, ScreenshotPath(folder, "pcb-package.png").c_str());

    // Two undo steps take back the package and then the board.
    ASSERT_TRUE(enabled(undo));
    ChooseCommand(*frame, undo);
    Pump();
    EXPECT_EQ(countPcbs(parts), 1);
    EXPECT_EQ(parts, 0);
    ChooseCommand(*frame, undo);
    Pump();
    EXPECT_EQ(countPcbs(parts), 0);
    SaveScreenshot(*frame, ScreenshotPath(folder, "pcb-undone.png").c_str());
    session.Finish();
}
