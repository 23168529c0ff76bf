// A click on a row of a report list on the wxWidgets back end, made through the display: the
// parent is told which row was clicked and where, in the list's own client coordinates (the
// header included), as a hit test of those coordinates would answer.
#include "platform/wx/CWxHost.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CListCtrl.h"

#include "tests/platform/wx/CPointerWatch.h"
#include "tests/platform/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <vector>

namespace
{
class CClickDlg : public CDialog
{
public:
    struct TClick
    {
        int item;
        CPoint at;
    };
    std::vector<TClick> m_clicks;

protected:
    void OnClick(NMHDR* header, LRESULT*)
    {
        const auto* info = reinterpret_cast<NMITEMACTIVATE*>(header);
        m_clicks.push_back({info->iItem, info->ptAction});
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CClickDlg, CDialog)
ON_NOTIFY(NM_CLICK, 13, OnClick)
END_MESSAGE_MAP()

TEST(CWxListClickGuiTest, ClickReportsTheRowUnderThePointer)
{
    ASSERT_TRUE(StartWxForTests());
    CClickDlg dlg;
    const CDialogTemplate tpl = CDialogTemplate::Parse(
        R"({"id": 9610, "grid": {"columns": 1}, "controls": [
              {"id": 13, "kind": "listview", "style": ["report"], "size": [160, 90]}]})",
        "list click");
    ASSERT_TRUE(dlg.CreateIndirect(tpl));
    dlg.ShowWindow(SW_SHOW);
    auto* view = static_cast<CListCtrl*>(dlg.GetDlgItem(13));
    view->InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    for (int i = 0; i < 10; ++i)
        view->InsertItem(i, FormatString("row %d", i));
    auto* native = dynamic_cast<wxListCtrl*>(CWxHost::WindowOf(view->GetPeer()));
    ASSERT_TRUE(native);
    ASSERT_TRUE(WaitFor([&] { return native->IsShownOnScreen(); }));
    wxYield();

    for (const int item : {0, 2})
    {
        SCOPED_TRACE(item);
        dlg.m_clicks.clear();
        CRect bounds;
        ASSERT_TRUE(view->GetItemRect(item, &bounds, LVIR_BOUNDS));
        const CPoint inside(bounds.left + 5, (bounds.top + bounds.bottom) / 2);
        const wxPoint screen = ScreenPointOf(*view, inside);
        // The report list draws its rows in a window of its own: the window under the point is
        // watched. The pointer goes through a neighbouring point, so it moves even where it
        // already was.
        wxWindow* rows = wxFindWindowAtPoint(screen);
        ASSERT_TRUE(rows && (rows == native || rows->GetParent() == native));
        CPointerWatch pointer(*rows);
        wxUIActionSimulator mouse;
        mouse.MouseMove(screen + wxPoint(1, 0));
        ASSERT_TRUE(pointer.MoveTo(mouse, screen));
        mouse.MouseClick();
        ASSERT_TRUE(WaitFor([&] { return !dlg.m_clicks.empty(); }));
        // A second report of the one click would show in the count.
        wxYield();
        ASSERT_EQ(dlg.m_clicks.size(), 1u);
        EXPECT_EQ(dlg.m_clicks[0].item, item);
        EXPECT_EQ(dlg.m_clicks[0].at, inside);
    }
    dlg.DestroyWindow();
}
} // namespace
