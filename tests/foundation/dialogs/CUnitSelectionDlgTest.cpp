// The unit selection dialog on the headless host: the list it shows, and which choice OK,
// a double click and Cancel leave in the quantity.
#include "foundation/dialogs/CUnitSelectionDlg.h"

#include "foundation/CUnitsTable.h"
#include "foundation/dialogs/UnitsDialogIds.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CListBox.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Position of Length in the table that SetDefaults builds. Its unit 4 is "in", which the index
// checks below rely on.
constexpr int kLength = 9;

// Each test gets its own headless host and a default table, then runs the dialog on the single
// quantity Length. m_length points into m_table, so it is fetched only after SetDefaults has
// filled the table.
class CUnitSelectionDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.Install();
        m_table.SetDefaults();
        m_length = m_table.GetQuantity(kLength);
        // Index 4 differs from the 2 that the cases pick, so both a change and a kept selection
        // show up in the result.
        ASSERT_TRUE(m_length->SetSelectedIndex(4)); // "in"
    }

    /// Runs the dialog on Length with the script; returns its result.
    INT_PTR Run(std::function<void(CDialog&)> script)
    {
        // The script has to be registered before DoModal, because DoModal returns only once the
        // dialog has ended.
        m_host.OnModal(std::move(script));
        CUnitSelectionDlg dlg(*m_length);
        return dlg.DoModal();
    }

    CHeadlessHost m_host;
    CUnitsTable m_table;
    TQuantityDef* m_length = nullptr;
};

TEST_F(CUnitSelectionDlgTest, ListsTheUnitsInTableOrderWithTheSelectedOneChosen)
{
    Run(
        [&](CDialog& d)
        {
            const auto* list = static_cast<CListBox*>(d.GetDlgItem(IDC_UNIT_CHOICES));
            // The count must match before the loop, which indexes list and quantity with the same
            // i. A failed ASSERT here leaves only the lambda, not the test.
            ASSERT_EQ(list->GetCount(), m_length->GetUnitCount());
            for (int i = 0; i < list->GetCount(); ++i)
            {
                CString text;
                list->GetText(i, text);
                EXPECT_EQ(text, m_length->GetUnit(i)->GetName());
                // The item data carries the unit index, so a row can be traced to its unit without
                // comparing names.
                EXPECT_EQ(list->GetItemData(i), static_cast<DWORD_PTR>(i));
            }
            EXPECT_EQ(list->GetCurSel(), 4);
        });
}

TEST_F(CUnitSelectionDlgTest, OkAndDoubleClickSelectTheChosenUnitCancelDoesNot)
{
    struct Case
    {
        const char* name;
        std::function<void(CDialog&)> finish;
        INT_PTR result;
        int selected;
    };
    const Case cases[] = {
        {"OK", [](CDialog& d) { CHeadlessHost::Click(d, IDOK); }, IDOK, 2},
        {"double click", [](CDialog& d) { CHeadlessHost::ClickItem(d, IDC_UNIT_CHOICES, 2, true); },
         IDOK, 2},
        {"Cancel", [](CDialog& d) { CHeadlessHost::Click(d, IDCANCEL); }, IDCANCEL, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // OK and double click leave index 2 behind, so each case starts again from 4. Otherwise
        // Cancel would be measured against 2.
        ASSERT_TRUE(m_length->SetSelectedIndex(4));
        const INT_PTR result = Run(
            [&](CDialog& d)
            {
                CHeadlessHost::Select(d, IDC_UNIT_CHOICES, 2);
                // Highlighting a row must not touch the quantity. Only the finishing step may
                // write, which is what lets Cancel leave 4 in place.
                EXPECT_EQ(m_length->GetSelectedIndex(), 4) << "nothing changes before OK";
                c.finish(d);
            });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(m_length->GetSelectedIndex(), c.selected);
    }
}

TEST_F(CUnitSelectionDlgTest, OkWithoutAChosenEntryKeepsTheSelection)
{
    EXPECT_EQ(Run(
                  [](CDialog& d)
                  {
                      // Index -1 clears the highlight, so OK finds no chosen row. The dialog still
                      // closes with IDOK, and the quantity keeps 4 instead of taking -1.
                      static_cast<CListBox*>(d.GetDlgItem(IDC_UNIT_CHOICES))->SetCurSel(-1);
                      CHeadlessHost::Click(d, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(m_length->GetSelectedIndex(), 4);
}
} // namespace
