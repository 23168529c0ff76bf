// The data-centre library in the running program: its command opens the library dialog with
// the Standard Library; a new user library is made, a rack dragged into it from the Standard
// Library and the library saved; after one more change File > Exit asks to save it. The dialog
// is saved as pictures (kept in the folder SORVIK_SCREENSHOT names, when set).
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/app/frame/ModalSteps.h"
#include "tests/platform/TempFolder.h"

#include "dialogs/datacenter/CDCLibDlg.h"

#include "objects/datacenter/CDCManager.h"

#include "foundation/CommandIds.h"

#include "platform/IUiService.h"
#include "platform/window/IWindowHost.h"
#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/wx.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

/// Answers message boxes in order and keeps their texts.
class CLibraryAnswers : public IUiService
{
public:
    int MessageBox(const CString& text, const CString&, unsigned int type) override
    {
        texts.push_back(text.GetString());
        if (answers.empty())
            return DefaultMessageBoxAnswer(type);
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<int> answers;
    std::vector<std::string> texts;
};

HTREEITEM LabelChild(CTreeCtrl& tree, HTREEITEM parent, const char* text)
{
    for (HTREEITEM item = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); item;
         item = tree.GetNextSiblingItem(item))
        if (tree.GetItemText(item) == text)
            return item;
    return nullptr;
}

/// The button goes up over the item, as at the end of a drag (dialog coordinates).
void DropOnLabel(CDCLibDlg& d, HTREEITEM item)
{
    d.GetTree().EnsureVisible(item);
    CRect rect;
    ASSERT_TRUE(d.GetTree().GetItemRect(item, &rect, TRUE));
    CPoint point = rect.CenterPoint();
    d.GetTree().ClientToScreen(&point);
    d.ScreenToClient(&point);
    const LPARAM where = MAKELPARAM(static_cast<UINT>(point.x), static_cast<UINT>(point.y));
    d.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, where);
    d.SendMessage(WM_LBUTTONUP, 0, where);
}

TEST(DataCentreLibraryGuiTest, TheCommandOpensTheLibraryAndExitAsksForTheUnsavedChange)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("dc-library-gui");
    const fs::path folder = testFolder.Path();
    const CString path((folder / "my racks.dcl").string().c_str());

    CMainFrameGuiSession session;
    session.Start(folder);
    if (!session.IsUp())
        return;
    CAppObj& app = *session.GetApp();
    CWxMainFrame* frame = session.GetFrame();
    CDCManager* manager = app.GetDCManager();
    ASSERT_NE(manager, nullptr);
    CDCLib* made = nullptr;
    CModalSteps user({[&](wxDialog& shown)
                      {
                          auto* d = dynamic_cast<CDCLibDlg*>(
                              dynamic_cast<CWxHost&>(TRegistry<IWindowHost>::Get())
                                  .PeerOf(&shown)
                                  ->GetWnd());
                          ASSERT_NE(d, nullptr);
                          CTreeCtrl& tree = d->GetTree();
                          const HTREEITEM standard = tree.GetRootItem();
                          EXPECT_EQ(tree.GetItemText(standard), "Standard Library");
                          Pump();
                          SaveScreenshot(shown, ScreenshotPath(folder, "dc-library-standard.png")
                                                    .string()
                                                    .c_str());
                          d->SendMessage(WM_COMMAND, ID_DCLIB_NEW_LIBRARY, 0);
                          ASSERT_EQ(manager->GetLibraryCount(), 2);
                          made = manager->GetLibrary(1);
                          // Only the racks' APC folder stays open, so both rows show.
                          for (const char* name : {"CRAC", "Cooling Device", "Tile"})
                              tree.Expand(LabelChild(tree, standard, name), TVE_COLLAPSE);
                          const HTREEITEM racks = LabelChild(tree, standard, "Rack");
                          for (HTREEITEM f = tree.GetChildItem(racks); f; f = tree.GetNextSiblingItem(f))
                              tree.Expand(f, TVE_COLLAPSE);
                          const HTREEITEM apc = LabelChild(tree, racks, "APC");
                          tree.Expand(apc, TVE_EXPAND);
                          const HTREEITEM rack = LabelChild(tree, apc, "APC NetShelter 25U (5kW)");
                          ASSERT_NE(rack, nullptr);
                          NMTREEVIEW info;
                          info.hdr.hwndFrom = tree.GetSafeHwnd();
                          info.hdr.idFrom = CDCLibDlg::IDC_TREE;
                          info.hdr.code = TVN_BEGINDRAG;
                          info.itemNew.hItem = rack;
                          d->SendMessage(WM_NOTIFY, CDCLibDlg::IDC_TREE,
                                         reinterpret_cast<LPARAM>(&info));
                          DropOnLabel(*d, tree.GetNextSiblingItem(standard));
                          EXPECT_EQ(made->CountItemsOfType(2), 1);
                          EXPECT_TRUE(made->SaveFile(&path));
                          // One more change after the save: a new folder.
                          tree.SelectItem(tree.GetNextSiblingItem(standard));
                          d->SendMessage(WM_COMMAND, MAKEWPARAM(CDCLibDlg::IDC_NEW_FOLDER, BN_CLICKED), 0);
                          EXPECT_EQ(made->GetFolderCount(), 1);
                          EXPECT_EQ(made->Modified, 1);
                          Pump();
                          SaveScreenshot(shown,
                                         ScreenshotPath(folder, "dc-library-user.png").string().c_str());
                          d->EndDialog(IDCANCEL);
                      }});
    // The command of the data-centre toolbar's library button.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(app.OnCmdMsg(ID_TOOLS_DCLIB, CN_COMMAND, nullptr, nullptr));
    Pump();
    EXPECT_EQ(user.Taken(), 1u) << "the library dialog did not open";
    ASSERT_NE(made, nullptr);

    // At the end the program asks about the unsaved change; No keeps the file as saved.
    CLibraryAnswers ui;
    TScopedRegistration<IUiService> registration(ui);
    ui.answers = {IDNO};
    session.Finish();
    const std::string question =
        "DC Library " + std::string(path.GetString()) + " is not saved. Would you like to save it?";
    EXPECT_EQ(ui.texts, std::vector<std::string>{question});
    CDCLib reread("x", -1, 0);
    ASSERT_TRUE(reread.LoadFile(path));
    EXPECT_EQ(reread.CountItemsOfType(2), 1);
    EXPECT_EQ(reread.GetFolderCount(), 0);
}
} // namespace
