// The CRAC and cooling-device dialogs on a real document: the pages' checks at and across their
// limits with the failing page left shown, the opening grid, Apply and OK as one undo step that
// rebuilds the unit, Cancel giving back layout, name and nameplate whenever anything changed,
// Reset Device, and library-view mode.
#include "dialogs/datacenter/CCRACDlg.h"
#include "dialogs/datacenter/CCoolDeviceDlg.h"

#include "tests/dialogs/datacenter/DataCenterDialogTestSupport.h"

#include "objects/datacenter/CCRAC.h"
#include "objects/datacenter/CCRACLayout.h"
#include "objects/datacenter/CCoolDevice.h"
#include "objects/datacenter/CCoolDeviceLayout.h"

#include <gtest/gtest.h>

#include <memory>

using namespace dc;

namespace
{
// Drives the CRAC and cooling-device dialogs through a headless host: a test inserts a unit, opens
// its dialog, types into page controls and clicks buttons by ID, then compares the unit's layout,
// name, built parts and undo records with their earlier state. The base SetUp has to run before a
// unit is inserted. A null doc.GetEditDialog() is the sign that OK was accepted, while a refused
// OK leaves the same dialog open for correction or Cancel. Tests that loop over cases therefore
// close one dialog before opening the next.
class CCRACDlgTest : public CDataCenterDialogTest
{
protected:
    void SetUp() override
    {
        CDataCenterDialogTest::SetUp();
        m_crac = Insert<CCRAC>(ID_INSERT_CRAC);
        ASSERT_NE(m_crac, nullptr);
        // A known nameplate, which the Cancel test later expects back word for word.
        m_crac->SetLabel("Unit A");
    }
    // Looks the layout up on each call, because the unit can hold a different layout object after
    // the dialog has worked on it. Don't keep the returned reference across Apply, OK or Cancel.
    // The cast result is dereferenced unchecked, so the unit must carry a CCRACLayout.
    CCRACLayout& Layout() const { return *dynamic_cast<CCRACLayout*>(m_crac->GetLayout()); }

    CCRAC* m_crac = nullptr;
};
} // namespace

TEST_F(CCRACDlgTest, EachCheckStopsAtItsLimitOnItsPage)
{
    struct TCase
    {
        const char* what;
        int page;
        int id;
        const char* text;
        /// Empty: OK passes.
        std::string message;
    };
    // The rows sit on both sides of a limit: width refuses 0 itself, duct height accepts 0, and
    // alpha refuses 1.570796 but accepts 1.5707. All cases share one unit, so an accepted value
    // stays stored for the following cases.
    const TCase cases[] = {
        {"width 0", 0, IDC_CRAC_WIDTH, "0", Expected(kGreater, 0)},
        {"width above 0", 0, IDC_CRAC_WIDTH, "1.9", ""},
        {"duct height below 0", 0, IDC_CRAC_DUCT_HEIGHT, "-0.1", Expected(kGreaterOrEqual, 0)},
        {"duct height 0", 0, IDC_CRAC_DUCT_HEIGHT, "0", ""},
        {"flow below 0", 1, IDC_CRAC_FLOW, "-1", Expected(kGreaterOrEqual, 0)},
        {"alpha at the limit", 1, IDC_CRAC_ALPHA, "1.570796", Expected(kLess, 1.570796)},
        {"alpha below the limit", 1, IDC_CRAC_ALPHA, "1.5707", ""},
        {"constant supply below 0 K", 2, IDC_CONSTANT_TSUPPLY, "-1", Expected(kGreaterOrEqual, 0)},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_host.ClearMessageBoxes();
        auto* dialog = Open<CCRACDlg>();
        ASSERT_NE(dialog, nullptr);
        CWnd& page = *dialog->GetPage(c.page);
        // The constant supply is the model the supply check reads.
        if (c.page == 2)
        {
            ASSERT_TRUE(CHeadlessHost::Click(page, IDC_CONSTANT_SUPPLY));
        }
        ASSERT_TRUE(CHeadlessHost::Type(page, c.id, c.text));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        if (c.message.empty())
        {
            // An accepted OK has closed the dialog, so this case ends here without Cancel and
            // without touching the dialog pointer again.
            EXPECT_EQ(doc.GetEditDialog(), nullptr) << LastMessage();
            continue;
        }
        EXPECT_EQ(LastMessage(), c.message);
        // The test never selects a page itself, so the current page shows where the refused OK
        // left the user.
        EXPECT_EQ(dialog->GetAdaptor().GetCurrentPage(), c.page);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    }
}

TEST_F(CCRACDlgTest, ThermalModelRefusesWhatTheSolverCannotUse)
{
    struct TCase
    {
        const char* what;
        const char* return2;
        const char* flow;
        unsigned int message;
    };
    // With both return temperatures at 300, the heats 1000 and 2000 belong to one temperature and
    // the two points define no line. A flow of 0 is within the Flow page's own limit, so only the
    // thermal check, which combines both pages, can refuse it.
    const TCase cases[] = {
        {"equal return temperatures", "300", "1", IDS_EQUAL_RETURN_TEMPS},
        {"no flow", "310", "0", IDS_TWO_POINTS_NO_FLOW},
        {"different points with flow", "310", "1", 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_host.ClearMessageBoxes();
        // Each case starts from the constant supply. The accepted case must then switch it off and
        // a cancelled one must leave it on, so neither expectation can pass on a value left by the
        // case before.
        Layout().ConstantSupply = true;
        auto* dialog = Open<CCRACDlg>();
        ASSERT_NE(dialog, nullptr);
        CWnd& flow = dialog->GetFlowPage();
        CWnd& thermal = dialog->GetThermalPage();
        ASSERT_TRUE(CHeadlessHost::Type(flow, IDC_CRAC_FLOW, c.flow));
        ASSERT_TRUE(CHeadlessHost::Click(thermal, IDC_VARIABLE_SUPPLY));
        ASSERT_TRUE(CHeadlessHost::Click(thermal, IDC_TWO_POINTS));
        // The chosen model decides which inputs are open: with two points selected, the operating
        // point and constant supply fields are disabled.
        EXPECT_TRUE(Enabled(thermal, IDC_TP_TRETURN2));
        EXPECT_FALSE(Enabled(thermal, IDC_OP_TRETURN));
        EXPECT_FALSE(Enabled(thermal, IDC_CONSTANT_TSUPPLY));
        ASSERT_TRUE(CHeadlessHost::Type(thermal, IDC_TP_TRETURN1, "300"));
        ASSERT_TRUE(CHeadlessHost::Type(thermal, IDC_TP_TRETURN2, c.return2));
        ASSERT_TRUE(CHeadlessHost::Type(thermal, IDC_TP_HEAT1, "1000"));
        ASSERT_TRUE(CHeadlessHost::Type(thermal, IDC_TP_HEAT2, "2000"));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        if (!c.message)
        {
            EXPECT_EQ(doc.GetEditDialog(), nullptr) << LastMessage();
            EXPECT_FALSE(Layout().ConstantSupply);
            EXPECT_FALSE(Layout().UseOperatingPoint);
            EXPECT_EQ(Layout().ReturnTemp2, 310.0);
            continue;
        }
        EXPECT_EQ(LastMessage(), std::string(LoadResString(c.message).GetString()));
        // The refusal lands on the Thermal page even when the offending flow was typed on the Flow
        // page.
        EXPECT_EQ(dialog->GetAdaptor().GetCurrentPage(), 2);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
        EXPECT_TRUE(Layout().ConstantSupply) << "Cancel gives the stored model back";
    }
}

TEST_F(CCRACDlgTest, OpeningsAreEditedInTheGridAndCheckedAgainstTheNewSize)
{
    Layout().Inlets.RemoveAll();
    Layout().Outlets.RemoveAll();
    // Rebuilds the unit without openings, so its parts match the emptied layout before the dialog
    // opens.
    m_crac->Regenerate();
    auto* dialog = Open<CCRACDlg>();
    ASSERT_NE(dialog, nullptr);
    // Taken after opening, so a later difference comes from the edits and OK rather than from
    // opening the dialog.
    const std::vector<const CNodeObj*> before = Parts(*m_crac);
    CPropPanelCRACInlets& inlets = dialog->GetInletsPage();
    CEquipmentGrid& grid = inlets.GetGrid();
    // No openings: one blank inlet on the left.
    ASSERT_EQ(grid.GetNumberRows(), 1);
    EXPECT_EQ(std::string(grid.QuickGetText(0, 0).GetString()), "Inlet");
    EXPECT_EQ(std::string(grid.QuickGetText(1, 0).GetString()), "Left");
    EXPECT_EQ(std::string(grid.QuickGetText(2, 0).GetString()), "0");
    // Add on a blank last row only moves to it.
    ASSERT_TRUE(CHeadlessHost::Click(inlets, IDC_INLETS_ADD));
    EXPECT_EQ(inlets.GetRows().GetCount(), 1);

    // Cell edits are passed straight to the page's end-of-edit handlers as column, row and value.
    // The rows, not the grid's text alone, must take them over.
    inlets.OnComboEditEnd(CPropPanelCRACInlets::COL_TYPE, 0, CFlow::KIND_OUTLET);
    inlets.OnComboEditEnd(CPropPanelCRACInlets::COL_SIDE, 0, CFlow::SIDE_TOP);
    EXPECT_EQ(inlets.GetShownSidePicture(), IDB_SIDE_FIRST + CFlow::SIDE_TOP);
    inlets.OnTextEditEnd(CPropPanelCRACInlets::COL_A, 0, "0.5");
    // Blanks around a number are accepted; the stored B is expected to be 0.4.
    inlets.OnTextEditEnd(CPropPanelCRACInlets::COL_B, 0, " 0.4 ");
    // Not a number, or negative: the old value stays, with the message.
    inlets.OnTextEditEnd(CPropPanelCRACInlets::COL_C, 0, "0,1");
    EXPECT_EQ(LastMessage(), "Please enter a number");
    inlets.OnTextEditEnd(CPropPanelCRACInlets::COL_D, 0, "-0.1");
    EXPECT_EQ(LastMessage(), Expected(kGreaterOrEqual, 0));
    // The cell is read back only after the host's pending work has run, and must then show the old
    // 0 instead of the refused -0.1.
    m_host.RunPending();
    EXPECT_EQ(std::string(grid.QuickGetText(CPropPanelCRACInlets::COL_D, 0).GetString()), "0");
    // The last row now has values, so this time Add appends a row, unlike the click on the blank
    // one above.
    ASSERT_TRUE(CHeadlessHost::Click(inlets, IDC_INLETS_ADD));
    ASSERT_EQ(inlets.GetRows().GetCount(), 2);
    inlets.OnTextEditEnd(CPropPanelCRACInlets::COL_A, 1, "0.2");
    inlets.OnTextEditEnd(CPropPanelCRACInlets::COL_B, 1, "0.3");

    // A new depth of 0.5 m is too small for A + C = 0.5 + 0.1 of the top outlet.
    inlets.OnTextEditEnd(CPropPanelCRACInlets::COL_C, 0, "0.1");
    CWnd& general = dialog->GetGeneralPage();
    // The depth is only typed, not applied. OK takes over the General page before it checks the
    // openings, so 0.5 + 0.1 = 0.6 is measured against the new 0.5 and refused, while the later
    // 0.8 leaves room.
    ASSERT_TRUE(CHeadlessHost::Type(general, IDC_CRAC_DEPTH, "0.5"));
    m_host.ClearMessageBoxes();
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    // The message counts rows from 1 and says inlet even though this row is an outlet.
    EXPECT_EQ(LastMessage(), "A + C for inlet 1 should be less than CRAC size");
    EXPECT_EQ(dialog->GetAdaptor().GetCurrentPage(), 3);
    ASSERT_TRUE(CHeadlessHost::Type(general, IDC_CRAC_DEPTH, "0.8"));
    // The second row, a blank one removed: only the outlet is stored.
    (void)grid.GotoCell(0, 1);
    ASSERT_TRUE(CHeadlessHost::Click(inlets, IDC_INLETS_REMOVE));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    ASSERT_EQ(doc.GetEditDialog(), nullptr) << LastMessage();
    // Parts are compared by address, so a difference means that nodes were built anew, not just
    // edited.
    EXPECT_NE(Parts(*m_crac), before);
    ASSERT_EQ(Layout().Outlets.GetCount(), 1);
    EXPECT_EQ(Layout().Inlets.GetCount(), 0);
    const CFlow& outlet = Layout().Outlets[0];
    EXPECT_EQ(outlet.Side, CFlow::SIDE_TOP);
    EXPECT_EQ(outlet.A, 0.5);
    EXPECT_EQ(outlet.B, 0.4);
    EXPECT_EQ(outlet.C, 0.1);
    EXPECT_EQ(outlet.D, 0.0);
}

TEST_F(CCRACDlgTest, OpeningChecksNameTheLastFailingTestOfTheRow)
{
    auto* dialog = Open<CCRACDlg>();
    ASSERT_NE(dialog, nullptr);
    CPropPanelCRACInlets& inlets = dialog->GetInletsPage();
    const int rows = inlets.GetRows().GetCount();
    ASSERT_GT(rows, 0);
    // A = 0 and A + C too large: only the size message is shown.
    inlets.OnTextEditEnd(CPropPanelCRACInlets::COL_A, rows - 1, "0");
    inlets.OnTextEditEnd(CPropPanelCRACInlets::COL_C, rows - 1, "100");
    m_host.ClearMessageBoxes();
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    char expected[80];
    std::snprintf(expected, sizeof expected, "A + C for inlet %d should be less than CRAC size",
                  rows);
    EXPECT_EQ(LastMessage(), expected);
    // With C back at 0 the size test passes, and the A = 0 entered earlier, until now hidden by
    // the size message, is the one failure left to report.
    inlets.OnTextEditEnd(CPropPanelCRACInlets::COL_C, rows - 1, "0");
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    std::snprintf(expected, sizeof expected, "Parameter A for inlet %d should be more than 0",
                  rows);
    EXPECT_EQ(LastMessage(), expected);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
}

TEST_F(CCRACDlgTest, ApplyAndOkAreOneUndoStepThatRebuilds)
{
    // Counted before the dialog opens, so a record made at opening, at Apply or at OK would all
    // show in the total.
    const int records = doc.GetUndo().GetRecordCount();
    const double width = Layout().Width;
    auto* dialog = Open<CCRACDlg>();
    ASSERT_NE(dialog, nullptr);
    const std::vector<const CNodeObj*> before = Parts(*m_crac);
    CWnd& general = dialog->GetGeneralPage();
    ASSERT_TRUE(CHeadlessHost::Type(general, IDC_CRAC_WIDTH, "2.5"));
    ASSERT_TRUE(CHeadlessHost::Type(general, IDC_NAME, "CRAC North"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_APPLY));
    EXPECT_EQ(Layout().Width, 2.5);
    EXPECT_EQ(std::string(m_crac->GetName().GetString()), "CRAC North");
    EXPECT_NE(Parts(*m_crac), before);
    // The rebuilt children must carry the current-package flag again, since the nodes that had it
    // before were replaced.
    EXPECT_TRUE(m_crac->GetChild(0)->HasFlags(NODE_IN_CURRENT));
    // A second change after Apply gives OK something of its own to store; the record count must
    // still grow by only one.
    ASSERT_TRUE(CHeadlessHost::Type(general, IDC_NAMEPLATE, "Unit B"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(std::string(m_crac->GetLabel().GetString()), "Unit B");
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);

    doc.GetUndo().OnEditUndo();
    EXPECT_EQ(Interior("CRAC North"), nullptr);
    bool found = false;
    // After the undo the unit is searched for in the interior instead of through m_crac, which
    // need not be the object now in the tree. The found flag keeps the test from passing when no
    // CRAC is there at all.
    for (int i = 0; i < doc.GetPackageRoot()->GetInterior()->GetChildCount(); ++i)
        if (auto* crac = dynamic_cast<CCRAC*>(doc.GetPackageRoot()->GetInterior()->GetChild(i)))
        {
            found = true;
            EXPECT_EQ(dynamic_cast<CCRACLayout*>(crac->GetLayout())->Width, width);
        }
    EXPECT_TRUE(found);
}

TEST_F(CCRACDlgTest, CancelGivesBackLayoutNameAndNameplateWheneverTheyChanged)
{
    struct TCase
    {
        const char* what;
        bool apply;
        /// A later page refuses OK after the General page was saved.
        bool refusedOk;
    };
    const TCase cases[] = {
        {"after Apply", true, false},
        {"after a refused OK", false, true},
        {"after Apply and a refused OK", true, true},
    };
    const CString name = m_crac->GetName();
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Holds a reference to the original layout while the dialog works, so the address compared
        // after Cancel still belongs to a living object.
        const ObjRefHolder<CObjLayout> initial(m_crac->GetLayout());
        auto* dialog = Open<CCRACDlg>();
        ASSERT_NE(dialog, nullptr);
        CWnd& general = dialog->GetGeneralPage();
        ASSERT_TRUE(CHeadlessHost::Type(general, IDC_CRAC_HEIGHT, "2.2"));
        ASSERT_TRUE(CHeadlessHost::Type(general, IDC_NAME, "Renamed"));
        ASSERT_TRUE(CHeadlessHost::Type(general, IDC_NAMEPLATE, "Changed"));
        if (c.apply)
        {
            ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_APPLY));
        }
        if (c.refusedOk)
        {
            // The Flow page comes after the General page, so by the time -1 is refused the height,
            // name and nameplate have already been taken over and Cancel has something to give
            // back.
            ASSERT_TRUE(CHeadlessHost::Type(dialog->GetFlowPage(), IDC_CRAC_FLOW, "-1"));
            ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
            ASSERT_NE(doc.GetEditDialog(), nullptr);
        }
        m_host.ClearMessageBoxes();
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
        // The very same layout object must return, not an equal copy.
        EXPECT_EQ(m_crac->GetLayout(), initial.Get());
        EXPECT_EQ(m_crac->GetName(), name);
        EXPECT_EQ(std::string(m_crac->GetLabel().GetString()), "Unit A");
        // Guards against an edit made in place: the pointer test above would pass even if the
        // original object itself had received 2.2.
        EXPECT_NE(Layout().Height, 2.2);
    }
}

TEST_F(CCRACDlgTest, CancelRightAfterOpeningRebuildsNothing)
{
    auto* dialog = Open<CCRACDlg>();
    ASSERT_NE(dialog, nullptr);
    const std::vector<const CNodeObj*> parts = Parts(*m_crac);
    // Fetched before Cancel, because the dialog should not be asked for it once it has closed.
    CCoolMdlLayout* working = dialog->GetWorkingLayout();
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    EXPECT_EQ(Parts(*m_crac), parts);
    EXPECT_EQ(m_crac->GetLayout(), working) << "the equal working copy stays";
}

TEST_F(CCRACDlgTest, LibraryViewChangesNothing)
{
    const double width = Layout().Width;
    bool ran = false;
    // The callback runs while the modal dialog is shown, so it must be registered before
    // EditPropertiesModal is called. A failed ASSERT inside leaves only the lambda, and the ran
    // flag proves that its checks were reached.
    m_host.OnModal(
        [&](CDialog& shown)
        {
            ran = true;
            auto& dialog = dynamic_cast<CCRACDlg&>(shown);
            EXPECT_EQ(std::string(dialog.GetDlgItemText(IDOK).GetString()), "Close");
            EXPECT_FALSE(Enabled(dialog, IDC_APPLY));
            EXPECT_FALSE(Enabled(dialog, IDC_LIBRARY));
            ASSERT_TRUE(CHeadlessHost::Type(dialog.GetGeneralPage(), IDC_CRAC_WIDTH, "3"));
            ASSERT_TRUE(CHeadlessHost::Type(dialog.GetGeneralPage(), IDC_NAME, "Viewed"));
            // Closes with OK rather than Cancel, so the test shows that even the confirming button
            // discards the typed width and name in this mode.
            ASSERT_TRUE(CHeadlessHost::Click(dialog, IDOK));
        });
    EXPECT_TRUE(m_crac->EditPropertiesModal(&doc, nullptr, true));
    EXPECT_TRUE(ran);
    EXPECT_EQ(Layout().Width, width);
    EXPECT_NE(std::string(m_crac->GetName().GetString()), "Viewed");
}

TEST_F(CCRACDlgTest, OkRemembersThePageAndCancelDoesNot)
{
    auto* dialog = Open<CCRACDlg>();
    ASSERT_NE(dialog, nullptr);
    dialog->GetAdaptor().SelectPage(2);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    // The remembered page is read through the class, not a dialog, so it outlives the closed one.
    // Cancel on page 1 must leave the 2 stored here.
    EXPECT_EQ(CCRACDlg::GetRememberedPage(), 2);
    dialog = Open<CCRACDlg>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetAdaptor().GetCurrentPage(), 2);
    dialog->GetAdaptor().SelectPage(1);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    EXPECT_EQ(CCRACDlg::GetRememberedPage(), 2);
}

TEST_F(CCRACDlgTest, AutoDuctFollowsTheRoomsReturnDucts)
{
    Room().DropCeiling = 1;
    Room().ReturnDucts = 1;
    // The layout's own flag is off, so the checked box below can only come from the room settings,
    // which are set before the dialog opens.
    Layout().DuctToCeiling = false;
    auto* dialog = Open<CCRACDlg>();
    ASSERT_NE(dialog, nullptr);
    CWnd& general = dialog->GetGeneralPage();
    EXPECT_EQ(general.IsDlgButtonChecked(IDC_CRAC_DUCT_AUTO), static_cast<UINT>(BST_CHECKED));
    EXPECT_FALSE(Enabled(general, IDC_CRAC_DUCT_HEIGHT));
    // This click clears the box, which hands the duct height back to the user.
    ASSERT_TRUE(CHeadlessHost::Click(general, IDC_CRAC_DUCT_AUTO));
    EXPECT_TRUE(Enabled(general, IDC_CRAC_DUCT_HEIGHT));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
}

// ---- Cooling device -------------------------------------------------------------------------

namespace
{
// The same arrangement for a cooling device: each test gets a freshly inserted one, and Layout()
// again reads whichever layout the device holds at that moment.
class CCoolDeviceDlgTest : public CDataCenterDialogTest
{
protected:
    void SetUp() override
    {
        CDataCenterDialogTest::SetUp();
        m_device = Insert<CCoolDevice>(ID_INSERT_COOLDEVICE);
        ASSERT_NE(m_device, nullptr);
    }
    CCoolDeviceLayout& Layout() const
    {
        return *dynamic_cast<CCoolDeviceLayout*>(m_device->GetLayout());
    }

    CCoolDevice* m_device = nullptr;
};
} // namespace

TEST_F(CCoolDeviceDlgTest, ResetDeviceThenCancelGivesTheStoredValuesBack)
{
    // Written straight into the stored layout before opening, so these are the values Cancel must
    // restore. The odd 0.123 makes it visible that the reset replaced the flow rate.
    Layout().FlowRate = 0.123;
    Layout().Status = CCoolDeviceLayout::STATUS_COOLING_FAILED;
    const ObjRefHolder<CObjLayout> initial(m_device->GetLayout());
    auto* dialog = Open<CCoolDeviceDlg>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_RESET_DEVICE));
    EXPECT_NE(dialog->GetGeneralPage().m_flowRate, 0.123);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    EXPECT_EQ(m_device->GetLayout(), initial.Get());
    EXPECT_EQ(Layout().FlowRate, 0.123);
}

TEST_F(CCoolDeviceDlgTest, FlowCheckAndTheModelTravelsUnchanged)
{
    // The test touches no control for the model, so the 3 has to pass through the dialog's working
    // copy and back on OK.
    Layout().Model = 3;
    auto* dialog = Open<CCoolDeviceDlg>();
    ASSERT_NE(dialog, nullptr);
    CWnd& general = dialog->GetGeneralPage();
    ASSERT_TRUE(CHeadlessHost::Type(general, IDC_CD_FLOW, "-0.5"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(LastMessage(), Expected(kGreaterOrEqual, 0));
    EXPECT_TRUE(IsFocusedDlgItem(general.GetSafeHwnd(), IDC_CD_FLOW));
    // The refused dialog is still open, so the correction goes into the same one and the next OK
    // must accept it.
    ASSERT_TRUE(CHeadlessHost::Type(general, IDC_CD_FLOW, "0.75"));
    ASSERT_TRUE(CHeadlessHost::Click(general, IDC_CD_STATUS_FAILED));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    ASSERT_EQ(doc.GetEditDialog(), nullptr) << LastMessage();
    EXPECT_EQ(Layout().Model, 3);
    EXPECT_EQ(Layout().FlowRate, 0.75);
    EXPECT_EQ(Layout().Status, CCoolDeviceLayout::STATUS_FAILED);
}

TEST(CCoolDeviceLayoutSameAs, EachComparedFieldCounts)
{
    const CCoolDeviceLayout base;
    using TChange = void (*)(CCoolDeviceLayout&);
    // Each entry alters one field, so a field left out of IsSameAs fails its own entry. Removing
    // the inlets counts only because a default layout has at least one; on an empty list the copy
    // would stay equal.
    const TChange changes[] = {
        [](CCoolDeviceLayout& l) { l.Model = 5; },
        [](CCoolDeviceLayout& l) { l.Status = CCoolDeviceLayout::STATUS_FAILED; },
        [](CCoolDeviceLayout& l) { l.Inlets.RemoveAll(); },
        [](CCoolDeviceLayout& l) { l.Outlets.Add(CFlow(1, 2, 0, 0, 0.1, 0.1)); },
        [](CCoolDeviceLayout& l) { l.FlowRate += 0.01; },
        [](CCoolDeviceLayout& l) { l.Color = 0x123456; },
    };
    for (const TChange change : changes)
    {
        // A fresh copy for each change keeps the changes apart. It is first shown equal to the
        // base, so the later difference comes from that one change. The copy must own its
        // openings, or removing them would empty the base as well.
        CCoolDeviceLayout changed(base);
        EXPECT_TRUE(changed.IsSameAs(base));
        change(changed);
        EXPECT_FALSE(changed.IsSameAs(base));
    }
    CCoolDeviceLayout looks(base);
    looks.BuiltModel = 7;
    EXPECT_TRUE(looks.IsSameAs(base)) << "the looks' model is no value of the device";
}
