// The monitor probe and submodel dialogs on a real document: the probe's style, colour and
// variables by case (the variables locked while a solver runs, none ticked refused); the
// submodel's file shown absolute and stored relative to the project folder across folder
// depths, Windows separators included.
#include "dialogs/properties/CPropDlgMPO.h"
#include "dialogs/properties/CPropDlgSMO.h"

#include "tests/dialogs/properties/ComponentDialogTestSupport.h"

#include "model/props/CProps_MPO.h"
#include "model/props/CProps_SMO.h"
#include "model/props/PropsKindTable.h"

#include "platform/paint/CPen.h"
#include "platform/window/CListCtrl.h"

#include <gtest/gtest.h>

namespace
{
// Checks two dialogs that share the component test support: the monitor probe's and the
// submodel's. The probe tests store values in the property set, open the dialog, change its
// controls and compare what OK wrote back, with the monitored variables held as a bit mask. The
// submodel's path conversion is tested first through its two static functions, without a document,
// and then once through the dialog, where the folder comes from the document's path name.
class CPropDlgMPOTest : public CComponentDialogTest
{
protected:
    void SetUp() override
    {
        CComponentDialogTest::SetUp();
        Add(PROPS_MPO, "Probe", TPoint3D(0.0, 0.0, 0.0), GEOM_POINT);
    }
    CProps_MPO& Probe() const { return Props<CProps_MPO>("Probe"); }
    static CListCtrl& Variables(CWnd& dialog)
    {
        return *static_cast<CListCtrl*>(dialog.GetDlgItem(CPropDlgMPO::IDC_VARIABLES));
    }
    static void Tick(CWnd& dialog, int item, bool on)
    {
        // State image 2 is the ticked box and 1 the empty one. The mask limits the change to that
        // image, so the item's selection and focus stay as they are.
        Variables(dialog).SetItemState(item, INDEXTOSTATEIMAGEMASK(on ? 2 : 1),
                                       LVIS_STATEIMAGEMASK);
    }
};
} // namespace

TEST_F(CPropDlgMPOTest, StyleColourAndVariablesByCase)
{
    struct TCase
    {
        int style;     // stored before
        int variables; // stored before
        int pick;      // combo index chosen
        bool ticks[3];
        int expectedStyle;
        int expectedVariables;
    };
    // List item i stands for bit i of the variables: ticking items 1 and 2 gives 2 + 4 = 6, items
    // 0 and 2 give 1 + 4 = 5. Each row picks a style other than the stored one, so an OK that
    // wrote nothing would fail; only the last row also changes the variables, from 2 to 5.
    const TCase cases[] = {
        {PS_SOLID, 1, 1, {true, false, false}, PS_DASH, 1},
        {PS_DOT, 6, 4, {false, true, true}, PS_DASHDOTDOT, 6},
        {PS_DASHDOT, 7, 0, {true, true, true}, PS_SOLID, 7},
        {PS_DASH, 2, 3, {true, false, true}, PS_DASHDOT, 5},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.expectedVariables);
        Probe().SetCurveStyle(c.style);
        Probe().SetMonitoredVariables(c.variables);
        auto* dialog = Open<CPropDlgMPO>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(std::string(dialog->GetWindowText().GetString()), "Monitor Probe");
        EXPECT_EQ(dialog->GetTickedVariables(), c.variables);
        auto* combo = static_cast<CComboBox*>(dialog->GetDlgItem(CPropDlgMPO::IDC_STYLE));
        ASSERT_EQ(combo->GetCount(), 5);
        // The style is read from the item data, so this check does not depend on the order of the
        // entries.
        EXPECT_EQ(static_cast<int>(combo->GetItemData(combo->GetCurSel())), c.style);
        ASSERT_TRUE(CHeadlessHost::Select(*dialog, CPropDlgMPO::IDC_STYLE, c.pick));
        // Every item is set, on or off, because the dialog opens with the stored variables ticked.
        // In the last row item 1 has to be cleared, or the result would be 7 and not 5.
        for (int i = 0; i < 3; ++i)
            Tick(*dialog, i, c.ticks[i]);
        auto* color = static_cast<CColorButton*>(dialog->GetDlgItem(CPropDlgMPO::IDC_COLOR));
        color->SetColor(RGB(10, 20, 30));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        ASSERT_EQ(doc.GetEditDialog(), nullptr);
        EXPECT_EQ(Probe().GetCurveStyle(), c.expectedStyle);
        EXPECT_EQ(Probe().GetMonitoredVariables(), c.expectedVariables);
        EXPECT_EQ(Probe().GetCurveColor(), static_cast<int>(RGB(10, 20, 30)));
    }
}

TEST_F(CPropDlgMPOTest, NoVariableTickedCannotBeConfirmed)
{
    auto* dialog = Open<CPropDlgMPO>();
    ASSERT_NE(dialog, nullptr);
    // Clears whatever was ticked at opening, so the test does not depend on a new probe's default
    // variables.
    for (int i = 0; i < 3; ++i)
        Tick(*dialog, i, false);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(doc.GetEditDialog(), dialog);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Please select at least one variable");
    // The type also carries the button flags, so the icon bits are masked out before the
    // comparison.
    EXPECT_EQ(m_host.GetMessageBoxes()[0].type & MB_ICONMASK, UINT(MB_ICONWARNING));
}

TEST_F(CPropDlgMPOTest, ARunningSolverLocksOnlyTheVariables)
{
    for (const bool running : {false, true})
    {
        SCOPED_TRACE(running);
        m_propHost.solverRunning = running;
        Probe().SetMonitoredVariables(1);
        auto* dialog = Open<CPropDlgMPO>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Enabled(*dialog, CPropDlgMPO::IDC_VARIABLES), !running);
        EXPECT_TRUE(Enabled(*dialog, CPropDlgMPO::IDC_STYLE));
        EXPECT_TRUE(Enabled(*dialog, CPropDlgMPO::IDC_COLOR));
        ASSERT_TRUE(CHeadlessHost::Select(*dialog, CPropDlgMPO::IDC_STYLE, 2));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        EXPECT_EQ(Probe().GetCurveStyle(), PS_DOT);
        // OK with the list locked must write back the stored mask and not an empty one, while the
        // style chosen beside it is still taken.
        EXPECT_EQ(Probe().GetMonitoredVariables(), 1);
    }
}

TEST(CPropDlgSMOPaths, AbsoluteAndRelativeRoundTripAcrossFolderDepths)
{
    struct TCase
    {
        const char* folder;
        const char* stored;
        const char* shown;
    };
    // Each row is checked in both directions. In the fourth, three steps up from
    // /home/eng/proj/deep/er/ lead to /home/eng/, and x/y/sub.hcc is added there. The last row has
    // the root as its folder, where no second slash may appear.
    const TCase cases[] = {
        {"/home/eng/proj/", "sub.hcc", "/home/eng/proj/sub.hcc"},
        {"/home/eng/proj/", "parts/sub.hcc", "/home/eng/proj/parts/sub.hcc"},
        {"/home/eng/proj/", "../other/sub.hcc", "/home/eng/other/sub.hcc"},
        {"/home/eng/proj/deep/er/", "../../../x/y/sub.hcc", "/home/eng/x/y/sub.hcc"},
        {"/", "a/b/sub.hcc", "/a/b/sub.hcc"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(std::string(CPropDlgSMO::ToShownPath(c.stored, c.folder).GetString()), c.shown);
        EXPECT_EQ(std::string(CPropDlgSMO::ToStoredPath(c.shown, c.folder).GetString()),
                  c.stored);
    }
    // Written on Windows: the backslashes separate folders here too.
    EXPECT_EQ(std::string(CPropDlgSMO::ToShownPath("..\\other\\sub.hcc", "/home/eng/proj/")
                              .GetString()),
              "/home/eng/other/sub.hcc");
    // A project that has no folder yet keeps the name as typed.
    EXPECT_EQ(std::string(CPropDlgSMO::ToShownPath("sub.hcc", "").GetString()), "sub.hcc");
    EXPECT_EQ(std::string(CPropDlgSMO::ToStoredPath("/tmp/sub.hcc", "").GetString()),
              "/tmp/sub.hcc");
}

namespace
{
class CPropDlgSMOTest : public CComponentDialogTest
{
};
} // namespace

TEST_F(CPropDlgSMOTest, AFileInAnotherFolderIsStoredRelativeAndShownAbsolute)
{
    // Set before the dialog opens, since the relative name is worked out from this path's folder,
    // /home/eng/proj/.
    doc.SetPathName("/home/eng/proj/board.hcc", FALSE);
    Add(PROPS_SMO, "Sub", TPoint3D(0.1, 0.1, 0.1));
    auto* dialog = Open<CPropDlgSMO>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(std::string(dialog->GetWindowText().GetString()), "Submodel");
    ASSERT_TRUE(
        CHeadlessHost::Type(*dialog, CPropDlgSMO::IDC_FILE, "/home/eng/elsewhere/sub.hcc"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_EQ(std::string(Props<CProps_SMO>("Sub").GetFileName().GetString()),
              "../elsewhere/sub.hcc");

    // Opened a second time so that the text shown comes from the stored relative name and not from
    // what was typed.
    dialog = Open<CPropDlgSMO>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Text(*dialog, CPropDlgSMO::IDC_FILE), "/home/eng/elsewhere/sub.hcc");
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
}
