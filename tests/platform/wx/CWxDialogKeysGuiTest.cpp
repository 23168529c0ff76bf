// Keys typed into a dialog on the wxWidgets back end pass the dialog first: its
// pre-translation filter sees the keys meant for the edit with the focus, takes the ones it
// wants and leaves the others to the edit.
#include "platform/wx/CWxHost.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"

#include "tests/platform/wx/WxTestApp.h"
#include "tests/ui/DialogGuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/uiaction.h>
#include <wx/wx.h>

#include <utility>
#include <vector>

namespace
{
/// One edit and the OK and Cancel buttons.
CDialogTemplate KeyTemplate()
{
    return CDialogTemplate::Parse(
        R"({"id": 9102, "caption": "Keys", "style": ["caption", "sysmenu", "modalframe"],
            "grid": {"columns": 2, "growColumns": [1]}, "controls": [
              {"id": 21, "kind": "static", "text": "A", "at": [0, 0]},
              {"id": 22, "kind": "edit", "at": [0, 1]}],
            "buttons": {"side": "bottom", "controls": [
              {"id": 1, "kind": "button", "text": "OK", "style": ["default"]},
              {"id": 2, "kind": "button", "text": "Cancel"}]}})",
        "inline");
}

class CWxDialogKeysGuiTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()); }
};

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

TEST_F(CWxDialogKeysGuiTest, TheDialogSeesTheKeysOfItsEditFirst)
{
    CKeyFilterDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(KeyTemplate()));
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
