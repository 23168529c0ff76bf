// The units edit dialog on the headless host: what it shows, selection changes that select
// the unit at once, Add, Remove and Update, the first unit that stays, refused scales and
// offsets, and Cancel putting the quantity back exactly.
#include "foundation/dialogs/CUnitsEditDlg.h"

#include "foundation/CUnitsTable.h"
#include "foundation/dialogs/UnitsDialogIds.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CListBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// Position of Length in the default table. The tests below count on its 11 units, among them "mm"
// at 0, "in" at 4, "mil" at 9 and "U" at 10.
constexpr int kLength = 9;

/// Everything a quantity holds, for comparing it before and after.
struct CQuantitySnapshot
{
    struct CUnit
    {
        CString name;
        CString text;
        double factor;
        double offset;
        // The defaulted comparison checks the doubles for exact equality, so a factor that went
        // through rounded text and back would count as a change.
        bool operator==(const CUnit&) const = default;
    };
    CString name;
    int selected = 0;
    std::vector<CUnit> units;
    bool operator==(const CQuantitySnapshot&) const = default;

    // Copies the values out of the quantity rather than keeping pointers to its units, so a
    // snapshot stays usable after units are added, removed or updated.
    explicit CQuantitySnapshot(const TQuantityDef& q)
        : name(q.GetName()), selected(q.GetSelectedIndex())
    {
        for (int i = 0; i < q.GetUnitCount(); ++i)
        {
            const TUnitDef* u = q.GetUnit(i);
            units.push_back({u->GetName(), u->GetText(), u->GetFactor(), u->GetOffset()});
        }
    }
};

// The tests drive the dialog in two ways. With Create it stays open while the test body acts on it
// and must be ended with DestroyWindow. With DoModal the steps go in a script handed to the host
// beforehand.
class CUnitsEditDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.Install();
        m_table.SetDefaults();
        m_length = m_table.GetQuantity(kLength);
        ASSERT_TRUE(m_length->SetSelectedIndex(4)); // "in"
    }

    // The cast is unchecked, so d must be a units edit dialog whose list has already been created.
    CListBox& List(CDialog& d) { return *static_cast<CListBox*>(d.GetDlgItem(IDC_UNIT_LIST)); }

    static CString RowText(CListBox& list, int row)
    {
        CString text;
        list.GetText(row, text);
        return text;
    }

    // Types into the three fields only. Nothing reaches the quantity until a button is clicked.
    static void Fill(CDialog& d, const char* name, const char* scale, const char* offset)
    {
        CHeadlessHost::Type(d, IDC_UNIT_NAME, name);
        CHeadlessHost::Type(d, IDC_UNIT_SCALE, scale);
        CHeadlessHost::Type(d, IDC_UNIT_OFFSET, offset);
    }

    CHeadlessHost m_host;
    CUnitsTable m_table;
    TQuantityDef* m_length = nullptr;
};

TEST_F(CUnitsEditDlgTest, ShowsTheQuantityItsUnitsAndTheSelectedUnitsFields)
{
    CUnitsEditDlg dlg(*m_length);
    ASSERT_TRUE(dlg.Create(IDD_UNITS_EDIT));
    EXPECT_EQ(dlg.GetWindowText(), "Edit Units");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_UNIT_QUANTITY), "Length");
    CListBox& list = List(dlg);
    ASSERT_EQ(list.GetCount(), 11);
    for (int i = 0; i < list.GetCount(); ++i)
    {
        EXPECT_EQ(RowText(list, i), m_length->GetUnit(i)->GetName());
        // Row and unit index agree for each row, and the item data repeats that index.
        EXPECT_EQ(list.GetItemData(i), static_cast<DWORD_PTR>(i));
    }
    EXPECT_EQ(list.GetCurSel(), 4);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_UNIT_NAME), "in");
    // The scale is shown as short decimal text, 0.0254 for an inch. Very small factors appear in
    // exponent form, as the next test sees with "2.54e-05".
    EXPECT_EQ(dlg.GetDlgItemText(IDC_UNIT_SCALE), "0.0254");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_UNIT_OFFSET), "0");
    EXPECT_TRUE(dlg.GetDlgItem(IDC_UNIT_REMOVE)->IsWindowEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(IDC_UNIT_UPDATE)->IsWindowEnabled());
    dlg.DestroyWindow();
}

TEST_F(CUnitsEditDlgTest, ChoosingAUnitSelectsItAndOnlyTheFirstDisablesRemoveAndUpdate)
{
    // Opens on the first unit, to show that the button states are set while the dialog is created
    // and not just on a later selection change.
    ASSERT_TRUE(m_length->SetSelectedIndex(0));
    CUnitsEditDlg dlg(*m_length);
    ASSERT_TRUE(dlg.Create(IDD_UNITS_EDIT));
    EXPECT_FALSE(dlg.GetDlgItem(IDC_UNIT_REMOVE)->IsWindowEnabled()) << "at opening already";
    EXPECT_FALSE(dlg.GetDlgItem(IDC_UNIT_UPDATE)->IsWindowEnabled());

    ASSERT_TRUE(CHeadlessHost::Select(dlg, IDC_UNIT_LIST, 9));
    // The quantity follows the list at once, without OK. That is why Cancel has to restore the
    // selection as well as the units.
    EXPECT_EQ(m_length->GetSelectedIndex(), 9);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_UNIT_NAME), "mil");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_UNIT_SCALE), "2.54e-05");
    EXPECT_TRUE(dlg.GetDlgItem(IDC_UNIT_REMOVE)->IsWindowEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(IDC_UNIT_UPDATE)->IsWindowEnabled());

    ASSERT_TRUE(CHeadlessHost::Select(dlg, IDC_UNIT_LIST, 0));
    EXPECT_EQ(m_length->GetSelectedIndex(), 0);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_UNIT_NAME), "mm");
    EXPECT_FALSE(dlg.GetDlgItem(IDC_UNIT_REMOVE)->IsWindowEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(IDC_UNIT_UPDATE)->IsWindowEnabled());
    // Click reports false for a disabled button, and the two checks after it confirm that neither
    // the count nor unit 0 has changed.
    EXPECT_FALSE(CHeadlessHost::Click(dlg, IDC_UNIT_REMOVE));
    EXPECT_EQ(m_length->GetUnitCount(), 11);
    EXPECT_EQ(m_length->GetUnit(0)->GetName(), "mm");
    dlg.DestroyWindow();
}

TEST_F(CUnitsEditDlgTest, AddAppendsTheFieldsAsANewSelectedUnitDuplicatesIncluded)
{
    CUnitsEditDlg dlg(*m_length);
    ASSERT_TRUE(dlg.Create(IDD_UNITS_EDIT));
    // The second round adds the very same name, scale and offset, so a check for duplicates in Add
    // would fail here.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        // The blanks around the scale are deliberate: they must be skipped, and 20.1168 must be
        // read as if typed without them.
        Fill(dlg, "chain", " 20.1168 ", "-0.5");
        ASSERT_TRUE(CHeadlessHost::Click(dlg, IDC_UNIT_ADD));
        // A new unit goes at the end: round 0 puts it at index 11 and brings the count to 12,
        // round 1 puts it at 12 and brings the count to 13.
        const int added = 11 + round;
        ASSERT_EQ(m_length->GetUnitCount(), added + 1);
        const TUnitDef* unit = m_length->GetUnit(added);
        EXPECT_EQ(unit->GetName(), "chain");
        // The dialog has no field for the text in this test, so a unit made by Add starts with an
        // empty one.
        EXPECT_EQ(unit->GetText(), "");
        EXPECT_EQ(unit->GetFactor(), 20.1168);
        EXPECT_EQ(unit->GetOffset(), -0.5);
        EXPECT_EQ(m_length->GetSelectedIndex(), added);
        EXPECT_EQ(List(dlg).GetCount(), added + 1);
        EXPECT_EQ(List(dlg).GetCurSel(), added);
        EXPECT_EQ(RowText(List(dlg), added), "chain");
    }
    dlg.DestroyWindow();
}

TEST_F(CUnitsEditDlgTest, RemoveSelectsTheUnitNowAtTheSameIndexOrTheNewLast)
{
    struct Case
    {
        int removed;
        int selectedAfter;
        const char* nameAfter;
    };
    // Removing from the middle keeps the index, while removing the last row has to step back by
    // one. From 11 units, removing 3 leaves 3 selected, and removing 10 leaves 9, the last of the
    // 10 that remain.
    const Case cases[] = {
        {3, 3, "in"},   // "km" goes; "in" moves up into its place
        {10, 9, "mil"}, // "U" was last; the new last is chosen
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.removed);
        m_table.SetDefaults();
        // Fetched again after SetDefaults, so the test does not depend on the quantity staying at
        // the same address when the table is rebuilt.
        m_length = m_table.GetQuantity(kLength);
        CUnitsEditDlg dlg(*m_length);
        ASSERT_TRUE(dlg.Create(IDD_UNITS_EDIT));
        ASSERT_TRUE(CHeadlessHost::Select(dlg, IDC_UNIT_LIST, c.removed));
        ASSERT_TRUE(CHeadlessHost::Click(dlg, IDC_UNIT_REMOVE));
        EXPECT_EQ(m_length->GetUnitCount(), 10);
        EXPECT_EQ(List(dlg).GetCount(), 10);
        EXPECT_EQ(List(dlg).GetCurSel(), c.selectedAfter);
        EXPECT_EQ(m_length->GetSelectedIndex(), c.selectedAfter);
        EXPECT_EQ(m_length->GetSelectedUnit()->GetName(), c.nameAfter);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_UNIT_NAME), c.nameAfter);
        // The rows below the removed one move up, so their item data must be renumbered. With
        // stale data, removing 3 would leave the row now at 3 pointing at unit 4.
        for (int i = 0; i < List(dlg).GetCount(); ++i)
            EXPECT_EQ(List(dlg).GetItemData(i), static_cast<DWORD_PTR>(i));
        dlg.DestroyWindow();
    }
}

TEST_F(CUnitsEditDlgTest, UpdateChangesNameScaleAndOffsetButNotTheText)
{
    const CString text = "kept";
    // Gives the unit a text of its own first. Update has no text to offer, so "kept" shows that it
    // passes the old one on instead of clearing it.
    ASSERT_TRUE(m_length->GetUnit(2)->Set("m", &text, 1.0, 0.0));
    CUnitsEditDlg dlg(*m_length);
    ASSERT_TRUE(dlg.Create(IDD_UNITS_EDIT));
    ASSERT_TRUE(CHeadlessHost::Select(dlg, IDC_UNIT_LIST, 2));
    Fill(dlg, "metre", "1.0", "0.25");
    ASSERT_TRUE(CHeadlessHost::Click(dlg, IDC_UNIT_UPDATE));
    const TUnitDef* unit = m_length->GetUnit(2);
    EXPECT_EQ(unit->GetName(), "metre");
    EXPECT_EQ(unit->GetText(), "kept");
    EXPECT_EQ(unit->GetFactor(), 1.0);
    EXPECT_EQ(unit->GetOffset(), 0.25);
    EXPECT_EQ(m_length->GetUnitCount(), 11);
    // The row is renamed in place: the count stays 11 and the same row remains chosen.
    EXPECT_EQ(RowText(List(dlg), 2), "metre");
    EXPECT_EQ(List(dlg).GetCurSel(), 2);
    dlg.DestroyWindow();
}

TEST_F(CUnitsEditDlgTest, CancelPutsBackTheQuantityExactlyAsOpened)
{
    const CString text = "note";
    // This factor is not the double nearest to 0.3048, and short decimal text would turn it into
    // that value. Cancel can therefore restore it exactly only from a stored copy, not from the
    // field contents.
    ASSERT_TRUE(m_length->GetUnit(5)->Set("ft", &text, 0.30479999999999996, 0.0));
    const CQuantitySnapshot before(*m_length);
    m_host.OnModal(
        [&](CDialog& d)
        {
            // The steps touch everything a snapshot compares except the quantity's name. Add makes
            // 12 units, Update alters unit 5, and Remove takes unit 1 and brings the count back to
            // 11, so a check of the count alone would miss the edits.
            Fill(d, "furlong", "201.168", "0");
            CHeadlessHost::Click(d, IDC_UNIT_ADD);
            CHeadlessHost::Select(d, IDC_UNIT_LIST, 5);
            Fill(d, "foot", "0.3048", "1");
            CHeadlessHost::Click(d, IDC_UNIT_UPDATE);
            CHeadlessHost::Select(d, IDC_UNIT_LIST, 1);
            CHeadlessHost::Click(d, IDC_UNIT_REMOVE);
            // Shows that the edits really reached the quantity before Cancel. Without it the test
            // would also pass if the steps had done nothing.
            ASSERT_NE(CQuantitySnapshot(*m_length), before);
            CHeadlessHost::Click(d, IDCANCEL);
        });
    CUnitsEditDlg dlg(*m_length);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(CQuantitySnapshot(*m_length), before);
    EXPECT_EQ(m_length->GetSelectedUnit()->GetName(), "in");
}

TEST_F(CUnitsEditDlgTest, OkKeepsTheEdits)
{
    m_host.OnModal(
        [&](CDialog& d)
        {
            Fill(d, "furlong", "201.168", "0");
            CHeadlessHost::Click(d, IDC_UNIT_ADD);
            CHeadlessHost::Click(d, IDOK);
        });
    CUnitsEditDlg dlg(*m_length);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The 11 default units plus the added one. The new unit stays selected after OK, since Add
    // selects what it appends.
    ASSERT_EQ(m_length->GetUnitCount(), 12);
    EXPECT_EQ(m_length->GetSelectedUnit()->GetName(), "furlong");
}

// A field that is no number, or a number no unit can have, keeps the dialog open on that
// field with a message, and Add and Update change nothing.
TEST_F(CUnitsEditDlgTest, BadScaleOrOffsetKeepsTheDialogOpenOnTheField)
{
    const char* const kNoNumber = "Please enter a number.";
    const char* const kBadScale = "The scale must be a non-zero number.";
    const char* const kBadOffset = "The offset must be a finite number.";
    struct Field
    {
        int id;
        const char* text;
        const char* message;
    };
    // Text that cannot be read as a whole number gets the general message, and "1,5" belongs there
    // because the comma ends the number early. Text that does read as a number but cannot serve
    // gets the message of its field: zero, infinity, nan, and "1e999", which is too large for a
    // double. Zero is refused for the scale only.
    const Field fields[] = {
        {IDC_UNIT_SCALE, "abc", kNoNumber},    {IDC_UNIT_SCALE, "", kNoNumber},
        {IDC_UNIT_SCALE, "1,5", kNoNumber},    {IDC_UNIT_SCALE, "0", kBadScale},
        {IDC_UNIT_SCALE, "-0.0", kBadScale},   {IDC_UNIT_SCALE, "inf", kBadScale},
        {IDC_UNIT_SCALE, "nan", kBadScale},    {IDC_UNIT_SCALE, "1e999", kBadScale},
        {IDC_UNIT_OFFSET, "x", kNoNumber},     {IDC_UNIT_OFFSET, "nan", kBadOffset},
        {IDC_UNIT_OFFSET, "-inf", kBadOffset},
    };
    // OK is checked along with Add and Update, because it too must refuse to close while a field
    // holds a bad value.
    const int buttons[] = {IDC_UNIT_ADD, IDC_UNIT_UPDATE, IDOK};
    for (const int button : buttons)
    {
        for (const Field& f : fields)
        {
            SCOPED_TRACE(testing::Message() << "button " << button << " text \"" << f.text << "\"");
            // Each of the 33 combinations of button and field starts from a fresh table, a
            // selection of 4 and no recorded messages, so one failure cannot spill into the next.
            m_table.SetDefaults();
            m_length = m_table.GetQuantity(kLength);
            ASSERT_TRUE(m_length->SetSelectedIndex(4));
            const CQuantitySnapshot before(*m_length);
            m_host.ClearMessageBoxes();
            bool stillOpen = false;
            bool focused = false;
            m_host.OnModal(
                [&](CDialog& d)
                {
                    // Valid values go in first, and then just the field under test is spoiled. The
                    // message and the focus can then come from that field alone.
                    Fill(d, "bad", "2", "0");
                    CHeadlessHost::Type(d, f.id, f.text);
                    CHeadlessHost::Click(d, button);
                    // Read inside the script, while the dialog is running. A depth of 1 means the
                    // click did not end it.
                    stillOpen = m_host.GetModalDepth() == 1;
                    focused = CWnd::GetFocus() == d.GetDlgItem(f.id);
                });
            CUnitsEditDlg dlg(*m_length);
            // The script never closes the dialog, so the result is IDCANCEL for the OK button as
            // well. An accepted OK would have returned IDOK.
            EXPECT_EQ(dlg.DoModal(), IDCANCEL);
            EXPECT_TRUE(stillOpen);
            EXPECT_TRUE(focused);
            ASSERT_EQ(m_host.GetMessageBoxes().size(), 1u);
            EXPECT_EQ(m_host.GetMessageBoxes()[0].text, f.message);
            // The type also carries the button flags, so the icon bits are masked out before
            // comparing.
            EXPECT_EQ(m_host.GetMessageBoxes()[0].type & MB_ICONMASK, MB_ICONWARNING);
            EXPECT_EQ(CQuantitySnapshot(*m_length), before);
        }
    }
}

TEST_F(CUnitsEditDlgTest, QuantityWithoutUnitsOpensEmptyAndTakesANewOne)
{
    // With no units there is no selected unit to show, so opening must cope with an empty list,
    // and Remove and Update stay disabled as they do for a first unit.
    TQuantityDef empty("Custom");
    CUnitsEditDlg dlg(empty);
    ASSERT_TRUE(dlg.Create(IDD_UNITS_EDIT));
    EXPECT_EQ(List(dlg).GetCount(), 0);
    EXPECT_FALSE(dlg.GetDlgItem(IDC_UNIT_REMOVE)->IsWindowEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(IDC_UNIT_UPDATE)->IsWindowEnabled());
    Fill(dlg, "u", "3", "0");
    ASSERT_TRUE(CHeadlessHost::Click(dlg, IDC_UNIT_ADD));
    ASSERT_EQ(empty.GetUnitCount(), 1);
    // The added unit is now the first one, at index 0, and becomes the selection of quantity and
    // list alike.
    EXPECT_EQ(empty.GetSelectedIndex(), 0);
    EXPECT_EQ(List(dlg).GetCurSel(), 0);
    dlg.DestroyWindow();
}
} // namespace
