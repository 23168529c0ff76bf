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

#include <algorithm>
#include <set>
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
        if (pMsg->message == WM_KEYDOWN)
            downs.push_back(
                {static_cast<UINT>(pMsg->wParam), (HIWORD(pMsg->lParam) & KF_REPEAT) != 0});
        return pMsg->wParam == 'P';
    }

    std::vector<std::pair<UINT, UINT>> seen;
    std::vector<HWND> targets;
    /// Each key down: its key and whether it said the key was down already.
    std::vector<std::pair<UINT, bool>> downs;
};

/// Makes and shows the dialog with the focus in its edit.
void ShowWithTheEditFocused(CKeyFilterDlg& dlg)
{
    ASSERT_TRUE(dlg.CreateIndirect(KeyTemplate()));
    ASSERT_NO_FATAL_FAILURE(ShowOnScreen(dlg));
    CWnd* edit = dlg.GetDlgItem(22);
    edit->SetFocus();
    ASSERT_TRUE(WaitFor([edit] { return CWnd::GetFocus() == edit; }));
}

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
    ASSERT_NO_FATAL_FAILURE(ShowWithTheEditFocused(dlg));
    CWnd* edit = dlg.GetDlgItem(22);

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

// A key down says whether its key was down already. The display repeats the last key pressed
// while it is held, as a keyboard does: a first press is no repeat, those after it are, another
// key pressed meanwhile starts as a first press, and a key pressed again after it came up too.
TEST_F(CWxDialogKeysGuiTest, AKeyDownTellsWhetherItsKeyWasDownAlready)
{
    CKeyFilterDlg dlg;
    ASSERT_NO_FATAL_FAILURE(ShowWithTheEditFocused(dlg));

    enum class EAction
    {
        kPress,
        kHold,
        kRelease
    };
    struct TStep
    {
        EAction action;
        int key;
        UINT virtualKey;
        bool repeat; // of the first key down of the key after the step's action
    };
    const TStep steps[] = {
        {EAction::kPress, 'q', 'Q', false},   {EAction::kHold, 'q', 'Q', true},
        {EAction::kPress, 'w', 'W', false},   {EAction::kHold, 'w', 'W', true},
        {EAction::kRelease, 'w', 'W', false}, {EAction::kRelease, 'q', 'Q', false},
        {EAction::kPress, 'q', 'Q', false},   {EAction::kRelease, 'q', 'Q', false},
    };
    wxUIActionSimulator input;
    // A key a failed step leaves down would stay down for the tests after this one.
    struct TReleaseHeld
    {
        wxUIActionSimulator& input;
        std::set<int> keys;
        ~TReleaseHeld()
        {
            for (const int key : keys)
                input.KeyUp(key);
        }
    } held{input, {}};
    const auto ups = [&dlg]
    {
        return std::count_if(dlg.seen.begin(), dlg.seen.end(),
                             [](const auto& m) { return m.first == WM_KEYUP; });
    };
    for (const TStep& step : steps)
    {
        SCOPED_TRACE(static_cast<char>(step.virtualKey));
        SCOPED_TRACE(static_cast<int>(step.action));
        const std::size_t from = dlg.downs.size();
        if (step.action == EAction::kRelease)
        {
            const auto before = ups();
            held.keys.erase(step.key);
            input.KeyUp(step.key);
            ASSERT_TRUE(WaitFor([&] { return ups() > before; }));
            continue;
        }
        if (step.action == EAction::kPress)
        {
            held.keys.insert(step.key);
            input.KeyDown(step.key);
        }
        // Repeats of the key held before may come first.
        const auto first = [&]
        {
            return std::find_if(
                dlg.downs.begin() + static_cast<std::ptrdiff_t>(from), dlg.downs.end(),
                [&step](const auto& down) { return down.first == step.virtualKey; });
        };
        ASSERT_TRUE(WaitFor([&] { return first() != dlg.downs.end(); }));
        EXPECT_EQ(first()->second, step.repeat);
    }
    dlg.DestroyWindow();
}

// The function keys reach the window layer as their own virtual keys (find next on F3, rename
// on F2, help on F1), not as keys the layer does not know.
TEST_F(CWxDialogKeysGuiTest, FunctionKeysArriveAsTheirVirtualKeys)
{
    CKeyFilterDlg dlg;
    ASSERT_NO_FATAL_FAILURE(ShowWithTheEditFocused(dlg));
    const std::pair<int, UINT> keys[] = {
        {WXK_F2, VK_F2}, {WXK_F3, VK_F3}, {WXK_F5, VK_F1 + 4}, {WXK_F12, VK_F12}};
    wxUIActionSimulator input;
    for (const auto& [wxKey, virtualKey] : keys)
    {
        input.Char(wxKey);
        EXPECT_TRUE(WaitFor([&dlg, vk = virtualKey] { return Saw(dlg, WM_KEYUP, vk); }))
            << "key " << wxKey;
        EXPECT_TRUE(Saw(dlg, WM_KEYDOWN, virtualKey)) << "key " << wxKey;
    }
    dlg.DestroyWindow();
}

namespace
{
/// Keeps the clicks its buttons and keys sent, and stays open on OK.
class COkRecordingDlg : public CDialog
{
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (HIWORD(wParam) == BN_CLICKED)
            commands.push_back(LOWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
    void OnOK() override { ++oks; }
    std::vector<UINT> commands;
    int oks = 0;
};
} // namespace

// Enter in a one-line edit applies what was typed: the default button's command, shown or
// hidden (a bar applying a position typed into it has a hidden OK), else IDOK; an edit of
// several lines keeps its Enter.
TEST_F(CWxDialogKeysGuiTest, EnterInAnEditSendsTheDefaultCommandOrOk)
{
    struct TCase
    {
        const char* name;
        const char* buttons;
        const char* editStyle;
        std::vector<UINT> commands;
    };
    const TCase cases[] = {
        {"default Apply",
         R"({"id": 7, "kind": "button", "text": "Apply", "style": ["default"]})",
         "[]",
         {7}},
        {"no buttons", "", "[]", {IDOK}},
        {"hidden default OK",
         R"({"id": 1, "kind": "button", "text": "OK", "style": ["default"], "hidden": true})",
         "[]",
         {IDOK}},
        {"several lines", "", R"(["multiline"])", {}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string text =
            std::string(R"({"id": 9103, "caption": "Enter", "style": ["caption", "sysmenu"],
                "grid": {"columns": 1}, "controls": [
                  {"id": 22, "kind": "edit", "at": [0, 0], "style": )") +
            c.editStyle + "}]" +
            (*c.buttons ? std::string(R"(, "buttons": {"side": "bottom", "controls": [)") +
                              c.buttons + "]}"
                        : std::string()) +
            "}";
        COkRecordingDlg dlg;
        ASSERT_TRUE(dlg.CreateIndirect(CDialogTemplate::Parse(text, "inline")));
        ASSERT_NO_FATAL_FAILURE(ShowOnScreen(dlg));
        CWnd* edit = dlg.GetDlgItem(22);
        edit->SetFocus();
        ASSERT_TRUE(WaitFor([edit] { return CWnd::GetFocus() == edit; }));
        wxUIActionSimulator input;
        input.Char('7');
        ASSERT_TRUE(WaitFor([edit] { return edit->GetWindowText().Find('7') >= 0; }));
        input.Char(WXK_RETURN);
        // The key has arrived once the edit of several lines has its new line; the others
        // send their command.
        EXPECT_TRUE(WaitFor(
            [&] { return !dlg.commands.empty() || edit->GetWindowText().Find('\n') >= 0; }));
        EXPECT_EQ(dlg.commands, c.commands);
        EXPECT_EQ(dlg.oks, c.commands == std::vector<UINT>{IDOK} ? 1 : 0);
        dlg.DestroyWindow();
    }
}
