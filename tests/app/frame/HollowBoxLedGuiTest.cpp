// The hollow box and the LED in the running program: Components > Parametric Objects > Hollow
// Box inserts a box whose Properties open "Hollow Box"; with the x-max wall unchecked, Apply
// leaves five walls in the 3-D view and Undo brings the sixth back. The LED is inserted and
// its dialog opened the same way, and Properties on an inclined block opens the solid-block
// dialog on its segments' material. The main window and the dialogs are saved as pictures
// (kept in the folder SORVIK_SCREENSHOT names, when set).
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/app/frame/View3DPicture.h"
#include "tests/platform/TempFolder.h"

#include "dialogs/parametric/CHollowBoxDlg.h"
#include "dialogs/parametric/CInclinedMaterialDlg.h"
#include "dialogs/parametric/CLedDlg.h"
#include "dialogs/parametric/HollowBoxPanels.h"

#include "dialogs/properties/ThermalDialogIds.h"

#include "objects/parametric/CHollowBoxLayout.h"
#include "objects/parametric/CHollowBoxObj.h"
#include "objects/parametric/CInclinedObj.h"
#include "objects/parametric/CLedObj.h"

#include "document/CSorvikDoc.h"

#include "model/props/CProps_SBL.h"
#include "model/tree/CCompObj.h"

#include "foundation/CommandIds.h"

#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/wx.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace
{
TEST(HollowBoxLedGuiTest, HollowBoxLosesAWallAndGetsItBackThenTheLedDialog)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("hollow-box-gui");
    const fs::path folder = testFolder.Path();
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

    ASSERT_TRUE(ChooseMenu(*frame, "Components", "Hollow Box"));
    Pump();
    auto* box = dynamic_cast<CHollowBoxObj*>(doc->GetCurrentObject());
    ASSERT_NE(box, nullptr);
    const CString name = box->GetName();
    EXPECT_EQ(box->GetGeneratedCount(), 6);
    SaveScreenshot(*frame, ScreenshotPath(folder, "hollow-box-inserted.png").c_str());

    ASSERT_TRUE(ClickPropertiesButton(*frame));
    auto* dialog = dynamic_cast<CHollowBoxDlg*>(doc->GetEditDialog());
    ASSERT_NE(dialog, nullptr);
    wxWindow* window = CWxHost::WindowOf(dialog->GetPeer());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetLabel(), "Hollow Box");
    dialog->GetAdaptor().SelectPage(0);
    Pump();
    wxWindow* sizePage = CWxHost::WindowOf(dialog->GetSizePage().GetPeer());
    ASSERT_NE(sizePage, nullptr);
    // A box large enough in the view for its open side to show (the program shows mm).
    for (const int id : {CPropPanelHollowBoxBase::IDC_SIZE_X, CPropPanelHollowBoxBase::IDC_SIZE_Y,
                         CPropPanelHollowBoxBase::IDC_SIZE_Z})
    {
        auto* edit = wxDynamicCast(sizePage->FindWindow(id), wxTextCtrl);
        ASSERT_NE(edit, nullptr);
        edit->SetValue("600");
    }
    Press(*window, CPropDlgBase::kApplyCommand);
    Pump();
    EXPECT_DOUBLE_EQ(box->GetHollowBoxLayout()->Size.y, 0.6);
    // Seen from the front the x-max side is edge-on: the camera turns about the vertical axis
    // and tips a little, so that the side faces the viewer.
    const double up[3] = {0.0, 1.0, 0.0};
    const double across[3] = {1.0, 0.0, 0.0};
    view->RotateCamera(up, -0.7, false);
    view->RotateCamera(across, 0.4, true);
    Pump();
    const TPicture closed = Grab(*view);
    auto* xMax = wxDynamicCast(
        sizePage->FindWindow(CPropPanelHollowBoxBase::IDC_WALL_FIRST + 1), wxCheckBox);
    ASSERT_NE(xMax, nullptr);
    EXPECT_TRUE(xMax->GetValue());
    xMax->SetValue(false);
    Pump();
    Press(*window, CPropDlgBase::kApplyCommand);
    Pump();
    EXPECT_EQ(box->GetHollowBoxLayout()->Walls, 63 & ~2);
    EXPECT_EQ(box->GetGeneratedCount(), 5);
    EXPECT_EQ(box->FindChildByName("x-max"), nullptr);
    SaveScreenshot(*window, ScreenshotPath(folder, "hollow-box-dialog.png").c_str());
    Press(*window, IDOK);
    WaitFor([&] { return doc->GetEditDialog() == nullptr; });
    Pump();
    // The open side shows inside the box.
    const TPicture open = Grab(*view);
    EXPECT_GT(CountChangedPixels(closed, open), 200) << "the open side is not drawn";
    SaveScreenshot(*frame, ScreenshotPath(folder, "hollow-box-five-walls.png").c_str());

    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const int undo = bar->FindMenuItem("Edit", "Undo");
    ASSERT_NE(undo, wxNOT_FOUND);
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    bar->UpdateMenus();
    ChooseCommand(*frame, undo);
    Pump();
    // Undo reads the model back from its record: the box is found again by name.
    auto* restored =
        dynamic_cast<CHollowBoxObj*>(doc->GetPackageRoot()->GetInterior()->FindChildByName(name));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetGeneratedCount(), 6);
    EXPECT_NE(restored->FindChildByName("x-max"), nullptr);
    SaveScreenshot(*frame, ScreenshotPath(folder, "hollow-box-undone.png").c_str());

    ASSERT_TRUE(ChooseMenu(*frame, "Components", "LED"));
    Pump();
    auto* led = dynamic_cast<CLedObj*>(doc->GetCurrentObject());
    ASSERT_NE(led, nullptr);
    ASSERT_TRUE(ClickPropertiesButton(*frame));
    auto* ledDialog = dynamic_cast<CLedDlg*>(doc->GetEditDialog());
    ASSERT_NE(ledDialog, nullptr);
    wxWindow* ledWindow = CWxHost::WindowOf(ledDialog->GetPeer());
    ASSERT_NE(ledWindow, nullptr);
    EXPECT_EQ(ledWindow->GetLabel(), "LED");
    SaveScreenshot(*ledWindow, ScreenshotPath(folder, "led-dialog.png").c_str());
    Press(*ledWindow, IDOK);
    WaitFor([&] { return doc->GetEditDialog() == nullptr; });
    session.Finish();
}

// The inclined block has no dialog of its own: Properties opens the solid-block dialog on the
// material of its segments, and Apply rebuilds them with the new values.
TEST(HollowBoxLedGuiTest, InclinedBlockPropertiesEditTheMaterialOfItsSegments)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("inclined-block-gui");
    const fs::path folder = testFolder.Path();
    CMainFrameGuiSession session;
    session.Start(folder);
    if (!session.IsUp())
        return;
    CAppObj& app = *session.GetApp();
    CWxMainFrame* frame = session.GetFrame();
    CSorvikDoc* doc = app.GetCurrentDocument();
    ASSERT_NE(doc, nullptr);

    ASSERT_TRUE(doc->OnCmdMsg(ID_INSERT_PRISMS_BAFFLE, CN_COMMAND, nullptr, nullptr));
    Pump();
    auto* block = dynamic_cast<CInclinedObj*>(doc->GetCurrentObject());
    ASSERT_NE(block, nullptr);
    ASSERT_GT(block->GetGeneratedCount(), 0);
    ASSERT_TRUE(ClickPropertiesButton(*frame));
    auto* dialog = dynamic_cast<CInclinedMaterialDlg*>(doc->GetEditDialog());
    ASSERT_NE(dialog, nullptr) << "Properties opened no material dialog";
    wxWindow* window = CWxHost::WindowOf(dialog->GetPeer());
    ASSERT_NE(window, nullptr);
    wxWindow* panel = CWxHost::WindowOf(dialog->GetHeatTransferPanel().GetPeer());
    ASSERT_NE(panel, nullptr);
    auto* power = wxDynamicCast(panel->FindWindow(thermal::IDC_POWER), wxTextCtrl);
    ASSERT_NE(power, nullptr);
    power->SetValue("7");
    Pump();
    Press(*window, CPropDlgBase::kApplyCommand);
    Pump();
    for (int i = 0; i < block->GetGeneratedCount(); ++i)
    {
        const auto* segment = dynamic_cast<const CCompObj*>(block->GetChild(i));
        ASSERT_NE(segment, nullptr);
        const auto* props = dynamic_cast<const CProps_SBL*>(segment->GetProps());
        ASSERT_NE(props, nullptr);
        EXPECT_EQ(props->GetHeatSource().GetTemperaturePower().GetIndependentValue(), 7.0);
    }
    SaveScreenshot(*window, ScreenshotPath(folder, "inclined-block-material.png").c_str());
    Press(*window, IDOK);
    WaitFor([&] { return doc->GetEditDialog() == nullptr; });
    session.Finish();
}
} // namespace
