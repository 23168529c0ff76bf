// The units dialogs on the wxWidgets back end under a virtual display: the set-up list and
// the edit dialog built from their templates with real widgets, the list's columns sized from
// the list's real width, and a zero scale refused on the real fields.
#include "foundation/dialogs/CUnitsEditDlg.h"
#include "foundation/dialogs/CUnitsSetupDlg.h"
#include "foundation/CUnitsTable.h"
#include "foundation/dialogs/UnitsDialogIds.h"

#include "platform/CScriptedUiService.h"
#include "platform/TRegistry.h"
#include "platform/wx/CWxApp.h"
#include "platform/wx/CWxHost.h"

#include "tests/platform/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/wx.h>

#include <vector>

namespace
{
class CUnitsSetupDlgGuiTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(StartWxForTests());
    }
    void SetUp() override
    {
        m_table.SetDefaults();
    }

    static wxWindow* Widget(CWnd& dlg, int id)
    {
        return CWxHost::WindowOf(dlg.GetDlgItem(id)->GetPeer());
    }

    // Answers message boxes without showing them, so a failing field does not block the test;
    // the toolkit's own service comes back for the suites that run after this one.
    CScriptedUiService m_ui;
    TScopedRegistration<IUiService> m_uiRegistration{m_ui};
    CUnitsTable m_table;
};

TEST_F(CUnitsSetupDlgGuiTest, BuildsTheQuantityListWithRealWidgets)
{
    CUnitsSetupDlg dlg(m_table);
    ASSERT_TRUE(dlg.Create(IDD_UNITS_SETUP));
    ASSERT_TRUE(dynamic_cast<CWxHost*>(&TRegistry<IWindowHost>::Get()));
    auto* top = dynamic_cast<wxDialog*>(CWxHost::WindowOf(dlg.GetPeer()));
    ASSERT_TRUE(top);
    EXPECT_EQ(top->GetTitle(), "Units Setup");
    auto* list = dynamic_cast<wxListCtrl*>(Widget(dlg, IDC_UNITS_LIST));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->InReportView());
    ASSERT_EQ(list->GetItemCount(), CUnitsTable::kBuiltInQuantityCount);
    ASSERT_EQ(list->GetColumnCount(), 2);
    EXPECT_EQ(list->GetItemText(0, 0), "Acceleration");
    EXPECT_EQ(list->GetItemText(0, 1), "m/sec^2");
    EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);
    // The columns were sized from the list as laid out, before its rows brought a scroll
    // bar: from a width w with 3/5 w - 10 and 2/5 w - 10, w at least the list's width now.
    const int width = list->GetClientSize().x;
    const int first = list->GetColumnWidth(0);
    const int second = list->GetColumnWidth(1);
    const int measured = first + second + 20;
    EXPECT_GT(width, top->ConvertDialogToPixels(wxSize(150, 0)).x);
    EXPECT_GE(measured + 1, width);
    bool ruleHolds = false;
    for (const int w : {measured, measured + 1}) // the two divisions may round off one pixel
        ruleHolds = ruleHolds || (first == w * 3 / 5 - 10 && second == w * 2 / 5 - 10);
    EXPECT_TRUE(ruleHolds) << first << " and " << second;
    EXPECT_LE(first + second, width) << "both columns fit without scrolling";
    // The buttons stand to the right of the list.
    const wxRect listRect = list->GetRect();
    for (const int id :
         {IDC_UNITS_SELECT, IDC_UNITS_EDIT, IDC_UNITS_DEFAULT, IDOK, IDCANCEL, IDHELP})
    {
        SCOPED_TRACE(id);
        ASSERT_TRUE(dynamic_cast<wxButton*>(Widget(dlg, id)));
        EXPECT_GE(Widget(dlg, id)->GetRect().x, listRect.GetRight());
    }

    ASSERT_TRUE(m_table.GetQuantity(9)->SetSelectedIndex(4));
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_UNITS_DEFAULT, BN_CLICKED));
    EXPECT_EQ(m_table.GetQuantity(9)->GetSelectedIndex(), 0);
    dlg.DestroyWindow();
}

TEST_F(CUnitsSetupDlgGuiTest, EditDialogRefusesAZeroScaleOnTheRealField)
{
    TQuantityDef* length = m_table.GetQuantity(9);
    ASSERT_TRUE(length->SetSelectedIndex(4));
    CUnitsEditDlg dlg(*length);
    ASSERT_TRUE(dlg.Create(IDD_UNITS_EDIT));
    auto* units = dynamic_cast<wxListBox*>(Widget(dlg, IDC_UNIT_LIST));
    ASSERT_TRUE(units);
    EXPECT_EQ(units->GetCount(), 11u);
    EXPECT_EQ(units->GetSelection(), 4);
    EXPECT_EQ(static_cast<wxTextCtrl*>(Widget(dlg, IDC_UNIT_SCALE))->GetValue(), "0.0254");

    static_cast<wxTextCtrl*>(Widget(dlg, IDC_UNIT_NAME))->SetValue("nothing");
    static_cast<wxTextCtrl*>(Widget(dlg, IDC_UNIT_SCALE))->SetValue("0");
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_UNIT_ADD, BN_CLICKED));
    ASSERT_EQ(m_ui.GetBoxes().size(), 1u);
    EXPECT_EQ(m_ui.GetBoxes()[0].text, "The scale must be a non-zero number.");
    EXPECT_EQ(length->GetUnitCount(), 11);

    static_cast<wxTextCtrl*>(Widget(dlg, IDC_UNIT_SCALE))->SetValue("0.1");
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_UNIT_ADD, BN_CLICKED));
    EXPECT_EQ(length->GetUnitCount(), 12);
    EXPECT_EQ(units->GetCount(), 12u);
    EXPECT_EQ(units->GetSelection(), 11);
    EXPECT_EQ(units->GetString(11), "nothing");
    dlg.DestroyWindow();
}
} // namespace
