// The sample dialog on the wxWidgets back end under a real (virtual) display: built from its
// template with sizers, fields exchanged both ways, a bad number refused with the field
// focused, and a modal run ended from a queued call.
#include "CSampleDlg.h"

#include "platform/CScriptedUiService.h"
#include "platform/TRegistry.h"
#include "platform/wx/CWxApp.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxPeer.h"

#include "platform/window/CComboBox.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CTreeCtrl.h"

#include "tests/platform/wx/CPopupMenuWatch.h"
#include "tests/platform/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/spinbutt.h>
#include <wx/treectrl.h>
#include <wx/wx.h>

namespace
{
class CWxHostGuiTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(StartWxForTests());
    }
    void SetUp() override
    {
        RegisterSampleTemplate();
    }

    static wxWindow* Widget(CWnd& dlg, int id)
    {
        return CWxHost::WindowOf(dlg.GetDlgItem(id)->GetPeer());
    }

    // Answers message boxes without showing them, so a failing field does not block the test;
    // the toolkit's own service comes back for the suites that run after this one.
    CScriptedUiService m_ui;
    TScopedRegistration<IUiService> m_uiRegistration{m_ui};
};

TEST_F(CWxHostGuiTest, BuildsTheSampleWithRealWidgets)
{
    CSampleDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
    ASSERT_TRUE(dynamic_cast<CWxHost*>(&TRegistry<IWindowHost>::Get()));
    EXPECT_TRUE(dynamic_cast<wxTextCtrl*>(Widget(dlg, IDC_NAME)));
    EXPECT_TRUE(dynamic_cast<wxChoice*>(Widget(dlg, IDC_MATERIAL)));
    EXPECT_TRUE(dynamic_cast<wxListBox*>(Widget(dlg, IDC_KINDS)));
    EXPECT_TRUE(dynamic_cast<wxRadioButton*>(Widget(dlg, IDC_TRANSIENT)));
    EXPECT_TRUE(dynamic_cast<wxSpinButton*>(Widget(dlg, IDC_COUNT_SPIN)));
    auto* top = dynamic_cast<wxDialog*>(CWxHost::WindowOf(dlg.GetPeer()));
    ASSERT_TRUE(top);
    EXPECT_EQ(top->GetTitle(), "Sample Settings");
    // Sizers placed the name field to the right of its label, the list below both.
    const wxRect name = Widget(dlg, IDC_NAME)->GetRect();
    const wxRect kinds = Widget(dlg, IDC_KINDS)->GetRect();
    EXPECT_GT(name.width, 0);
    EXPECT_GT(kinds.y, name.y + name.height);
    dlg.DestroyWindow();
}

TEST_F(CWxHostGuiTest, ADropDownListKeepsOneLineWhateverHeightItIsGiven)
{
    // The height code gives a drop-down combo box is how far its list drops: the box stays one
    // line tall, so that what it shows is not pushed out of a window that leaves one line.
    CSampleDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
    wxWindow* material = Widget(dlg, IDC_MATERIAL);
    ASSERT_TRUE(material);
    const int line = material->GetBestSize().y;
    ASSERT_TRUE(dlg.GetDlgItem(IDC_MATERIAL)->SetWindowPos(nullptr, 4, 6, 150, 10 * line,
                                                           SWP_NOZORDER));
    EXPECT_EQ(material->GetRect(), wxRect(4, 6, 150, line));
    dlg.DestroyWindow();
}

TEST_F(CWxHostGuiTest, BackgroundColourReachesTheDialogBeforeAndAfterCreation)
{
    CSampleDlg dlg;
    dlg.SetBackgroundColor(RGB(10, 20, 30));
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
    wxWindow* top = CWxHost::WindowOf(dlg.GetPeer());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->GetBackgroundColour(), wxColour(10, 20, 30));
    dlg.SetBackgroundColor(RGB(200, 100, 50));
    EXPECT_EQ(top->GetBackgroundColour(), wxColour(200, 100, 50));
    dlg.DestroyWindow();
}

TEST_F(CWxHostGuiTest, ExchangesValuesBothWays)
{
    CSampleDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
    auto* name = static_cast<wxTextCtrl*>(Widget(dlg, IDC_NAME));
    EXPECT_EQ(name->GetValue(), "Board");
    EXPECT_EQ(static_cast<wxChoice*>(Widget(dlg, IDC_MATERIAL))->GetSelection(), 2);
    EXPECT_TRUE(static_cast<wxRadioButton*>(Widget(dlg, IDC_TRANSIENT))->GetValue());

    name->SetValue("Lid");
    static_cast<wxTextCtrl*>(Widget(dlg, IDC_COUNT))->SetValue("17");
    auto* material = static_cast<wxChoice*>(Widget(dlg, IDC_MATERIAL));
    material->SetSelection(0);
    wxCommandEvent chosen(wxEVT_CHOICE, material->GetId());
    chosen.SetEventObject(material);
    chosen.SetInt(0);
    material->GetEventHandler()->ProcessEvent(chosen);
    // A user's choice in the list comes through the list's own event.
    auto* kinds = static_cast<wxListBox*>(Widget(dlg, IDC_KINDS));
    kinds->SetSelection(1);
    wxCommandEvent picked(wxEVT_LISTBOX, kinds->GetId());
    picked.SetEventObject(kinds);
    picked.SetInt(1);
    kinds->GetEventHandler()->ProcessEvent(picked);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_name, "Lid");
    EXPECT_EQ(dlg.m_count, 17);
    EXPECT_EQ(dlg.m_material, 0);
    EXPECT_EQ(dlg.m_kind, 1);
    EXPECT_GE(dlg.m_nameChanges, 2);

    dlg.m_width = 3.5;
    dlg.UpdateData(FALSE);
    EXPECT_EQ(static_cast<wxTextCtrl*>(Widget(dlg, IDC_WIDTH))->GetValue(), "3.5");
    dlg.DestroyWindow();
}

TEST_F(CWxHostGuiTest, BadNumberFailsAndFocusesTheField)
{
    CSampleDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
    dlg.ShowWindow(SW_SHOW);
    static_cast<wxTextCtrl*>(Widget(dlg, IDC_WIDTH))->SetValue("abc");
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    ASSERT_EQ(m_ui.GetBoxes().size(), 1u);
    EXPECT_EQ(m_ui.GetBoxes()[0].text, "Please enter a number.");
    long from = 0;
    long to = 0;
    static_cast<wxTextCtrl*>(Widget(dlg, IDC_WIDTH))->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 3);
    dlg.DestroyWindow();
}

TEST_F(CWxHostGuiTest, ModalDialogEndsFromAQueuedCall)
{
    CSampleDlg dlg;
    AfxCallOnUiThread(
        [&dlg]
        {
            dlg.SetDlgItemText(IDC_NAME, "Queued");
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_name, "Queued");
}

// A stopped timer may be the one whose notification is running, so it is deleted after the
// events in hand; a window destroyed is deleted in the next round of events. Both must happen
// in one round, and the host keeps what no round reached, so nothing is lost at exit.
TEST_F(CWxHostGuiTest, StoppedTimersAndDestroyedWindowsGoInTheNextRound)
{
    auto& host = dynamic_cast<CWxHost&>(TRegistry<IWindowHost>::Get());
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(CDialogTemplate::Parse(
        R"({"id": 64432, "caption": "Timers", "size": [120, 80], "controls": []})", "timers")));
    const std::size_t before = host.GetStoppedTimerCount();
    dlg.SetTimer(7, 10000, nullptr);
    dlg.SetTimer(7, 10000, nullptr); // set again: the first one is stopped
    EXPECT_TRUE(dlg.KillTimer(7));
    EXPECT_EQ(host.GetStoppedTimerCount(), before + 2);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Gone");
    frame->Destroy();
    WaitFor([] { return false; }, 0);
    EXPECT_EQ(host.GetStoppedTimerCount(), 0U);
    EXPECT_EQ(wxTopLevelWindows.Find(frame), nullptr);
    dlg.DestroyWindow();
}

TEST_F(CWxHostGuiTest, ListAndTreeMirrorTheLayersItems)
{
    CDialogTemplate tpl = CDialogTemplate::Parse(
        R"({"id": 9002, "grid": {"columns": 2}, "controls": [
              {"id": 10, "kind": "listview", "style": ["report", "singlesel"]},
              {"id": 11, "kind": "treeview"}]})",
        "inline");
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(tpl));
    auto* list = static_cast<CListCtrl*>(dlg.GetDlgItem(10));
    list->InsertColumn(0, "Name");
    list->InsertColumn(1, "Value");
    list->InsertItem(0, "b");
    list->SetItemText(0, 1, "2");
    list->InsertItem(0, "a");
    list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    auto* native = static_cast<wxListCtrl*>(Widget(dlg, 10));
    ASSERT_EQ(native->GetItemCount(), 2);
    EXPECT_EQ(native->GetItemText(0), "a");
    EXPECT_EQ(native->GetItemText(1, 1), "2");
    EXPECT_EQ(native->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 1);

    auto* tree = static_cast<CTreeCtrl*>(dlg.GetDlgItem(11));
    HTREEITEM root = tree->InsertItem("Model");
    HTREEITEM child = tree->InsertItem("Fan", root);
    tree->SelectItem(child);
    auto* nativeTree = static_cast<wxTreeCtrl*>(Widget(dlg, 11));
    EXPECT_EQ(nativeTree->GetCount(), 2u);
    ASSERT_TRUE(nativeTree->GetSelection().IsOk());
    EXPECT_EQ(nativeTree->GetItemText(nativeTree->GetSelection()), "Fan");
    tree->DeleteItem(root);
    EXPECT_EQ(nativeTree->GetCount(), 0u);
    EXPECT_EQ(tree->GetSelectedItem(), nullptr);
    dlg.DestroyWindow();
}
TEST_F(CWxHostGuiTest, PopupMenusCarryTheProgramsCommandIdsBothWays)
{
    // The program's commands lie above the toolkit's item ids (32767 at most).
    auto item = [](UINT id, const char* text)
    {
        CMenuItemInfo info;
        info.id = id;
        info.text = text;
        return info;
    };
    CMenuItemInfo separator;
    separator.separator = true;
    CMenuItemInfo edit;
    edit.popup = true;
    edit.text = "Edit";
    edit.subItems = {item(32800, "Rename"), item(57643, "Undo")};
    CMenuItemInfo find = item(32881, "Find Object...");
    find.checked = true;
    const std::vector<CMenuItemInfo> items = {item(57634, "Copy"), item(32788, "Delete"),
                                              separator, find, edit};

    CDialogTemplate tpl = CDialogTemplate::Parse(
        R"({"id": 9003, "grid": {"columns": 1}, "controls": [
              {"id": 10, "kind": "static", "text": "Menus open here"}]})",
        "inline");
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(tpl));
    wxWindow* window = CWxHost::WindowOf(dlg.GetPeer());
    ASSERT_NE(window, nullptr);
    window->Show();
    ASSERT_TRUE(WaitFor([window] { return window->IsShownOnScreen(); }));
    const wxPoint at = window->GetScreenRect().GetPosition() + wxPoint(20, 20);
    IWindowHost& host = TRegistry<IWindowHost>::Get();

    CWxAssertCounter asserts;
    CPopupMenuWatch watch;
    const struct
    {
        int entry;
        UINT expected;
    } cases[] = {{2, 32788}, {1, 57634}, {0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.entry);
        watch.TakeEntry(c.entry);
        EXPECT_EQ(host.TrackPopupMenu(items, CPoint(at.x, at.y), dlg.GetPeer()), c.expected);
    }
    EXPECT_EQ(watch.GetOpened(), 3);
    EXPECT_EQ(asserts.GetCount(), 0);
    dlg.DestroyWindow();
}
} // namespace

TEST(CWxAppGuiTest, AFailedToolkitCheckIsWrittenOutAndTheProgramGoesOn)
{
    ASSERT_TRUE(StartWxForTests());
    // The toolkit's own answer is a modal dialog: a test or a batch run would wait for ever.
    testing::internal::CaptureStderr();
    wxFAIL_MSG("a deliberate failure");
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("a deliberate failure"), std::string::npos) << written;
}
