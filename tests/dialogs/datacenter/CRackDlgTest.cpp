// The rack dialog on a real document: the General checks (the rear door's share of the heat
// among them), the Flow Configuration boxes and their enabling, which keeps the numbers typed,
// the server grid with its totals and checks, and Apply rebuilding the rack.
#include "dialogs/datacenter/CRackDlg.h"

#include "tests/dialogs/datacenter/DataCenterDialogTestSupport.h"

#include "objects/datacenter/CRack.h"
#include "objects/datacenter/CRackLayout.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dc;

namespace
{
// Drives the rack dialog through its buttons and fields against a rack inserted by the document's
// own command, then reads the outcome from the message box, the page shown and the rack's layout.
// A test that needs a given layout writes it before opening the dialog. A refused OK leaves the
// dialog open with its message, so the test corrects the field or cancels; an accepted OK closes
// it and leaves the values in the layout. The table-driven tests run all their cases on one rack,
// so an accepted value can still be there in the next case.
class CRackDlgTest : public CDataCenterDialogTest
{
protected:
    // The base runs first, so the rack is inserted with the test units and dialogs already in
    // place. A fatal failure here makes gtest skip the test body, which is why the tests use
    // m_rack unchecked.
    void SetUp() override
    {
        CDataCenterDialogTest::SetUp();
        m_rack = Insert<CRack>(ID_INSERT_RACK);
        ASSERT_NE(m_rack, nullptr);
    }
    // Looked up again at each call, so no test holds a reference across an Apply or OK that may
    // give the rack another layout object.
    CRackLayout& Layout() const { return *dynamic_cast<CRackLayout*>(m_rack->GetLayout()); }
    static std::string Cell(CPropPanelRackServers& page, int col, int row)
    {
        return page.GetGrid().QuickGetText(col, row).GetString();
    }

    CRack* m_rack = nullptr;
};

using Servers = CPropPanelRackServers;
} // namespace

// Each case opens a fresh dialog, enters one value and presses OK. The pairs of values fix the
// kind of limit: a heat removal of 100 passes and 100.5 does not, so that bound is inclusive,
// while a height of 0 is refused, so that one is strict.
TEST_F(CRackDlgTest, GeneralChecksAtAndAcrossTheirLimits)
{
    struct TCase
    {
        const char* what;
        bool rearDoor;
        int id;
        const char* text;
        // Empty when OK must accept the value and close the dialog.
        std::string message;
    };
    const TCase cases[] = {
        {"height 0", false, IDC_RACK_HEIGHT, "0", Expected(kGreater, 0)},
        {"maximum inlet temperature 0 K", false, IDC_RACK_TMAX, "0", Expected(kGreater, 0)},
        {"door thickness 0 without a door", false, IDC_RACK_DOOR_THICKNESS, "0",
         Expected(kGreater, 0)},
        {"heat removal 100", true, IDC_RACK_HEAT_REMOVAL, "100", ""},
        {"heat removal above 100", true, IDC_RACK_HEAT_REMOVAL, "100.5",
         Expected(kLessOrEqual, 100)},
        {"heat removal below 0", true, IDC_RACK_HEAT_REMOVAL, "-1", Expected(kGreaterOrEqual, 0)},
        {"heat removal above 100 without a door", false, IDC_RACK_HEAT_REMOVAL, "150", ""},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Without this, LastMessage could return the text of an earlier case.
        m_host.ClearMessageBoxes();
        // Written before Open, because the enabling is checked as soon as the dialog is up.
        Layout().RearDoor = c.rearDoor;
        auto* dialog = Open<CRackDlg>();
        ASSERT_NE(dialog, nullptr);
        CWnd& general = dialog->GetGeneralPage();
        EXPECT_EQ(Enabled(general, IDC_RACK_HEAT_REMOVAL), c.rearDoor);
        if (Enabled(general, c.id))
        {
            ASSERT_TRUE(CHeadlessHost::Type(general, c.id, c.text));
        }
        else
        {
            // A disabled field is still read and checked, or not, as the door decides.
            general.SetDlgItemText(c.id, c.text);
        }
        // The click itself succeeds whether or not the dialog accepts its values; the lines below
        // tell the two outcomes apart.
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        if (c.message.empty())
        {
            EXPECT_EQ(doc.GetEditDialog(), nullptr) << LastMessage();
            // The accepted dialog is gone, so the checks and the Cancel below must not touch it.
            continue;
        }
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(dialog->GetAdaptor().GetCurrentPage(), 0);
        EXPECT_TRUE(IsFocusedDlgItem(general.GetSafeHwnd(), c.id));
        // A refused dialog is still open and has to go before the next case opens its own.
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    }
}

// One dialog is taken through two refusals to an accepted OK, so every click builds on the boxes
// left by the earlier ones. The order of the clicks is part of the test.
TEST_F(CRackDlgTest, FlowBoxesChangeTheEnablingAndKeepTypedNumbers)
{
    Layout().FlowConfig = CRackLayout::FROM_FRONT | CRackLayout::TO_TOP;
    Layout().ExhaustDuct = true;
    auto* dialog = Open<CRackDlg>();
    ASSERT_NE(dialog, nullptr);
    CPropPanelRackFlowConf& flow = dialog->GetFlowPage();
    // The box ids are consecutive: IDC_FROM_FRONT + n and IDC_TO_FRONT + n are partners, with n =
    // 1 for rear, 2 for top and 3 for bottom. A From box in use disables its To partner.
    const int toFront = IDC_TO_FRONT;
    const int toTop = IDC_TO_FRONT + 2;
    // From Front in use: To Front is taken.
    EXPECT_FALSE(Enabled(flow, toFront));
    EXPECT_TRUE(Enabled(flow, IDC_EXHAUST_DUCT));
    EXPECT_FALSE(Enabled(flow, IDC_CABLE_CUTOUT));
    EXPECT_TRUE(Enabled(flow, IDC_DUCT_A));

    // A number typed, then a box clicked: the number stays in its field.
    ASSERT_TRUE(CHeadlessHost::Type(flow, IDC_DUCT_A, "0.25"));
    // Turns From Rear on, which stays on to the end and shows up in the final FlowConfig.
    ASSERT_TRUE(CHeadlessHost::Click(flow, IDC_FROM_FRONT + 1));
    EXPECT_EQ(Text(flow, IDC_DUCT_A), "0.25");

    // To Top off: the duct is cleared and its fields disabled, the cutout offered.
    ASSERT_TRUE(CHeadlessHost::Click(flow, toTop));
    EXPECT_EQ(flow.IsDlgButtonChecked(IDC_EXHAUST_DUCT), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_FALSE(Enabled(flow, IDC_DUCT_A));
    EXPECT_TRUE(Enabled(flow, IDC_CABLE_CUTOUT));
    // Disabling the field does not empty it, and this same 0.25 reaches the layout at the end
    // although the duct is off.
    EXPECT_EQ(Text(flow, IDC_DUCT_A), "0.25");

    // No To box: refused with its message.
    m_host.ClearMessageBoxes();
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(LastMessage(), "At least one To option should be selected.");
    EXPECT_EQ(dialog->GetAdaptor().GetCurrentPage(), 1);

    // Three From boxes on: the fourth is disabled though its To partner is off.
    ASSERT_TRUE(CHeadlessHost::Click(flow, IDC_FROM_FRONT + 3));
    EXPECT_FALSE(Enabled(flow, IDC_FROM_FRONT + 2));
    EXPECT_TRUE(Enabled(flow, IDC_TO_FRONT + 2));
    EXPECT_FALSE(Enabled(flow, IDC_TO_FRONT + 3)) << "From Bottom takes To Bottom";
    // From Bottom has to go off first, since it keeps To Bottom disabled and the next click needs
    // that box.
    ASSERT_TRUE(CHeadlessHost::Click(flow, IDC_FROM_FRONT + 3));
    ASSERT_TRUE(CHeadlessHost::Click(flow, IDC_TO_FRONT + 3));
    ASSERT_TRUE(CHeadlessHost::Click(flow, IDC_CABLE_CUTOUT));
    // The field accepts an expression: 0.2*0.3 gives 0.06, compared below with a tolerance because
    // the product is computed in floating point.
    ASSERT_TRUE(CHeadlessHost::Type(flow, IDC_CUTOUT_AREA, "0.2*0.3"));
    ASSERT_TRUE(CHeadlessHost::Type(flow, IDC_CUTOUT_OPEN, "101"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(LastMessage(), Expected(kLessOrEqual, 100));
    // The refused dialog kept its other entries, so correcting this one field is enough for the
    // next OK.
    ASSERT_TRUE(CHeadlessHost::Type(flow, IDC_CUTOUT_OPEN, "40"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    ASSERT_EQ(doc.GetEditDialog(), nullptr) << LastMessage();
    EXPECT_EQ(Layout().FlowConfig,
              CRackLayout::FROM_FRONT | CRackLayout::FROM_REAR | CRackLayout::TO_BOTTOM);
    EXPECT_FALSE(Layout().ExhaustDuct);
    EXPECT_TRUE(Layout().CableCutout);
    EXPECT_NEAR(Layout().CutoutArea, 0.06, 1e-12);
    EXPECT_EQ(Layout().CutoutPercentOpen, 40.0);
    EXPECT_EQ(Layout().DuctA, 0.25);
}

// Calls the page's edit handlers directly, as the grid would after an edit, and checks what each
// one recomputes. Flow rate and temperature rise depend on each other through the heat load, and
// FlowGiven records which of the two was entered last.
TEST_F(CRackDlgTest, ServerGridComputesFlowsRisesAndTotals)
{
    Layout().Servers.RemoveAll();
    Layout().Height = 2.0;
    auto* dialog = Open<CRackDlg>();
    ASSERT_NE(dialog, nullptr);
    Servers& page = dialog->GetServersPage();
    // A rack without entries shows one whole-rack entry of the rack's height, whose height
    // cannot be edited.
    ASSERT_EQ(page.GetEntries().GetCount(), 1);
    EXPECT_EQ(Cell(page, Servers::COL_TYPE, 0), "Whole Rack");
    EXPECT_EQ(Cell(page, Servers::COL_HEIGHT, 0), "2");
    EXPECT_FALSE(page.IsCellEditable(Servers::COL_HEIGHT, 0));

    // The type changes first, because the height of a whole-rack entry cannot be edited.
    page.OnComboEditEnd(Servers::COL_TYPE, 0, RackServer::TYPE_SERVER);
    page.OnTextEditEnd(Servers::COL_HEIGHT, 0, "0.5");
    page.OnTextEditEnd(Servers::COL_FLOW, 0, "0.1");
    page.OnTextEditEnd(Servers::COL_HEAT, 0, "1000");
    const RackServer& first = page.GetEntries()[0];
    EXPECT_EQ(first.FlowGiven, 1);
    // The flow was the value given, so entering the heat works out the rise: 1000 / (0.1 * 1208.4)
    // is about 8.28.
    EXPECT_NEAR(first.TempRise, 1000.0 / (0.1 * 1208.4), 1e-9);
    // The rise entered recomputes the flow.
    page.OnTextEditEnd(Servers::COL_RISE, 0, "10");
    EXPECT_EQ(page.GetEntries()[0].FlowGiven, 0);
    // Now the rise is the given value and the flow follows: 1000 / (10 * 1208.4) is about 0.0828.
    EXPECT_NEAR(page.GetEntries()[0].FlowRate, 1000.0 / (10 * 1208.4), 1e-12);
    // A negative height keeps the old one, with the message.
    page.OnTextEditEnd(Servers::COL_HEIGHT, 0, "-1");
    EXPECT_EQ(LastMessage(), Expected(kGreaterOrEqual, 0));
    EXPECT_EQ(page.GetEntries()[0].Height, 0.5);

    ASSERT_TRUE(CHeadlessHost::Click(page, IDC_SERVERS_ADD));
    ASSERT_EQ(page.GetEntries().GetCount(), 2);
    // Whole Rack is refused while there are two entries, and the new entry keeps the Server type
    // it was added with.
    page.OnComboEditEnd(Servers::COL_TYPE, 1, RackServer::TYPE_WHOLE_RACK);
    EXPECT_EQ(page.GetEntries()[1].Type, RackServer::TYPE_SERVER) << "only a single entry";
    page.OnComboEditEnd(Servers::COL_TYPE, 1, RackServer::TYPE_BLANKING_PANEL);
    page.OnTextEditEnd(Servers::COL_HEIGHT, 1, "1.4995");
    EXPECT_FALSE(page.IsCellEditable(Servers::COL_HEAT, 1));
    // 0.5 + 1.4995 = 1.9995, which is 0.0005 short of the rack's 2.0.
    EXPECT_EQ(Text(page, IDC_FILLED), "1.9995");
    // Within 1 mm of full: no free space shown.
    EXPECT_EQ(Text(page, IDC_FREE), "0");
    EXPECT_EQ(Text(page, IDC_TOTAL_HEAT), "1000");

    // Down and Up move the current entry.
    (void)page.GetGrid().GotoCell(0, 0);
    // The current row follows the moved entry, so the Up click below brings the same entry back
    // without selecting it again.
    ASSERT_TRUE(CHeadlessHost::Click(page, IDC_SERVERS_DOWN));
    EXPECT_EQ(page.GetEntries()[1].HeatLoad, 1000.0);
    EXPECT_EQ(page.GetGrid().GetCurrentRow(), 1);
    ASSERT_TRUE(CHeadlessHost::Click(page, IDC_SERVERS_UP));
    EXPECT_EQ(page.GetEntries()[0].HeatLoad, 1000.0);

    const std::vector<const CNodeObj*> before = Parts(*m_rack);
    // Apply writes the entries and rebuilds the rack while the dialog stays open, so the layout is
    // checked before OK is pressed.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDC_APPLY));
    EXPECT_NE(Parts(*m_rack), before);
    ASSERT_EQ(Layout().Servers.GetCount(), 2);
    EXPECT_EQ(Layout().Servers[1].Type, RackServer::TYPE_BLANKING_PANEL);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
}

TEST_F(CRackDlgTest, ServerChecksAtAndAcrossTheirLimits)
{
    struct TCase
    {
        const char* what;
        // Height, heat and flow are all doubles, so a case with two of them swapped would still
        // compile.
        double height;
        double heat;
        double flow;
        std::string message;
    };
    // For a rack of 2.0, a total of 2.000001 passes and 2.0001 is refused, so the tolerance lies
    // between those two excesses. The first case also shows that zero flow is accepted when there
    // is no heat. Messages number the servers from 1.
    const TCase cases[] = {
        {"heights up to the rack's plus 1e-6", 2.0 + 1e-6, 0, 0, ""},
        {"heights up to the rack's plus 1e-4", 2.0 + 1e-4, 0, 0,
         "Total servers height more than rack height."},
        {"heat without flow", 1.0, 500, 0, "Flowrate of the server #1 should be greater 0.0"},
        {"no height", 0.0, 0, 0, "Height of the server #1 should be greater 0.0"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_host.ClearMessageBoxes();
        Layout().Height = 2.0;
        // Removes the entry of the previous case, so server #1 is the one added below.
        Layout().Servers.RemoveAll();
        RackServer entry;
        entry.Height = c.height;
        entry.HeatLoad = c.heat;
        entry.FlowRate = c.flow;
        // The same rise in each case leaves height, heat and flow to decide the result.
        entry.TempRise = 5.0;
        Layout().Servers.Add(entry);
        auto* dialog = Open<CRackDlg>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        if (c.message.empty())
        {
            EXPECT_EQ(doc.GetEditDialog(), nullptr) << LastMessage();
            continue;
        }
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(dialog->GetAdaptor().GetCurrentPage(), 2);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    }
}

TEST_F(CRackDlgTest, RemoveAllAsksAndLeavesOneNewEntry)
{
    auto* dialog = Open<CRackDlg>();
    ASSERT_NE(dialog, nullptr);
    Servers& page = dialog->GetServersPage();
    page.OnComboEditEnd(Servers::COL_TYPE, 0, RackServer::TYPE_SERVER);
    page.OnTextEditEnd(Servers::COL_HEIGHT, 0, "0.3");
    ASSERT_TRUE(CHeadlessHost::Click(page, IDC_SERVERS_ADD));
    ASSERT_EQ(page.GetEntries().GetCount(), 2);
    // The answer is set before the click, because the question is asked and answered while the
    // click is handled.
    m_host.AnswerMessageBox(IDNO);
    ASSERT_TRUE(CHeadlessHost::Click(page, IDC_SERVERS_REMOVE_ALL));
    EXPECT_EQ(LastMessage(), "Are you sure you want to delete all Items?");
    EXPECT_EQ(page.GetEntries().GetCount(), 2);
    m_host.AnswerMessageBox(IDYES);
    ASSERT_TRUE(CHeadlessHost::Click(page, IDC_SERVERS_REMOVE_ALL));
    ASSERT_EQ(page.GetEntries().GetCount(), 1);
    // The entry left is a blank Server, not the whole-rack entry shown for a rack without entries.
    EXPECT_EQ(page.GetEntries()[0].Type, RackServer::TYPE_SERVER);
    EXPECT_EQ(page.GetEntries()[0].Height, 0.0);
    // Cancel is used because OK refuses an entry of height 0.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
}

TEST_F(CRackDlgTest, RemoveTakesEveryRowOfTheSelectedBlock)
{
    auto* dialog = Open<CRackDlg>();
    ASSERT_NE(dialog, nullptr);
    Servers& page = dialog->GetServersPage();
    // Each round fills the last row and then adds a blank one, giving heights 0.1, 0.2, 0.3 and 0.
    // In the first round the type change also makes the height of row 0 editable.
    for (int row = 0; row < 3; ++row)
    {
        page.OnComboEditEnd(Servers::COL_TYPE, row, RackServer::TYPE_SERVER);
        page.OnTextEditEnd(Servers::COL_HEIGHT, row, row == 0 ? "0.1" : row == 1 ? "0.2" : "0.3");
        ASSERT_TRUE(CHeadlessHost::Click(page, IDC_SERVERS_ADD));
    }
    ASSERT_EQ(page.GetEntries().GetCount(), 4);
    // The first two rows, selected from the second up.
    ASSERT_TRUE(page.GetGrid().SelectBlock(2, 1, 0, 0));
    ASSERT_TRUE(CHeadlessHost::Click(page, IDC_SERVERS_REMOVE));
    ASSERT_EQ(page.GetEntries().GetCount(), 2);
    // Rows 0 and 1 are gone, so the 0.3 entry has moved up to row 0 and the blank one to row 1.
    EXPECT_DOUBLE_EQ(page.GetEntries()[0].Height, 0.3);
    EXPECT_EQ(page.GetEntries()[1].Height, 0.0);
    // Without a block the current row alone goes.
    ASSERT_TRUE(page.GetGrid().GotoCell(0, 0));
    ASSERT_TRUE(CHeadlessHost::Click(page, IDC_SERVERS_REMOVE));
    ASSERT_EQ(page.GetEntries().GetCount(), 1);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
}
