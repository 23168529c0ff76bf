// IC packages inserted through the running program: Components, Interior Components, IC Package
// and the IC Package toolbar button make two-resistor packages, and the BGA command, taken along
// the program's command route as the package choice sends it, a BGA; the 3-D panel draws each.
// The main window is saved as a picture (kept in the folder SORVIK_SCREENSHOT names, when set).
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/app/frame/View3DPicture.h"
#include "tests/platform/TempFolder.h"

#include "app/frame/MainFrameDocking.h"

#include "document/CSorvikDoc.h"

#include "objects/packages/CChipObj.h"
#include "objects/packages/CChipObjLayout.h"

#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/wx.h>

#include <filesystem>

namespace
{
namespace fs = std::filesystem;
} // namespace

TEST(PackageInsertGuiTest, ResistorAndBgaPackagesAreInsertedAndDrawn)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("package-gui");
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
    ASSERT_TRUE(view->HasContext());
    const TPicture empty = Grab(*view);
    ASSERT_FALSE(empty.rgb.empty());

    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const int icPackage = bar->FindMenuItem("Components", "IC Package");
    ASSERT_NE(icPackage, wxNOT_FOUND);
    EXPECT_EQ(frame->CommandOf(icPackage), 32965u);
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    bar->UpdateMenus();
    ASSERT_TRUE(bar->IsEnabled(icPackage));
    CInteriorObj* interior = doc->GetPackageRoot()->GetInterior();
    const int before = interior->GetChildCount();
    ChooseCommand(*frame, icPackage);
    auto* resistor = dynamic_cast<CChipObj*>(doc->GetCurrentObject());
    ASSERT_NE(resistor, nullptr);
    EXPECT_EQ(interior->GetChildCount(), before + 1);
    EXPECT_EQ(resistor->GetChipLayout()->GetType(), 0);
    Pump();
    const TPicture withResistor = Grab(*view);
    EXPECT_GT(CountChangedPixels(empty, withResistor), 200) << "the package is not drawn";
    SaveScreenshot(*frame, ScreenshotPath(folder, "ic-package-inserted.png").c_str());

    // The toolbar button makes another.
    wxAuiToolBar* components = frame->GetToolBar(kToolBarComponentsId);
    ASSERT_NE(components, nullptr);
    wxCommandEvent click(wxEVT_TOOL, frame->WxIdOf(32965));
    click.SetEventObject(components);
    components->ProcessWindowEvent(click);
    Pump();
    auto* second = dynamic_cast<CChipObj*>(doc->GetCurrentObject());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, resistor);
    EXPECT_EQ(interior->GetChildCount(), before + 2);
    EXPECT_EQ(second->GetChipLayout()->GetType(), 0);

    // The BGA.
    app.GetCommandRoute().OnCmdMsg(33024, CN_COMMAND, nullptr, nullptr);
    Pump();
    auto* bga = dynamic_cast<CChipObj*>(doc->GetCurrentObject());
    ASSERT_NE(bga, nullptr);
    EXPECT_NE(bga, second);
    EXPECT_EQ(bga->GetChipLayout()->GetType(), 2);
    EXPECT_EQ(bga->GetGeneratedCount(), 7);
    Pump();
    const TPicture withBga = Grab(*view);
    EXPECT_GT(CountChangedPixels(withResistor, withBga), 200) << "the BGA is not drawn";
    SaveScreenshot(*frame, ScreenshotPath(folder, "bga-inserted.png").c_str());
    session.Finish();
}
