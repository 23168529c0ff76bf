// Dialog item helpers on the headless host: groups of items enabled, cleared and shown,
// masks by state bit, focus and placement, radio groups by index with other windows between,
// and the file-exists check of data exchange in both directions.
#include "foundation/dialogs/DialogUtils.h"

#include "platform/CStringTable.h"
#include "platform/window/CComboBox.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
// Drives the dialog item helpers against a real dialog built from a template on the headless host,
// and reads the result back through the window classes. The fixture makes a fresh host and dialog
// for each test, so states left by one test do not reach the next. Ids here must match the numbers
// in the template text. The file check runs through UpdateData, which calls the dialog's data
// exchange, and its messages are read from the host's record of message boxes.
enum
{
    IDC_NAME = 20,
    IDC_NOTE = 21,
    IDC_KIND = 22,
    IDC_LOCK = 23,
    IDC_STEADY = 30,
    IDC_TRANSIENT = 31,
    IDC_BOTH = 32,
    IDC_AFTER = 33,
    IDC_OTHER = 34,
    // The template has no control with this id. The helpers must pass over it or answer with their
    // "not found" value.
    IDC_MISSING = 99,
};

// The order of the controls matters to the radio tests. The group starts at 30 and goes on through
// 31 and 32, although a static stands between them. The check 33 has the group style and so ends
// it, which leaves the radio button 34 outside.
const char* const kTemplate = R"({"id": 9500, "grid": {"columns": 2}, "controls": [
    {"id": 20, "kind": "edit", "text": "Board"},
    {"id": 21, "kind": "edit", "text": "note"},
    {"id": 22, "kind": "combo"},
    {"id": 23, "kind": "check"},
    {"id": 30, "kind": "radio", "style": ["group"]},
    {"id": -1, "kind": "static", "text": "between"},
    {"id": 31, "kind": "radio"},
    {"id": 32, "kind": "radio"},
    {"id": 33, "kind": "check", "style": ["group"]},
    {"id": 34, "kind": "radio"}]})";

/// A dialog whose data exchange checks one file.
class CFileDlg : public CDialog
{
public:
    CString m_path;
    // With -1 no prompt of its own is asked for, and the check shows its general message.
    int m_prompt = -1;

protected:
    // Runs inside UpdateData, which sets the direction: TRUE saves and FALSE loads.
    void DoDataExchange(CDataExchange* pDX) override { DDX_FileExists(pDX, m_path, m_prompt); }
};

class DialogUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.Install();
        ASSERT_TRUE(m_dlg.CreateIndirect(CDialogTemplate::Parse(kTemplate, "items")));
        m_hwnd = m_dlg.GetSafeHwnd();
    }
    void TearDown() override { m_dlg.DestroyWindow(); }

    // Dereferences the lookup without a check, so the id must be one of the template's.
    // IDC_MISSING must not be passed here.
    CWnd& Ctl(int id) { return *m_dlg.GetDlgItem(id); }

    // Declared before the dialog, so it is destroyed after it.
    CHeadlessHost m_host;
    CFileDlg m_dlg;
    HWND m_hwnd = nullptr;
};
} // namespace

TEST_F(DialogUtilsTest, EnableGroupsOfItemsAndClearThem)
{
    // The list ends at -1, so IDC_LOCK behind it must stay enabled. The missing id in the middle
    // must be skipped without ending the walk, or IDC_NOTE would stay enabled.
    const int ids[] = {IDC_NAME, IDC_MISSING, IDC_NOTE, -1, IDC_LOCK};
    EnableDlgItems(m_hwnd, ids, false);
    EXPECT_FALSE(IsDlgItemEnabled(m_hwnd, IDC_NAME));
    EXPECT_FALSE(IsDlgItemEnabled(m_hwnd, IDC_NOTE));
    EXPECT_TRUE(IsDlgItemEnabled(m_hwnd, IDC_LOCK)); // after the end of the list
    EXPECT_EQ(Ctl(IDC_NAME).GetWindowText(), "Board");

    // The last argument also empties the items. Without it, as in the call above, the text "Board"
    // survived the disabling.
    EnableDlgItems(m_hwnd, ids, true, true);
    EXPECT_TRUE(IsDlgItemEnabled(m_hwnd, IDC_NAME));
    EXPECT_EQ(Ctl(IDC_NAME).GetWindowText(), "");
    EXPECT_EQ(Ctl(IDC_NOTE).GetWindowText(), "");

    Ctl(IDC_NOTE).SetWindowText("again");
    DisableAndClearDlgItem(m_hwnd, IDC_NOTE);
    EXPECT_FALSE(IsDlgItemEnabled(m_hwnd, IDC_NOTE));
    EXPECT_EQ(Ctl(IDC_NOTE).GetWindowText(), "");
    EnableDlgItem(m_hwnd, IDC_NOTE, true);
    EXPECT_TRUE(IsDlgItemEnabled(m_hwnd, IDC_NOTE));

    // A missing item counts as disabled, and changing it does nothing.
    EXPECT_FALSE(IsDlgItemEnabled(m_hwnd, IDC_MISSING));
    EnableDlgItem(m_hwnd, IDC_MISSING, true);
    DisableAndClearDlgItem(m_hwnd, IDC_MISSING);
}

TEST_F(DialogUtilsTest, EnableByMaskTakesTheStateModulo32)
{
    // Bit n of a mask says whether the item is enabled in state n. IDC_LOCK has 0x3 and so is
    // enabled in states 0 and 1, IDC_KIND only in state 31. The entry with id -1 ends the list.
    const TDlgItemMask items[] = {
        {IDC_NAME, 0x1}, {IDC_NOTE, 0x2}, {IDC_LOCK, 0x3}, {IDC_KIND, 0x80000000}, {-1, 0xFF}};
    struct Case
    {
        int n;
        bool name, note, lock, kind;
    };
    // Only the low five bits of the state count: 33 and -31 both act as 1, and -1 acts as 31.
    // State 1 tests the bit 0x2, which IDC_NOTE and IDC_LOCK have and the other two lack. State 2
    // tests 0x4, which none has.
    const Case cases[] = {
        {0, true, false, true, false},   {1, false, true, true, false},
        {33, false, true, true, false},  {-31, false, true, true, false},
        {2, false, false, false, false}, {31, false, false, false, true},
        {-1, false, false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.n);
        EnableDlgItemsByMask(m_hwnd, items, c.n);
        EXPECT_EQ(IsDlgItemEnabled(m_hwnd, IDC_NAME), c.name);
        EXPECT_EQ(IsDlgItemEnabled(m_hwnd, IDC_NOTE), c.note);
        EXPECT_EQ(IsDlgItemEnabled(m_hwnd, IDC_LOCK), c.lock);
        EXPECT_EQ(IsDlgItemEnabled(m_hwnd, IDC_KIND), c.kind);
    }
}

TEST_F(DialogUtilsTest, DisableComboClearsItsSelection)
{
    auto& combo = static_cast<CComboBox&>(Ctl(IDC_KIND));
    combo.AddString("Block");
    combo.AddString("Plate");
    combo.SetCurSel(1);
    // Only the selection is dropped. Both entries stay in the list, so the box can be enabled
    // again without being filled again.
    DisableComboDlgItem(m_hwnd, IDC_KIND);
    EXPECT_FALSE(combo.IsWindowEnabled());
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(combo.GetCount(), 2);
}

TEST_F(DialogUtilsTest, ShowFocusAndPlacement)
{
    // The dialog has to be shown first, as an item counts as visible only while its parent is
    // visible too.
    m_dlg.ShowWindow(SW_SHOW);
    EXPECT_TRUE(IsDlgItemVisible(m_hwnd, IDC_NAME));
    const int ids[] = {IDC_NAME, IDC_NOTE, IDC_MISSING, -1};
    ShowDlgItems(m_hwnd, ids, false);
    EXPECT_FALSE(IsDlgItemVisible(m_hwnd, IDC_NAME));
    EXPECT_FALSE(IsDlgItemVisible(m_hwnd, IDC_NOTE));
    ShowDlgItem(m_hwnd, IDC_NOTE, true);
    EXPECT_TRUE(IsDlgItemVisible(m_hwnd, IDC_NOTE));
    EXPECT_FALSE(IsDlgItemVisible(m_hwnd, IDC_MISSING));
    // A shown item of a hidden dialog is not visible.
    m_dlg.ShowWindow(SW_HIDE);
    EXPECT_FALSE(IsDlgItemVisible(m_hwnd, IDC_NOTE));

    // The dialog is still hidden from the step above, and the focus is set on the item all the
    // same.
    FocusDlgItem(m_hwnd, IDC_NOTE);
    EXPECT_TRUE(IsFocusedDlgItem(m_hwnd, IDC_NOTE));
    EXPECT_FALSE(IsFocusedDlgItem(m_hwnd, IDC_NAME));
    // The same id in another dialog is not this dialog's item.
    CDialog other;
    ASSERT_TRUE(other.CreateIndirect(CDialogTemplate::Parse(kTemplate, "other")));
    // Both dialogs come from one template and so share their ids. The focus moves to the other
    // dialog, and the check must tell the two items apart by their window.
    FocusDlgItem(other.GetSafeHwnd(), IDC_NOTE);
    EXPECT_FALSE(IsFocusedDlgItem(m_hwnd, IDC_NOTE));
    EXPECT_TRUE(IsFocusedDlgItem(other.GetSafeHwnd(), IDC_NOTE));
    other.DestroyWindow();

    // The placement goes from the second argument to the third. A missing source, tried further
    // down, leaves the target where it was.
    Ctl(IDC_NAME).MoveWindow(CRect(12, 34, 112, 54));
    CopyDlgItemPlacement(m_hwnd, IDC_NAME, IDC_LOCK);
    CRect rect;
    Ctl(IDC_LOCK).GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(12, 34, 112, 54));
    CopyDlgItemPlacement(m_hwnd, IDC_MISSING, IDC_LOCK);
    Ctl(IDC_LOCK).GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(12, 34, 112, 54));
}

TEST_F(DialogUtilsTest, RadioIndexCountsOnlyTheGroupsRadioButtons)
{
    // -1 stands for a group in which no button is checked.
    EXPECT_EQ(GetRadioIndex(m_hwnd, IDC_STEADY), -1);
    // A radio button after the group's end does not count, whatever its state.
    m_dlg.CheckDlgButton(IDC_OTHER, BST_CHECKED);
    EXPECT_EQ(GetRadioIndex(m_hwnd, IDC_STEADY), -1);

    struct Case
    {
        int index;
        int checkedId;
    };
    // Index 5 is past the three buttons. It comes after index 2 has checked IDC_BOTH, so the row
    // also shows that the old check mark is removed: no button stays checked and the index reads
    // back as -1.
    const Case cases[] = {{1, IDC_TRANSIENT}, {0, IDC_STEADY}, {2, IDC_BOTH}, {5, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        SetRadioIndex(m_hwnd, IDC_STEADY, c.index);
        EXPECT_EQ(GetRadioIndex(m_hwnd, IDC_STEADY), c.checkedId ? c.index : -1);
        EXPECT_EQ(m_dlg.GetCheckedRadioButton(IDC_STEADY, IDC_BOTH), c.checkedId);
        // IDC_OTHER was checked before the loop. Setting an index must neither clear it nor touch
        // the check box that ends the group.
        EXPECT_EQ(m_dlg.IsDlgButtonChecked(IDC_OTHER), 1u);
        EXPECT_EQ(m_dlg.IsDlgButtonChecked(IDC_AFTER), 0u);
    }
    // Starting inside the group counts from there.
    m_dlg.CheckDlgButton(IDC_BOTH, BST_CHECKED);
    // Counted from IDC_TRANSIENT, that button is 0 and IDC_BOTH is 1, while from IDC_STEADY the
    // same button would be 2.
    EXPECT_EQ(GetRadioIndex(m_hwnd, IDC_TRANSIENT), 1);
    EXPECT_EQ(GetRadioIndex(m_hwnd, IDC_MISSING), -1);
}

TEST_F(DialogUtilsTest, FileExistsCheckOnlyWhileSaving)
{
    TempFolder temp;
    const std::string present = temp / "model.hcc";
    WriteTextFile(present, "x");
    // The string table is shared by the whole program, so the old one is kept here and put back at
    // the end.
    const auto previous = GetCurrentStringTable();
    SetCurrentStringTable(CStringTable::Parse("4711\tThe model file is missing.\n", "test"));

    struct Case
    {
        std::string path;
        int prompt;
        BOOL save;
        BOOL passes;
        const char* message;
    };
    // Loading passes even for a missing file. When saving, prompt 4711 is found in the table and
    // replaces the general message, while 4712 has no entry and falls back to it. The fifth row
    // names the folder itself, which exists but is not a file.
    const Case cases[] = {
        {temp / "gone.hcc", -1, FALSE, TRUE, nullptr},
        {temp / "gone.hcc", -1, TRUE, FALSE, "Unable to read from the specified file."},
        {temp / "gone.hcc", 4711, TRUE, FALSE, "The model file is missing."},
        {temp / "gone.hcc", 4712, TRUE, FALSE, "Unable to read from the specified file."},
        {temp.Path().string(), -1, TRUE, FALSE, "Unable to read from the specified file."},
        {present, -1, TRUE, TRUE, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path + (c.save ? " saving" : " loading"));
        // The host collects message boxes, so the last case's must go before this one's are
        // counted.
        m_host.ClearMessageBoxes();
        m_dlg.m_path = c.path;
        m_dlg.m_prompt = c.prompt;
        EXPECT_EQ(m_dlg.UpdateData(c.save), c.passes);
        if (c.message)
        {
            ASSERT_EQ(m_host.GetMessageBoxes().size(), 1u);
            EXPECT_EQ(m_host.GetMessageBoxes()[0].text, c.message);
            // The mask leaves just the button set, so an icon flag in the type would not matter.
            EXPECT_EQ(m_host.GetMessageBoxes()[0].type & MB_TYPEMASK, MB_OK);
        }
        else
        {
            EXPECT_TRUE(m_host.GetMessageBoxes().empty());
        }
    }
    SetCurrentStringTable(*previous);
}
