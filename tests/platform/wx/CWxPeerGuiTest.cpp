// The peers of the wxWidgets back end: each control kind gets the peer of its family, the
// state the layer sets (texts, limits, styles, checks, ranges and positions) reaches the widget
// and reads back as the layer expects, a capture lost to the outside reaches the window as the
// layer's messages, and the program's cursor pictures become native cursors.
#include "platform/wx/CWxButtonPeer.h"
#include "platform/wx/CWxDialogPeer.h"
#include "platform/wx/CWxEditPeer.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxListPeer.h"
#include "platform/wx/CWxPeer.h"
#include "platform/wx/CWxRangePeer.h"
#include "platform/wx/CWxTreePeer.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CGridCtrl.h"
#include "platform/window/CSliderCtrl.h"
#include "platform/window/CTreeCtrl.h"
#include "platform/window/DesktopWindow.h"
#include "platform/window/ResourceCursors.h"

#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/CCapturedStderr.h"
#include "tests/platform/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dnd.h>
#include <wx/gauge.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>

#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace
{
const char* const kAllKinds = R"({"id": 9620, "caption": "Kinds", "grid": {"columns": 4},
    "controls": [
      {"id": 20, "kind": "static", "text": "Label"},
      {"id": 21, "kind": "frame"},
      {"id": 22, "kind": "edit"},
      {"id": 23, "kind": "button", "text": "Push"},
      {"id": 24, "kind": "check", "text": "Check"},
      {"id": 25, "kind": "radio", "text": "Radio"},
      {"id": 26, "kind": "combo", "items": ["a", "b"]},
      {"id": 27, "kind": "combo", "style": ["dropdown"], "items": ["a", "b"]},
      {"id": 28, "kind": "listbox", "items": ["a"]},
      {"id": 29, "kind": "listview", "style": ["report"]},
      {"id": 30, "kind": "treeview"},
      {"id": 31, "kind": "tab"},
      {"id": 32, "kind": "spin"},
      {"id": 33, "kind": "slider"},
      {"id": 34, "kind": "progress"},
      {"id": 35, "kind": "custom"}]})";

class CWxPeerGuiTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()); }
    void SetUp() override
    {
        ASSERT_TRUE(m_dlg.CreateIndirect(CDialogTemplate::Parse(kAllKinds, "kinds")));
    }
    void TearDown() override { m_dlg.DestroyWindow(); }

    CWndPeer& Peer(int id) { return *m_dlg.GetDlgItem(id)->GetPeer(); }
    template <class Widget> Widget* Native(int id)
    {
        return dynamic_cast<Widget*>(CWxHost::WindowOf(&Peer(id)));
    }

    CDialog m_dlg;
};

TEST_F(CWxPeerGuiTest, EachKindGetsThePeerOfItsFamily)
{
    const struct
    {
        int id;
        std::type_index family;
    } cases[] = {
        {20, typeid(CWxPeer)},       {21, typeid(CWxPeer)},       {22, typeid(CWxEditPeer)},
        {23, typeid(CWxButtonPeer)}, {24, typeid(CWxButtonPeer)}, {25, typeid(CWxButtonPeer)},
        {26, typeid(CWxListPeer)},   {27, typeid(CWxListPeer)},   {28, typeid(CWxListPeer)},
        {29, typeid(CWxListPeer)},   {30, typeid(CWxTreePeer)},   {31, typeid(CWxListPeer)},
        {32, typeid(CWxRangePeer)},  {33, typeid(CWxRangePeer)},  {34, typeid(CWxRangePeer)},
        {35, typeid(CWxPeer)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        CWndPeer& peer = Peer(c.id);
        EXPECT_EQ(std::type_index(typeid(peer)), c.family);
    }
    CWndPeer* dialog = m_dlg.GetPeer();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(std::type_index(typeid(*dialog)), std::type_index(typeid(CWxDialogPeer)));
}

TEST_F(CWxPeerGuiTest, TextsReachTheirWidgets)
{
    m_dlg.GetPeer()->SetText("Renamed");
    EXPECT_EQ(dynamic_cast<wxTopLevelWindow*>(CWxHost::WindowOf(m_dlg.GetPeer()))->GetTitle(),
              "Renamed");
    EXPECT_EQ(m_dlg.GetPeer()->GetText(), "Renamed");

    Peer(20).SetText("Other label");
    EXPECT_EQ(Peer(20).GetText(), "Other label");

    // An edit cuts a text to its limit; a read-only style stops the user's typing.
    Peer(22).SetLimitText(3);
    Peer(22).SetText("abcdef");
    EXPECT_EQ(Native<wxTextCtrl>(22)->GetValue(), "abc");
    EXPECT_EQ(Peer(22).GetText(), "abc");
    Peer(22).SetStyle(Peer(22).GetStyle() | ES_READONLY);
    EXPECT_FALSE(Native<wxTextCtrl>(22)->IsEditable());
    Peer(22).SetStyle(Peer(22).GetStyle() & ~ES_READONLY);
    EXPECT_TRUE(Native<wxTextCtrl>(22)->IsEditable());

    // A drop-down list shows its selected row; a drop-down combo has an edit of its own.
    ASSERT_TRUE(Peer(26).SetCurSel(1));
    EXPECT_EQ(Peer(26).GetText(), "b");
    Peer(27).SetText("typed");
    EXPECT_EQ(Native<wxComboBox>(27)->GetValue(), "typed");
    EXPECT_EQ(Peer(27).GetText(), "typed");

    // Rows are the texts of lists and tabs; a text set on them changes nothing.
    Peer(31).InsertRow(-1, "Page");
    Peer(31).SetText("ignored");
    ASSERT_EQ(Native<wxNotebook>(31)->GetPageCount(), 1u);
    EXPECT_EQ(Native<wxNotebook>(31)->GetPageText(0), "Page");
}

TEST_F(CWxPeerGuiTest, TextsInNoKnownEncodingShowWithReplacementCharacters)
{
    // A file name from an older system: its malformed bytes show, the rest of it with them.
    const CString name("caf\xE9 \xFF.hcc");
    const wxString shown = wxString::FromUTF8("caf\uFFFD \uFFFD.hcc");
    m_dlg.GetPeer()->SetText(name + " - Sorvik");
    EXPECT_EQ(dynamic_cast<wxTopLevelWindow*>(CWxHost::WindowOf(m_dlg.GetPeer()))->GetTitle(),
              shown + " - Sorvik");
    Peer(20).SetText("Save changes to " + name + "?");
    EXPECT_EQ(CWxHost::WindowOf(&Peer(20))->GetLabel(), "Save changes to " + shown + "?");
    Peer(22).SetText(name);
    EXPECT_EQ(Native<wxTextCtrl>(22)->GetValue(), shown);
    Peer(28).InsertRow(-1, "1 " + name);
    EXPECT_EQ(Native<wxListBox>(28)->GetString(1), "1 " + shown);
}

TEST_F(CWxPeerGuiTest, ChecksRangesAndPositionsReachTheirWidgets)
{
    Peer(24).SetCheck(BST_CHECKED);
    EXPECT_TRUE(Native<wxCheckBox>(24)->GetValue());
    EXPECT_EQ(Peer(24).GetCheck(), BST_CHECKED);
    // A window that is no button has no check.
    Peer(20).SetCheck(BST_CHECKED);
    EXPECT_EQ(Peer(20).GetCheck(), BST_UNCHECKED);

    // A new spin button's range runs from 100 down to 0, as the control's does.
    int low = 0, high = 0;
    Peer(32).GetRange(low, high);
    EXPECT_EQ(low, 100);
    EXPECT_EQ(high, 0);
    Peer(32).SetRange(10, 0);
    Peer(32).SetPos(7);
    EXPECT_EQ(Native<wxSpinButton>(32)->GetMin(), 0);
    EXPECT_EQ(Native<wxSpinButton>(32)->GetMax(), 10);
    EXPECT_EQ(Native<wxSpinButton>(32)->GetValue(), 7);
    EXPECT_EQ(Peer(32).GetPos(), 7);

    // A progress bar counts from the low end of its range.
    Peer(34).SetRange(10, 20);
    Peer(34).SetPos(15);
    EXPECT_EQ(Native<wxGauge>(34)->GetValue(), 5);
    EXPECT_EQ(Peer(34).GetPos(), 15);
    Peer(34).SetPos(99);
    EXPECT_EQ(Peer(34).GetPos(), 20);

    // A slider's ticks and page size reach the widget.
    auto& slider = *static_cast<CSliderCtrl*>(m_dlg.GetDlgItem(33));
    slider.SetRange(1, 1000);
    slider.SetTicFreq(100);
    EXPECT_EQ(slider.SetPageSize(100), 20) << "the first page is a fifth of 0 to 100";
    EXPECT_EQ(Native<wxSlider>(33)->GetTickFreq(), 100);
    EXPECT_EQ(Native<wxSlider>(33)->GetPageSize(), 100);
    EXPECT_EQ(slider.GetPageSize(), 100);

    // Other windows keep a range they are given but have no position.
    Peer(20).SetRange(3, 4);
    Peer(20).GetRange(low, high);
    EXPECT_EQ(low, 3);
    EXPECT_EQ(high, 4);
    EXPECT_EQ(Peer(20).GetPos(), 0);
}

TEST_F(CWxPeerGuiTest, CellLooksAndTreeIndentsReachTheirWidgets)
{
    CGridCtrl grid;
    ASSERT_TRUE(grid.CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 120), &m_dlg, 40));
    grid.SetNumberCols(2);
    grid.SetNumberRows(3);
    auto* widget = dynamic_cast<wxGrid*>(CWxHost::WindowOf(grid.GetPeer()));
    ASSERT_NE(widget, nullptr);
    const wxColour plainColour = widget->GetCellTextColour(0, 0);
    const bool plainUnderlined = widget->GetCellFont(0, 0).GetUnderlined();
    ASSERT_FALSE(plainUnderlined);
    CCellLook link;
    link.hasTextColor = true;
    link.textColor = RGB(0, 0, 255);
    link.hasFont = true;
    link.font.lfHeight = 14;
    link.font.lfUnderline = TRUE;
    link.hasBackColor = true;
    link.backColor = RGB(255, 255, 0);
    const wxColour plainBack = widget->GetCellBackgroundColour(2, 1);
    ASSERT_TRUE(grid.SetCellLook(1, 2, link));
    (void)grid.QuickSetText(1, 2, "mm");
    EXPECT_EQ(widget->GetCellTextColour(2, 1), wxColour(0, 0, 255));
    EXPECT_EQ(widget->GetCellBackgroundColour(2, 1), wxColour(255, 255, 0));
    EXPECT_TRUE(widget->GetCellFont(2, 1).GetUnderlined());
    EXPECT_EQ(widget->GetCellTextColour(2, 0), plainColour) << "the row's other cell";
    EXPECT_EQ(widget->GetCellTextColour(1, 1), plainColour) << "the column's other rows";
    // A look with neither colour nor font gives the cell the grid's own back.
    ASSERT_TRUE(grid.SetCellLook(1, 2, CCellLook()));
    EXPECT_EQ(grid.GetCellLook(1, 2), nullptr);
    EXPECT_EQ(widget->GetCellTextColour(2, 1), plainColour);
    EXPECT_FALSE(widget->GetCellFont(2, 1).GetUnderlined());
    EXPECT_EQ(widget->GetCellBackgroundColour(2, 1), plainBack);
    EXPECT_FALSE(grid.SetCellLook(2, 0, link)) << "no such column";
    grid.DestroyWindow();

    auto& tree = *static_cast<CTreeCtrl*>(m_dlg.GetDlgItem(30));
    tree.SetIndent(25);
    EXPECT_EQ(Native<wxTreeCtrl>(30)->GetIndent(), 25u);
    EXPECT_EQ(tree.GetIndent(), 25u);
}

/// A tree that takes the left button itself and then asks for the widget's own handling.
class CPressCountingTree : public CTreeCtrl
{
public:
    int m_presses = 0;
    int m_releases = 0;

protected:
    void OnLButtonDown(UINT, CPoint)
    {
        ++m_presses;
        Default();
    }
    void OnLButtonUp(UINT, CPoint)
    {
        ++m_releases;
        Default();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPressCountingTree, CTreeCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

// A tree whose object takes the button and passes it on to the widget hears of each press and
// release once: the shared mouse handling does not send the message a second time.
TEST_F(CWxPeerGuiTest, ATreeThatPassesThePressOnHearsOfItOnce)
{
    CPressCountingTree tree;
    ASSERT_TRUE(tree.SubclassWindow(m_dlg.GetDlgItem(30)->GetSafeHwnd()));
    wxWindow* widget = Native<wxTreeCtrl>(30);
    ASSERT_NE(widget, nullptr);
    for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
    {
        wxMouseEvent event(type);
        event.SetEventObject(widget);
        event.SetPosition(wxPoint(5, 5));
        event.m_leftDown = type == wxEVT_LEFT_DOWN;
        (void)widget->GetEventHandler()->ProcessEvent(event);
    }
    EXPECT_EQ(tree.m_presses, 1);
    EXPECT_EQ(tree.m_releases, 1);
    // The next press is heard again: nothing is left marked.
    wxMouseEvent again(wxEVT_LEFT_DOWN);
    again.SetEventObject(widget);
    again.m_leftDown = true;
    (void)widget->GetEventHandler()->ProcessEvent(again);
    EXPECT_EQ(tree.m_presses, 2);
    (void)tree.UnsubclassWindow();
}

/// Counts what the toolkit logs while it is alive.
class CLogCounter : public wxLog
{
public:
    CLogCounter() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~CLogCounter() override { wxLog::SetActiveTarget(m_previous); }
    CLogCounter(const CLogCounter&) = delete;
    CLogCounter& operator=(const CLogCounter&) = delete;

    int m_count = 0;

protected:
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++m_count; }

private:
    wxLog* m_previous;
};

// A frame lays out its bars before it is shown: screen positions asked then are the ones the
// shown window has, and the toolkit is not asked for what it cannot answer yet.
TEST_F(CWxPeerGuiTest, ScreenPositionsBeforeTheWindowIsShown)
{
    wxWindow* dialog = CWxHost::WindowOf(m_dlg.GetPeer());
    ASSERT_NE(dialog, nullptr);
    ASSERT_FALSE(dialog->IsShown());
    dialog->Move(120, 80);
    CPoint hidden;
    {
        const CLogCounter log;
        hidden = Peer(33).ClientToScreen(CPoint(3, 4));
        EXPECT_EQ(log.m_count, 0);
    }
    dialog->Show();
    ASSERT_TRUE(WaitFor([&] { return dialog->IsShownOnScreen(); }, 10));
    wxYield();
    const CPoint shown = Peer(33).ClientToScreen(CPoint(3, 4));
    EXPECT_EQ(hidden.x, shown.x);
    EXPECT_EQ(hidden.y, shown.y);
}

// A rectangle turned inside out, as a layout squeezed below its margins gives, makes an empty
// window: not the toolkit's own size (its -1) and no complaint from the toolkit (below -1).
TEST_F(CWxPeerGuiTest, AnInsideOutRectangleMakesAnEmptyWindow)
{
    CWnd box;
    ASSERT_TRUE(
        box.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 40), &m_dlg, 92));
    wxWindow* window = CWxHost::WindowOf(box.GetPeer());
    ASSERT_NE(window, nullptr);
    TempFolder folder;
    for (const CRect& rect : {CRect(10, 10, 9, 9), CRect(10, 10, 5, 2)})
    {
        CCapturedStderr captured(folder.Path() / "stderr.txt");
        box.MoveWindow(rect);
        const std::string said = captured.Restore();
        EXPECT_LE(window->GetSize().x, 1) << rect.Width();
        EXPECT_LE(window->GetSize().y, 1) << rect.Height();
        EXPECT_EQ(said.find("CRITICAL"), std::string::npos) << said;
    }
}

/// Keeps the capture and cancel messages it gets, in order (lParam: who took the capture).
class CCaptureWatch : public CWnd
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CAPTURECHANGED || message == WM_CANCELMODE)
            heard.emplace_back(message, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<UINT, LPARAM>> heard;
};

TEST_F(CWxPeerGuiTest, ACaptureLostToTheOutsideNamesAnotherWindowThenCancelsTheMode)
{
    m_dlg.ShowWindow(SW_SHOW);
    CCaptureWatch watch;
    ASSERT_TRUE(
        watch.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 40), &m_dlg, 90));
    wxWindow* window = CWxHost::WindowOf(watch.GetPeer());
    ASSERT_NE(window, nullptr);
    watch.SetCapture();
    ASSERT_TRUE(window->HasCapture());
    LoseCaptureToTheOutside();
    EXPECT_FALSE(window->HasCapture());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    ASSERT_EQ(watch.heard.size(), 2u);
    EXPECT_EQ(watch.heard[0].first, WM_CAPTURECHANGED);
    EXPECT_EQ(reinterpret_cast<HWND>(watch.heard[0].second), GetDesktopWindow());
    EXPECT_NE(GetDesktopWindow(), watch.GetSafeHwnd());
    EXPECT_EQ(watch.heard[1].first, WM_CANCELMODE);

    // A window of ours that takes the capture is named, and nothing is cancelled.
    CCaptureWatch other;
    ASSERT_TRUE(
        other.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(50, 0, 90, 40), &m_dlg, 91));
    watch.heard.clear();
    watch.SetCapture();
    other.SetCapture();
    ASSERT_EQ(watch.heard.size(), 1u);
    EXPECT_EQ(watch.heard[0].first, WM_CAPTURECHANGED);
    EXPECT_EQ(reinterpret_cast<HWND>(watch.heard[0].second), other.GetSafeHwnd());
    ReleaseCapture();
    other.DestroyWindow();
    watch.DestroyWindow();
}

TEST_F(CWxPeerGuiTest, TheProgramsCursorPicturesBecomeNativeCursors)
{
    for (const UINT id : {117u, 125u, 141u, 142u, 306u, 307u, 329u, 1786u})
    {
        SCOPED_TRACE(id);
        const HCURSOR handle = LoadResourceCursor(id);
        const std::optional<TCursorPicture> picture = GetCursorPicture(handle);
        ASSERT_TRUE(picture.has_value());
        const wxImage image = CWxPeer::CursorImageOf(*picture);
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(image.GetSize(), wxSize(32, 32));
        EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_X), picture->hotSpot.x);
        EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_Y), picture->hotSpot.y);
        // A shape over a see-through ground: some pixels drawn, the corners clear.
        ASSERT_TRUE(image.HasAlpha());
        int drawn = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                drawn += image.GetAlpha(x, y) > 128 ? 1 : 0;
        EXPECT_GT(drawn, 30);
        EXPECT_LT(drawn, 32 * 32 * 3 / 4);
        EXPECT_EQ(image.GetAlpha(31, 0), 0);
        // Made once: every later request shares the native cursor.
        const wxCursor cursor = CWxPeer::WxCursorOf(handle);
        ASSERT_TRUE(cursor.IsOk());
        EXPECT_EQ(CWxPeer::WxCursorOf(handle).GetCursor(), cursor.GetCursor());
    }
}
} // namespace

namespace
{
/// A dialog that keeps the files dropped on it.
class CDropDialog : public CDialog
{
public:
    void OnDropFiles(const std::vector<CString>& paths) { drops.push_back(paths); }
    std::vector<std::vector<CString>> drops;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDropDialog, CDialog)
    ON_WM_DROPFILES()
END_MESSAGE_MAP()
} // namespace

TEST_F(CWxPeerGuiTest, FilesDroppedOnTheWidgetReachTheWindowThatAcceptsThem)
{
    CDropDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(CDialogTemplate::Parse(kAllKinds, "kinds")));
    wxWindow* window = CWxHost::WindowOf(dialog.GetPeer());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetDropTarget(), nullptr) << "no drops before the window asks for them";

    dialog.DragAcceptFiles();
    auto* target = dynamic_cast<wxFileDropTarget*>(window->GetDropTarget());
    ASSERT_NE(target, nullptr);
    const std::string deep = "/tmp/" + std::string(300, 'x') + "/two words.stl";
    wxArrayString names;
    names.Add("/tmp/a.stl");
    names.Add(wxString::FromUTF8(deep));
    EXPECT_TRUE(target->OnDropFiles(5, 5, names));
    ASSERT_EQ(dialog.drops.size(), 1u);
    EXPECT_EQ(dialog.drops[0], (std::vector<CString>{"/tmp/a.stl", CString(deep.c_str())}));

    dialog.DragAcceptFiles(FALSE);
    EXPECT_EQ(window->GetDropTarget(), nullptr);
    dialog.DestroyWindow();
}
