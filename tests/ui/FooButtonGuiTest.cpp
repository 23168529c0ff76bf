// Owner-drawn buttons on the wxWidgets back end: the template's "ownerdraw" button becomes a
// plain window that the button paints through DrawItem, and the toolkit's mouse, leave and
// cursor events reach the button's handlers.
#include "ui/FooButton.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/wx/CWxHost.h"

#include "tests/platform/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/button.h>

namespace
{

// Drives a FooButton through real wxWidgets events, handed straight to the native window so that
// no pointer has to move. One dialog lives through the whole test, and the steps build on each
// other: the button must be on screen before paints are awaited, and it must be a hot toggle
// before the press and the hover are checked. The counting subclass shows when a paint has
// happened and in which state. The id must match the 500 in the dialog template, since the button
// is attached by it.
constexpr int IDC_FOO = 500;

/// Counts its paints and remembers the state of the last one.
class CCountingButton : public FooButton
{
public:
    int m_draws = 0;
    UINT m_lastState = 0;
    CRect m_lastRect;
    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        ++m_draws;
        // The item is copied before the base class paints, so the test sees what the toolkit
        // passed in.
        m_lastState = item->itemState;
        m_lastRect = item->rcItem;
        FooButton::DrawItem(item);
    }
};

class CFooGuiDlg : public CDialog
{
public:
    CCountingButton m_foo;
    int m_clicks = 0;
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Attaching needs the control to exist already, so it follows the base call.
        m_foo.SubclassDlgItem(IDC_FOO, this);
        return TRUE;
    }

protected:
    void OnFoo() { ++m_clicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFooGuiDlg, CDialog)
    ON_BN_CLICKED(IDC_FOO, OnFoo)
END_MESSAGE_MAP()

wxMouseEvent MouseAt(wxEventType type, wxWindow* window, int x, int y)
{
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.m_x = x;
    event.m_y = y;
    return event;
}

} // namespace

TEST(FooButtonGuiTest, OwnerDrawnButtonPaintsItselfAndTakesTheMouse)
{
    ASSERT_TRUE(StartWxForTests());
    CFooGuiDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(CDialogTemplate::Parse(
        R"({"id": 9500, "caption": "Buttons", "grid": {"columns": 1}, "controls": [
              {"id": 500, "kind": "button", "text": "Toggle", "size": [60, 16],
               "style": ["ownerdraw"]}]})",
        "inline")));
    dlg.ShowWindow(SW_SHOW);
    wxWindow* native = CWxHost::WindowOf(dlg.m_foo.GetPeer());
    ASSERT_TRUE(native);
    EXPECT_EQ(dynamic_cast<wxButton*>(native), nullptr) << "a plain window, not a native button";
    EXPECT_EQ(dlg.m_foo.GetWindowText(), "Toggle");
    ASSERT_TRUE(WaitFor([&] { return native->IsShownOnScreen(); }));

    native->Refresh();
    // Refresh only requests a paint; the event loop delivers it later, hence the wait.
    ASSERT_TRUE(WaitFor([&] { return dlg.m_foo.m_draws > 0; }));
    CRect client;
    dlg.m_foo.GetClientRect(&client);
    EXPECT_EQ(dlg.m_foo.m_lastRect, client);

    // This type both toggles and tracks the mouse, so it serves the click and the hover checks.
    dlg.m_foo.SetType(FooButton::kToggleHot);
    wxMouseEvent down = MouseAt(wxEVT_LEFT_DOWN, native, 5, 5);
    native->ProcessWindowEvent(down);
    // Counting from here makes the wait end on a paint made after the press, whose state can show
    // ODS_SELECTED.
    const int drawsBefore = dlg.m_foo.m_draws;
    native->Refresh();
    ASSERT_TRUE(WaitFor([&] { return dlg.m_foo.m_draws > drawsBefore; }));
    EXPECT_TRUE(dlg.m_foo.m_lastState & ODS_SELECTED) << "painted pressed";
    wxMouseEvent up = MouseAt(wxEVT_LEFT_UP, native, 5, 5);
    native->ProcessWindowEvent(up);
    EXPECT_EQ(dlg.m_clicks, 1);
    EXPECT_TRUE(dlg.m_foo.IsChecked());

    wxMouseEvent move = MouseAt(wxEVT_MOTION, native, 6, 6);
    native->ProcessWindowEvent(move);
    EXPECT_TRUE(dlg.m_foo.IsHovered());
    wxMouseEvent leave = MouseAt(wxEVT_LEAVE_WINDOW, native, -1, -1);
    native->ProcessWindowEvent(leave);
    EXPECT_FALSE(dlg.m_foo.IsHovered());

    // A hyperlink shows the hand over itself; other looks leave the cursor to the toolkit.
    wxSetCursorEvent plain(5, 5);
    native->ProcessWindowEvent(plain);
    EXPECT_FALSE(plain.HasCursor());
    dlg.m_foo.SetType(FooButton::kHyperlink);
    wxSetCursorEvent link(5, 5);
    native->ProcessWindowEvent(link);
    ASSERT_TRUE(link.HasCursor());
    EXPECT_TRUE(link.GetCursor().IsOk());
    dlg.DestroyWindow();
}
