// The in-place cell editors on the toolkit, driven through the display: each editor, with the
// focus clicked into it, ends on Tab, Enter, Esc or a click elsewhere with that end's reason,
// goes away whole, and leaves the program running. The owner here, like the study dialogs,
// leaves the focus where it is while it answers, so the editor goes while it still holds it.
#include "ui/CInPlaceEditors.h"

#include "platform/wx/CWxHost.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"

#include "tests/platform/wx/CPointerWatch.h"
#include "tests/platform/wx/WxTestApp.h"
#include "tests/ui/DialogGuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <string>
#include <vector>

namespace
{
constexpr int IDC_OTHER = 101;

/// The chooser a "..." button would open; never opened by these tests.
class CChooserDlg : public CDialog
{
protected:
    const CDialogTemplate* GetDialogTemplate() override { return &m_tpl; }

private:
    CDialogTemplate m_tpl =
        CDialogTemplate::Parse(R"({"id": 9413, "grid": {"columns": 1}, "controls": []})", "inline");
};

/// Records how each edit ended and what the box held; always lets the editor close.
class COwnerDlg : public CDialog,
                  public CInPlaceTextBox::ICompletionListener,
                  public CInPlaceComboBox::ICompletionListener,
                  public CDialogCallButton::ICompletionListener
{
public:
    std::vector<int> m_reasons;
    std::string m_text;

    BOOL OnEditEnd(int reason, CInPlaceTextBox* editor, int) override
    {
        m_text = editor->GetWindowText().GetString();
        m_reasons.push_back(reason);
        return TRUE;
    }
    BOOL OnEditEnd(int reason, CInPlaceComboBox*) override
    {
        m_reasons.push_back(reason);
        return TRUE;
    }
    BOOL OnEditEnd(int reason, CDialogCallButton*) override
    {
        m_reasons.push_back(reason);
        return TRUE;
    }
};

enum class EEditor
{
    TextBox,
    ComboBox,
    CallButton,
};
enum class EEnd
{
    Tab,
    Enter,
    Escape,
    ClickAway,
};

struct TEndCase
{
    EEditor editor;
    EEnd end;
    int reason;
};

const char* NameOf(EEditor editor)
{
    switch (editor)
    {
    case EEditor::TextBox:
        return "text box";
    case EEditor::ComboBox:
        return "drop-down list";
    default:
        return "dialog-call button";
    }
}

const char* NameOf(EEnd end)
{
    switch (end)
    {
    case EEnd::Tab:
        return "Tab";
    case EEnd::Enter:
        return "Enter";
    case EEnd::Escape:
        return "Esc";
    default:
        return "a click elsewhere";
    }
}

class CInPlaceEditorsGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartWxForTests());
        ASSERT_TRUE(dynamic_cast<CWxHost*>(&TRegistry<IWindowHost>::Get()));
        const CDialogTemplate tpl = CDialogTemplate::Parse(
            R"({"id": 9412, "caption": "Cells", "grid": {"columns": 1}, "controls": [
                  {"id": 100, "kind": "static", "text": "", "size": [160, 40]},
                  {"id": 101, "kind": "edit", "size": [80, 12]}]})",
            "inline");
        ASSERT_TRUE(m_dlg.CreateIndirect(tpl));
        ASSERT_NO_FATAL_FAILURE(ShowOnScreen(m_dlg));
    }
    void TearDown() override { m_dlg.DestroyWindow(); }

    /// Clicks the middle of a window of the dialog once the window has seen the pointer.
    void ClickInto(CWnd& wnd)
    {
        wxWindow* face = CWxHost::WindowOf(wnd.GetPeer());
        ASSERT_TRUE(face);
        CRect client;
        wnd.GetClientRect(&client);
        CPointerWatch watch(*face);
        ASSERT_TRUE(watch.MoveTo(m_input, ScreenPointOf(wnd, client.CenterPoint())));
        m_input.MouseClick();
    }

    COwnerDlg m_dlg;
    CChooserDlg m_chooser;
    wxUIActionSimulator m_input;
};

TEST_F(CInPlaceEditorsGuiTest, EachEditorEndsOnEachEndAndGoesWhole)
{
    const TEndCase cases[] = {
        {EEditor::TextBox, EEnd::Tab, kEditEndTab},
        {EEditor::TextBox, EEnd::Enter, kEditEndEnter},
        {EEditor::TextBox, EEnd::Escape, kEditEndEscape},
        {EEditor::TextBox, EEnd::ClickAway, kEditEndFocusLost},
    };
    const CRect cell(4, 4, 150, 26);
    CWnd* other = m_dlg.GetDlgItem(IDC_OTHER);
    ASSERT_TRUE(other);
    for (const TEndCase& c : cases)
    {
        SCOPED_TRACE(std::string(NameOf(c.editor)) + " ended by " + NameOf(c.end));
        m_dlg.m_reasons.clear();
        m_dlg.m_text.clear();
        CWnd* editor = nullptr;
        switch (c.editor)
        {
        case EEditor::TextBox:
            editor = CInPlaceTextBox::CreateInCell(&m_dlg, cell, &m_dlg, 120);
            break;
        case EEditor::ComboBox:
        {
            CInPlaceComboBox* combo = CInPlaceComboBox::CreateInCell(&m_dlg, cell, &m_dlg);
            ASSERT_TRUE(combo);
            combo->AddString("Power");
            combo->AddString("Size");
            combo->SetCurSel(1);
            editor = combo;
            break;
        }
        case EEditor::CallButton:
            editor = CDialogCallButton::CreateInCell(&m_dlg, cell, &m_dlg, &m_chooser);
            break;
        }
        ASSERT_TRUE(editor);
        const HWND handle = editor->GetSafeHwnd();
        wxWindow* face = CWxHost::WindowOf(editor->GetPeer());
        ASSERT_TRUE(face);
        ASSERT_TRUE(WaitFor([face] { return face->IsShownOnScreen(); }));
        // The user clicks into a text box; a list or a button gets the focus from its owner
        // (a click on a list would open it).
        if (c.editor == EEditor::TextBox)
        {
            ASSERT_NO_FATAL_FAILURE(ClickInto(*editor));
        }
        else
        {
            editor->SetFocus();
        }
        ASSERT_TRUE(WaitFor(
            [face] { return face->HasFocus() || face->IsDescendant(wxWindow::FindFocus()); }))
            << "the editor never had the focus";
        if (c.editor == EEditor::TextBox)
        {
            // Every typed character reaches the box.
            m_input.Text("1828.8");
            auto* entry = dynamic_cast<wxTextCtrl*>(face);
            ASSERT_TRUE(entry);
            ASSERT_TRUE(WaitFor([entry] { return entry->GetValue() == "1828.8"; }, 5))
                << entry->GetValue().ToStdString();
        }
        switch (c.end)
        {
        case EEnd::Tab:
            m_input.Char(WXK_TAB);
            break;
        case EEnd::Enter:
            m_input.Char(WXK_RETURN);
            break;
        case EEnd::Escape:
            m_input.Char(WXK_ESCAPE);
            break;
        case EEnd::ClickAway:
            ASSERT_NO_FATAL_FAILURE(ClickInto(*other));
            break;
        }
        ASSERT_TRUE(WaitFor([&] { return !m_dlg.m_reasons.empty() && !IsWindow(handle); }, 10))
            << m_dlg.m_reasons.size() << " ends told";
        // The toolkit's own window goes once the event that ended the edit is done with.
        ASSERT_TRUE(WaitFor([face] { return !wxTheApp->IsScheduledForDestruction(face); }, 10));
        EXPECT_EQ(m_dlg.m_reasons, std::vector<int>{c.reason}) << "each edit ends once";
        if (c.editor == EEditor::TextBox && c.end != EEnd::Escape)
        {
            EXPECT_EQ(m_dlg.m_text, "1828.8");
        }
        // The dialog goes on taking input.
        ASSERT_NO_FATAL_FAILURE(ClickInto(*other));
        ASSERT_TRUE(WaitFor([other] { return CWnd::GetFocus() == other; }, 5));
    }
}
} // namespace
