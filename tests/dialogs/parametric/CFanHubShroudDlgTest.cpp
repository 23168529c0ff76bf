// The axial fan's dialog on an inserted fan: the flow area less the hub behind the velocity
// (also after a resize in a view while the dialog is open), the flow type menu, Reverse, the
// checks of the shroud page, Apply and Cancel, an older fan with a flow direction, and
// "&Library" with a scripted picker over our fans library.
#include "dialogs/parametric/CFanHubShroudDlg.h"

#include "tests/dialogs/parametric/ParametricDialogTestSupport.h"

#include "objects/parametric/CFanHubShroudLayout.h"
#include "objects/parametric/CFanHubShroudObj.h"
#include "objects/parametric/FanLibraries.h"

#include "foundation/CommandIds.h"
#include "foundation/UpdateHints.h"

#include "model/library/CObjLib.h"
#include "model/props/CProps_FAN.h"
#include "model/props/CProps_PLT.h"
#include "model/tree/CContainerObj.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
using AxialDlg = CFanHubShroudDlg;
using LayoutPage = CPropPanelFanHubLayout;
using ShroudPage = CPropPanelFanHubShroud;
using AxialBlock = CFanOperatingBlock;

// Each test starts with a freshly inserted fan. The fan is looked up by name on every call instead
// of being kept as a pointer, so m_name has to be the name the fan bears at that moment. A test
// that makes the dialog rename the fan must change m_name too.
class CFanHubShroudDlgTest : public CParametricDialogTest
{
protected:
    void SetUp() override
    {
        // The base class sets up first, as Insert works on what it prepares. The null check stops
        // the set-up before the name is read from a failed insertion.
        CParametricDialogTest::SetUp();
        CParametricObj* object = Insert(32828);
        ASSERT_NE(object, nullptr);
        m_name = object->GetName().str();
    }
    CFanHubShroudObj& Fan() const
    {
        // The name must belong to a fan inside the document: the result of the cast is
        // dereferenced unchecked, and Layout() and Props() build on it.
        return *dynamic_cast<CFanHubShroudObj*>(Interior(m_name.c_str()));
    }
    CFanHubShroudLayout& Layout() const { return *Fan().GetFanLayout(); }
    CProps_FAN& Props() const { return *Layout().GetFanProps(); }
    // std::stod throws when the text does not start with a number, so this suits only edits that
    // hold one.
    static double Number(CWnd& page, int id) { return std::stod(Text(page, id)); }

    std::string m_name;
};
} // namespace

TEST_F(CFanHubShroudDlgTest, VelocityFollowsTheAreaLessTheHub)
{
    // The hub is set straight in the layout, before the dialog opens, so the dialog starts with a
    // hub it did not enter itself.
    Layout().HubDiameter = 0.04;
    Fan().Regenerate();
    AxialDlg* dialog = Open<AxialDlg>();
    ASSERT_NE(dialog, nullptr);
    LayoutPage& page = *dialog->GetLayoutPage();
    // The face is 0.1 x 0.1 = 0.01 and the hub's radius is 0.02, so its circle covers pi * 0.0004
    // = 0.00125664. That leaves 0.00874336 for the flow.
    const double area = 0.01 - std::numbers::pi * 0.0004;
    EXPECT_NEAR(page.GetBlock().GetFlowArea(), area, 1e-15);
    ASSERT_TRUE(CHeadlessHost::Click(page, AxialBlock::IDC_SPEC_VELOCITY));
    ASSERT_TRUE(CHeadlessHost::Type(page, AxialBlock::IDC_VELOCITY, "1"));
    // A velocity of 1 makes the flow rate equal to the area in number. The tolerance is 1e-8
    // because the edit's text is rounded to 0.00874336.
    EXPECT_NEAR(Number(page, AxialBlock::IDC_FLOW_RATE), 0.00874336, 1e-8);

    // A resize in a view while the dialog is open: the factor follows the new face.
    ASSERT_TRUE(CHeadlessHost::Click(page, AxialBlock::IDC_SPEC_FLOW_RATE));
    ASSERT_TRUE(CHeadlessHost::Type(page, AxialBlock::IDC_FLOW_RATE, "0.01"));
    // 0.01 / 0.00874336 is about 1.14373. A velocity taken over the whole face would be 1, so the
    // value shows that the hub is taken off.
    const double before = Number(page, AxialBlock::IDC_VELOCITY_SHOWN);
    // The edits show six significant digits.
    EXPECT_NEAR(before, 0.01 / area, 1e-5);
    // SetSize alone changes the fan; the notification after it is what a drag in a view would send
    // to the open dialog. Only x doubles and the hub stays, so the area becomes 0.02 - 0.00125664
    // = 0.01874336 and the velocity falls to about 0.5335 for the same flow rate.
    Fan().SetSize({0.2, 0.1, 0.0});
    doc.NotifyUpdate(nullptr, kHintMoving, &Fan());
    const double wider = 0.02 - std::numbers::pi * 0.0004;
    EXPECT_NEAR(Number(page, AxialBlock::IDC_VELOCITY_SHOWN), 0.01 / wider, 1e-5);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
}

TEST_F(CFanHubShroudDlgTest, FlowTypeMenuAndReverse)
{
    AxialDlg* dialog = Open<AxialDlg>();
    ASSERT_NE(dialog, nullptr);
    LayoutPage& page = *dialog->GetLayoutPage();
    // A constant: the box names the type, ticked and disabled.
    EXPECT_EQ(Text(page, AxialBlock::IDC_FLOW_CURVE), "Constant");
    EXPECT_EQ(page.IsDlgButtonChecked(AxialBlock::IDC_FLOW_CURVE), BST_CHECKED);
    EXPECT_FALSE(Enabled(page, AxialBlock::IDC_FLOW_CURVE));
    // A steady run's menu; the current type chosen again changes nothing.
    m_propHost.menuAnswers = {0};
    // The answer has to be queued before this click, because the menu is asked and answered while
    // the click is handled.
    ASSERT_TRUE(CHeadlessHost::Click(page, LayoutPage::IDC_FLOW_TYPE));
    ASSERT_EQ(m_propHost.menus.size(), 1u);
    EXPECT_EQ(m_propHost.menus[0].mode, 0);
    EXPECT_EQ(page.GetFlowType(), 0);
    // The menu is locked with the flow rate.
    ASSERT_TRUE(CHeadlessHost::Click(page, AxialBlock::IDC_SPEC_RESTART));
    EXPECT_FALSE(Enabled(page, LayoutPage::IDC_FLOW_TYPE));
    // Back to a given flow rate, so that the Reverse steps below do not run in the restart mode.
    ASSERT_TRUE(CHeadlessHost::Click(page, AxialBlock::IDC_SPEC_FLOW_RATE));

    // Reverse twice is no change; once more flips the direction written on Apply.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, AxialDlg::IDC_REVERSE));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, AxialDlg::IDC_REVERSE));
    // The direction is a two-way switch on the page: the second click brings it back to 0.
    EXPECT_EQ(page.GetDirection(), 0);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, AxialDlg::IDC_REVERSE));
    // The third click has changed the page only. The fan's own properties still hold +1 along z
    // until Apply writes them.
    EXPECT_EQ(Props().Values().m_flowDirection.z, 1.0);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    EXPECT_EQ(Props().Values().m_flowDirection.z, -1.0);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    // Cancel also takes back what Apply has already written, so the direction is +1 again and not
    // the applied -1.
    EXPECT_EQ(Props().Values().m_flowDirection.z, 1.0);
}

TEST_F(CFanHubShroudDlgTest, ShroudPageChecks)
{
    struct Case
    {
        const char* what;
        int id;
        const char* text;
        // An empty message means that OK must accept the value and close the dialog.
        std::string message;
    };
    // The fan is 0.1 wide and the hub's limit is inclusive: 0.1 passes and 0.11 is refused with
    // the limit 0.1 in the message. The two lower limits are inclusive as well, with 0 as the
    // bound.
    const Case cases[] = {
        {"hub conductivity negative", ShroudPage::IDC_HUB_CONDUCTIVITY, "-1",
         Expected(kGreaterOrEqual, 0)},
        {"shroud depth negative", ShroudPage::IDC_SHROUD_DEPTH, "-0.01",
         Expected(kGreaterOrEqual, 0)},
        {"hub as wide as the fan", ShroudPage::IDC_HUB_DIAMETER, "0.1", ""},
        {"hub wider than the fan", ShroudPage::IDC_HUB_DIAMETER, "0.11",
         Expected(kLessOrEqual, 0.1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Messages pile up in the host, so an earlier case's box would otherwise be taken for this
        // one's.
        m_host.ClearMessageBoxes();
        // A copy, taken before the dialog opens, since the layout itself may change under the
        // dialog.
        const CFanHubShroudLayout saved(Layout());
        AxialDlg* dialog = Open<AxialDlg>();
        ASSERT_NE(dialog, nullptr);
        ShroudPage& page = *dialog->GetShroudPage();
        ASSERT_TRUE(CHeadlessHost::Type(page, c.id, c.text));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        if (c.message.empty())
        {
            EXPECT_TRUE(Messages().empty()) << LastMessage();
            // No edit dialog left in the document means that OK has closed it.
            EXPECT_EQ(doc.GetEditDialog(), nullptr);
            // The accepted hub is undone, so that the next case starts from the same fan and the
            // same limits.
            doc.GetUndo().OnEditUndo();
            continue;
        }
        EXPECT_EQ(LastMessage(), c.message);
        // A refused value keeps the dialog open with the focus on the edit at fault, ready to be
        // corrected.
        EXPECT_EQ(CWnd::GetFocus(), page.GetDlgItem(c.id));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
        EXPECT_TRUE(Layout().IsEqual(saved));
    }

    // The angle is checked even when the fan is not inclined: a right angle is refused.
    m_host.ClearMessageBoxes();
    AxialDlg* dialog = Open<AxialDlg>();
    ASSERT_NE(dialog, nullptr);
    ShroudPage& page = *dialog->GetShroudPage();
    EXPECT_FALSE(Enabled(page, ShroudPage::IDC_ANGLE));
    // The angle's edit is disabled here, so the value goes in through the page's member.
    // UpdateData(FALSE) copies it to the control, from where OK reads it back; without that step
    // the old text would be checked.
    page.m_dAngle = std::numbers::pi / 2;
    ASSERT_TRUE(page.UpdateData(FALSE));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_FALSE(Messages().empty());
    // The refusal leaves the same dialog open, so it must be cancelled by hand.
    EXPECT_EQ(doc.GetEditDialog(), dialog);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
}

TEST_F(CFanHubShroudDlgTest, ApplyBuildsHubAndShroudAndCancelRestores)
{
    // One pointer serves the whole test: Apply and Cancel rebuild the parts inside the fan, while
    // the fan object stays the same.
    CFanHubShroudObj* const fan = &Fan();
    const CFanHubShroudLayout saved(Layout());
    AxialDlg* dialog = Open<AxialDlg>();
    ASSERT_NE(dialog, nullptr);
    ShroudPage& page = *dialog->GetShroudPage();
    ASSERT_TRUE(CHeadlessHost::Type(page, ShroudPage::IDC_HUB_DIAMETER, "0.04"));
    ASSERT_TRUE(CHeadlessHost::Type(page, ShroudPage::IDC_SHROUD_DEPTH, "0.02"));
    ASSERT_TRUE(CHeadlessHost::Type(page, ShroudPage::IDC_HUB_CONDUCTIVITY, "3"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    // Three parts are generated: the fan, the hub and the shroud.
    EXPECT_EQ(fan->GetGeneratedCount(), 3);
    // The hub's properties are held through a general reference; the cast also checks that they
    // are of the plate kind.
    const auto* hub = dynamic_cast<const CProps_PLT*>(fan->GetFanLayout()->HubProps.Get());
    ASSERT_NE(hub, nullptr);
    EXPECT_DOUBLE_EQ(hub->GetConductivity(2), 3.0);
    // After Apply the area is the one of the new hub.
    EXPECT_NEAR(dialog->GetLayoutPage()->GetBlock().GetFlowArea(), 0.01 - std::numbers::pi * 0.0004,
                1e-15);
    // Inclined: the hub and shroud rows are locked and the fan alone is built.
    ASSERT_TRUE(CHeadlessHost::Click(page, ShroudPage::IDC_INCLINED));
    EXPECT_FALSE(Enabled(page, ShroudPage::IDC_HUB_DIAMETER));
    EXPECT_TRUE(Enabled(page, ShroudPage::IDC_ANGLE));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    // Apply for the second time, now inclined: hub and shroud are gone although their sizes were
    // entered before.
    EXPECT_EQ(fan->GetGeneratedCount(), 1);
    // Cancel goes back past both Applies, to the layout saved before the dialog opened.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    EXPECT_TRUE(fan->GetFanLayout()->IsEqual(saved));
    // The inclined fan had a single part as well, so this count alone would not prove the restore;
    // the Inclined flag below tells the two states apart.
    EXPECT_EQ(fan->GetGeneratedCount(), 1);
    EXPECT_EQ(fan->GetFanLayout()->Inclined, 0);
}

TEST_F(CFanHubShroudDlgTest, OlderFanWithAFlowDirectionIsNotEdited)
{
    // A slanted direction, unlike the plain +1 or -1 along z that Reverse writes.
    Props().Values().m_flowDirection = {0.3, 0.0, 0.9};
    const CFanHubShroudLayout saved(Layout());
    // The refusal comes before any dialog exists: the call returns null and the only sign is the
    // message.
    EXPECT_EQ(OpenProperties(), nullptr);
    EXPECT_EQ(LastMessage(),
              "This Fan cannot be edited. It was created in an older version of Sorvik and "
              "contains the Flow Direction property which is no longer available.");
    EXPECT_TRUE(Layout().IsEqual(saved));
}

TEST_F(CFanHubShroudDlgTest, LibraryTakesTheFanAndItsSize)
{
    TempFolder folder{"sorvik-fans"};
    // The folder must be known and must hold the library file before the dialog opens, as the
    // Library button is expected to be enabled from the start.
    m_propHost.libraryFolder = folder.Path().string();
    {
        // The inner scope ends the writing library's life before the dialog reads the file.
        CObjLib library(nullptr);
        ASSERT_TRUE(library.New());
        AddLibraryAxialFans(*library.GetContent());
        ASSERT_TRUE(library.Save((folder.Path() / AxialDlg::kLibraryFileName).c_str()));
    }
    // Stands in for the user's choice: it picks the second entry (index 1) and returns true, as if
    // the choice had been confirmed.
    m_propHost.objectPicker = [](CContainerObj& content, std::vector<CNodeObj*>& chosen)
    {
        chosen.push_back(content.GetChild(1));
        return true;
    };
    const std::string original = m_name;
    const CFanHubShroudLayout saved(Layout());
    AxialDlg* dialog = Open<AxialDlg>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(Enabled(*dialog, AxialDlg::IDC_LIBRARY));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, AxialDlg::IDC_LIBRARY));
    // The fan has taken the library entry's name, so the lookups below find it only under the new
    // one.
    m_name = "Axial Fan 80x80";
    // Taking a fan from the library applies it at once, without a click on Apply; the checks below
    // read the fan itself and not the pages.
    EXPECT_TRUE(dialog->IsApplied());
    EXPECT_DOUBLE_EQ(Layout().FanSizeX, 0.08);
    EXPECT_DOUBLE_EQ(Layout().HubDiameter, 0.036);
    EXPECT_DOUBLE_EQ(Layout().ShroudDepth, 0.025);
    // The library fan brings a flow curve: the flow depends on another quantity and the type is 1,
    // where a newly inserted fan has a constant and type 0.
    EXPECT_TRUE(Props().Values().m_flowDp.IsDependent());
    EXPECT_EQ(Props().Values().m_nFlowType, 1);
    EXPECT_DOUBLE_EQ(Props().GetPower().GetIndependentValue(), 2.0);
    // This entry has both a hub and a shroud, so three parts are built.
    EXPECT_EQ(Fan().GetGeneratedCount(), 3);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    // Cancel gives the fan its old name back, and the lookup has to follow before the layout can
    // be compared.
    m_name = original;
    EXPECT_TRUE(Layout().IsEqual(saved));
}
