// The IC packages library browser in the running program: Tools > IC Packages opens "IC Packages
// Library" with the standard library; a user library is made, a package dragged into it with
// the pointer (the tree's own drag and the dialog's capture) and the library saved. Then a
// package's Properties: "Library..." opens the browser in select mode, "Select" fills the
// dialog and Apply changes the object. The dialogs are kept as pictures (in the folder
// SORVIK_SCREENSHOT names, when set).
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/app/frame/ModalSteps.h"
#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/CPointerWatch.h"

#include "dialogs/packages/CChipObjPropsDlg.h"
#include "dialogs/packages/CChipsLibDlg.h"

#include "document/CSorvikDoc.h"
#include "objects/packages/CChipObj.h"
#include "objects/packages/CChipObjLayout_TO2.h"
#include "objects/packages/CChipsManager.h"
#include "objects/packages/PackageParts.h"

#include "foundation/CommandIds.h"

#include "platform/window/IWindowHost.h"
#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/uiaction.h>
#include <wx/wx.h>

#include <filesystem>

namespace
{
namespace fs = std::filesystem;

// Goes from the shown window to its peer in the wx host and from the peer to the dialog object.
// The result is null when that object is of another class. A registered host other than CWxHost
// throws std::bad_cast, because that cast is to a reference, and the window must already have a
// peer.
CChipsLibDlg* BrowserOf(wxDialog& shown)
{
    return dynamic_cast<CChipsLibDlg*>(
        dynamic_cast<CWxHost&>(TRegistry<IWindowHost>::Get()).PeerOf(&shown)->GetWnd());
}

// Looks through one level only and returns the first item whose text matches exactly, or null. A
// null parent means the top level, where the libraries stand side by side.
HTREEITEM LabelChild(CTreeCtrl& tree, HTREEITEM parent, const char* text)
{
    for (HTREEITEM item = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); item;
         item = tree.GetNextSiblingItem(item))
        if (tree.GetItemText(item) == text)
            return item;
    return nullptr;
}

/// The screen point at the middle of an item's label.
wxPoint LabelOnScreen(CTreeCtrl& tree, HTREEITEM item)
{
    // Scrolling comes first, so that the rectangle read next is where the item finally stands.
    tree.EnsureVisible(item);
    CRect rect;
    // TRUE asks for the rectangle of the label text alone, so its middle lies on the text and not
    // somewhere along the row.
    EXPECT_TRUE(tree.GetItemRect(item, &rect, TRUE));
    return ScreenPointOf(tree, rect.CenterPoint());
}

/// Drags with the pointer from one item's label to another's, in small steps.
void DragWithPointer(CTreeCtrl& tree, HTREEITEM from, HTREEITEM to)
{
    wxUIActionSimulator input;
    wxWindow* window = CWxHost::WindowOf(tree.GetPeer());
    ASSERT_NE(window, nullptr);
    // Both points are taken before the pointer moves. Finding the second may scroll the tree and
    // make the first stale, so the caller has to arrange the tree so that both items fit in view
    // together.
    const wxPoint start = LabelOnScreen(tree, from);
    const wxPoint end = LabelOnScreen(tree, to);
    {
        CPointerWatch watch(*window);
        // A failure here leaves the function before the button goes down, so no press is left
        // without its release.
        ASSERT_TRUE(watch.MoveTo(input, start));
    }
    input.MouseDown();
    // The press is handled before the first move arrives, so the tree sees a press followed by
    // moves, which is what starts a drag.
    Pump();
    for (int step = 1; step <= 12; ++step)
    {
        // Multiplying before dividing keeps the steps exact: over 30 pixels, step 6 gives 30 * 6 /
        // 12 = 15 and step 12 gives the full 30.
        input.MouseMove(start + (end - start) * step / 12);
        Pump();
    }
    input.MouseMove(end);
    Pump();
    input.MouseUp();
    Pump();
}
} // namespace

TEST(IcPackagesLibraryGuiTest, ToolsOpensTheBrowserAndLibrarySelectsForThePackageDialog)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("ic-library-gui");
    const fs::path folder = testFolder.Path();
    const CString path((folder / "my packages.scl").string().c_str());

    CMainFrameGuiSession session;
    session.Start(folder);
    if (!session.IsUp())
        return;
    CAppObj& app = *session.GetApp();
    CWxMainFrame* frame = session.GetFrame();
    CChipsManager* manager = app.GetChipsManager();
    ASSERT_NE(manager, nullptr);
    // Type 5 ties the test together: its name finds the folder in the tree, the same number
    // fetches the folder from the library, and the package dialog must report it after the
    // selection.
    const std::string to220 = LoadResString(GetChipTypeNameId(5)).GetString();
    // Set inside the browser step and used after the dialog has closed; it stays null if the step
    // stops early.
    CChipsLib* made = nullptr;
    // The step is set up before the command is sent, because a modal dialog keeps the command from
    // returning until the step closes it.
    CModalSteps browse({[&](wxDialog& shown)
                        {
                            EXPECT_EQ(shown.GetTitle(), "IC Packages Library");
                            CChipsLibDlg* d = BrowserOf(shown);
                            ASSERT_NE(d, nullptr);
                            EXPECT_FALSE(d->IsSelectMode());
                            CTreeCtrl& tree = d->GetTree();
                            const HTREEITEM standard = tree.GetRootItem();
                            EXPECT_EQ(tree.GetItemText(standard),
                                      manager->GetStandardLibrary()->GetTitle());
                            Pump();
                            SaveScreenshot(shown, ScreenshotPath(folder, "ic-library-standard.png")
                                                      .string()
                                                      .c_str());
                            // SendMessage returns after the command is handled, so the new library
                            // can be counted at once: two in all, the new one at index 1.
                            d->SendMessage(WM_COMMAND, ID_CHIPSLIB_NEW_LIBRARY, 0);
                            ASSERT_EQ(manager->GetLibraryCount(), 2);
                            made = manager->GetLibrary(1);
                            // Only the TO-220 folder stays open, so source and target both show.
                            for (HTREEITEM f = tree.GetChildItem(standard); f;
                                 f = tree.GetNextSiblingItem(f))
                                tree.Expand(f, TVE_COLLAPSE);
                            const HTREEITEM folderItem = LabelChild(tree, standard, to220.c_str());
                            ASSERT_NE(folderItem, nullptr);
                            tree.Expand(folderItem, TVE_EXPAND);
                            Pump();
                            const HTREEITEM package = tree.GetChildItem(folderItem);
                            // The drop target is the new library's own top-level item, the next
                            // sibling of the standard library.
                            DragWithPointer(tree, package, tree.GetNextSiblingItem(standard));
                            EXPECT_FALSE(d->IsDragging());
                            EXPECT_EQ(made->GetPackageCount(), 1) << "the drop did not copy";
                            // The drop alone has to mark the library as changed, so this is read
                            // before the save.
                            EXPECT_EQ(made->Modified, 1);
                            Pump();
                            SaveScreenshot(shown,
                                           ScreenshotPath(folder, "ic-library-user.png").string().c_str());
                            // Saving straight through the library with a given path needs no file
                            // dialog, which would be a second modal window.
                            EXPECT_TRUE(made->SaveFile(&path));
                            d->EndDialog(IDCANCEL);
                        }});
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(app.OnCmdMsg(ID_TOOLS_CHIPS, CN_COMMAND, nullptr, nullptr));
    Pump();
    ASSERT_EQ(browse.Taken(), 1u) << "the library dialog did not open";
    // A failed assertion inside the step ends only the step, so the test checks its result again
    // here.
    ASSERT_NE(made, nullptr);
    // A separate library object reads the file, so the count comes from what was written and not
    // from memory.
    CChipsLib reread("x", -1, 0);
    ASSERT_TRUE(reread.LoadFile(path));
    ASSERT_EQ(reread.GetPackageCount(), 1);

    // A package's Properties: "Library..." chooses a TO-220 package, Apply builds it.
    CSorvikDoc* doc = app.GetCurrentDocument();
    ASSERT_NE(doc, nullptr);
    wxMenuBar* bar = frame->GetMenuBar();
    const int icPackage = bar->FindMenuItem("Components", "IC Package");
    ASSERT_NE(icPackage, wxNOT_FOUND);
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    bar->UpdateMenus();
    ChooseCommand(*frame, icPackage);
    ASSERT_NE(dynamic_cast<CChipObj*>(doc->GetCurrentObject()), nullptr);
    ASSERT_TRUE(ClickPropertiesButton(*frame));
    auto* dialog = dynamic_cast<CChipObjPropsDlg*>(doc->GetEditDialog());
    ASSERT_NE(dialog, nullptr);
    wxWindow* window = CWxHost::WindowOf(dialog->GetPeer());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->FindWindow(CChipObjPropsDlg::IDC_LIBRARY)->IsEnabled());
    // The expected values come from the second package of folder 5 (index 1), the same one the
    // step below selects in the tree.
    const auto& row = dynamic_cast<const CChipObjLayout_TO2&>(
        *manager->GetStandardLibrary()->GetFolder(5)->GetPackage(1)->GetLayout());
    CModalSteps choose({[&](wxDialog& shown)
                        {
                            CChipsLibDlg* d = BrowserOf(shown);
                            ASSERT_NE(d, nullptr);
                            EXPECT_TRUE(d->IsSelectMode());
                            CTreeCtrl& tree = d->GetTree();
                            const HTREEITEM folderItem =
                                LabelChild(tree, tree.GetRootItem(), to220.c_str());
                            // This is a new dialog with a new tree, so the items are looked up
                            // afresh. The first child's next sibling is the package at index 1.
                            tree.SelectItem(tree.GetNextSiblingItem(tree.GetChildItem(folderItem)));
                            Pump();
                            SaveScreenshot(shown,
                                           ScreenshotPath(folder, "ic-library-select.png").string().c_str());
                            // There is no EndDialog in this step: the Select button itself has to
                            // close the browser.
                            Press(shown, CChipsLibDlg::IDC_SELECT);
                        }});
    Press(*window, CChipObjPropsDlg::IDC_LIBRARY);
    Pump();
    ASSERT_EQ(choose.Taken(), 1u);
    // At this point only the dialog holds the chosen type; the object is checked after Apply.
    EXPECT_EQ(dialog->GetCurrentType(), 5);
    Press(*window, CChipObjPropsDlg::IDC_CHIP_APPLY);
    Pump();
    // The object is fetched again after Apply, so the check does not depend on the same object
    // having been kept.
    auto* chip = dynamic_cast<CChipObj*>(doc->GetCurrentObject());
    ASSERT_NE(chip, nullptr);
    // The cast gives null unless the object now has the layout class of the chosen package.
    const auto* layout = dynamic_cast<const CChipObjLayout_TO2*>(chip->GetLayout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->LeadCount, row.LeadCount);
    SaveScreenshot(*frame, ScreenshotPath(folder, "ic-library-applied.png").string().c_str());
    Press(*window, IDOK);
    // The session is finished only once the document has let go of the edit dialog.
    WaitFor([&] { return doc->GetEditDialog() == nullptr; });
    session.Finish();
}
