// The in-place cell editors on the headless host: how each edit ends (keys, focus loss, a
// picked item, the dialog), a listener that refuses keeps the editor open, and an editor that
// closed reports nothing more.
#include "ui/CInPlaceEditors.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// Checks which reason code each kind of cell editor reports when an edit ends, and whether its
// window then goes. A test creates an editor in m_dlg, usually gives it the focus, and makes an
// event happen; the editor calls CListener, which copies what it needs and answers through
// m_answer. After TRUE the editor is deleted, so tests keep the window handle and check that
// instead of the pointer. After FALSE the same editor stays open and can end again.
constexpr int IDC_OTHER = 101;

/// Records every end it is told of and answers as `answer` says (TRUE when unset).
class CListener : public CInPlaceTextBox::ICompletionListener,
                  public CInPlaceComboBox::ICompletionListener,
                  public CDialogCallButton::ICompletionListener
{
public:
    std::vector<int> m_reasons;
    CString m_text;
    int m_lastKey = 0;
    // Starts at -2 because -1 is what an editor reports when no row is selected.
    int m_selection = -2;
    int m_dialogResult = 0;
    std::function<BOOL(int)> m_answer;

    // Copies the text and the key during the call, as the editor is gone once its end has been
    // accepted.
    BOOL OnEditEnd(int reason, CInPlaceTextBox* editor, int) override
    {
        m_text = editor->GetWindowText();
        m_lastKey = editor->GetLastKey();
        return Record(reason);
    }
    BOOL OnEditEnd(int reason, CInPlaceComboBox* editor) override
    {
        m_selection = editor->GetSelection();
        return Record(reason);
    }
    BOOL OnEditEnd(int reason, CDialogCallButton* editor) override
    {
        m_dialogResult = editor->GetDialogResult();
        return Record(reason);
    }

private:
    // Notes the reason before asking m_answer, so refused ends are counted, and so is a second end
    // raised while the answer runs.
    BOOL Record(int reason)
    {
        m_reasons.push_back(reason);
        return m_answer ? m_answer(reason) : TRUE;
    }
};

/// The dialog a "..." button opens.
class CChooserDlg : public CDialog
{
protected:
    const CDialogTemplate* GetDialogTemplate() override { return &m_tpl; }

private:
    CDialogTemplate m_tpl =
        CDialogTemplate::Parse(R"({"id": 9311, "grid": {"columns": 1}, "controls": []})", "inline");
};

class CInPlaceEditorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.Install();
        const CDialogTemplate tpl = CDialogTemplate::Parse(
            R"({"id": 9310, "grid": {"columns": 1}, "controls": [
                  {"id": 101, "kind": "edit", "size": [60, 12]}]})",
            "inline");
        ASSERT_TRUE(m_dlg.CreateIndirect(tpl));
    }
    void TearDown() override
    {
        m_dlg.DestroyWindow();
        m_host.Uninstall();
    }

    // Gives the box the focus, because keys go to the focused window and a focus loss needs a
    // focus to lose. Returns null if creation fails, so callers assert on it.
    CInPlaceTextBox* MakeBox()
    {
        CInPlaceTextBox* box = CInPlaceTextBox::CreateInCell(&m_dlg, kCell, &m_listener, 7);
        if (box)
            box->SetFocus();
        return box;
    }

    // Left, top, right and bottom in the dialog's client coordinates: 80 wide and 20 high.
    static constexpr CRect kCell{40, 20, 120, 40};
    CHeadlessHost m_host;
    CDialog m_dlg;
    CListener m_listener;
};

// Tab, Up and Down share reason 3, so a listener needs GetLastKey() to tell them apart.
TEST_F(CInPlaceEditorsTest, TextBoxEndsWithTheReasonOfItsKey)
{
    const struct
    {
        UINT key;
        int reason;
    } cases[] = {{VK_RETURN, 2}, {VK_ESCAPE, 1}, {VK_TAB, 3}, {VK_UP, 3}, {VK_DOWN, 3}};
    for (const auto& c : cases)
    {
        m_listener.m_reasons.clear();
        CInPlaceTextBox* box = MakeBox();
        ASSERT_TRUE(box);
        const HWND handle = box->GetSafeHwnd();
        EXPECT_EQ(box->GetDlgCtrlID(), 7);
        box->SetWindowText("12");
        m_host.KeyDown(c.key);
        // Exactly one entry: losing the focus while closing must not add a reason 0.
        EXPECT_EQ(m_listener.m_reasons, std::vector<int>{c.reason}) << c.key;
        EXPECT_EQ(m_listener.m_text, "12");
        EXPECT_EQ(m_listener.m_lastKey, static_cast<int>(c.key));
        EXPECT_FALSE(IsWindow(handle)) << "closed and deleted";
    }
}

TEST_F(CInPlaceEditorsTest, RefusedEnterKeepsTheBoxOpenUntilAnAcceptedEsc)
{
    m_listener.m_answer = [](int reason) { return reason == 1 ? TRUE : FALSE; };
    CInPlaceTextBox* box = MakeBox();
    ASSERT_TRUE(box);
    const HWND handle = box->GetSafeHwnd();
    box->SetWindowText("1,5");
    m_host.KeyDown(VK_RETURN);
    // Has to stop the test on failure, since the next line uses box, which would then be deleted.
    ASSERT_TRUE(IsWindow(handle));
    EXPECT_EQ(box->GetWindowText(), "1,5");
    m_host.KeyDown(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(m_listener.m_reasons, (std::vector<int>{2, 1}));
}

// Moving the focus inside the callback takes it from the box while its first end is still being
// answered. A box that took this for another end would record {2, 0} instead of {2}.
TEST_F(CInPlaceEditorsTest, TheFocusMovedByTheListenerIsNotASecondEnd)
{
    // The owner puts the focus back on its table while it takes the text, as grids do.
    m_listener.m_answer = [this](int)
    {
        CHeadlessHost::Focus(m_dlg, IDC_OTHER);
        return TRUE;
    };
    CInPlaceTextBox* box = MakeBox();
    ASSERT_TRUE(box);
    const HWND handle = box->GetSafeHwnd();
    m_host.KeyDown(VK_RETURN);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(m_listener.m_reasons, std::vector<int>{2});
    // Focus loss alone ends it with reason 0, once.
    m_listener.m_answer = nullptr;
    m_listener.m_reasons.clear();
    ASSERT_TRUE(MakeBox());
    CHeadlessHost::Focus(m_dlg, IDC_OTHER);
    EXPECT_EQ(m_listener.m_reasons, std::vector<int>{0});
}

TEST_F(CInPlaceEditorsTest, ABoxNotAcceptingIgnoresEndKeysAndFocusLoss)
{
    CInPlaceTextBox* box = MakeBox();
    ASSERT_TRUE(box);
    box->SetAccepting(FALSE);
    m_host.KeyDown(VK_RETURN);
    CHeadlessHost::Focus(m_dlg, IDC_OTHER);
    EXPECT_TRUE(m_listener.m_reasons.empty());
    EXPECT_EQ(box->GetLastKey(), static_cast<int>(VK_RETURN)) << "the key is still remembered";
    box->SetAccepting(TRUE);
    // The focus went to the other control above, so it has to return before Esc can reach the box.
    box->SetFocus();
    m_host.KeyDown(VK_ESCAPE);
    EXPECT_EQ(m_listener.m_reasons, std::vector<int>{1});
}

// CBN_CLOSEUP says that the list closed, not why, so the cursor position decides and is set before
// each notification. A pick is a cursor inside the rectangle the combo was created with: (60, 100)
// lies within 40 to 120 by 20 to 120, (300, 300) does not.
TEST_F(CInPlaceEditorsTest, ComboEndsOnAPickOverItsListNotOnAClickElsewhere)
{
    const CRect dropped(40, 20, 120, 120);
    CInPlaceComboBox* combo = CInPlaceComboBox::CreateInCell(&m_dlg, dropped, &m_listener);
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->GetDlgCtrlID(), 1);
    EXPECT_EQ(combo->GetSelection(), -1);
    for (const char* text : {"Air", "Water", "Oil"})
        combo->AddString(text);
    combo->SetCurSel(0);
    combo->SetFocus();
    const HWND handle = combo->GetSafeHwnd();
    // The list closes after a click outside it: nothing ends.
    CPoint outside(300, 300);
    m_dlg.ClientToScreen(&outside);
    m_host.SetCursorScreenPos(outside);
    combo->GetPeer()->NotifyCommand(CBN_CLOSEUP);
    EXPECT_TRUE(m_listener.m_reasons.empty());
    // A pick low in the dropped list ends with reason 2 and the picked row.
    CPoint onList(60, 100);
    m_dlg.ClientToScreen(&onList);
    m_host.SetCursorScreenPos(onList);
    combo->SetCurSel(2);
    combo->GetPeer()->NotifyCommand(CBN_CLOSEUP);
    EXPECT_EQ(m_listener.m_reasons, std::vector<int>{2});
    EXPECT_EQ(m_listener.m_selection, 2);
    EXPECT_FALSE(IsWindow(handle));
}

// Key 0 stands for ending by focus loss. The selected row can be read at each end, Esc included;
// whether to use it is up to the listener.
TEST_F(CInPlaceEditorsTest, ComboKeysAndFocusLossStoreTheSelection)
{
    const struct
    {
        UINT key;
        int reason;
    } cases[] = {{VK_TAB, 3}, {VK_RETURN, 2}, {VK_ESCAPE, 1}, {0, 0}};
    for (const auto& c : cases)
    {
        m_listener.m_reasons.clear();
        CInPlaceComboBox* combo =
            CInPlaceComboBox::CreateInCell(&m_dlg, CRect(0, 0, 80, 90), &m_listener);
        ASSERT_TRUE(combo);
        combo->AddString("a");
        combo->AddString("b");
        combo->SetCurSel(1);
        combo->SetFocus();
        if (c.key)
            m_host.KeyDown(c.key);
        else
            CHeadlessHost::Focus(m_dlg, IDC_OTHER);
        EXPECT_EQ(m_listener.m_reasons, std::vector<int>{c.reason}) << c.key;
        EXPECT_EQ(m_listener.m_selection, 1) << c.key;
    }
}

// The chooser runs inside Click(), so its handler has to be registered first and makes its checks
// while the dialog is open. Closing the dialog ends the edit with reason 1, and the listener reads
// the result from the button.
TEST_F(CInPlaceEditorsTest, DialogButtonIgnoresFocusLossWhileItsDialogIsOpen)
{
    CChooserDlg chooser;
    CDialogCallButton* button =
        CDialogCallButton::CreateInCell(&m_dlg, CRect(100, 20, 120, 40), &m_listener, &chooser);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->GetDlgCtrlID(), CDialogCallButton::kControlId);
    EXPECT_EQ(button->GetWindowText(), "...");
    EXPECT_EQ(button->GetDialogResult(), IDCANCEL);
    button->SetFocus();
    const HWND handle = button->GetSafeHwnd();
    bool wasOpen = false;
    m_host.OnModal(
        [&](CDialog& dlg)
        {
            // Kept in a local because the button is already deleted when Click() returns.
            wasOpen = button->IsDialogOpen() != FALSE;
            // Sent by hand to stand for the focus going to the opened dialog; it must not end the
            // edit.
            button->SendMessage(WM_KILLFOCUS);
            EXPECT_TRUE(m_listener.m_reasons.empty());
            dlg.EndDialog(IDOK);
        });
    ASSERT_TRUE(CHeadlessHost::Click(m_dlg, CDialogCallButton::kControlId));
    EXPECT_TRUE(wasOpen);
    EXPECT_EQ(m_listener.m_reasons, std::vector<int>{1});
    EXPECT_EQ(m_listener.m_dialogResult, IDOK);
    EXPECT_FALSE(IsWindow(handle));
    // Tab and Esc end a button with reason 0.
    for (UINT key : {VK_TAB, VK_ESCAPE})
    {
        m_listener.m_reasons.clear();
        CDialogCallButton* other =
            CDialogCallButton::CreateInCell(&m_dlg, CRect(100, 20, 120, 40), &m_listener, nullptr);
        ASSERT_TRUE(other);
        other->SetFocus();
        m_host.KeyDown(key);
        EXPECT_EQ(m_listener.m_reasons, std::vector<int>{0}) << key;
    }
}
} // namespace
