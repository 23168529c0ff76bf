// The crossflow fan's dialog on an inserted fan: the lengths' checks in their order, the
// velocity beside the flow rate following L1 x L5 as they are typed, the remembered enables
// across a failed fan, the total length written on Apply, and Cancel restoring.
#include "dialogs/parametric/CCrossflowFanDlg.h"

#include "tests/dialogs/parametric/ParametricDialogTestSupport.h"

#include "objects/parametric/CCrossflowFanLayout.h"
#include "objects/parametric/CCrossflowFanObj.h"

#include "model/props/CProps_FAN.h"

#include <gtest/gtest.h>

namespace
{
using CrossDlg = CCrossflowFanDlg;
using Inlets = CPropPanelCrossflowFanInlets;
using CrossBlock = CFanOperatingBlock;

// Two limits for lengths: L1 and L5 must be above 0, while an inlet length such as L8 may be 0.
constexpr const char* kCrossPositive = "Please enter a number greater than 0";
constexpr const char* kCrossNotNegative = "Please specify a number greater or equal to 0";

// Inserts one crossflow fan before a test; Fan() and Layout() find it by name at each call.
class CCrossflowFanDlgTest : public CParametricDialogTest
{
protected:
    void SetUp() override
    {
        CParametricDialogTest::SetUp();
        CParametricObj* object = Insert(32993);
        ASSERT_NE(object, nullptr);
        m_name = object->GetName().str();
    }
    CCrossflowFanObj& Fan() const
    {
        return *dynamic_cast<CCrossflowFanObj*>(Interior(m_name.c_str()));
    }
    CCrossflowFanLayout& Layout() const { return *Fan().GetCrossflowLayout(); }

    std::string m_name;
};
} // namespace

TEST_F(CCrossflowFanDlgTest, LengthChecksInTheirOrder)
{
    // Defaults: L1 0.27, L2 0.1, L3 0.02, L4 0.01, L5 0.05, L6 0.1, L7 0, L8 0, L9 0.1.
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, const char*>> typed;
        std::string message;
        int focus;
    };
    // The sum check includes its limit: 0.05 + 0.05 = 0.1 fills L2 and passes, 0.05 + 0.06 = 0.11
    // is refused with the focus on L5 although L8 was typed. L7 and L8 are 0 by default, so
    // clearing L9 leaves no inlet at all.
    const Case cases[] = {
        {"outlet 0", {{Inlets::IDC_L5, "0"}}, kCrossPositive, Inlets::IDC_L5},
        {"negative inlet", {{Inlets::IDC_L8, "-0.01"}}, kCrossNotNegative, Inlets::IDC_L8},
        {"no rotor", {{Inlets::IDC_L1, "0"}}, kCrossPositive, Inlets::IDC_L1},
        {"outlet and inlet fill L2", {{Inlets::IDC_L5, "0.05"}, {Inlets::IDC_L8, "0.05"}}, "", 0},
        {"outlet and inlet beyond L2",
         {{Inlets::IDC_L8, "0.06"}},
         "(L5 + L8) should not exceed L2.",
         Inlets::IDC_L5},
        {"L7 beyond L2", {{Inlets::IDC_L7, "0.11"}}, "L7 should not exceed L2.", Inlets::IDC_L7},
        {"L9 as deep as the fan", {{Inlets::IDC_L9, "0.1"}}, "", 0},
        {"L9 beyond L6", {{Inlets::IDC_L9, "0.11"}}, "L9 should not exceed L6.", Inlets::IDC_L9},
        {"no inlet",
         {{Inlets::IDC_L9, "0"}},
         "At least one of the inlets (L7, L8 or L9) should be greater 0.",
         Inlets::IDC_L7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_host.ClearMessageBoxes();
        const CCrossflowFanLayout saved(Layout());
        CrossDlg* dialog = Open<CrossDlg>();
        ASSERT_NE(dialog, nullptr);
        // The length fields live on a page of the dialog, not on the dialog itself, so typing and
        // the focus check go through the page while OK goes to the dialog.
        Inlets& page = *dialog->GetInletsPage();
        for (const auto& [id, text] : c.typed)
            ASSERT_TRUE(CHeadlessHost::Type(page, id, text));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        if (c.message.empty())
        {
            EXPECT_TRUE(Messages().empty()) << LastMessage();
            EXPECT_EQ(doc.GetEditDialog(), nullptr);
            // Puts the defaults back, on which the next row's numbers rest.
            doc.GetUndo().OnEditUndo();
            EXPECT_TRUE(Layout().IsEqual(saved));
            continue;
        }
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(CWnd::GetFocus(), page.GetDlgItem(c.focus));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
        EXPECT_TRUE(Layout().IsEqual(saved));
    }
}

// The lengths and the flow rate sit on two pages, so a change on one has to reach the other while
// it is typed.
TEST_F(CCrossflowFanDlgTest, VelocityFollowsTheOutletAsTyped)
{
    CrossDlg* dialog = Open<CrossDlg>();
    ASSERT_NE(dialog, nullptr);
    Inlets& inlets = *dialog->GetInletsPage();
    CPropPanelCrossflowFanProps& props = *dialog->GetPropsPage();
    ASSERT_TRUE(CHeadlessHost::Type(inlets, Inlets::IDC_L1, "0.2"));
    ASSERT_TRUE(CHeadlessHost::Type(inlets, Inlets::IDC_L5, "0.02"));
    // 0.2 x 0.02 = 0.004, so the same flow rate shows a velocity of exactly 1.
    EXPECT_DOUBLE_EQ(dialog->GetOutletArea(), 0.004);
    ASSERT_TRUE(CHeadlessHost::Type(props, CrossBlock::IDC_FLOW_RATE, "0.004"));
    EXPECT_EQ(Text(props, CrossBlock::IDC_VELOCITY_SHOWN), "1");
    // An L5 that does not parse leaves the factor.
    ASSERT_TRUE(CHeadlessHost::Type(inlets, Inlets::IDC_L5, "x"));
    EXPECT_EQ(Text(props, CrossBlock::IDC_VELOCITY_SHOWN), "1");
    ASSERT_TRUE(CHeadlessHost::Type(inlets, Inlets::IDC_L5, "0.04"));
    // Twice the outlet, half the velocity: 0.004 / (0.2 x 0.04) = 0.5.
    EXPECT_EQ(Text(props, CrossBlock::IDC_VELOCITY_SHOWN), "0.5");
    // A velocity typed does not touch the flow rate here.
    ASSERT_TRUE(CHeadlessHost::Click(props, CrossBlock::IDC_SPEC_VELOCITY));
    ASSERT_TRUE(CHeadlessHost::Type(props, CrossBlock::IDC_VELOCITY, "3"));
    // Unlike in the blower's dialog, 3 m/s does not become 3 x 0.008 = 0.024 in the flow rate.
    EXPECT_EQ(Text(props, CrossBlock::IDC_FLOW_RATE), "0.004");

    // Apply writes the total length and reopening shows the same L1.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(doc.GetEditDialog(), nullptr) << LastMessage();
    // The stored length is the sum L1 + L3 + L4, 0.23 here, with L3 and L4 at their defaults.
    EXPECT_DOUBLE_EQ(Layout().Size.x, 0.2 + 0.02 + 0.01);
    EXPECT_DOUBLE_EQ(Fan().GetFanProps()->Values().m_dVelocity, 3.0);
    dialog = Open<CrossDlg>();
    ASSERT_NE(dialog, nullptr);
    // The field must show L1 alone, not the stored total of 0.23.
    EXPECT_EQ(Text(*dialog->GetInletsPage(), Inlets::IDC_L1), "0.2");
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
}

// Unticking the failed box has to bring back the enables as they were, not enable everything. The
// test therefore starts from a state with several fields already locked.
TEST_F(CCrossflowFanDlgTest, FailedFanRestoresTheEnablesItFound)
{
    SetSwitches(false, false, false, false);
    CrossDlg* dialog = Open<CrossDlg>();
    ASSERT_NE(dialog, nullptr);
    CPropPanelCrossflowFanProps& props = *dialog->GetPropsPage();
    ASSERT_TRUE(CHeadlessHost::Click(props, CrossBlock::IDC_SPEC_RESTART));
    // The restart file: the velocity shown but locked, the flow rate locked.
    EXPECT_TRUE(Shown(props, CrossBlock::IDC_VELOCITY));
    EXPECT_FALSE(Enabled(props, CrossBlock::IDC_VELOCITY));
    EXPECT_FALSE(Enabled(props, CrossBlock::IDC_FLOW_RATE));
    // A mix of fields locked and open at this point; with open ones alone a wrong restore would go
    // unnoticed.
    const int ids[] = {CrossBlock::IDC_FLOW_RATE,    CrossBlock::IDC_FLOW_CURVE,
                       CrossBlock::IDC_VELOCITY,     CrossBlock::IDC_POWER,
                       CrossBlock::IDC_POWER_LABEL,  CrossBlock::IDC_SPEC_FLOW_RATE,
                       CrossBlock::IDC_SPEC_RESTART, CrossBlock::IDC_TURBULENCE};
    std::vector<bool> before;
    for (const int id : ids)
        before.push_back(Enabled(props, id));
    // Without heat transfer the power stays locked throughout.
    EXPECT_FALSE(Enabled(props, CrossBlock::IDC_POWER));
    // While failed, every listed control is locked, the restart radio included, which the blower's
    // dialog leaves open.
    ASSERT_TRUE(CHeadlessHost::Click(props, CrossBlock::IDC_FAILED));
    for (const int id : ids)
        EXPECT_FALSE(Enabled(props, id)) << id;
    // The second click unticks the box and restores the recorded state.
    ASSERT_TRUE(CHeadlessHost::Click(props, CrossBlock::IDC_FAILED));
    for (std::size_t i = 0; i < std::size(ids); ++i)
        EXPECT_EQ(Enabled(props, ids[i]), before[i]) << ids[i];
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
}

TEST_F(CCrossflowFanDlgTest, CancelAfterApplyRestores)
{
    // The pointer stays in use through Apply and Cancel, which change the fan in place.
    CCrossflowFanObj* const fan = &Fan();
    const CCrossflowFanLayout saved(Layout());
    CrossDlg* dialog = Open<CrossDlg>();
    ASSERT_NE(dialog, nullptr);
    // Half of the default 0.1, so part of that face is no longer inlet.
    ASSERT_TRUE(CHeadlessHost::Type(*dialog->GetInletsPage(), Inlets::IDC_L9, "0.05"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    // The top panel now closes the face above the smaller inlet.
    EXPECT_EQ(fan->GetGeneratedCount(), 7);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    EXPECT_TRUE(fan->GetCrossflowLayout()->IsEqual(saved));
    // The part added by Apply must go as well, not just the layout's numbers.
    EXPECT_EQ(fan->GetGeneratedCount(), 6);
}
