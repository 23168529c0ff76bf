// Find Object and the Imported Data list on the display, on a real document: a search by part
// of a name fills the list on screen with the paths of what it found, and the import's list
// shows a name that matches no object in red, without headings, and keeps its least size of
// 400 x 250 pixels while its grid follows its size. With SORVIK_SCREENSHOT set, both dialogs
// are kept as pictures in that folder.
#include "dialogs/editing/CFindObjectDlg.h"
#include "dialogs/editing/CImportedData.h"

#include "tests/document/EditTestSupport.h"
#include "tests/platform/wx/WxTestApp.h"
#include "tests/ui/DialogGuiTestSupport.h"

#include "document/PowerFile.h"

#include "platform/CStringTable.h"
#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/wx.h>

#include <vector>

namespace
{
class CFindObjectDlgGuiTest : public CEditTestBase
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartWxForTests());
        SetCurrentStringTable("sorvik");
        CFindObjectSearch::GetSavedSettings() = TFindObjectSettings();
        AddBox(doc.GetPackageRoot()->GetInterior(), "Block with a rather long name to widen",
               TPoint3D(0.5, 0.5, 0.5), TPoint3D(0.1, 0.1, 0.1));
    }
};
} // namespace

TEST_F(CFindObjectDlgGuiTest, FoundPathsFillTheListOnScreen)
{
    CFindObjectDlg dialog(&doc, nullptr);
    ASSERT_TRUE(dialog.Create(CFindObjectDlg::IDD));
    ASSERT_NO_FATAL_FAILURE(ShowOnScreen(dialog));
    dialog.SetDlgItemText(CFindObjectDlg::IDC_TEXT, "block");
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CFindObjectDlg::IDC_FIND, BN_CLICKED), 0);
    wxYield();
    auto* list = dynamic_cast<wxListCtrl*>(CWxHost::WindowOf(dialog.GetResults().GetPeer()));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_TRUE(list->GetItemText(1).EndsWith("Block with a rather long name to widen"));
    EXPECT_EQ(dialog.GetDlgItemText(CFindObjectDlg::IDC_COUNT), "2");
    KeepPaintedPicture(dialog, "find-object.png");
    dialog.DestroyWindow();
}

TEST_F(CFindObjectDlgGuiTest, AnUnmatchedNameIsRedInTheImportList)
{
    std::vector<TPowerEntry> rows(2);
    rows[0].name = "Block";
    rows[0].text = "5";
    rows[1].name = "Nothing like it";
    rows[1].text = "2";
    CImportedData dialog(doc, rows, nullptr);
    ASSERT_TRUE(dialog.Create(CImportedData::IDD));
    ASSERT_NO_FATAL_FAILURE(ShowOnScreen(dialog));
    auto* grid = dynamic_cast<wxGrid*>(CWxHost::WindowOf(dialog.GetGrid().GetPeer()));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetNumberRows(), 2);
    EXPECT_EQ(grid->GetCellValue(1, 0), "Nothing like it");
    EXPECT_EQ(grid->GetCellTextColour(1, 0), *wxRED);
    EXPECT_NE(grid->GetCellTextColour(0, 0), *wxRED);
    // Names and values only: neither column titles nor row numbers.
    EXPECT_EQ(grid->GetColLabelSize(), 0);
    EXPECT_EQ(grid->GetRowLabelSize(), 0);
    EXPECT_EQ(grid->GetGridWindow()->GetPosition(), wxPoint(0, 0));
    // The window cannot be made smaller than 400 x 250 pixels; the grid follows its size.
    wxWindow* window = CWxHost::WindowOf(dialog.GetPeer());
    EXPECT_GE(window->GetSize().x, CImportedData::kMinWidth);
    EXPECT_GE(window->GetSize().y, CImportedData::kMinHeight);
    window->SetSize(150, 100);
    wxYield();
    EXPECT_GE(window->GetSize().x, CImportedData::kMinWidth);
    EXPECT_GE(window->GetSize().y, CImportedData::kMinHeight);
    const wxSize gridBefore = grid->GetSize();
    window->SetSize(window->GetSize() + wxSize(80, 60));
    wxYield();
    EXPECT_EQ(grid->GetSize(), gridBefore + wxSize(80, 60));
    KeepPaintedPicture(dialog, "imported-data.png");
    dialog.DestroyWindow();
}
