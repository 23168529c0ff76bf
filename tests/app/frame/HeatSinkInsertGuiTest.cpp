// A pin fin heat sink inserted through the running program's menu (Components, Parametric
// Objects, Heat Sink, Pin Fin): the 3-D panel draws it, the objects manager lists it, and Undo
// takes it away again. The main window is saved as a picture (kept in the folder
// SORVIK_SCREENSHOT names, when set).
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/app/frame/View3DPicture.h"
#include "tests/platform/TempFolder.h"

#include "CWxObjectsManager.h"

#include "app/frame/CMainFrameWnd.h"
#include "app/frame/CObjectsManagerFrame.h"

#include "document/CSorvikDoc.h"

#include "objects/parametric/CHeatSinkPinsLayout.h"
#include "objects/parametric/CHeatSinkPinsObj.h"

#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include <gtest/gtest.h>

#include <wx/treectrl.h>
#include <wx/wx.h>

#include <filesystem>
#include <vector>

namespace
{
namespace fs = std::filesystem;
} // namespace

TEST(HeatSinkInsertGuiTest, PinFinFromTheMenuIsDrawnListedAndUndone)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("heat-sink-gui");
    const fs::path folder = testFolder.Path();
    CMainFrameGuiSession session;
    session.Start(folder);
    if (!session.IsUp())
        return;
    CAppObj& app = *session.GetApp();
    CWxMainFrame* frame = session.GetFrame();
    CSorvikDoc* doc = app.GetCurrentDocument();
    ASSERT_NE(doc, nullptr);
    auto* main = dynamic_cast<CMainFrameWnd*>(app.GetUiMainWnd());
    ASSERT_NE(main, nullptr);
    C3DView* view = ActivePanel3DView(app);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->HasContext());
    const TPicture empty = Grab(*view);
    ASSERT_FALSE(empty.rgb.empty());

    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const int pinFin = bar->FindMenuItem("Components", "Pin Fin");
    ASSERT_NE(pinFin, wxNOT_FOUND);
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    bar->UpdateMenus();
    ASSERT_TRUE(bar->IsEnabled(pinFin));
    CInteriorObj* interior = doc->GetPackageRoot()->GetInterior();
    const int before = interior->GetChildCount();
    ChooseCommand(*frame, pinFin);

    auto* sink = dynamic_cast<CHeatSinkPinsObj*>(doc->GetCurrentObject());
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(interior->GetChildCount(), before + 1);
    EXPECT_EQ(sink->GetHeatSinkLayout()->PinFins, 1);
    const CString name = sink->GetName();

    // The objects manager lists it.
    CObjectsManagerFrame* manager = main->GetObjectsManager();
    ASSERT_NE(manager, nullptr);
    auto* trees = dynamic_cast<CWxObjectsManager*>(manager->GetWindow());
    ASSERT_NE(trees, nullptr);
    wxTreeCtrl& tree = *trees->GetTree();
    EXPECT_TRUE(WaitFor([&] { return FindWxItem(tree, tree.GetRootItem(), name.GetString()).IsOk(); }));

    // The 3-D panel draws it.
    Pump();
    const TPicture drawn = Grab(*view);
    EXPECT_GT(CountChangedPixels(empty, drawn), 200) << "the heat sink is not drawn";
    SaveScreenshot(*frame, ScreenshotPath(folder, "heat-sink-inserted.png").c_str());

    // Undo takes it away from the model and from the list.
    const int undo = bar->FindMenuItem("Edit", "Undo");
    ASSERT_NE(undo, wxNOT_FOUND);
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    bar->UpdateMenus();
    EXPECT_TRUE(bar->IsEnabled(undo));
    ChooseCommand(*frame, undo);
    // Undo reads the model back from its record: the tree is new.
    interior = doc->GetPackageRoot()->GetInterior();
    EXPECT_EQ(interior->GetChildCount(), before);
    EXPECT_EQ(interior->FindChildByName(name), nullptr);
    EXPECT_EQ(dynamic_cast<CHeatSinkPinsObj*>(doc->GetCurrentObject()), nullptr);
    EXPECT_TRUE(WaitFor([&] { return !FindWxItem(tree, tree.GetRootItem(), name.GetString()).IsOk(); }));
    session.Finish();
}
