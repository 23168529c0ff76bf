// The block-with-hole constructor in the running program: its command opens the dialog on a new
// group, a name and dimensions are typed and OK is pressed; the group with its parts is in the
// model and in the objects manager's tree. The dialog is saved as a picture (kept in the
// folder SORVIK_SCREENSHOT names, when set).
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"

#include "CWxObjectsManager.h"

#include "app/frame/CObjectsManagerFrame.h"
#include "dialogs/properties/CBlockWithHoleDlg.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "document/CSorvikDoc.h"
#include "model/tree/CGroupObj.h"

#include "foundation/CommandIds.h"

#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/treectrl.h>
#include <wx/wx.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{

void Type(wxWindow& dialog, int id, const char* text)
{
    auto* edit = wxDynamicCast(dialog.FindWindow(id), wxTextCtrl);
    ASSERT_NE(edit, nullptr) << id;
    edit->SetValue(text);
    Pump();
}

TEST(ShapeConstructorGuiTest, BlockWithHoleTypedAndAcceptedShowsItsPartsInTheTree)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("shape-constructor-gui");
    const fs::path folder = testFolder.Path();
    {
        CMainFrameGuiSession session;
        session.Start(folder);
        if (!session.IsUp())
            return;
        CWxMainFrame* frame = session.GetFrame();
        CSorvikDoc* doc = session.GetApp()->GetCurrentDocument();
        ASSERT_NE(doc, nullptr);
        bool enabled = false;
        int check = 0;
        ASSERT_TRUE(doc->EvaluateCommandRule(ID_CONSTRUCT_BLOCK_WITH_HOLE, enabled, check));
        ASSERT_TRUE(enabled) << "the program registers the constructor dialogs";
        ASSERT_TRUE(doc->OnCmdMsg(ID_CONSTRUCT_BLOCK_WITH_HOLE, CN_COMMAND, nullptr, nullptr));
        WaitFor([&] { return doc->GetWindows().GetConstructorDialog() != nullptr; });
        auto* dialog = dynamic_cast<CBlockWithHoleDlg*>(doc->GetWindows().GetConstructorDialog());
        ASSERT_NE(dialog, nullptr);
        wxWindow* window = CWxHost::WindowOf(dialog->GetPeer());
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->IsShown());

        Type(*window, CBlockWithHoleDlg::IDC_NAME, "Bracket");
        ChooseRadio(*window, CBlockWithHoleDlg::IDC_ELLIPTIC);
        Type(*window, CBlockWithHoleDlg::IDC_X, "120");
        Type(*window, CBlockWithHoleDlg::IDC_Y, "60");
        Type(*window, CBlockWithHoleDlg::IDC_Z, "20");
        const fs::path shot = ScreenshotPath(folder, "block-with-hole.png");
        SaveScreenshot(*window, shot.c_str());
        Press(*window, IDOK);
        WaitFor([&] { return doc->GetWindows().GetConstructorDialog() == nullptr; });
        EXPECT_EQ(doc->GetWindows().GetConstructorDialog(), nullptr);
        // The window goes too (compared by address only: it is deleted).
        EXPECT_TRUE(WaitFor([&] { return !wxTopLevelWindows.Find(window); }));

        CNodeObj* current = doc->GetCurrentObject();
        ASSERT_NE(current, nullptr);
        const CGroupObj* group = current->AsGroupObj();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetName(), CString("Bracket"));
        // 12 segments: 12 prisms and the 8 boxes of the chords not ending at 90 degrees.
        EXPECT_EQ(group->GetChildCount(), 20);

        CObjectsManagerFrame* manager = frame->GetMainFrameWnd().GetObjectsManager();
        ASSERT_NE(manager, nullptr);
        auto* trees = dynamic_cast<CWxObjectsManager*>(manager->GetWindow());
        ASSERT_NE(trees, nullptr);
        wxTreeCtrl& tree = *trees->GetTree();
        ASSERT_TRUE(WaitFor([&] { return FindWxItem(tree, tree.GetRootItem(), "Bracket").IsOk(); }));
        const wxTreeItemId item = FindWxItem(tree, tree.GetRootItem(), "Bracket");
        tree.Expand(item);
        WaitFor([&] { return FindWxItem(tree, item, "Segment-01").IsOk(); });
        EXPECT_TRUE(FindWxItem(tree, item, "Segment-01").IsOk());
        EXPECT_TRUE(FindWxItem(tree, item, "Segment-01b").IsOk());
        session.Finish();
    }
}
} // namespace
