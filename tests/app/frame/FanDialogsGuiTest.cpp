// The fan kinds in the running program: Components > Parametric Objects > Blower Fan inserts a
// blower that draws its scroll mesh in the views, and the Properties button opens "Blower Fan
// Properties", where a flow rate is typed and applied; then the axial fan, whose dialog shows
// both its pages and applies a hub. The main window and the dialogs are saved as pictures
// (kept in the folder SORVIK_SCREENSHOT names, when set).
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"

#include "dialogs/parametric/CBlowerObjDlg.h"
#include "dialogs/parametric/CFanHubShroudDlg.h"

#include "objects/parametric/CBlowerObj.h"
#include "objects/parametric/CBlowerObjLayout.h"
#include "objects/parametric/CFanHubShroudLayout.h"
#include "objects/parametric/CFanHubShroudObj.h"

#include "model/props/CProps_FAN.h"

#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/wx.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace
{
TEST(FanDialogsGuiTest, BlowerAndAxialFanInsertedDrawnAndEdited)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("fan-dialogs-gui");
    const fs::path folder = testFolder.Path();
    CMainFrameGuiSession session;
    session.Start(folder);
    if (!session.IsUp())
        return;
    CWxMainFrame* frame = session.GetFrame();
    CSorvikDoc* doc = session.GetApp()->GetCurrentDocument();
    ASSERT_NE(doc, nullptr);

    ASSERT_TRUE(ChooseMenu(*frame, "Components", "Blower Fan"));
    Pump();
    auto* blower = dynamic_cast<CBlowerObj*>(doc->GetCurrentObject());
    ASSERT_NE(blower, nullptr);
    // The views draw the scroll mesh: its triangles and outline are there to draw.
    EXPECT_GT(blower->GetFacetCount(), 200);
    EXPECT_GT(blower->GetEdgeCount(), 100);
    SaveScreenshot(*frame, ScreenshotPath(folder, "blower-fan-inserted.png").c_str());

    ASSERT_TRUE(ClickPropertiesButton(*frame));
    auto* dialog = dynamic_cast<CBlowerObjDlg*>(doc->GetEditDialog());
    ASSERT_NE(dialog, nullptr);
    wxWindow* window = CWxHost::WindowOf(dialog->GetPeer());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetLabel(), "Blower Fan Properties");
    auto* flow = wxDynamicCast(window->FindWindow(CFanOperatingBlock::IDC_FLOW_RATE), wxTextCtrl);
    ASSERT_NE(flow, nullptr);
    flow->SetValue("0.014");
    Pump();
    auto* velocity =
        wxDynamicCast(window->FindWindow(CFanOperatingBlock::IDC_VELOCITY_SHOWN), wxTextCtrl);
    ASSERT_NE(velocity, nullptr);
    EXPECT_EQ(velocity->GetValue(), "2");
    Press(*window, CPropDlgBase::kApplyCommand);
    Pump();
    EXPECT_DOUBLE_EQ(blower->GetFanProps()->Values().m_flowDp.GetIndependentValue(), 0.014);
    SaveScreenshot(*window, ScreenshotPath(folder, "blower-fan-dialog.png").c_str());
    Press(*window, IDOK);
    WaitFor([&] { return doc->GetEditDialog() == nullptr; });

    ASSERT_TRUE(ChooseMenu(*frame, "Components", "Axial Fan"));
    Pump();
    auto* axial = dynamic_cast<CFanHubShroudObj*>(doc->GetCurrentObject());
    ASSERT_NE(axial, nullptr);
    ASSERT_TRUE(ClickPropertiesButton(*frame));
    auto* axialDialog = dynamic_cast<CFanHubShroudDlg*>(doc->GetEditDialog());
    ASSERT_NE(axialDialog, nullptr);
    wxWindow* axialWindow = CWxHost::WindowOf(axialDialog->GetPeer());
    ASSERT_NE(axialWindow, nullptr);
    EXPECT_EQ(axialWindow->GetLabel(), "Axial Fan");
    SaveScreenshot(*axialWindow, ScreenshotPath(folder, "axial-fan-layout.png").c_str());
    axialDialog->GetAdaptor().SelectPage(1);
    Pump();
    wxWindow* shroud = CWxHost::WindowOf(axialDialog->GetShroudPage()->GetPeer());
    ASSERT_NE(shroud, nullptr);
    EXPECT_TRUE(shroud->IsShown());
    auto* hub =
        wxDynamicCast(shroud->FindWindow(CPropPanelFanHubShroud::IDC_HUB_DIAMETER), wxTextCtrl);
    ASSERT_NE(hub, nullptr);
    // The program shows lengths in mm.
    hub->SetValue("40");
    Pump();
    Press(*axialWindow, CPropDlgBase::kApplyCommand);
    Pump();
    EXPECT_DOUBLE_EQ(axial->GetFanLayout()->HubDiameter, 0.04);
    EXPECT_EQ(axial->GetGeneratedCount(), 2);
    SaveScreenshot(*axialWindow, ScreenshotPath(folder, "axial-fan-shroud.png").c_str());
    Press(*axialWindow, IDOK);
    WaitFor([&] { return doc->GetEditDialog() == nullptr; });
    SaveScreenshot(*frame, ScreenshotPath(folder, "fans-inserted.png").c_str());
    session.Finish();
}
} // namespace
