// Dialogs on the wxWidgets back end follow what they show, and their keys pass the dialog
// first: hidden group boxes and controls take no room, so the dialog shrinks and grows back as
// they go and return (a resizable one keeps the size the user gave it); a control hidden by
// its template leaves no gap; the dialog's pre-translation filter sees the keys typed into its
// edit, takes the ones it wants and leaves the others to the edit.
#include "platform/wx/CWxHost.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"

#include "tests/platform/wx/WxTestApp.h"
#include "tests/ui/DialogGuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/uiaction.h>
#include <wx/wx.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int kUpper = 20;
constexpr int kLower = 30;

/// A column of a check box and two groups, "Upper" with two rows and "Lower" with one; `style`
/// and `extra` (controls appended to "Upper") vary it.
CDialogTemplate LayoutTemplate(const std::string& style, const std::string& extra = "")
{
    const std::string json = R"({"id": 9101, "caption": "Layout", "style": [)" + style +
                             R"(], "grid": {"columns": 1, "growColumns": [0]}, "controls": [
        {"id": 10, "kind": "check", "text": "First"},
        {"id": 20, "kind": "group", "text": "Upper", "grid": {"columns": 2, "growColumns": [1]},
         "controls": [
           {"id": 21, "kind": "static", "text": "A", "at": [0, 0]},
           {"id": 22, "kind": "edit", "at": [0, 1]},
           {"id": 23, "kind": "static", "text": "B", "at": [1, 0]},
           {"id": 24, "kind": "edit", "at": [1, 1]})" +
                             extra + R"(]},
        {"id": 30, "kind": "group", "text": "Lower", "grid": {"columns": 2, "growColumns": [1]},
         "controls": [
           {"id": 31, "kind": "static", "text": "C", "at": [0, 0]},
           {"id": 32, "kind": "edit", "at": [0, 1]}]}],
      "buttons": {"side": "bottom", "controls": [
        {"id": 1, "kind": "button", "text": "OK", "style": ["default"]},
        {"id": 2, "kind": "button", "text": "Cancel"}]}})";
    return CDialogTemplate::Parse(json, "inline");
}

constexpr const char* kFixed = R"("caption", "sysmenu", "modalframe")";
constexpr const char* kResizable = R"("caption", "sysmenu", "thickframe")";

wxWindow* Widget(CWnd& dlg, int id)
{
    return CWxHost::WindowOf(dlg.GetDlgItem(id)->GetPeer());
}

int ClientHeight(CWnd& dlg)
{
    return CWxHost::WindowOf(dlg.GetPeer())->GetClientSize().y;
}

void Show(CWnd& dlg, const std::vector<int>& ids, bool show)
{
    for (int id : ids)
        dlg.GetDlgItem(id)->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

class CWxDialogLayoutGuiTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()); }
};
} // namespace

TEST_F(CWxDialogLayoutGuiTest, HiddenControlsTakeNoRoomAndTheDialogFollows)
{
    const struct
    {
        const char* name;
        std::vector<int> hidden;
    } cases[] = {
        {"the whole upper group", {kUpper, 21, 22, 23, 24}},
        {"one row of the upper group", {23, 24}},
        {"the lower group", {kLower, 31, 32}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDialog dlg;
        ASSERT_TRUE(dlg.CreateIndirect(LayoutTemplate(kFixed)));
        const int height = ClientHeight(dlg);
        const int okTop = Widget(dlg, IDOK)->GetPosition().y;

        Show(dlg, c.hidden, false);
        EXPECT_LT(ClientHeight(dlg), height);
        EXPECT_LT(Widget(dlg, IDOK)->GetPosition().y, okTop) << "the buttons move up";

        Show(dlg, c.hidden, true);
        EXPECT_EQ(ClientHeight(dlg), height);
        EXPECT_EQ(Widget(dlg, IDOK)->GetPosition().y, okTop);
        dlg.DestroyWindow();
    }
}

TEST_F(CWxDialogLayoutGuiTest, TheLowerGroupTakesThePlaceOfAHiddenUpperOne)
{
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(LayoutTemplate(kFixed)));
    const int upperTop = Widget(dlg, kUpper)->GetPosition().y;
    ASSERT_GT(Widget(dlg, kLower)->GetPosition().y, upperTop);
    Show(dlg, {kUpper, 21, 22, 23, 24}, false);
    // Only the gap between two rows stays of the hidden group (3 dialog units).
    const int rowGap = CWxHost::WindowOf(dlg.GetPeer())->ConvertDialogToPixels(wxSize(0, 3)).y;
    EXPECT_GE(Widget(dlg, kLower)->GetPosition().y, upperTop);
    EXPECT_LE(Widget(dlg, kLower)->GetPosition().y, upperTop + rowGap);
    dlg.DestroyWindow();
}

TEST_F(CWxDialogLayoutGuiTest, AControlHiddenByItsTemplateLeavesNoGap)
{
    CDialog plain;
    ASSERT_TRUE(plain.CreateIndirect(LayoutTemplate(kFixed)));
    CDialog withHidden;
    ASSERT_TRUE(withHidden.CreateIndirect(LayoutTemplate(
        kFixed, R"(, {"id": 25, "kind": "edit", "at": [2, 1], "hidden": true})")));
    EXPECT_EQ(ClientHeight(withHidden), ClientHeight(plain));
    // Shown, it takes its row.
    withHidden.GetDlgItem(25)->ShowWindow(SW_SHOW);
    EXPECT_GT(ClientHeight(withHidden), ClientHeight(plain));
    plain.DestroyWindow();
    withHidden.DestroyWindow();
}

TEST_F(CWxDialogLayoutGuiTest, AResizableDialogKeepsTheSizeTheUserGaveIt)
{
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(LayoutTemplate(kResizable)));
    wxWindow* top = CWxHost::WindowOf(dlg.GetPeer());
    const wxSize enlarged = top->GetClientSize() + wxSize(40, 60);
    top->SetClientSize(enlarged);
    Show(dlg, {kUpper, 21, 22, 23, 24}, false);
    EXPECT_EQ(top->GetClientSize(), enlarged);
    Show(dlg, {kUpper, 21, 22, 23, 24}, true);
    EXPECT_EQ(top->GetClientSize(), enlarged);
    dlg.DestroyWindow();
}

namespace
{
/// Takes the key P wherever it is typed and keeps every key message it saw.
class CKeyFilterDlg : public CDialog
{
public:
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message != WM_KEYDOWN && pMsg->message != WM_KEYUP)
            return FALSE;
        seen.push_back({pMsg->message, static_cast<UINT>(pMsg->wParam)});
        targets.push_back(pMsg->hwnd);
        return pMsg->wParam == 'P';
    }

    std::vector<std::pair<UINT, UINT>> seen;
    std::vector<HWND> targets;
};

bool Saw(const CKeyFilterDlg& dlg, UINT message, UINT key)
{
    for (const auto& m : dlg.seen)
        if (m.first == message && m.second == key)
            return true;
    return false;
}
} // namespace

TEST_F(CWxDialogLayoutGuiTest, TheDialogSeesTheKeysOfItsEditFirst)
{
    CKeyFilterDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(LayoutTemplate(kFixed)));
    ASSERT_NO_FATAL_FAILURE(ShowOnScreen(dlg));
    CWnd* edit = dlg.GetDlgItem(22);
    edit->SetFocus();
    ASSERT_TRUE(WaitFor([edit] { return CWnd::GetFocus() == edit; }));

    wxUIActionSimulator input;
    input.Char('p');
    ASSERT_TRUE(WaitFor([&dlg] { return Saw(dlg, WM_KEYUP, 'P'); }));
    EXPECT_TRUE(Saw(dlg, WM_KEYDOWN, 'P'));
    ASSERT_FALSE(dlg.targets.empty());
    EXPECT_EQ(dlg.targets.front(), edit->GetSafeHwnd()) << "the message names the edit";
    EXPECT_EQ(edit->GetWindowText(), "") << "the dialog took the key";

    input.Char('x');
    ASSERT_TRUE(WaitFor([edit] { return edit->GetWindowText() == "x"; }));
    EXPECT_TRUE(Saw(dlg, WM_KEYDOWN, 'X'));
    dlg.DestroyWindow();
}
