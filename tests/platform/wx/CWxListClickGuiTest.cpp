// A report list on the wxWidgets back end, through the display: a click on a row tells the
// parent which row was clicked and where, in the list's own client coordinates (the header
// included), as a hit test of those coordinates would answer; rows and single cells show the
// colours the layer gave them, read back from the screen; titles of two lines get a header
// of two lines.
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

#include <functional>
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

/// How many pixels of a cell on the screen pass `match`: the cell of a report list whose
/// columns are `width` wide, within its row's bounds.
int CountCellPixels(CListCtrl& view, int item, int column, int width,
                    const std::function<bool(const wxColour&)>& match)
{
    CRect bounds;
    if (!view.GetItemRect(item, &bounds, LVIR_BOUNDS))
        return -1;
    // A pixel in from each side: the rules and the focus frame stay out.
    const CPoint from(column * width + 2, bounds.top + 2);
    const wxPoint screen = ScreenPointOf(view, from);
    const wxImage image =
        CaptureScreen(wxRect(screen, wxSize(width - 4, bounds.Height() - 4))).ConvertToImage();
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            count += match(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)))
                         ? 1
                         : 0;
    return count;
}

/// Lets the list lay out and paint: the display exposes it, and the list draws what changed
/// when the program is idle.
void Settle()
{
    for (int i = 0; i < 10; ++i)
    {
        wxYield();
        wxMilliSleep(10);
        (void)WaitFor([] { return false; }, 0);
    }
}

bool IsYellow(const wxColour& c)
{
    return c.Red() > 230 && c.Green() > 230 && c.Blue() < 40;
}

bool IsRed(const wxColour& c)
{
    return c.Red() > 150 && c.Green() < 90 && c.Blue() < 90;
}

bool IsBlue(const wxColour& c)
{
    return c.Red() < 40 && c.Green() < 40 && c.Blue() > 160;
}

TEST(CWxListClickGuiTest, RowsAndSingleCellsShowTheirOwnColours)
{
    ASSERT_TRUE(StartWxForTests());
    CDialog dlg;
    const CDialogTemplate tpl = CDialogTemplate::Parse(
        R"({"id": 9611, "grid": {"columns": 1}, "controls": [
              {"id": 14, "kind": "listview", "style": ["report"], "size": [240, 130]}]})",
        "list colours");
    ASSERT_TRUE(dlg.CreateIndirect(tpl));
    dlg.ShowWindow(SW_SHOW);
    auto* view = static_cast<CListCtrl*>(dlg.GetDlgItem(14));
    constexpr int kWidth = 100;
    view->InsertColumn(0, "Name", LVCFMT_LEFT, kWidth);
    view->InsertColumn(1, "Value", LVCFMT_RIGHT, kWidth);
    for (int i = 0; i < 3; ++i)
    {
        view->InsertItem(i, FormatString("row %d", i));
        view->SetItemText(i, 1, "12345");
    }
    CWndPeer& peer = *view->GetPeer();
    CCellLook redOnYellow;
    redOnYellow.hasTextColor = true;
    redOnYellow.textColor = RGB(255, 0, 0);
    redOnYellow.hasBackColor = true;
    redOnYellow.backColor = RGB(255, 255, 0);
    ASSERT_TRUE(peer.SetCellLook(1, 1, redOnYellow));
    CCellLook redText;
    redText.hasTextColor = true;
    redText.textColor = RGB(255, 0, 0);
    ASSERT_TRUE(peer.SetCellLook(0, 0, redText));
    ASSERT_TRUE(view->SetItemTextColor(2, RGB(255, 255, 255)));
    ASSERT_TRUE(view->SetItemBkColor(2, RGB(0, 0, 200)));
    auto* native = dynamic_cast<wxListCtrl*>(CWxHost::WindowOf(view->GetPeer()));
    ASSERT_TRUE(native);
    ASSERT_TRUE(WaitFor([&] { return native->IsShownOnScreen(); }));
    Settle();
    if (const std::optional<std::filesystem::path> kept = KeptPicturePath("first.png"))
        CaptureWindow(*native, kept->c_str());

    CRect bounds;
    ASSERT_TRUE(view->GetItemRect(0, &bounds, LVIR_BOUNDS));
    const int area = (kWidth - 4) * (bounds.Height() - 4);
    const struct
    {
        int item;
        int column;
        bool (*match)(const wxColour&);
        bool most; // most of the cell, or at least some of it (text)
        bool shown;
    } cases[] = {
        {1, 1, IsYellow, true, true},   // the cell's own background
        {1, 1, IsRed, false, true},     // and its text
        {1, 0, IsYellow, false, false}, // the row's other cell keeps the list's
        {1, 0, IsRed, false, false},
        {0, 0, IsRed, false, true}, // a text colour alone
        {0, 1, IsRed, false, false},
        {2, 0, IsBlue, true, true}, // a whole row's background
        {2, 1, IsBlue, true, true},
        {0, 1, IsBlue, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "row " << c.item << " column " << c.column);
        const int count = CountCellPixels(*view, c.item, c.column, kWidth, c.match);
        if (!c.shown)
            EXPECT_EQ(count, 0);
        else if (c.most)
            EXPECT_GT(count, area / 2);
        else
            EXPECT_GT(count, 0);
    }

    // The look taken away, the cell is the list's again; a selected row shows the selection.
    ASSERT_TRUE(peer.SetCellLook(1, 1, CCellLook()));
    Settle();
    EXPECT_EQ(CountCellPixels(*view, 1, 1, kWidth, IsYellow), 0);
    ASSERT_TRUE(peer.SetCellLook(1, 1, redOnYellow));
    view->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    Settle();
    EXPECT_EQ(CountCellPixels(*view, 1, 1, kWidth, IsYellow), 0);
    if (const std::optional<std::filesystem::path> kept = KeptPicturePath("list-colours.png"))
        CaptureWindow(*native, kept->c_str());
    dlg.DestroyWindow();
}

TEST(CWxListClickGuiTest, TitlesOfTwoLinesMakeTheHeaderTaller)
{
    ASSERT_TRUE(StartWxForTests());
    CDialog dlg;
    const CDialogTemplate tpl = CDialogTemplate::Parse(
        R"({"id": 9612, "grid": {"columns": 1}, "controls": [
              {"id": 15, "kind": "listview", "style": ["report"], "size": [240, 130]}]})",
        "list header");
    ASSERT_TRUE(dlg.CreateIndirect(tpl));
    dlg.ShowWindow(SW_SHOW);
    auto* view = static_cast<CListCtrl*>(dlg.GetDlgItem(15));
    view->InsertColumn(0, "Case", LVCFMT_LEFT, 80);
    view->InsertItem(0, "Case-1");
    Settle();
    CRect oneLine;
    ASSERT_TRUE(view->GetItemRect(0, &oneLine, LVIR_BOUNDS));
    auto* native = dynamic_cast<wxListCtrl*>(CWxHost::WindowOf(view->GetPeer()));
    ASSERT_TRUE(native);
    const int line = native->GetCharHeight();

    // The rows start a line lower under titles of two lines, and go back up without them.
    view->InsertColumn(1, "Block\nTemperature(C)", LVCFMT_LEFT, 120);
    Settle();
    CRect twoLines;
    ASSERT_TRUE(view->GetItemRect(0, &twoLines, LVIR_BOUNDS));
    EXPECT_GE(twoLines.top - oneLine.top, line);
    if (const std::optional<std::filesystem::path> kept = KeptPicturePath("two-lines.png"))
        CaptureWindow(*native, kept->c_str());
    ASSERT_TRUE(view->DeleteColumn(1));
    Settle();
    CRect again;
    ASSERT_TRUE(view->GetItemRect(0, &again, LVIR_BOUNDS));
    EXPECT_EQ(again.top, oneLine.top);
    dlg.DestroyWindow();
}
} // namespace
