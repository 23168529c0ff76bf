// The blower fan's dialog on an inserted blower: each check in its order (every length above 0
// before the outlet within the width, the inlets, the fan block's turbulence and power), the
// velocity and flow rate through the outlet area, the operating block's enables, a flow rate
// that is not a number, Apply as one undo step, Cancel after Apply, and "&Library" with a
// scripted picker over our blowers library.
#include "dialogs/parametric/CBlowerObjDlg.h"

#include "tests/dialogs/parametric/ParametricDialogTestSupport.h"

#include "objects/parametric/CBlowerObj.h"
#include "objects/parametric/CBlowerObjLayout.h"
#include "objects/parametric/FanLibraries.h"

#include "model/library/CObjLib.h"
#include "model/props/CProps_FAN.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CContainerObj.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using BlowerDlg = CBlowerObjDlg;
using Block = CFanOperatingBlock;

// These texts are compared character by character with what the dialog shows, so their spelling
// has to stay in step with the dialog's.
constexpr const char* kBlowerPositive = "Please enter a number greater than 0";
constexpr const char* kOutletAboveWidth = "H should be less or equal than W";
constexpr const char* kNoInlet = "At least one Outlet should be cheked";

// Inserts one blower before a test and remembers its name. The accessors search by that name at
// each call, so a test that renames the blower must update m_name before it uses them again.
class CBlowerObjDlgTest : public CParametricDialogTest
{
protected:
    void SetUp() override
    {
        CParametricDialogTest::SetUp();
        CParametricObj* object = Insert(33065);
        ASSERT_NE(object, nullptr);
        m_name = object->GetName().str();
    }
    CBlowerObj& Blower() const { return *dynamic_cast<CBlowerObj*>(Interior(m_name.c_str())); }
    CBlowerObjLayout& Layout() const { return *Blower().GetBlowerLayout(); }
    CProps_FAN& Fan() const { return *Layout().GetFanProps(); }
    // Throws when the field does not start with a number, so an empty or garbled field fails the
    // test instead of counting as 0.
    static double Number(CWnd& dialog, int id) { return std::stod(Text(dialog, id)); }

    std::string m_name;
};
} // namespace

// One value is changed per row, so the message and the focus show which check stopped the OK. The
// remaining cases, no inlet and a flow rate that is not a number, need several steps and follow
// the table.
TEST_F(CBlowerObjDlgTest, ChecksInTheirOrder)
{
    struct Case
    {
        const char* what;
        int id;
        const char* text;
        /// Empty: accepted.
        std::string message;
        int focus;
    };
    // The width is 0.2 by default: an outlet height equal to it passes and 0.21 is refused.
    const Case cases[] = {
        {"length 0", BlowerDlg::IDC_LENGTH, "0", kBlowerPositive, BlowerDlg::IDC_LENGTH},
        {"width negative", BlowerDlg::IDC_WIDTH, "-0.2", kBlowerPositive, BlowerDlg::IDC_WIDTH},
        {"inlet 0", BlowerDlg::IDC_INLET_DIAMETER, "0", kBlowerPositive,
         BlowerDlg::IDC_INLET_DIAMETER},
        // A zero outlet is refused as a length before it is compared with the width.
        {"outlet height 0", BlowerDlg::IDC_OUTLET_HEIGHT, "0", kBlowerPositive,
         BlowerDlg::IDC_OUTLET_HEIGHT},
        {"thickness 0", BlowerDlg::IDC_THICKNESS, "0", kBlowerPositive, BlowerDlg::IDC_THICKNESS},
        {"outlet as high as the width", BlowerDlg::IDC_OUTLET_HEIGHT, "0.2", "", 0},
        {"outlet above the width", BlowerDlg::IDC_OUTLET_HEIGHT, "0.21", kOutletAboveWidth,
         BlowerDlg::IDC_OUTLET_HEIGHT},
        {"negative power", Block::IDC_POWER, "-1", Expected(kGreaterOrEqual, 0), Block::IDC_POWER},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_host.ClearMessageBoxes();
        // Copied inside the loop, before the dialog opens, so that every row is compared with the
        // state it started from.
        const CBlowerObjLayout saved(Layout());
        BlowerDlg* dialog = Open<BlowerDlg>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(CHeadlessHost::Type(*dialog, c.id, c.text));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        if (c.message.empty())
        {
            EXPECT_TRUE(Messages().empty()) << LastMessage();
            EXPECT_EQ(doc.GetEditDialog(), nullptr);
            // An accepted row has changed the blower; one undo must bring the layout back exactly,
            // and the next row relies on it.
            doc.GetUndo().OnEditUndo();
            EXPECT_TRUE(Layout().IsEqual(saved));
            continue;
        }
        EXPECT_EQ(LastMessage(), c.message);
        // The refused dialog is still open, with the focus on the field to correct.
        EXPECT_EQ(CWnd::GetFocus(), dialog->GetDlgItem(c.focus));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
        EXPECT_TRUE(Layout().IsEqual(saved));
    }

    // No inlet at all.
    m_host.ClearMessageBoxes();
    BlowerDlg* dialog = Open<BlowerDlg>();
    ASSERT_NE(dialog, nullptr);
    // The default blower has its one inlet at this side, so the click unticks it and leaves none.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, BlowerDlg::IDC_INLET_ZMAX));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(LastMessage(), kNoInlet);
    // The focus goes to the first of the two inlet boxes, not to the one just clicked.
    EXPECT_EQ(CWnd::GetFocus(), dialog->GetDlgItem(BlowerDlg::IDC_INLET_ZMIN));
    // A flow rate that is not a number says so and keeps the focus there.
    m_host.ClearMessageBoxes();
    // Still the same dialog, since the OK was refused. An inlet is ticked again, otherwise the
    // inlet check would stop Apply before the flow rate is looked at.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, BlowerDlg::IDC_INLET_ZMIN));
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, Block::IDC_FLOW_RATE, "fast"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    EXPECT_EQ(LastMessage(), "Please enter a number");
    EXPECT_EQ(CWnd::GetFocus(), dialog->GetDlgItem(Block::IDC_FLOW_RATE));
    // A refused Apply must not count as applied.
    EXPECT_FALSE(dialog->IsApplied());
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
}

// The flow rate and the velocity are tied by the outlet area, height x thickness. The steps build
// on each other in one dialog, so their order matters.
TEST_F(CBlowerObjDlgTest, VelocityAndFlowRateThroughTheOutlet)
{
    BlowerDlg* dialog = Open<BlowerDlg>();
    ASSERT_NE(dialog, nullptr);
    // H 0.07 x thickness 0.1: a flow rate of 0.014 shows 2 m/s beside it.
    EXPECT_DOUBLE_EQ(dialog->GetFlowArea(), 0.007);
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, Block::IDC_FLOW_RATE, "0.014"));
    // 0.014 / 0.007 = 2.
    EXPECT_NEAR(Number(*dialog, Block::IDC_VELOCITY_SHOWN), 2.0, 1e-9);
    // The velocity input: 2 m/s puts 0.014 into the flow rate.
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, Block::IDC_FLOW_RATE, "0"));
    // Choosing the velocity swaps the display field for an input field and locks the flow rate,
    // which is now a result.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, Block::IDC_SPEC_VELOCITY));
    EXPECT_TRUE(Shown(*dialog, Block::IDC_VELOCITY));
    EXPECT_FALSE(Shown(*dialog, Block::IDC_VELOCITY_SHOWN));
    EXPECT_FALSE(Enabled(*dialog, Block::IDC_FLOW_RATE));
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, Block::IDC_VELOCITY, "2"));
    EXPECT_NEAR(Number(*dialog, Block::IDC_FLOW_RATE), 0.014, 1e-12);
    // A new outlet height is taken at the next velocity typed.
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, BlowerDlg::IDC_OUTLET_HEIGHT, "0.05"));
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, Block::IDC_VELOCITY, "3"));
    // The area is now 0.05 x 0.1 = 0.005, so 3 m/s gives 0.015.
    EXPECT_NEAR(Number(*dialog, Block::IDC_FLOW_RATE), 0.015, 1e-12);
    // A zero outlet keeps the factor finite.
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, BlowerDlg::IDC_OUTLET_HEIGHT, "0"));
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, Block::IDC_VELOCITY, "4"));
    EXPECT_TRUE(std::isfinite(dialog->GetBlock().m_flowEdit.m_dBuddyFactor));
    // An area of 0 would make the factor 1 / 0. It keeps the value of the last usable area
    // instead: 1 / 0.005 = 200.
    EXPECT_DOUBLE_EQ(dialog->GetBlock().m_flowEdit.m_dBuddyFactor, 1 / 0.005);
    // The flow rate follows the velocity when the velocity is typed.
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, BlowerDlg::IDC_OUTLET_HEIGHT, "0.05"));
    // Still 0, from the 4 m/s typed while the outlet was 0. Typing the height alone does not work
    // out the flow rate again.
    EXPECT_NEAR(Number(*dialog, Block::IDC_FLOW_RATE), 0.0, 1e-12);
    // The same velocity typed again picks up the restored area: 4 x 0.005 = 0.02, the value
    // expected in the fan after Apply.
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, Block::IDC_VELOCITY, "4"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    // 1 stands for the velocity input here; the library test expects 0 once a flow curve is taken
    // over.
    EXPECT_EQ(Fan().Values().m_nFlowSpec, 1);
    EXPECT_DOUBLE_EQ(Fan().Values().m_dVelocity, 4.0);
    EXPECT_NEAR(Fan().Values().m_flowDp.GetIndependentValue(), 0.02, 1e-12);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
}

// The choice of input, the failed box and the heat transfer switch each lock a different part of
// the block; a row sets them and lists the resulting enables.
TEST_F(CBlowerObjDlgTest, OperatingBlockEnables)
{
    struct Case
    {
        const char* what;
        bool heat;
        int spec;
        bool failed;
        // The radios meant here are those of the flow rate and the velocity; the restart one is
        // checked apart, as it stays enabled in every row.
        bool velocityEnabled, flowEnabled, radiosEnabled, powerEnabled;
    };
    // A failed fan locks the radios and the power but leaves the flow rate open. Without heat
    // transfer just the power is locked.
    const Case cases[] = {
        {"flow rate", true, Block::IDC_SPEC_FLOW_RATE, false, false, true, true, true},
        {"restart file", true, Block::IDC_SPEC_RESTART, false, false, false, true, true},
        {"velocity", true, Block::IDC_SPEC_VELOCITY, false, true, false, true, true},
        {"failed", true, Block::IDC_SPEC_FLOW_RATE, true, false, true, false, false},
        {"no heat transfer", false, Block::IDC_SPEC_FLOW_RATE, false, false, true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Set before the dialog is opened, so that it starts with the row's heat transfer setting.
        SetSwitches(c.heat, false, false, false);
        BlowerDlg* dialog = Open<BlowerDlg>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, c.spec));
        if (c.failed)
        {
            // Ticked after the input is chosen, so the failed state is laid over a block that is
            // already set up.
            ASSERT_TRUE(CHeadlessHost::Click(*dialog, Block::IDC_FAILED));
        }
        EXPECT_EQ(Enabled(*dialog, Block::IDC_VELOCITY), c.velocityEnabled);
        // Whether the velocity input is visible depends on the chosen input alone: with the
        // restart file it is shown but locked.
        EXPECT_EQ(Shown(*dialog, Block::IDC_VELOCITY), c.spec != Block::IDC_SPEC_FLOW_RATE);
        EXPECT_EQ(Enabled(*dialog, Block::IDC_FLOW_RATE), c.flowEnabled);
        EXPECT_EQ(Enabled(*dialog, Block::IDC_SPEC_FLOW_RATE), c.radiosEnabled);
        EXPECT_EQ(Enabled(*dialog, Block::IDC_SPEC_VELOCITY), c.radiosEnabled);
        EXPECT_TRUE(Enabled(*dialog, Block::IDC_SPEC_RESTART));
        EXPECT_EQ(Enabled(*dialog, Block::IDC_POWER), c.powerEnabled);
        EXPECT_EQ(Enabled(*dialog, Block::IDC_POWER_LABEL), c.powerEnabled);
        EXPECT_FALSE(Enabled(*dialog, Block::IDC_VELOCITY_SHOWN));
        // Whatever is disabled is still written.
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        EXPECT_EQ(doc.GetEditDialog(), nullptr) << LastMessage();
        EXPECT_EQ(Fan().Values().m_bFailed, c.failed ? 1 : 0);
        // The blower's image tells a failed fan from a running one.
        EXPECT_EQ(Blower().GetImageIndex(), c.failed ? 63 : 66);
        // Without this the failed flag and the chosen input would carry over into the next row.
        doc.GetUndo().OnEditUndo();
    }
}

// Two passes: an Apply that is cancelled, then an Apply followed by OK. Together they may add a
// single undo record.
TEST_F(CBlowerObjDlgTest, ApplyIsOneUndoStepAndCancelRestores)
{
    const int records = doc.GetUndo().GetRecordCount();
    CBlowerObj* const blower = &Blower();
    const CBlowerObjLayout saved(Layout());
    // The pointer is kept next to the copy: after Cancel the blower must hold this very layout
    // object again, not just an equal one.
    CObjLayout* const savedLayout = blower->GetLayout();
    BlowerDlg* dialog = Open<BlowerDlg>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, BlowerDlg::IDC_INLET_ZMIN));
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, BlowerDlg::IDC_LENGTH, "0.3"));
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, Block::IDC_POWER, "5"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    // Read through the kept pointer: Apply changes the blower in place, so it remains the same
    // object.
    EXPECT_TRUE(blower->GetBlowerLayout()->InletAtZMin);
    EXPECT_EQ(blower->GetGeneratedCount(), 16); // body, two gauges, twelve boxes, fan
    EXPECT_DOUBLE_EQ(blower->GetFanProps()->GetPower().GetIndependentValue(), 5.0);
    // The scroll mesh follows the new length.
    EXPECT_FALSE(blower->GetBlowerLayout()->IsEqual(saved));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    EXPECT_EQ(blower->GetLayout(), savedLayout);
    EXPECT_TRUE(blower->GetBlowerLayout()->IsEqual(saved));
    // Four parts fewer than after Apply: those the second inlet had added are gone.
    EXPECT_EQ(blower->GetGeneratedCount(), 12);

    dialog = Open<BlowerDlg>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, BlowerDlg::IDC_THICKNESS, "0.05"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    // The cancelled pass left no record, and OK after Apply adds none of its own.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    EXPECT_DOUBLE_EQ(Layout().Thickness, 0.05);
    doc.GetUndo().OnEditUndo();
    EXPECT_TRUE(Layout().IsEqual(saved));
}

// Runs against a library file made for the test, with a scripted picker in place of the user's
// choice.
TEST_F(CBlowerObjDlgTest, LibraryTakesFlowPowerAndLengths)
{
    TempFolder folder{"sorvik-blowers"};
    // Set before the dialog opens; the library button is expected to be enabled below.
    m_propHost.libraryFolder = folder.Path().string();
    {
        // The inner scope destroys this library object after saving, so the dialog works from the
        // file.
        CObjLib library(nullptr);
        ASSERT_TRUE(library.New());
        AddLibraryBlowers(*library.GetContent());
        ObjRefHolder<CCompObj> block = CreateComponent(0, GEOM_BOX);
        block->SetName("Block");
        // Added after the blowers and picked below as child 3, the entry of another kind.
        library.GetContent()->AddChild(block.Get());
        ASSERT_TRUE(library.Save((folder.Path() / BlowerDlg::kLibraryFileName).c_str()));
    }
    int pick = 0;
    // The picker holds pick by reference, so changing the variable steers the next click.
    // Returning true stands for a confirmed choice.
    m_propHost.objectPicker = [&pick](CContainerObj& content, std::vector<CNodeObj*>& chosen)
    {
        chosen.push_back(content.GetChild(pick));
        return true;
    };
    // The library renames the blower, so the old name is kept for the lookup after Cancel.
    const std::string original = m_name;
    const CBlowerObjLayout saved(Layout());
    BlowerDlg* dialog = Open<BlowerDlg>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Enabled(*dialog, BlowerDlg::IDC_LIBRARY));

    // Another kind chosen: nothing changes.
    pick = 3;
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, BlowerDlg::IDC_LIBRARY));
    EXPECT_FALSE(dialog->IsApplied());
    EXPECT_TRUE(Layout().IsEqual(saved));

    // The second blower: its curve, power and lengths, applied; the inlets stay.
    pick = 1;
    // Moves the input away from the flow rate first, so that the 0 expected below shows the
    // library setting it back.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, Block::IDC_SPEC_VELOCITY));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, BlowerDlg::IDC_LIBRARY));
    EXPECT_TRUE(dialog->IsApplied());
    // Must come before the next Blower() or Layout(), which would otherwise search for a name that
    // is gone.
    m_name = "Blower 76x76x25";
    EXPECT_EQ(Blower().GetName(), CString("Blower 76x76x25"));
    EXPECT_DOUBLE_EQ(Layout().Length, 0.076);
    EXPECT_DOUBLE_EQ(Layout().Thickness, 0.025);
    EXPECT_DOUBLE_EQ(Layout().InletDiameter, 0.04);
    EXPECT_FALSE(Layout().InletAtZMin);
    EXPECT_TRUE(Layout().InletAtZMax);
    // The flow is now a curve and no longer a single value.
    EXPECT_TRUE(Fan().Values().m_flowDp.IsDependent());
    EXPECT_EQ(Fan().Values().m_nFlowType, 1);
    EXPECT_EQ(Fan().Values().m_nFlowSpec, 0);
    EXPECT_DOUBLE_EQ(Fan().GetPower().GetIndependentValue(), 3.0);

    // Cancel after the library's Apply puts layout and name back.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    // The lookup by the old name succeeds only if Cancel has undone the renaming too.
    m_name = original;
    EXPECT_TRUE(Layout().IsEqual(saved));
}
