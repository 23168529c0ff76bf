// Dialogs on the headless host: made from a template, fields exchanged both ways, the failure
// protocol of bad input, modal and modeless life cycles.
#include "CSampleDlg.h"

#include "platform/paint/CBitmap.h"
#include "platform/window/CButton.h"
#include "platform/window/CComboBox.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CListBox.h"
#include "platform/window/DDX.h"
#include "platform/window/FieldInUse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// The dialogs here run without a real screen: the fixture registers the sample template and
// installs a CHeadlessHost, which then stands in for the user. Modeless tests call Create, act on
// the controls through the host's static helpers and destroy the window themselves. Modal tests
// queue a script with OnModal before DoModal, because DoModal returns only once the dialog has
// ended. Results are read from the dialog's members, from the focus and from the message boxes the
// host recorded. A new fixture is built for each test, so scripts and recorded boxes do not carry
// over.
class CDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterSampleTemplate();
        m_host.Install();
    }
    CHeadlessHost m_host;
};

TEST_F(CDialogTest, LoadsFieldsIntoControlsFromTheTemplate)
{
    CSampleDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
    EXPECT_EQ(dlg.m_initCalls, 1);
    EXPECT_EQ(dlg.GetWindowText(), "Sample Settings");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_NAME), "Board");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_COUNT), "4");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_WIDTH), "0.25");
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_ENABLED), 1u);
    // The call looks through the ids 1010 to 1012 and returns the id of the checked button, not
    // its index.
    EXPECT_EQ(dlg.GetCheckedRadioButton(1010, 1012), IDC_TRANSIENT);
    // The cast is unchecked, so it relies on GetDlgItem returning an object of the class that fits
    // the control's kind in the template.
    auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_MATERIAL));
    EXPECT_EQ(combo->GetCount(), 3);
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(combo->GetWindowText(), "Steel");
    EXPECT_EQ(static_cast<CListBox*>(dlg.GetDlgItem(IDC_KINDS))->GetCurSel(), 0);
    // The autobuddy spin shows its position in the edit before it.
    EXPECT_EQ(dlg.GetDlgItem(IDC_COUNT_SPIN)->GetPeer()->GetBuddy(),
              dlg.GetDlgItem(IDC_COUNT)->GetPeer());
    // The first control that takes the focus has it.
    EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(IDC_NAME));
    dlg.DestroyWindow();
}

TEST_F(CDialogTest, NextDialogControlStepsThroughTheShownEnabledTabStops)
{
    CSampleDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
    // Puts the focus on a known control, sends one step and returns the id that has the focus
    // afterwards, or -1 for none. With lParam 0 the message reads wParam as a direction: 0 goes
    // forward, anything else goes back.
    auto step = [&](int from, WPARAM back)
    {
        dlg.GetDlgItem(from)->SetFocus();
        dlg.SendMessage(WM_NEXTDLGCTL, back, 0);
        const CWnd* focus = CWnd::GetFocus();
        return focus ? focus->GetDlgCtrlID() : -1;
    };
    // The spin button and the statics are no tab stops.
    EXPECT_EQ(step(IDC_NAME, 0), IDC_COUNT);
    EXPECT_EQ(step(IDC_COUNT, 0), IDC_WIDTH);
    EXPECT_EQ(step(IDC_WIDTH, 1), IDC_COUNT);
    dlg.GetDlgItem(IDC_WIDTH)->EnableWindow(FALSE);
    EXPECT_EQ(step(IDC_COUNT, 0), IDC_ENABLED) << "a disabled control is passed over";
    EXPECT_EQ(step(IDC_ENABLED, 1), IDC_COUNT);
    // Enabled again so that the steps below run through the full order.
    dlg.GetDlgItem(IDC_WIDTH)->EnableWindow(TRUE);
    // From a control inside a group box (the first radio of "Mode", the group's only stop),
    // not from the box around it.
    EXPECT_EQ(step(1010, 0), IDC_MATERIAL);
    EXPECT_EQ(step(1010, 1), IDC_ENABLED);
    // Around the ends: back from the first stop and forward again.
    const int last = step(IDC_NAME, 1);
    EXPECT_NE(last, IDC_NAME);
    EXPECT_EQ(step(last, 0), IDC_NAME);
    // A control named by its handle gets the focus whatever the order.
    dlg.SendMessage(WM_NEXTDLGCTL,
                    reinterpret_cast<WPARAM>(dlg.GetDlgItem(IDC_MATERIAL)->GetSafeHwnd()), 1);
    // The nonzero lParam turns wParam from a direction into a window handle. The focus was on the
    // name field before, so it must have moved straight here.
    EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(IDC_MATERIAL));
    dlg.DestroyWindow();
}

TEST_F(CDialogTest, SavesWhatTheUserEntered)
{
    CSampleDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
    CHeadlessHost::Type(dlg, IDC_NAME, "Chassis");
    // The blanks are deliberate: the integer field accepts them around the number and yields 12.
    CHeadlessHost::Type(dlg, IDC_COUNT, " 12 ");
    CHeadlessHost::Type(dlg, IDC_WIDTH, "1.5e-3");
    // The box starts checked, so one click clears it and leaves the width field disabled. That is
    // why the width is typed before this click.
    CHeadlessHost::Click(dlg, IDC_ENABLED);
    CHeadlessHost::Click(dlg, 1012);
    CHeadlessHost::Select(dlg, IDC_MATERIAL, 1);
    CHeadlessHost::Select(dlg, IDC_KINDS, 2);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_name, "Chassis");
    EXPECT_EQ(dlg.m_count, 12);
    EXPECT_DOUBLE_EQ(dlg.m_width, 1.5e-3);
    EXPECT_EQ(dlg.m_enabled, 0);
    // The mode is the index within the radio group, counted from 1010, so the click on 1012 gives
    // 2.
    EXPECT_EQ(dlg.m_mode, 2);
    EXPECT_EQ(dlg.m_material, 1);
    EXPECT_EQ(dlg.m_kind, 2);
    EXPECT_EQ(dlg.m_nameChanges, 2) << "one EN_CHANGE from the load, one from typing";
    // The check box handler disabled the width field.
    EXPECT_FALSE(dlg.GetDlgItem(IDC_WIDTH)->IsWindowEnabled());
    dlg.DestroyWindow();
}

TEST_F(CDialogTest, ModalOkReturnsIdOkWithTheSavedValues)
{
    CSampleDlg dlg;
    // The script has to be queued first, since DoModal does not return until something ends the
    // dialog.
    m_host.OnModal(
        [](CDialog& d)
        {
            CHeadlessHost::Type(d, IDC_COUNT, "99");
            CHeadlessHost::Click(d, IDOK);
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_count, 99);
    EXPECT_EQ(dlg.m_hWnd, nullptr) << "the window is gone after DoModal";
}

TEST_F(CDialogTest, BadInputKeepsTheDialogOpenOnTheField)
{
    struct Case
    {
        int id;
        const char* text;
        const char* message;
    };
    // The texts fail in different ways: trailing letters, nothing at all, a whole number above the
    // limit of 100, a comma as decimal sign, and a unit after the number.
    const Case cases[] = {
        {IDC_COUNT, "12x", "Please enter an integer."},
        {IDC_COUNT, "", "Please enter an integer."},
        {IDC_COUNT, "101", "Please enter an integer between 0 and 100."},
        {IDC_WIDTH, "1,5", "Please enter a number."},
        {IDC_WIDTH, "2 m", "Please enter a number."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The host keeps its message boxes from one pass to the next, and the check for exactly
        // one box below would fail from the second case on.
        m_host.ClearMessageBoxes();
        CSampleDlg dlg;
        // What the script sees is kept in these variables and checked after DoModal, when the
        // window and its controls no longer exist.
        bool stillOpen = false;
        bool focused = false;
        int selStart = -1;
        int selEnd = -1;
        m_host.OnModal(
            [&](CDialog& d)
            {
                CHeadlessHost::Type(d, c.id, c.text);
                CHeadlessHost::Click(d, IDOK);
                // A depth of 1 shows that the modal loop is still running after OK was clicked on
                // bad input.
                stillOpen = m_host.GetModalDepth() == 1 && d.m_hWnd != nullptr;
                CWnd* field = d.GetDlgItem(c.id);
                focused = CWnd::GetFocus() == field;
                field->GetPeer()->GetSel(selStart, selEnd);
                // Cancel closes the dialog although the bad text is still in the field. It does
                // not validate, as the single message box counted below confirms.
                CHeadlessHost::Click(d, IDCANCEL);
            });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(stillOpen);
        EXPECT_TRUE(focused);
        // The whole text is selected so that typing replaces it: 0 to 3 for "12x", and 0 to 0 for
        // the empty text.
        EXPECT_EQ(selStart, 0);
        EXPECT_EQ(selEnd, static_cast<int>(strlen(c.text)));
        ASSERT_EQ(m_host.GetMessageBoxes().size(), 1u);
        EXPECT_EQ(m_host.GetMessageBoxes()[0].text, c.message);
        EXPECT_EQ(m_host.GetMessageBoxes()[0].type & MB_ICONMASK, MB_ICONWARNING);
        // 101 is left out because it is a proper integer that fails just the range check, so
        // nothing is claimed here about the member's value.
        if (c.id == IDC_COUNT && strcmp(c.text, "101") != 0)
        {
            EXPECT_EQ(dlg.m_count, 4) << "text that is no number leaves the field alone";
        }
    }
}

TEST_F(CDialogTest, OnlyAFieldTheUserSeesAndCanChangeIsInUse)
{
    CSampleDlg dlg;
    m_host.OnModal(
        [&](CDialog& d)
        {
            for (const bool hide : {true, false})
            {
                SCOPED_TRACE(hide ? "hidden" : "disabled");
                // Checked at the start of both passes, so it also proves that the first pass
                // restored the field.
                EXPECT_TRUE(IsDlgItemInUse(&d, IDC_COUNT));
                if (hide)
                    d.GetDlgItem(IDC_COUNT)->ShowWindow(SW_HIDE);
                else
                    d.GetDlgItem(IDC_COUNT)->EnableWindow(FALSE);
                EXPECT_FALSE(IsDlgItemInUse(&d, IDC_COUNT));
                EXPECT_TRUE(IsDlgItemInUse(&d, IDC_NAME));
                // Both states are restored whichever one was changed, so the disabled pass does
                // not start with a hidden field.
                d.GetDlgItem(IDC_COUNT)->ShowWindow(SW_SHOW);
                d.GetDlgItem(IDC_COUNT)->EnableWindow(TRUE);
            }
            // The dialog's own state does not count, and a control it lacks is checked.
            d.ShowWindow(SW_HIDE);
            EXPECT_TRUE(IsDlgItemInUse(&d, IDC_COUNT));
            EXPECT_TRUE(IsDlgItemInUse(&d, 4242));
            CHeadlessHost::Click(d, IDCANCEL);
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(CDialogTest, ModalWithoutScriptEndsCancelledAndCloseBoxCancels)
{
    CSampleDlg first;
    // No script is queued here, so the host ends the dialog as cancelled and the test does not
    // hang.
    EXPECT_EQ(first.DoModal(), IDCANCEL);
    CSampleDlg second;
    m_host.OnModal([](CDialog& d) { d.SendMessage(WM_CLOSE); });
    EXPECT_EQ(second.DoModal(), IDCANCEL);
}

TEST_F(CDialogTest, MissingTemplateFailsWithAMessage)
{
    // No template is registered under this number. DoModal then reports -1, which is distinct from
    // any button id, and the message has to name the number.
    CDialog dlg(4711);
    EXPECT_EQ(dlg.DoModal(), -1);
    ASSERT_EQ(m_host.GetMessageBoxes().size(), 1u);
    EXPECT_NE(m_host.GetMessageBoxes()[0].text.Find("4711"), -1);
}

// Ends itself while it is still being set up. The base class runs first, so the fields are loaded
// as usual before EndDialog records IDRETRY as the result.
class CEndsEarlyDlg : public CSampleDlg
{
protected:
    BOOL OnInitDialog() override
    {
        CSampleDlg::OnInitDialog();
        EndDialog(IDRETRY);
        return TRUE;
    }
};

TEST_F(CDialogTest, EndDialogInOnInitDialogNeverRunsTheLoop)
{
    bool scriptRan = false;
    // The flag can change only if the modal loop starts and takes the script, so it staying false
    // shows that the loop was skipped.
    m_host.OnModal([&](CDialog&) { scriptRan = true; });
    CEndsEarlyDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDRETRY);
    EXPECT_FALSE(scriptRan);
}

// A modeless dialog that owns itself: destroying the window leads to PostNcDestroy, which deletes
// the object. It must therefore be created with new and must not be touched once its window has
// been destroyed.
class CSelfDeletingDlg : public CSampleDlg
{
public:
    // The counter lives outside the object, so it can still be read after the object has deleted
    // itself.
    explicit CSelfDeletingDlg(int& deleted) : m_deleted(deleted) {}
    ~CSelfDeletingDlg() override { ++m_deleted; }

protected:
    void OnOK() override
    {
        // Bad input makes UpdateData return FALSE and the window stays. DestroyWindow must come
        // last, because the object is already deleted when it returns.
        if (UpdateData(TRUE))
            DestroyWindow();
    }
    void PostNcDestroy() override { delete this; }

private:
    int& m_deleted;
};

TEST_F(CDialogTest, ModelessDialogDestroysAndDeletesItself)
{
    int deleted = 0;
    auto* dlg = new CSelfDeletingDlg(deleted);
    ASSERT_TRUE(dlg->Create(IDD_SAMPLE));
    // Copied now because dlg points to a deleted object after the click on OK.
    const HWND handle = dlg->m_hWnd;
    CHeadlessHost::Click(*dlg, IDOK);
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(IsWindow(handle));
}

TEST_F(CDialogTest, ControlObjectsBoundByDdxControlGetTheMessages)
{
    class CBound : public CSampleDlg
    {
    public:
        CButton m_check;
        void DoDataExchange(CDataExchange* pDX) override
        {
            // The button object is attached before the base class exchanges its data, so the check
            // state is loaded and saved with m_check already bound to the control.
            DDX_Control(pDX, IDC_ENABLED, m_check);
            CSampleDlg::DoDataExchange(pDX);
        }
    };
    CBound dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
    // Comparing addresses shows that the dialog hands out the bound member itself and not another
    // wrapper for the same control.
    EXPECT_EQ(dlg.GetDlgItem(IDC_ENABLED), &dlg.m_check);
    dlg.m_check.SetCheck(BST_UNCHECKED);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_ENABLED), 0u);
    dlg.DestroyWindow();
    // The member outlives the window, so it has to drop its handle when the window goes.
    EXPECT_EQ(dlg.m_check.m_hWnd, nullptr);
}

TEST_F(CDialogTest, ANativeButtonShowsAPictureAndKeepsItsCaptionAsItsText)
{
    CSampleDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
    CButton check;
    ASSERT_TRUE(check.SubclassDlgItem(IDC_ENABLED, &dlg));
    // Two pixels a row: the key colour, then ink; a key colour one step off is ink.
    CBitmap picture;
    ASSERT_TRUE(picture.CreateCompatibleBitmap(nullptr, 2, 2));
    // The pixels are written as 0xRRGGBB. The ink 0x1E5AAA has different red and blue parts, so a
    // swap of the two would show, while the magenta key reads the same in either order.
    const std::uint32_t rows[2][2] = {{0xFF00FF, 0x1E5AAA}, {0xFE00FF, 0xFF00FF}};
    for (int y = 0; y < 2; ++y)
        picture.WriteRowRgb(y, rows[y], nullptr);
    ASSERT_TRUE(check.SetBitmap(picture, RGB(255, 0, 255)));
    const CWndPeer::TButtonImage& shown = check.GetPeer()->GetButtonImage();
    EXPECT_EQ(shown.width, 2);
    EXPECT_EQ(shown.height, 2);
    // Pixels in the key colour become fully transparent zeros and the others get an alpha of 0xFF.
    // 0xFE00FF stays visible because the key must match exactly.
    const std::vector<std::uint32_t> expected = {0x00000000u, 0xFF1E5AAAu, 0xFFFE00FFu,
                                                 0x00000000u};
    EXPECT_EQ(shown.pixels, expected);
    EXPECT_EQ(check.GetWindowText(), "&Enabled");
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_ENABLED), 1u);
    // An empty picture gives the caption its place back.
    ASSERT_TRUE(check.SetBitmap(CBitmap(), RGB(255, 0, 255)));
    EXPECT_TRUE(check.GetPeer()->GetButtonImage().pixels.empty());
    EXPECT_EQ(check.GetWindowText(), "&Enabled");
    dlg.DestroyWindow();
}
} // namespace
