// The multi-line list box on the wxWidgets back end: the owner-drawn list is a plain window
// that the list paints item by item, and a click on an item selects it.
#include "ui/CMultiLineListBox.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/wx/CWxHost.h"

#include "tests/platform/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/listbox.h>

#include <set>

namespace
{
/// Remembers which items it was asked to paint.
class CRecordingList : public CMultiLineListBox
{
public:
    // A set, so repeated paints of one item count once: a size of 2 means two different items were
    // painted, however many paint passes that took.
    std::set<UINT> m_drawn;
    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        // Noted before the base class paints, so the record holds whatever the base does with the
        // item.
        m_drawn.insert(item->itemID);
        CMultiLineListBox::DrawItem(item);
    }
};

class CGuiListDlg : public CDialog
{
public:
    CRecordingList m_list;
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The id must match the list box in the template. Tying m_list to that control is what
        // lets paint requests reach the DrawItem override.
        m_list.SubclassDlgItem(1501, this);
        return TRUE;
    }
};
} // namespace

TEST(CMultiLineListBoxGuiTest, PaintsItsItemsAndTakesClicks)
{
    ASSERT_TRUE(StartWxForTests());
    CGuiListDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(CDialogTemplate::Parse(
        R"({"id": 9501, "caption": "Messages", "grid": {"columns": 1}, "controls": [
              {"id": 1501, "kind": "listbox", "size": [150, 100],
               "style": ["ownerdrawvariable", "hasstrings"]}]})",
        "inline")));
    dlg.ShowWindow(SW_SHOW);
    wxWindow* native = CWxHost::WindowOf(dlg.m_list.GetPeer());
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(dynamic_cast<wxListBox*>(native), nullptr) << "not the toolkit's list";
    dlg.m_list.AddItem("Warning: two objects overlap", RGB(0, 0, 0), RGB(255, 255, 160));
    dlg.m_list.AddItem("Error: the fan has no curve\nand no flow", RGB(255, 255, 255),
                       RGB(200, 0, 0));
    // Refresh only marks the window for painting, and a window not yet on screen may get no paint.
    // So the test waits for the window first, then for both items to be drawn.
    ASSERT_TRUE(WaitFor([&] { return native->IsShownOnScreen(); }));
    native->Refresh();
    ASSERT_TRUE(WaitFor([&] { return dlg.m_list.m_drawn.size() == 2; }));

    CRect second;
    ASSERT_EQ(dlg.m_list.GetItemRect(1, &second), 0);
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetEventObject(native);
    down.m_x = 10;
    // Two pixels below the top edge of item 1, so the click lies inside that item whatever height
    // the first one got.
    down.m_y = second.top + 2;
    // The event goes straight to the window's handler and is processed before the call returns, so
    // the selection can be read without waiting.
    native->GetEventHandler()->ProcessEvent(down);
    EXPECT_EQ(dlg.m_list.GetCurSel(), 1);
    dlg.DestroyWindow();
}
