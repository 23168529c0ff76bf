// A unit label on the wxWidgets back end under a real (virtual) display: the dialog shows the
// unit in blue on the screen, a click on it reaches the label through the widget's mouse event,
// the chosen unit is announced and shown after the repaint. The menu's answer is scripted
// (a toolkit pop-up menu can only be driven by timed key presses). A caption whose unit is
// wider than its template text takes the room of its whole text.
#include "foundation/dialogs/CUnitLabel.h"

#include "foundation/CUnitsTable.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/wx/CWxApp.h"
#include "platform/wx/CWxHost.h"

#include "tests/platform/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/wx.h>

#include <functional>

namespace
{
constexpr int kLength = 9;
constexpr UINT IDD_LENGTH = 9300;
constexpr int IDC_LENGTH = 300;

/// The wx host, with pop-up menus answered by the test.
class CScriptedMenuHost : public CWxHost
{
public:
    UINT TrackPopupMenu(const std::vector<CMenuItemInfo>& items, CPoint screen,
                        CWndPeer* owner) override
    {
        (void)owner;
        m_items = items;
        m_shownAt = screen;
        ++m_menus;
        return m_answer;
    }
    UINT m_answer = 0;
    int m_menus = 0;
    CPoint m_shownAt;
    std::vector<CMenuItemInfo> m_items;
};

/// A unit label that runs a step of the test after each time it was painted.
class CWatchedLabel : public CUnitLabel
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const LRESULT result = CUnitLabel::WindowProc(message, wParam, lParam);
        if (message == WM_PAINT)
        {
            ++m_paints;
            if (m_afterPaint)
                AfxCallOnUiThread(m_afterPaint);
        }
        return result;
    }
    int m_paints = 0;
    std::function<void()> m_afterPaint;
};

class CLengthDlg : public CDialog, public IUnitLabelListener
{
public:
    explicit CLengthDlg(CUnitsTable& table) : CDialog(IDD_LENGTH), m_table(table) {}

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_bound = m_label.Bind(this, IDC_LENGTH, kLength, &m_table, this);
        m_label.UpdateUnit();
        return TRUE;
    }
    void OnUnitsChanging() override { ++m_changing; }
    void OnUnitsChanged() override
    {
        ++m_changed;
        m_label.UpdateUnit();
    }

    CWatchedLabel m_label;
    bool m_bound = false;
    int m_changing = 0;
    int m_changed = 0;

private:
    CUnitsTable& m_table;
};

/// Columns of the widget, as the toolkit shows it now, that hold the unit's blue; first >
/// last when there is none. (Read through the widget's own context: a read of the whole
/// screen may answer an older picture.)
std::pair<int, int> BlueColumns(wxWindow* widget)
{
    const wxSize size = widget->GetClientSize();
    wxBitmap shot(size);
    {
        wxMemoryDC memory(shot);
        wxClientDC window(widget);
        memory.Blit(0, 0, size.x, size.y, &window, 0, 0);
    }
    const wxImage image = shot.ConvertToImage();
    int first = size.x;
    int last = -1;
    for (int y = 0; y < size.y; ++y)
    {
        for (int x = 0; x < size.x; ++x)
        {
            if (image.GetRed(x, y) < 60 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) > 200)
            {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

class CUnitLabelGuiTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(StartWxForTests());
        CDialogTemplate::Register(CDialogTemplate::Parse(
            R"({"id": 9300, "caption": "Unit label", "grid": {"columns": 2},
                "controls": [
                  {"id": 300, "kind": "static", "text": "&Length (%s):", "size": [70, 0]},
                  {"id": 301, "kind": "edit"}],
                "buttons": {"side": "bottom", "controls": [
                  {"id": 1, "kind": "button", "text": "OK", "style": ["default"]}]}})",
            "unit label"));
    }
    void SetUp() override
    {
        m_pPreviousHost = &TRegistry<IWindowHost>::Get();
        TRegistry<IWindowHost>::Set(&m_host);
        m_table.SetDefaults();
    }
    // The toolkit's own host goes back for the suites that run after this one.
    void TearDown() override { TRegistry<IWindowHost>::Set(m_pPreviousHost); }
    IWindowHost* m_pPreviousHost = nullptr;

    CScriptedMenuHost m_host;
    CUnitsTable m_table;
};

TEST_F(CUnitLabelGuiTest, ShowsTheUnitAndSwitchesItThroughTheMenu)
{
    CLengthDlg dlg(m_table);
    m_host.m_answer = 5; // "in"
    wxWindow* widget = nullptr;
    std::pair<int, int> before;
    std::pair<int, int> after;
    int paintsAtSwitch = 0;
    wxPoint menuBelowUnit;
    enum class EStep
    {
        Shown,
        Switched,
        Done,
    } step = EStep::Shown;
    // Should the display never paint, the dialog still ends and the checks below fail.
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { dlg.EndDialog(IDCANCEL); });
    // A paint is finished in the program before the display server has drawn it, so from the
    // first paint on the screen is read again until it shows what the step waits for (or the
    // guard ends the dialog).
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (step == EStep::Shown)
        {
            widget = CWxHost::WindowOf(dlg.m_label.GetPeer());
            before = BlueColumns(widget);
            if (before.first > before.second)
                return;
            menuBelowUnit =
                widget->ClientToScreen(wxPoint(before.first, widget->GetClientSize().y));
            // The user clicks the unit name.
            const CRect unit = dlg.m_label.GetUnitRect();
            wxMouseEvent down(wxEVT_LEFT_DOWN);
            down.SetPosition(wxPoint(unit.left + 1, unit.top + 2));
            down.SetEventObject(widget);
            paintsAtSwitch = dlg.m_label.m_paints;
            step = EStep::Switched;
            widget->GetEventHandler()->ProcessEvent(down);
        }
        else if (step == EStep::Switched && dlg.m_label.m_paints > paintsAtSwitch)
        {
            after = BlueColumns(widget);
            if (after.first > after.second ||
                after.second - after.first == before.second - before.first)
                return;
            step = EStep::Done;
            poll.Stop();
            dlg.EndDialog(IDOK);
        }
    });
    dlg.m_label.m_afterPaint = [&]
    {
        if (!poll.IsRunning() && step != EStep::Done)
            poll.Start(20);
    };
    guard.StartOnce(30000);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    guard.Stop();
    poll.Stop();
    ASSERT_TRUE(dlg.m_bound);
    ASSERT_EQ(step, EStep::Done);

    EXPECT_LE(before.first, before.second) << "the unit is blue on the screen";

    // The click opened the menu of lengths at the unit's left edge, below the label.
    EXPECT_EQ(m_host.m_menus, 1);
    ASSERT_EQ(m_host.m_items.size(), 11u);
    EXPECT_EQ(m_host.m_items[0].text, "mm");
    EXPECT_TRUE(m_host.m_items[0].checked);
    EXPECT_EQ(m_host.m_shownAt, CPoint(menuBelowUnit.x, menuBelowUnit.y));

    // The choice was announced once before and once after, and the label shows it.
    EXPECT_EQ(dlg.m_changing, 1);
    EXPECT_EQ(dlg.m_changed, 1);
    EXPECT_EQ(m_table.GetQuantity(kLength)->GetSelectedUnit()->GetName(), "in");
    EXPECT_EQ(dlg.m_label.GetUnitName(), "in");
    EXPECT_EQ(after.first, before.first) << "the unit still starts after the same prefix";
    EXPECT_LT(after.second - after.first, before.second - before.first) << "\"in\" is narrower";
}

TEST_F(CUnitLabelGuiTest, TheLabelTakesTheRoomOfItsWholeText)
{
    // A caption laid out for its template text "Pitch (%s)" paints a unit that is wider than
    // "%s": the label grows to the whole text, the field beside it moves over, and the
    // dialog makes room, so that nothing of the text is cut off.
    const CDialogTemplate tpl = CDialogTemplate::Parse(
        R"json({"id": 9301, "caption": "Pitch", "grid": {"columns": 2, "growColumns": [1]},
                "controls": [
                  {"id": 310, "kind": "static", "text": "Pitch (%s)"},
                  {"id": 311, "kind": "edit", "size": [40, 12]}]})json",
        "unit caption");
    for (const int quantity : {kLength, 20, 4})
    {
        SCOPED_TRACE(quantity);
        CDialog dlg;
        ASSERT_TRUE(dlg.CreateIndirect(tpl));
        CUnitLabel label;
        ASSERT_TRUE(label.Bind(&dlg, 310, quantity, &m_table, nullptr));
        label.UpdateUnit();
        wxWindow* widget = CWxHost::WindowOf(label.GetPeer());
        ASSERT_NE(widget, nullptr);
        const int needed =
            label.GetUnitRect().right + widget->GetTextExtent(label.GetSuffix().GetString()).x;
        EXPECT_GE(widget->GetSize().x, needed) << label.GetUnitName().GetString();
        wxWindow* field = CWxHost::WindowOf(dlg.GetDlgItem(311)->GetPeer());
        EXPECT_GT(field->GetPosition().x, widget->GetRect().GetRight());
        wxWindow* top = CWxHost::WindowOf(dlg.GetPeer());
        EXPECT_LE(field->GetRect().GetRight(), top->GetClientSize().x - 1) << "inside the dialog";
        dlg.DestroyWindow();
    }
}
} // namespace
