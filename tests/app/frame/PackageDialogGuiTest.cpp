// The "IC Package" dialog in the running program: a package inserted through Components,
// Interior Components, IC Package; the Properties button opens the dialog; the type switched to
// BGA and the ball count typed on the "Balls" page, Apply builds the balls, which the 3-D panel
// draws; Undo gives the two-resistor block back. The BGA "Package" page shows its picture and
// whole unit captions. The BGA and DELPHI pages are kept as pictures (in the folder
// SORVIK_SCREENSHOT names, when set).
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/app/frame/View3DPicture.h"
#include "tests/platform/TempFolder.h"

#include "dialogs/packages/CChipFieldsPage.h"
#include "dialogs/packages/CChipObjPropsDlg.h"
#include "dialogs/packages/CChipPropsTabs.h"
#include "dialogs/packages/PackagePictures.h"
#include "ui/ResourceBitmaps.h"

#include "document/CSorvikDoc.h"

#include "objects/packages/CChipObj.h"
#include "objects/packages/CChipObjLayout_Bga.h"

#include "foundation/CommandIds.h"

#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/wx.h>

#include <filesystem>

namespace
{
namespace fs = std::filesystem;

/// Chooses entry `index` of the dialog's list `id` as the user would.
void ChooseEntry(wxWindow& dialog, int id, int index)
{
    wxWindow* list = dialog.FindWindow(id);
    ASSERT_NE(list, nullptr) << id;
    if (auto* choice = wxDynamicCast(list, wxChoice))
    {
        choice->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, id);
        event.SetEventObject(choice);
        event.SetInt(index);
        choice->GetEventHandler()->ProcessEvent(event);
    }
    else if (auto* combo = wxDynamicCast(list, wxComboBox))
    {
        combo->SetSelection(index);
        wxCommandEvent event(wxEVT_COMBOBOX, id);
        event.SetEventObject(combo);
        event.SetInt(index);
        combo->GetEventHandler()->ProcessEvent(event);
    }
    Pump();
}

/// Shows page `index` of the current panel and keeps a picture of the dialog.
void ShowPage(CChipObjPropsDlg& dialog, wxWindow& window, int index, const fs::path& shot)
{
    dialog.GetCurrentPanel()->GetAdaptor().SelectPage(index);
    Pump();
    SaveScreenshot(window, shot.c_str());
}
} // namespace

TEST(PackageDialogGuiTest, BgaBallsAppliedFromTheDialogAndUndone)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("package-dialog-gui");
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
    // An enclosure a little larger than the package, so that the panel shows the package's
    // parts at a size one can see.
    doc->GetPackageRoot()->SetSize(TPoint3D(0.06, 0.06, 0.02));
    doc->NotifyUpdate(nullptr, kHintGeometryChanged | kHintTreeChanged, nullptr);
    Pump();

    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const int icPackage = bar->FindMenuItem("Components", "IC Package");
    ASSERT_NE(icPackage, wxNOT_FOUND);
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    bar->UpdateMenus();
    ChooseCommand(*frame, icPackage);
    auto* chip = dynamic_cast<CChipObj*>(doc->GetCurrentObject());
    ASSERT_NE(chip, nullptr);
    ASSERT_EQ(chip->GetChipLayout()->GetType(), 0);
    const CString name = chip->GetName();
    Pump();
    const TPicture resistor = Grab(*view);
    SaveScreenshot(*frame, ScreenshotPath(folder, "ic-package-resistor.png").c_str());

    ASSERT_TRUE(ClickPropertiesButton(*frame));
    auto* dialog = dynamic_cast<CChipObjPropsDlg*>(doc->GetEditDialog());
    ASSERT_NE(dialog, nullptr);
    wxWindow* window = CWxHost::WindowOf(dialog->GetPeer());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetLabel(), "IC Package");

    ChooseEntry(*window, CChipObjPropsDlg::IDC_TYPE, CChipObjLayout_Bga::kType);
    ASSERT_EQ(dialog->GetCurrentType(), CChipObjLayout_Bga::kType);
    // The "Package" page: the package's picture, and the captions whole with their units.
    ShowPage(*dialog, *window, 0, ScreenshotPath(folder, "ic-package-bga-package.png"));
    CChipEditPage* package = dialog->GetCurrentPanel()->GetPage(0);
    ASSERT_NE(package, nullptr);
    wxWindow* pageWindow = CWxHost::WindowOf(package->GetPeer());
    wxWindow* picture = pageWindow->FindWindow(CChipFieldsPage::kPictureId);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->IsShownOnScreen());
    for (const unsigned int id :
         {kBgaPackagePicture, kDipPackagePicture, kQfpPackagePicture, kTO220PackagePicture})
    {
        CBitmap stored;
        EXPECT_TRUE(LoadResourceBitmap(id, stored)) << id;
    }
    // The caption paints "Width (mm)" in place of its template text "Width (%s)".
    wxWindow* caption = pageWindow->FindWindow(12935 + CChipFieldsPage::kLabelOffset);
    ASSERT_NE(caption, nullptr);
    wxString whole = caption->GetLabel();
    ASSERT_NE(whole.Replace("%s", "mm"), 0);
    EXPECT_GE(caption->GetSize().x, caption->GetTextExtent(whole).x);
    ShowPage(*dialog, *window, 3, ScreenshotPath(folder, "ic-package-bga-balls.png"));
    CChipEditPage* balls = dialog->GetCurrentPanel()->GetPage(3);
    ASSERT_NE(balls, nullptr);
    auto* count = wxDynamicCast(CWxHost::WindowOf(balls->GetPeer())->FindWindow(12966), wxTextCtrl);
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->IsShownOnScreen());
    count->SetValue("100");
    Pump();
    Press(*window, CChipObjPropsDlg::IDC_CHIP_APPLY);
    Pump();
    chip = dynamic_cast<CChipObj*>(doc->GetCurrentObject());
    ASSERT_NE(chip, nullptr);
    const auto* bga = dynamic_cast<const CChipObjLayout_Bga*>(chip->GetLayout());
    ASSERT_NE(bga, nullptr);
    EXPECT_EQ(bga->BallCount, 100);
    EXPECT_EQ(chip->GetGeneratedCount(), 7);
    const TPicture withBalls = Grab(*view);
    EXPECT_GT(CountChangedPixels(resistor, withBalls), 200) << "the balls are not drawn";
    SaveScreenshot(*frame, ScreenshotPath(folder, "ic-package-bga-applied.png").c_str());

    // The DELPHI pages as the user sees them; back to BGA, and OK keeps what Apply built.
    ChooseEntry(*window, CChipObjPropsDlg::IDC_TYPE, 1);
    ShowPage(*dialog, *window, 0, ScreenshotPath(folder, "ic-package-delphi-package.png"));
    ShowPage(*dialog, *window, 1, ScreenshotPath(folder, "ic-package-delphi-network.png"));
    ChooseEntry(*window, CChipObjPropsDlg::IDC_TYPE, CChipObjLayout_Bga::kType);
    Press(*window, IDOK);
    WaitFor([&] { return doc->GetEditDialog() == nullptr; });
    ASSERT_EQ(doc->GetEditDialog(), nullptr);

    ASSERT_TRUE(app.GetCommandRoute().OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr));
    Pump();
    chip = dynamic_cast<CChipObj*>(doc->GetPackageRoot()->GetInterior()->FindChildByName(name));
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->GetChipLayout()->GetType(), 0);
    EXPECT_EQ(chip->GetGeneratedCount(), 1);
    const TPicture undone = Grab(*view);
    EXPECT_GT(CountChangedPixels(withBalls, undone), 200) << "the balls are still drawn";
    SaveScreenshot(*frame, ScreenshotPath(folder, "ic-package-undone.png").c_str());
    session.Finish();
}
